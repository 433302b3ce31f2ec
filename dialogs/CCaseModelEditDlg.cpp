/*
 * Runs the editor for one user case model: line edits for the name, size and corner radius, a
 * table of cut-outs with a shape combo on each row, a reason label beside each field, and an
 * outline preview. Every edit, cell change or shape change calls Recheck. Recheck reads the fields
 * back through Measures, asks CaseModelGenerator::Check for a problem, shows its text beside that
 * field only, enables OK only when there is none, and redraws the preview. The filling_ flag
 * silences Recheck while the code writes fields itself, so SetMeasures, AddCutOut and
 * ImportOutline each end with one explicit Recheck. An imported SVG outline is kept in
 * tracedOutlineMm_; it then stands in for the corner radius and is rescaled to whatever size is
 * typed.
 */
#include "dialogs/CCaseModelEditDlg.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/CaseModelGenerator.h"
#include "catalogue/MeasuresProblemText.h"
#include "catalogue/OutlineTracer.h"
#include "dialogs/COutlinePreview.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/FileDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace vormica::dialogs {

namespace {

namespace str = base::str;
using catalogue::CutOut;
using catalogue::MeasuresProblem;

// What a user types: the interface's decimal comma or a point; anything else
// is no number.
double ReadMillimetres(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Text the interface locale cannot read is tried again with the C locale's point. Text neither
    // can read gives NaN rather than zero, so an empty or garbled field reaches Check as no
    // number.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

QString WriteMillimetres(double v)
{
    // NaN or infinity becomes an empty field. Otherwise the value uses at most six significant
    // digits in the interface locale, so 12.5 shows as "12,5" under a comma locale.
    return std::isfinite(v) ? QLocale().toString(v, 'g', 6) : QString();
}

// Dark red and word-wrapped so long reasons wrap beside the field; the object name "reason" lets
// these labels be found by name.
QLabel *ReasonLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("reason"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

QWidget *FieldRow(QWidget *parent, QLineEdit *edit, QLabel *reason)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // Twelve digit widths is the edit's limit; the reason label has stretch 1 and takes the rest
    // of the row.
    edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(u'0') * 12);
    layout->addWidget(edit);
    layout->addWidget(reason, 1);
    return row;
}

} // namespace

