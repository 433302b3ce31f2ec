/*
 * Edits one text tag, copied in by SetUp: whether it is shown, its text, its font and its colour,
 * while a sample redraws after each change. Result builds the edited tag from that copy and the
 * current choices. The font description and its QFont live in the shared AddTextFontState, so the
 * next dialog starts from them. The colour lives in colour_ and is copied into the state only when
 * the user confirms one. The font and colour dialogs are reached through stored prompt functions,
 * so both buttons do nothing but redraw when a prompt is empty.
 */
#include "dialogs/CAddTextDlg.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/CTextTagControls.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/TagText.h"
#include "render/FontMapping.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vormica::dialogs {

CAddTextDlg::CAddTextDlg(AddTextFontState &state, QWidget *parent)
    : QDialog(parent), state_(state), fontPrompt_(&CTextFontDlg::Prompt), colourPrompt_(&PromptTextColour)
{
    // Only the first dialog of a run builds the QFont, from the all-zero description; later
    // dialogs reuse the shared one.
    if (!state_.fontMade)
        RemakeStateFont();

    controls_ = new CTextTagControls(
        {base::str::kAddTextTag, base::str::kWizardText, base::str::kAddTextFont, base::str::kAddTextSample},
        this);
    QDialogButtonBox *buttons = MakeOkCancel(this);
    // The controls are read before closing, so Result sees the final text and flag.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        ReadControls();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(controls_, 1);
    layout->addWidget(buttons);

    setWindowTitle(base::LoadLocalizedString(base::str::kAddTextTitle));
    controls_->ApplyTexts();

    connect(controls_->Frame(), &QGroupBox::toggled, this, &CAddTextDlg::OnFlagToggled);
    connect(controls_->TextEdit(), &QLineEdit::textChanged, this, &CAddTextDlg::OnTextChanged);
    connect(controls_->FontButton(), &QPushButton::clicked, this, &CAddTextDlg::OnFont);
    connect(controls_->ColourButton(), &QPushButton::clicked, this, &CAddTextDlg::OnColour);

    // Fills the controls from the members' initial values; SetUp fills them again with the real
    // tag.
    FillControls();
}

void CAddTextDlg::SetUp(const render::TextTag &tag)
{
    startTag_ = tag;
    // Any nonzero shown value counts as shown.
    flag_ = tag.shown != 0;
    text_ = tag.text;
    // The dialog keeps the design's colour; only a colour the user confirms
    // (Text Color, or the font dialog's own choice) replaces it.
    colour_ = tag.colour;
    // Overwrites the shared description with this tag's font, so the next dialog of the run starts
    // from it too.
    state_.description = tag.font;
    RemakeStateFont();
    FillControls();
}

void CAddTextDlg::FillControls()
{
    // Blocks signals so setChecked and setText do not re-enter the slots; OnTextChanged is then
    // called once by hand to draw the sample.
    const QSignalBlocker blockFrame(controls_->Frame());
    const QSignalBlocker blockText(controls_->TextEdit());
    controls_->Frame()->setChecked(flag_);
    controls_->SetTagControlsEnabled(flag_, false);
    controls_->TextEdit()->setText(text_);
    OnTextChanged();
}

void CAddTextDlg::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

void CAddTextDlg::ReadControls()
{
    flag_ = controls_->Frame()->isChecked();
    text_ = controls_->TextEdit()->text();
}

void CAddTextDlg::OnFlagToggled()
{
    ReadControls();
    controls_->SetTagControlsEnabled(flag_, false);
}

void CAddTextDlg::OnTextChanged()
{
    ReadControls();
    // The sample shows the text as cut by CutTagText, the same form Result stores.
    controls_->ShowSample(state_.font, CutTagText(text_), colour_);
}

void CAddTextDlg::OnFont()
{
    if (fontPrompt_) {
        // A cancelled prompt returns no value and leaves the font and colour as they were; the
        // font is still remade and the sample redrawn.
        if (const std::optional<FontChoice> choice = fontPrompt_(state_.description, colour_, this)) {
            state_.description = choice->font;
            state_.textColour = choice->colour;
            colour_ = choice->colour;
        }
    }
    RemakeStateFont();
    controls_->ShowSample(state_.font, CutTagText(text_), colour_);
}

void CAddTextDlg::OnColour()
{
    if (!colourPrompt_)
        return;
    // A cancelled colour prompt leaves both the dialog's colour and the shared one unchanged.
    if (const std::optional<uint32_t> chosen = colourPrompt_(colour_, this)) {
        colour_ = *chosen;
        state_.textColour = *chosen;
    }
    controls_->ShowSample(state_.font, CutTagText(text_), colour_);
}

void CAddTextDlg::RemakeStateFont()
{
    state_.font = render::ToQFont(state_.description);
    state_.fontMade = true;
}

render::TextTag CAddTextDlg::Result() const
{
    // Starts from the tag given to SetUp, so every field this dialog does not edit passes through
    // unchanged.
    render::TextTag tag = startTag_;
    tag.shown = flag_ ? 1 : 0;
    tag.text = CutTagText(text_);
    tag.font = state_.description;
    tag.colour = colour_;
    return tag;
}

} // namespace vormica::dialogs
