/*
 * Runs the optional text-tag page on a CTextTagControls, keeping its own flag, text, font record,
 * QFont and colour. The check box and the text box feed slots that reread both controls and then
 * refresh the enabling or the sample. The Font button runs fontPrompt_, which defaults to
 * CTextFontDlg::Prompt. The sample shows CutTagText of the typed text, while text_ keeps it uncut.
 */
#include "dialogs/CWizPg3.h"

#include "base/StringIds.h"
#include "dialogs/CTextTagControls.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/TagText.h"
#include "render/FontMapping.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vormica::dialogs {

CWizPg3::CWizPg3(QWidget *parent)
    : QWizardPage(parent), font_(render::ToQFont(fontDescription_)), fontPrompt_(&CTextFontDlg::Prompt)
{
    controls_ = new CTextTagControls(
        {base::str::kAddTextTag, base::str::kWizardText, base::str::kWizardFont, base::str::kWizardSample},
        this);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(MakeDevicePicture(this), 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addWidget(controls_, 1);

    {
        const QSignalBlocker block(controls_->Frame());
        controls_->Frame()->setChecked(flag_);
    }
    connect(controls_->Frame(), &QGroupBox::toggled, this, &CWizPg3::OnFlagToggled);
    connect(controls_->TextEdit(), &QLineEdit::textChanged, this, &CWizPg3::OnTextChanged);
    connect(controls_->FontButton(), &QPushButton::clicked, this, &CWizPg3::OnFont);

    ApplyTexts();
    controls_->ShowSample(font_, CutTagText(text_));
    controls_->SetTagControlsEnabled(flag_, true);
}

void CWizPg3::ApplyTexts()
{
    controls_->ApplyTexts();
}

void CWizPg3::initializePage()
{
    ApplyTexts();
    controls_->ShowSample(font_, CutTagText(text_));
    // Called by QWizard on entry and by the property sheet on every arrival, so texts and sample
    // reflect the current state.
    controls_->SetTagControlsEnabled(flag_, true);
}

void CWizPg3::cleanupPage()
{
    // Back keeps what was entered here.
}

void CWizPg3::ReadControls()
{
    flag_ = controls_->Frame()->isChecked();
    text_ = controls_->TextEdit()->text();
}

void CWizPg3::OnFlagToggled()
{
    ReadControls();
    controls_->SetTagControlsEnabled(flag_, true);
}

void CWizPg3::OnTextChanged()
{
    ReadControls();
    controls_->ShowSample(font_, CutTagText(text_));
}

void CWizPg3::OnFont()
{
    if (!fontPrompt_)
        return;
    const std::optional<FontChoice> choice = fontPrompt_(fontDescription_, this);
    // A cancelled prompt returns here, leaving font, QFont and colour as they were.
    if (!choice)
        return;
    fontDescription_ = choice->font;
    font_ = render::ToQFont(fontDescription_);
    // The colour changes only through the font dialog's choice.
    colour_ = choice->colour;
    controls_->ShowSample(font_, CutTagText(text_));
}

} // namespace vormica::dialogs