CCaseModelEditDlg::CCaseModelEditDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(base::LoadLocalizedString(str::kCaseModelsTitle));
    name_ = new QLineEdit(this);
    width_ = new QLineEdit(this);
    height_ = new QLineEdit(this);
    radius_ = new QLineEdit(this);
    nameReason_ = ReasonLabel(this);
    widthReason_ = ReasonLabel(this);
    heightReason_ = ReasonLabel(this);
    radiusReason_ = ReasonLabel(this);
    cutOutReason_ = ReasonLabel(this);
    outlineReason_ = ReasonLabel(this);

    // The name's reason sits below the edit, while each number field's reason sits to its right
    // through FieldRow.
    auto *nameRow = new QWidget(this);
    auto *nameLayout = new QVBoxLayout(nameRow);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->addWidget(name_);
    nameLayout->addWidget(nameReason_);
    auto *form = new QFormLayout;
    form->addRow(base::LoadLocalizedString(str::kCaseModelName), nameRow);
    form->addRow(base::LoadLocalizedString(str::kCaseModelWidth), FieldRow(this, width_, widthReason_));
    form->addRow(base::LoadLocalizedString(str::kCaseModelHeight), FieldRow(this, height_, heightReason_));
    form->addRow(base::LoadLocalizedString(str::kCaseModelCornerRadius),
                 FieldRow(this, radius_, radiusReason_));

    cutOuts_ = new QTableWidget(0, kColumnCount, this);
    // One localized string split at '|' gives the header labels, taken in Column order from kShape
    // on.
    cutOuts_->setHorizontalHeaderLabels(base::LoadLocalizedString(str::kCutOutColumns).split(u'|'));
    cutOuts_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cutOuts_->horizontalHeader()->setSectionResizeMode(kShape, QHeaderView::Stretch);
    cutOuts_->verticalHeader()->setVisible(true);
    cutOuts_->setMinimumHeight(110);
    // Room for every column without scrolling sideways.
    cutOuts_->setMinimumWidth(cutOuts_->fontMetrics().horizontalAdvance(u'0') * 80);
    auto *addCircle = new QPushButton(base::LoadLocalizedString(str::kCaseModelAddCircle), this);
    auto *addRect = new QPushButton(base::LoadLocalizedString(str::kCaseModelAddRoundedRect), this);
    auto *remove = new QPushButton(base::LoadLocalizedString(str::kCaseModelRemoveCutOut), this);
    auto *importOutline = new QPushButton(base::LoadLocalizedString(str::kCaseModelImportOutline), this);
    auto *cutOutButtons = new QHBoxLayout;
    cutOutButtons->addWidget(addCircle);
    cutOutButtons->addWidget(addRect);
    cutOutButtons->addWidget(remove);
    cutOutButtons->addStretch(1);
    cutOutButtons->addWidget(importOutline);

    preview_ = new COutlinePreview(this);
    buttons_ = MakeOkCancel(this);

    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(new QLabel(base::LoadLocalizedString(str::kCaseModelCutOuts), this));
    left->addWidget(cutOuts_, 1);
    left->addWidget(cutOutReason_);
    left->addLayout(cutOutButtons);
    left->addWidget(outlineReason_);
    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(base::LoadLocalizedString(str::kCaseModelPreview), this));
    right->addWidget(preview_, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(buttons_);

    // Shape combos are connected one by one in SetCutOutRow, since they are cell widgets and send
    // no cellChanged.
    for (QLineEdit *edit : {name_, width_, height_, radius_})
        connect(edit, &QLineEdit::textChanged, this, &CCaseModelEditDlg::Recheck);
    connect(cutOuts_, &QTableWidget::cellChanged, this, &CCaseModelEditDlg::Recheck);
    connect(addCircle, &QPushButton::clicked, this, [this] { AddCutOut(CutOut::Shape::Circle); });
    connect(addRect, &QPushButton::clicked, this, [this] { AddCutOut(CutOut::Shape::RoundedRect); });
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = cutOuts_->currentRow();
        if (row >= 0) {
            cutOuts_->removeRow(row);
            Recheck();
        }
    });
    connect(importOutline, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> path =
                PromptOpenFile(this, QString(), base::LoadLocalizedString(str::kOutlineFilter)))
            ImportOutline(*path);
    });
    // OK runs Check again on the measures as they are at that moment, and the dialog stays open
    // unless it passes.
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] {
        if (catalogue::CaseModelGenerator::Check(Measures()).Ok())
            accept();
    });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(860, 460);
    // Makes the reasons, OK state and preview match the empty fields before any SetMeasures.
    Recheck();
}

void CCaseModelEditDlg::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

QPushButton *CCaseModelEditDlg::OkButton() const
{
    return buttons_->button(QDialogButtonBox::Ok);
}

void CCaseModelEditDlg::SetCutOutRow(int row, const CutOut &cutOut)
{
    auto *shape = new QComboBox(cutOuts_);
    shape->addItem(base::LoadLocalizedString(str::kCutOutCircle));
    shape->addItem(base::LoadLocalizedString(str::kCutOutRoundedRect));
    // Index 0 is Circle and 1 is RoundedRect; Measures and Recheck read the index back with the
    // same mapping.
    shape->setCurrentIndex(cutOut.shape == CutOut::Shape::Circle ? 0 : 1);
    connect(shape, &QComboBox::currentIndexChanged, this, &CCaseModelEditDlg::Recheck);
    cutOuts_->setCellWidget(row, kShape, shape);
    const double values[] = {cutOut.x, cutOut.y, cutOut.width, cutOut.BoxHeight(), cutOut.cornerRadius};
    // values is in column order from kLeft, so column c takes values[c - kLeft]; e.g. kWidth (3)
    // takes values[2], the width. The height column shows BoxHeight rather than the height field.
    for (int c = kLeft; c < kColumnCount; ++c)
        cutOuts_->setItem(row, c, new QTableWidgetItem(WriteMillimetres(values[c - kLeft])));
}

void CCaseModelEditDlg::AddCutOut(CutOut::Shape shape)
{
    // A new hole starts small, near the top-left corner, where cameras sit.
    CutOut cutOut;
    cutOut.shape = shape;
    cutOut.x = 10;
    cutOut.y = 8;
    // A circle starts 10 mm across with no corner radius; a rounded rectangle starts 20 × 10 mm
    // with 3 mm corners; both start at (10, 8).
    cutOut.width = shape == CutOut::Shape::Circle ? 10 : 20;
    cutOut.height = 10;
    cutOut.cornerRadius = shape == CutOut::Shape::Circle ? 0 : 3;
    // setItem sends cellChanged for each cell. filling_ keeps Recheck from reading a half-filled
    // row, and the one Recheck at the end sees the complete row.
    filling_ = true;
    const int row = cutOuts_->rowCount();
    cutOuts_->insertRow(row);
    SetCutOutRow(row, cutOut);
    filling_ = false;
    // Selecting the new row's Left cell makes Remove act on it.
    cutOuts_->setCurrentCell(row, kLeft);
    Recheck();
}

