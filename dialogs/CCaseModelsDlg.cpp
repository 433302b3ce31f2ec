/*
 * Manages the list of case models: rows for the catalogue's shipped models in the disabled text
 * colour, then the user's own models, read from the file at path_. New, edit, duplicate, delete
 * and import each copy user_.models, change them and go through SaveOrRevert, which writes the
 * file at once and restores the copy if writing fails. Editing goes through editModel_, which by
 * default runs a modal CCaseModelEditDlg; file prompts and messages go through the DialogSeam when
 * one is set. When the user file did not load, readable_ is false: the buttons for those changes
 * are disabled and their handlers return early.
 */
#include "dialogs/CCaseModelsDlg.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "base/WholeFile.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "dialogs/CCaseModelEditDlg.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/DialogSeam.h"
#include "dialogs/FileDialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vormica::dialogs {

namespace {
namespace str = base::str;
} // namespace

CCaseModelsDlg::CCaseModelsDlg(const catalogue::Catalogue &catalogue, QString userModelsPath, QWidget *parent)
    : QDialog(parent), catalogue_(catalogue), path_(std::move(userModelsPath))
{
    setWindowTitle(base::LoadLocalizedString(str::kCaseModelsTitle));
    list_ = new QListWidget(this);
    new_ = new QPushButton(base::LoadLocalizedString(str::kCaseModelNew), this);
    edit_ = new QPushButton(base::LoadLocalizedString(str::kCaseModelEdit), this);
    duplicate_ = new QPushButton(base::LoadLocalizedString(str::kCaseModelDuplicate), this);
    delete_ = new QPushButton(base::LoadLocalizedString(str::kCaseModelDelete), this);
    import_ = new QPushButton(base::LoadLocalizedString(str::kCaseModelImport), this);
    export_ = new QPushButton(base::LoadLocalizedString(str::kCaseModelExport), this);
    auto *close = new QDialogButtonBox(this);
    close->addButton(base::LoadLocalizedString(str::kCaseModelClose), QDialogButtonBox::RejectRole);

    auto *side = new QVBoxLayout;
    for (QPushButton *button : {new_, edit_, duplicate_, delete_})
        side->addWidget(button);
    side->addSpacing(12);
    side->addWidget(import_);
    side->addWidget(export_);
    side->addStretch(1);
    auto *body = new QHBoxLayout;
    body->addWidget(list_, 1);
    body->addLayout(side);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(close);
    setMinimumSize(560, 340);

    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(new_, &QPushButton::clicked, this, &CCaseModelsDlg::OnNew);
    connect(edit_, &QPushButton::clicked, this, &CCaseModelsDlg::OnEdit);
    connect(duplicate_, &QPushButton::clicked, this, &CCaseModelsDlg::OnDuplicate);
    connect(delete_, &QPushButton::clicked, this, &CCaseModelsDlg::OnDelete);
    connect(list_, &QListWidget::currentRowChanged, this, &CCaseModelsDlg::UpdateButtons);
    // Double-clicking a shipped row does nothing; only own models open in the editor.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedOwn() >= 0)
            OnEdit();
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        const QString filter = base::LoadLocalizedString(str::kCaseModelFilter);
        const std::optional<QString> path =
            seam_ ? seam_->ChooseOpenFile(QString(), filter) : PromptOpenFile(this, QString(), filter);
        if (path)
            ImportFrom(*path);
    });
    connect(export_, &QPushButton::clicked, this, [this] {
        const int own = SelectedOwn();
        if (own < 0)
            return;
        const QString filter = base::LoadLocalizedString(str::kCaseModelFilter);
        // The suggested file name is the model's name with ".xml" added.
        const QString suggested = user_.models[size_t(own)].name + QStringLiteral(".xml");
        const std::optional<QString> path = seam_ ? seam_->ChooseSaveFile(QString(), suggested, filter)
                                                  : PromptSaveFile(this, QString(), suggested, filter);
        if (path)
            ExportTo(*path);
    });

    // The default editor passes on any help function and returns the edited measures, or nullopt
    // when cancelled. SetEditor replaces it.
    editModel_ =
        [this](const catalogue::CaseModelMeasures &measures) -> std::optional<catalogue::CaseModelMeasures> {
        CCaseModelEditDlg editor(this);
        editor.SetMeasures(measures);
        if (showHelp_)
            editor.SetHelp(showHelp_);
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return editor.Measures();
    };

    // A failed load leaves readable_ false for the dialog's life, so that file is never saved over
    // here; Fill(-1) selects no row.
    readable_ = user_.Load(path_);
    Fill(-1);
}

void CCaseModelsDlg::SetHelp(std::function<void()> showHelp)
{
    // Kept so each editor opened by editModel_ gets the same help.
    showHelp_ = showHelp;
    InstallHelpKey(this, std::move(showHelp));
}

