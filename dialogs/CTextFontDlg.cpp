#include "dialogs/CTextFontDlg.h"

#include "dialogs/DialogCommon.h"
#include "render/ColorRef.h"
#include "render/FontMapping.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vormica::dialogs {

namespace {

constexpr double kLogicalDpi = 96.0;

// What the chooser starts on: the face fontconfig actually draws (its list
// holds no aliases such as Arial, and would fall back to another face and a
// regular style), in points, while the stored record is in pixels.
QFont ForChooser(QFont font)
{
    font.setFamily(QFontInfo(font).family());
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / kLogicalDpi);
    return font;
}

} // namespace

CTextFontDlg::CTextFontDlg(const render::LogFont &initial, uint32_t colour, QWidget *parent)
    : QDialog(parent), initial_(initial)
{
    // Qt's own texts, translated with Qt: these are the platform's dialogs.
    setWindowTitle(QCoreApplication::translate("QFontDialog", "Select Font"));

    chooser_ = new QFontDialog(this);
    chooser_->setWindowFlags(Qt::Widget);
    chooser_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog |
                         QFontDialog::ScalableFonts);
    chooser_->setCurrentFont(ForChooser(render::ToQFont(initial)));
    shownAtStart_ = chooser_->currentFont();

    colourButton_ = new QPushButton(QCoreApplication::translate("QColorDialog", "Select Color"), this);
    connect(colourButton_, &QPushButton::clicked, this, &CTextFontDlg::PickColour);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(colourButton_);
    bottom->addStretch(1);
    bottom->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(chooser_, 1);
    layout->addLayout(bottom);

    SetColour(render::QColorFromColorRef(colour));
}

void CTextFontDlg::SetColour(const QColor &colour)
{
    colour_ = colour;
    colourButton_->setIcon(ColourSwatch(colour));
    // Show the sample of Qt's chooser in the colour too.
    for (QGroupBox *group : chooser_->findChildren<QGroupBox *>()) {
        for (QLineEdit *sample : group->findChildren<QLineEdit *>()) {
            QPalette palette = sample->palette();
            palette.setColor(QPalette::Text, colour);
            sample->setPalette(palette);
        }
    }
}

void CTextFontDlg::PickColour()
{
    const QColor chosen = QColorDialog::getColor(colour_, this);
    if (chosen.isValid())
        SetColour(chosen);
}

FontChoice CTextFontDlg::Choice() const
{
    const QFont chosen = chooser_->currentFont();
    render::LogFont font = render::FromQFont(chosen, initial_, static_cast<int>(kLogicalDpi));
    // Unchanged aspects keep the record's own values: a face that fontconfig
    // substitutes (Times New Roman shown as Liberation Serif) keeps its name,
    // and a height keeps its exact pixels rather than a round trip through points.
    if (chosen.family() == shownAtStart_.family())
        font.lfFaceName = initial_.lfFaceName;
    if (std::abs(chosen.pointSizeF() - shownAtStart_.pointSizeF()) < 0.01)
        font.lfHeight = initial_.lfHeight;
    return {font, render::ColorRefFromQColor(colour_)};
}

std::optional<FontChoice> CTextFontDlg::Prompt(const render::LogFont &initial, uint32_t colour,
                                               QWidget *parent)
{
    CTextFontDlg dialog(initial, colour, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

std::optional<uint32_t> PromptTextColour(uint32_t initial, QWidget *parent)
{
    const QColor chosen = QColorDialog::getColor(render::QColorFromColorRef(initial), parent);
    if (!chosen.isValid())
        return std::nullopt;
    return render::ColorRefFromQColor(chosen);
}

} // namespace vormica::dialogs