void CCaseModelEditDlg::SetMeasures(const catalogue::CaseModelMeasures &measures)
{
    filling_ = true;
    name_->setText(measures.name);
    width_->setText(WriteMillimetres(measures.widthMm));
    height_->setText(WriteMillimetres(measures.heightMm));
    radius_->setText(WriteMillimetres(measures.cornerRadiusMm));
    tracedOutlineMm_ = measures.tracedOutlineMm;
    // Clears the old rows and their combos before the new cut-outs are added.
    cutOuts_->setRowCount(0);
    for (const CutOut &c : measures.cutOuts) {
        const int row = cutOuts_->rowCount();
        cutOuts_->insertRow(row);
        SetCutOutRow(row, c);
    }
    filling_ = false;
    Recheck();
}

catalogue::CaseModelMeasures CCaseModelEditDlg::Measures() const
{
    catalogue::CaseModelMeasures measures;
    measures.name = name_->text().trimmed();
    measures.widthMm = ReadMillimetres(width_->text());
    measures.heightMm = ReadMillimetres(height_->text());
    // With a traced outline the corner radius is 0: the outline carries the corners, and Recheck
    // disables the radius field.
    measures.cornerRadiusMm = tracedOutlineMm_.empty() ? ReadMillimetres(radius_->text()) : 0.0;
    // A traced outline was measured at its width: a changed width or height scales it.
    if (!tracedOutlineMm_.empty()) {
        double maxX = 0, maxY = 0;
        for (const QPointF &p : tracedOutlineMm_) {
            maxX = std::max(maxX, p.x());
            maxY = std::max(maxY, p.y());
        }
        // The largest coordinate counts as the traced size. E.g. a largest x of 70 with 140 in the
        // width field gives sx 2, doubling every x. A largest value of 0 leaves that axis
        // unscaled.
        const double sx = maxX > 0 ? measures.widthMm / maxX : 1.0;
        const double sy = maxY > 0 ? measures.heightMm / maxY : 1.0;
        for (const QPointF &p : tracedOutlineMm_)
            measures.tracedOutlineMm.emplace_back(p.x() * sx, p.y() * sy);
    }
    for (int row = 0; row < cutOuts_->rowCount(); ++row) {
        CutOut c;
        const auto *shape = qobject_cast<const QComboBox *>(cutOuts_->cellWidget(row, kShape));
        // A row with no combo, or index 0, reads as a circle, as in Recheck.
        c.shape = shape && shape->currentIndex() == 1 ? CutOut::Shape::RoundedRect : CutOut::Shape::Circle;
        auto value = [&](int column) {
            const QTableWidgetItem *item = cutOuts_->item(row, column);
            // A cell with no item reads as NaN, the same as unreadable text.
            return item ? ReadMillimetres(item->text()) : std::numeric_limits<double>::quiet_NaN();
        };
        c.x = value(kLeft);
        c.y = value(kTop);
        c.width = value(kWidth);
        // A circle's height copies its width and its radius is 0, whatever its greyed cells hold.
        c.height = c.shape == CutOut::Shape::Circle ? c.width : value(kHeight);
        c.cornerRadius = c.shape == CutOut::Shape::Circle ? 0.0 : value(kRadius);
        measures.cutOuts.push_back(c);
    }
    return measures;
}

QString CCaseModelEditDlg::ReasonFor(MeasuresProblem::Field field) const
{
    // Returns the label's current text, so it reflects the last Recheck or a failed ImportOutline;
    // None gives an empty string.
    switch (field) {
    case MeasuresProblem::Field::Name:
        return nameReason_->text();
    case MeasuresProblem::Field::Width:
        return widthReason_->text();
    case MeasuresProblem::Field::Height:
        return heightReason_->text();
    case MeasuresProblem::Field::CornerRadius:
        return radiusReason_->text();
    case MeasuresProblem::Field::CutOuts:
        return cutOutReason_->text();
    case MeasuresProblem::Field::Outline:
        return outlineReason_->text();
    case MeasuresProblem::Field::None:
        break;
    }
    return {};
}