void CCaseModelsDlg::Tell(const QString &message)
{
    if (seam_)
        seam_->ShowMessage(message, QString(), MessageButtons::Ok, MessageIcon::Warning);
    else
        ShowRefusal(this, message);
}

void CCaseModelsDlg::Fill(int selectRow)
{
    list_->clear();
    const int lcid = int(base::GetSelectedLcid());
    for (int i = 0; i < catalogue_.ShippedCaseCount(); ++i) {
        QString name = catalogue_.CaseName(i, lcid);
        // A name missing in the selected language falls back to the catalogue's fallback language.
        if (name.isEmpty())
            name = catalogue_.CaseName(i, catalogue::kFallbackLcid);
        auto *item = new QListWidgetItem(name, list_);
        item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    }
    for (const catalogue::CaseModelMeasures &measures : user_.models)
        new QListWidgetItem(base::LoadLocalizedString(str::kOwnModelName).arg(measures.name), list_);
    // The refused-file row has no item flags, so it cannot be selected. It comes after every model
    // row, so SelectedOwn never maps it to a model.
    if (!readable_) {
        auto *item = new QListWidgetItem(base::LoadLocalizedString(str::kOwnModelsRefused)
                                             .arg(QDir::toNativeSeparators(path_), user_.errorReason),
                                         list_);
        item->setFlags(Qt::NoItemFlags);
    }
    // With 3 rows, asking for row 5 selects row 2, and -1 selects none. After a delete, the same
    // row number lands on the next model or the last row.
    list_->setCurrentRow(std::clamp(selectRow, -1, list_->count() - 1));
    UpdateButtons();
}

int CCaseModelsDlg::SelectedOwn() const
{
    // Own index is the list row minus the shipped count. With 4 shipped models, row 5 is own model
    // 1; shipped rows give a negative index and the refused row an index past the end, both -1.
    const int own = list_->currentRow() - catalogue_.ShippedCaseCount();
    return own >= 0 && size_t(own) < user_.models.size() ? own : -1;
}

void CCaseModelsDlg::UpdateButtons()
{
    const int row = list_->currentRow();
    const bool own = SelectedOwn() >= 0;
    // any holds for a shipped or own row, not for the refused one. Export needs only an own model
    // because it writes to another file.
    const bool any = row >= 0 && (row < catalogue_.ShippedCaseCount() || own);
    new_->setEnabled(readable_);
    import_->setEnabled(readable_);
    duplicate_->setEnabled(readable_ && any);
    edit_->setEnabled(readable_ && own);
    delete_->setEnabled(readable_ && own);
    export_->setEnabled(own);
}

bool CCaseModelsDlg::SaveOrRevert(std::vector<catalogue::CaseModelMeasures> previous)
{
    // Success sets changed_, which Changed reports. On failure the reason is shown and the earlier
    // models come back, so the list matches the file.
    if (user_.Save(path_)) {
        changed_ = true;
        return true;
    }
    Tell(base::LoadLocalizedString(str::kOwnModelsNotSaved)
             .arg(QDir::toNativeSeparators(path_), user_.errorReason));
    user_.models = std::move(previous);
    return false;
}

void CCaseModelsDlg::OnNew()
{
    if (!readable_)
        return;
    catalogue::CaseModelMeasures measures;
    measures.name = base::LoadLocalizedString(str::kCaseModelNewName);
    // A new model starts at 150 × 72 mm with 8 mm corners under the localized default name.
    measures.widthMm = 150;
    measures.heightMm = 72;
    measures.cornerRadiusMm = 8;
    AddEdited(measures);
}

void CCaseModelsDlg::AddEdited(const catalogue::CaseModelMeasures &start)
{
    const std::optional<catalogue::CaseModelMeasures> made = editModel_(start);
    if (!made)
        return;
    auto previous = user_.models;
    user_.models.push_back(*made);
    if (SaveOrRevert(std::move(previous)))
        Fill(catalogue_.ShippedCaseCount() + int(user_.models.size()) - 1);
}

void CCaseModelsDlg::OnEdit()
{
    const int own = SelectedOwn();
    if (!readable_ || own < 0)
        return;
    const std::optional<catalogue::CaseModelMeasures> edited = editModel_(user_.models[size_t(own)]);
    if (!edited)
        return;
    auto previous = user_.models;
    user_.models[size_t(own)] = *edited;
    SaveOrRevert(std::move(previous));
    // Refills whether or not the save held, keeping the row, so a reverted edit shows the old
    // values again.
    Fill(list_->currentRow());
}

