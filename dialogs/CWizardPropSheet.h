#pragma once

#include "dialogs/CTextFontDlg.h"
#include "dialogs/CWizPg2.h"
#include "dialogs/CaseChoices.h"
#include "dialogs/WizardResult.h"

#include <QWizard>

#include <functional>

namespace vormica::dialogs {

class CWizPg1;
class CWizPg3;

// The new skin wizard: case and paper, picture, text tag. It only collects
// answers; the view applies them after Finish.
class CWizardPropSheet : public QWizard {
    Q_OBJECT
public:
    enum PageId { kCasePage = 0, kPicturePage = 1, kTextPage = 2 };

    explicit CWizardPropSheet(QWidget *parent = nullptr);

    // Case and paper names in the user-interface language; the lists start on
    // the given pair.
    void SetUp(CaseChoices choices, int caseIndex, int paperIndex);
    void SetHelp(std::function<void()> showHelp);
    void SetFontPrompt(FontPrompt prompt);
    void SetPictureFilePrompt(PictureFilePrompt prompt);

    // What the pages hold now; after Finish, the answers.
    WizardResult Result() const;

    CWizPg1 *CasePage() const { return page1_; }
    CWizPg2 *PicturePage() const { return page2_; }
    CWizPg3 *TextPage() const { return page3_; }

private:
    void OnPageChanged(int id);

    CWizPg1 *page1_ = nullptr;
    CWizPg2 *page2_ = nullptr;
    CWizPg3 *page3_ = nullptr;
};

} // namespace vormica::dialogs