bool CCaseModelEditDlg::ImportOutline(const QString &path)
{
    const double width = ReadMillimetres(width_->text());
    catalogue::CaseModelMeasures probe;
    // Only a Width problem from this probe stops the import. The placeholder name and height of 1
    // just fill the other fields.
    probe.name = QStringLiteral("-");
    probe.widthMm = width;
    probe.heightMm = 1;
    // The drawing is scaled to the width typed: that must be a size first.
    if (const MeasuresProblem p = catalogue::CaseModelGenerator::Check(probe);
        p.field == MeasuresProblem::Field::Width) {
        widthReason_->setText(catalogue::MeasuresProblemText(p));
        return false;
    }
    const catalogue::OutlineTracer::Result traced = catalogue::OutlineTracer::TraceSvgFile(path, width);
    const QString name = QDir::toNativeSeparators(path);
    // Each tracer error writes its own text, with the native path, beside the outline. The
    // previous outline and the fields are left as they were.
    switch (traced.error) {
    case catalogue::OutlineTracer::Error::NotSvg:
        outlineReason_->setText(base::LoadLocalizedString(str::kOutlineNotSvg).arg(name));
        return false;
    case catalogue::OutlineTracer::Error::NoClosedShape:
        outlineReason_->setText(base::LoadLocalizedString(str::kOutlineNoClosedShape).arg(name));
        return false;
    case catalogue::OutlineTracer::Error::Degenerate:
        outlineReason_->setText(base::LoadLocalizedString(str::kOutlineDegenerate).arg(name));
        return false;
    case catalogue::OutlineTracer::Error::None:
        break;
    }
    tracedOutlineMm_ = traced.pointsMm;
    filling_ = true;
    // The traced height is rounded to hundredths, e.g. 71.2345 becomes 71.23. The radius is
    // cleared because the outline now stands for it, and filling_ keeps the two writes from each
    // running Recheck.
    height_->setText(WriteMillimetres(std::round(traced.heightMm * 100) / 100));
    radius_->clear();
    filling_ = false;
    Recheck();
    return true;
}

void CCaseModelEditDlg::Recheck()
{
    // Writes made by this class itself under filling_ are skipped here; each such caller runs
    // Recheck once at the end.
    if (filling_)
        return;
    const catalogue::CaseModelMeasures measures = Measures();
    const MeasuresProblem problem = catalogue::CaseModelGenerator::Check(measures);
    const QString reason = catalogue::MeasuresProblemText(problem);
    // Only the field that Check names gets the reason; every other label is cleared.
    nameReason_->setText(problem.field == MeasuresProblem::Field::Name ? reason : QString());
    widthReason_->setText(problem.field == MeasuresProblem::Field::Width ? reason : QString());
    heightReason_->setText(problem.field == MeasuresProblem::Field::Height ? reason : QString());
    radiusReason_->setText(problem.field == MeasuresProblem::Field::CornerRadius ? reason : QString());
    cutOutReason_->setText(problem.field == MeasuresProblem::Field::CutOuts ? reason : QString());
    // The outline label keeps an error written by ImportOutline while Check finds a problem
    // elsewhere. The label is rewritten only when Check reports an outline problem, all measures
    // pass, or the label is empty. E.g. a failed import stays visible while the width is fixed.
    if (problem.field == MeasuresProblem::Field::Outline || outlineReason_->text().isEmpty() || problem.Ok())
        outlineReason_->setText(problem.field == MeasuresProblem::Field::Outline ? reason : QString());
    radius_->setEnabled(tracedOutlineMm_.empty());
    // Greying the cells a circle does not use changes items: no recheck for that.
    filling_ = true;
    for (int row = 0; row < cutOuts_->rowCount(); ++row) {
        const auto *shape = qobject_cast<const QComboBox *>(cutOuts_->cellWidget(row, kShape));
        // A row with no combo counts as a circle, matching Measures.
        const bool circle = !shape || shape->currentIndex() == 0;
        for (int column : {kHeight, kRadius}) {
            if (QTableWidgetItem *item = cutOuts_->item(row, column)) {
                const Qt::ItemFlags flags = item->flags();
                // Circle rows lose ItemIsEnabled on the height and radius cells; rounded
                // rectangles get it back.
                item->setFlags(circle ? flags & ~Qt::ItemIsEnabled : flags | Qt::ItemIsEnabled);
            }
        }
    }
    filling_ = false;
    OkButton()->setEnabled(problem.Ok());
    // The preview is redrawn even when there is a problem, from whatever OutlineMm makes of the
    // current measures.
    preview_->SetOutline(catalogue::CaseModelGenerator::OutlineMm(measures));
}

} // namespace vormica::dialogs
