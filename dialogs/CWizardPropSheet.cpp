/*
 * Builds the three-page classic wizard, registers the pages under fixed ids, and routes setup,
 * help and prompt replacements to the pages that use them. It collects nothing itself: Result
 * reads each page's current values on demand and cuts the tag text with CutTagText, as page 3's
 * sample does.
 */
#include "dialogs/CWizardPropSheet.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/CWizPg1.h"
#include "dialogs/CWizPg3.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/TagText.h"

namespace vormica::dialogs {

CWizardPropSheet::CWizardPropSheet(QWidget *parent) : QWizard(parent)
{
    setWizardStyle(QWizard::ClassicStyle);
    // Each page keeps its values when the user goes back and forth.
    setOption(QWizard::IndependentPages, true);
    setWindowTitle(base::LoadLocalizedString(base::str::kWizardTitle));

    page1_ = new CWizPg1(this);
    page2_ = new CWizPg2(this);
    page3_ = new CWizPg3(this);
    setPage(kCasePage, page1_);
    setPage(kPicturePage, page2_);
    setPage(kTextPage, page3_);
    // The wizard starts on the case page.
    setStartId(kCasePage);

    connect(this, &QWizard::currentIdChanged, this, &CWizardPropSheet::OnPageChanged);
}

void CWizardPropSheet::SetUp(CaseChoices choices, int caseIndex, int paperIndex)
{
    page1_->SetUp(std::move(choices), caseIndex, paperIndex);
}

void CWizardPropSheet::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

void CWizardPropSheet::SetFontPrompt(FontPrompt prompt)
{
    page3_->SetFontPrompt(std::move(prompt));
}

void CWizardPropSheet::SetPictureFilePrompt(PictureFilePrompt prompt)
{
    page2_->SetFilePrompt(std::move(prompt));
}

void CWizardPropSheet::OnPageChanged(int id)
{
    setWindowTitle(base::LoadLocalizedString(base::str::kWizardTitle));
    // With IndependentPages, QWizard calls initializePage only on a page's first visit; calling it
    // here refreshes page 3's texts and sample on every arrival.
    if (id == kTextPage)
        page3_->initializePage();
}

WizardResult CWizardPropSheet::Result() const
{
    WizardResult result;
    result.caseIndex = page1_->CaseIndex();
    result.paperIndex = page1_->PaperIndex();
    result.picturePath = page2_->PicturePath();
    result.textTagShown = page3_->Flag();
    // Page 3 hands over the text as typed, so the cut happens here.
    result.text = CutTagText(page3_->Text());
    result.font = page3_->FontDescription();
    result.textColour = page3_->Colour();
    return result;
}

} // namespace vormica::dialogs