catalogue::CaseModelMeasures CCaseModelsDlg::MeasuresOfShipped(int caseIndex) const
{
    // The catalogue's outline, back in millimetres: its extent in the box is
    // the real size written beside it.
    catalogue::CaseModelMeasures measures;
    measures.name = catalogue_.CaseName(caseIndex, int(base::GetSelectedLcid()));
    if (measures.name.isEmpty())
        measures.name = catalogue_.CaseName(caseIndex, catalogue::kFallbackLcid);
    const std::optional<QDomNodeList> products =
        catalogue_.Document().ElementsByTagName(catalogue_.Document().Dom(), QStringLiteral("product"));
    const QDomNode product = products ? products->item(caseIndex) : QDomNode();
    measures.widthMm =
        catalogue::XmlDocument::GetAttributeText(product, QStringLiteral("widthmm")).toDouble();
    measures.heightMm =
        catalogue::XmlDocument::GetAttributeText(product, QStringLiteral("heightmm")).toDouble();
    const std::vector<render::OutlinePoint> points = catalogue_.OutlinePoints(caseIndex);
    if (points.empty())
        return measures;
    // The bounds start reversed, so the first point in the 0..1 range replaces them.
    float left = 1, right = 0, top = 1, bottom = 0;
    for (const render::OutlinePoint &p : points) {
        left = std::min(left, p.u);
        right = std::max(right, p.u);
        top = std::min(top, p.v);
        bottom = std::max(bottom, p.v);
    }
    // A flat outline, a single point or a NaN coordinate leaves tracedOutlineMm empty.
    if (!(right > left) || !(bottom > top))
        return measures;
    for (const render::OutlinePoint &p : points) {
        // Each point is mapped from its place in the box to millimetres. E.g. u from 0.1 to 0.9
        // with width 150: u 0.5 gives 0.4 / 0.8 × 150 = 75 mm.
        measures.tracedOutlineMm.emplace_back(double(p.u - left) / double(right - left) * measures.widthMm,
                                              double(p.v - top) / double(bottom - top) * measures.heightMm);
    }
    return measures;
}

void CCaseModelsDlg::OnDuplicate()
{
    const int row = list_->currentRow();
    if (!readable_ || row < 0)
        return;
    const int own = SelectedOwn();
    catalogue::CaseModelMeasures copy;
    if (own >= 0)
        copy = user_.models[size_t(own)];
    else if (row < catalogue_.ShippedCaseCount())
        copy = MeasuresOfShipped(row);
    else
        return;
    // The copy's name goes through the same pattern the list uses for own models.
    copy.name = base::LoadLocalizedString(str::kOwnModelName).arg(copy.name);
    AddEdited(copy);
}

void CCaseModelsDlg::OnDelete()
{
    const int own = SelectedOwn();
    if (!readable_ || own < 0)
        return;
    const QString question =
        base::LoadLocalizedString(str::kCaseModelAskDelete).arg(user_.models[size_t(own)].name);
    const bool yes = seam_ ? seam_->ShowMessage(question, QString(), MessageButtons::YesNo,
                                                MessageIcon::Question) == MessageAnswer::Yes
                           : QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    if (!yes)
        return;
    auto previous = user_.models;
    // own indexes user_.models directly, as SelectedOwn checked it against the size.
    user_.models.erase(user_.models.begin() + own);
    SaveOrRevert(std::move(previous));
    Fill(list_->currentRow());
}

bool CCaseModelsDlg::ImportFrom(const QString &path)
{
    if (!readable_)
        return false;
    catalogue::UserCatalogue shared;
    // The file loads into its own UserCatalogue, so a bad file leaves user_ unchanged; a file that
    // loads with no models is refused too.
    if (!shared.Load(path)) {
        Tell(base::LoadLocalizedString(str::kOwnModelsRefused)
                 .arg(QDir::toNativeSeparators(path), shared.errorReason));
        return false;
    }
    if (shared.models.empty()) {
        Tell(base::LoadLocalizedString(str::kCaseModelNoneInFile).arg(QDir::toNativeSeparators(path)));
        return false;
    }
    auto previous = user_.models;
    // Every imported model is appended, and the last one is selected afterwards.
    user_.models.insert(user_.models.end(), shared.models.begin(), shared.models.end());
    if (!SaveOrRevert(std::move(previous)))
        return false;
    Fill(catalogue_.ShippedCaseCount() + int(user_.models.size()) - 1);
    return true;
}

bool CCaseModelsDlg::ExportTo(const QString &path)
{
    const int own = SelectedOwn();
    if (own < 0)
        return false;
    // Only the selected model is written, as a one-model catalogue. An empty result or a failed
    // write is reported with an empty reason, and changed_ stays as it was.
    const QByteArray bytes = catalogue::UserCatalogue::ToXml({user_.models[size_t(own)]});
    if (bytes.isEmpty() || !base::WriteWholeFile(path, bytes)) {
        Tell(base::LoadLocalizedString(str::kOwnModelsNotSaved)
                 .arg(QDir::toNativeSeparators(path), QString()));
        return false;
    }
    return true;
}

} // namespace vormica::dialogs
