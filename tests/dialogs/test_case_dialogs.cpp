// The new skin wizard and Page Setup over a small catalogue.
#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "dialogs/CPageSetup.h"
#include "dialogs/CTextTagControls.h"
#include "dialogs/CWizPg1.h"
#include "dialogs/CWizPg2.h"
#include "dialogs/CWizPg3.h"
#include "dialogs/CWizardPropSheet.h"
#include "render/FontMapping.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace vormica;
using namespace vormica::dialogs;

namespace {

// Interface language that the German tests select.
constexpr uint32_t kGerman = 0x0407;

// Lists the fixture's cases and papers with names in the language lcid; a failed load yields an
// empty list, which fixtureLoads and the empty check in listsStartOnTheGivenPair detect.
CaseChoices FixtureChoices(int lcid)
{
    catalogue::Catalogue catalogue;
    if (!catalogue.Load(QStringLiteral(VORMICA_TEST_DATA_DIR "/dialogs/three-cases.xml")))
        return {};
    return ListCaseChoices(catalogue, lcid);
}

QStringList Items(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

// Navigation state of a wizard; next and finish count only when visible and enabled, so a hidden
// but enabled button counts as absent.
struct ButtonState {
    bool backEnabled;
    bool nextShown;
    bool finishShown;
};

ButtonState Buttons(const QWizard &wizard)
{
    return {wizard.button(QWizard::BackButton)->isEnabled(),
            wizard.button(QWizard::NextButton)->isVisible() &&
                wizard.button(QWizard::NextButton)->isEnabled(),
            wizard.button(QWizard::FinishButton)->isVisible() &&
                wizard.button(QWizard::FinishButton)->isEnabled()};
}

// Paper names of the fixture's three cases in catalogue order, as fixtureLoads checks.
const QStringList kAlphaPapers{"Letter", "A4", "Photo 4x6"};
const QStringList kBetaPapers{"Letter"};
const QStringList kGammaPapers{"Letter", "A4"};

} // namespace

class TestCaseDialogs : public QObject {
    Q_OBJECT
private slots:
    // Reset before and after each test, so a German selection never leaks into the next test.
    void init() { base::ResetLanguageSelection(); }
    void cleanup() { base::ResetLanguageSelection(); }

    void fixtureLoads();
    void listsStartOnTheGivenPair_data();
    void listsStartOnTheGivenPair();
    void caseChangeRefillsPapers_data();
    void caseChangeRefillsPapers();

    void wizardPageButtons();
    void wizardValuesSurviveBackAndForth();
    void wizardTextIsCut();
    void wizardUncheckedTagKeepsValues();
    void wizardBrowse_data();
    void wizardBrowse();
    void wizardMissingPictureSaidOnItsPage_data();
    void wizardMissingPictureSaidOnItsPage();
    void wizardCancelGivesNoResult();
    void wizardHelpKeyOnPicturePage();
    void wizardNamesInInterfaceLanguage();

    void pageSetupGermanLabelsEnglishNames();
};

void TestCaseDialogs::fixtureLoads()
{
    const CaseChoices choices = FixtureChoices(1033);
    QCOMPARE(choices.size(), size_t(3));
    QCOMPARE(choices[0].name, QStringLiteral("Alpha Case"));
    QCOMPARE(choices[0].papers, kAlphaPapers);
    QCOMPARE(choices[1].papers, kBetaPapers);
    QCOMPARE(choices[2].papers, kGammaPapers);
}

// Both dialogs: the lists show the starting pair and return what they show.
void TestCaseDialogs::listsStartOnTheGivenPair_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::addColumn<int>("startCase");
    QTest::addColumn<int>("startPaper");
    QTest::addColumn<int>("shownCase");
    QTest::addColumn<int>("shownPaper");
    QTest::addColumn<QStringList>("papers");

    // Each row runs for both dialogs. Out-of-range indices fall back to 0 each on its own: case 7,
    // past three cases, becomes Alpha, whose three papers still hold paper 2; paper 2 on Beta,
    // which has one paper, becomes 0.
    for (bool wizard : {true, false}) {
        const char *name = wizard ? "wizard" : "page setup";
        QTest::addRow("%s: first pair", name) << wizard << 0 << 0 << 0 << 0 << kAlphaPapers;
        QTest::addRow("%s: third case, second paper", name) << wizard << 2 << 1 << 2 << 1 << kGammaPapers;
        QTest::addRow("%s: paper past the model", name) << wizard << 1 << 2 << 1 << 0 << kBetaPapers;
        QTest::addRow("%s: case past the catalogue", name) << wizard << 7 << 2 << 0 << 2 << kAlphaPapers;
        QTest::addRow("%s: negative pair", name) << wizard << -1 << -1 << 0 << 0 << kAlphaPapers;
    }
}

void TestCaseDialogs::listsStartOnTheGivenPair()
{
    QFETCH(bool, wizard);
    QFETCH(int, startCase);
    QFETCH(int, startPaper);
    QFETCH(int, shownCase);
    QFETCH(int, shownPaper);
    QFETCH(QStringList, papers);

    const CaseChoices choices = FixtureChoices(1033);
    QVERIFY(!choices.empty());
    // The wizard reports its pair through Result after Finish, so the test steps over the picture
    // and text pages first; an empty picture path lets it pass the picture page. Page Setup
    // reports through CaseIndex and PaperIndex after OK.
    if (wizard) {
        CWizardPropSheet sheet;
        sheet.SetUp(choices, startCase, startPaper);
        sheet.show();
        CWizPg1 *page = sheet.CasePage();
        QCOMPARE(page->CaseList()->currentIndex(), shownCase);
        QCOMPARE(Items(page->PaperList()), papers);
        QCOMPARE(page->PaperList()->currentIndex(), shownPaper);
        sheet.next();
        sheet.next();
        sheet.button(QWizard::FinishButton)->click();
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(sheet.Result().caseIndex, shownCase);
        QCOMPARE(sheet.Result().paperIndex, shownPaper);
    } else {
        CPageSetup dialog;
        dialog.SetUp(choices, startCase, startPaper);
        QCOMPARE(dialog.CaseList()->currentIndex(), shownCase);
        QCOMPARE(Items(dialog.PaperList()), papers);
        QCOMPARE(dialog.PaperList()->currentIndex(), shownPaper);
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.CaseIndex(), shownCase);
        QCOMPARE(dialog.PaperIndex(), shownPaper);
    }
}

void TestCaseDialogs::caseChangeRefillsPapers_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::addColumn<int>("startPaper");
    QTest::addColumn<int>("chosenCase");
    QTest::addColumn<int>("chosenPaper"); // -1: leave the paper list alone
    QTest::addColumn<QStringList>("papers");
    QTest::addColumn<int>("resultPaper");

    // Each row starts on Alpha and picks another case; a chosenPaper of -1 leaves the refilled
    // list alone. Paper 1 survives on Gamma, which has two papers; paper 2 falls to 0 on Beta,
    // which has one.
    for (bool wizard : {true, false}) {
        const char *name = wizard ? "wizard" : "page setup";
        QTest::addRow("%s: paper kept", name) << wizard << 1 << 2 << -1 << kGammaPapers << 1;
        QTest::addRow("%s: paper past the new model", name) << wizard << 2 << 1 << -1 << kBetaPapers << 0;
        QTest::addRow("%s: paper chosen after the case", name) << wizard << 0 << 2 << 1 << kGammaPapers << 1;
    }
}

void TestCaseDialogs::caseChangeRefillsPapers()
{
    QFETCH(bool, wizard);
    QFETCH(int, startPaper);
    QFETCH(int, chosenCase);
    QFETCH(int, chosenPaper);
    QFETCH(QStringList, papers);
    QFETCH(int, resultPaper);

    const CaseChoices choices = FixtureChoices(1033);
    // Both dialogs are built but only the one the row names is set up; the combo pointers are
    // taken before SetUp, so SetUp must refill these same lists rather than replace them.
    CWizardPropSheet sheet;
    CPageSetup dialog;
    QComboBox *caseList = wizard ? sheet.CasePage()->CaseList() : dialog.CaseList();
    QComboBox *paperList = wizard ? sheet.CasePage()->PaperList() : dialog.PaperList();
    if (wizard)
        sheet.SetUp(choices, 0, startPaper);
    else
        dialog.SetUp(choices, 0, startPaper);

    caseList->setCurrentIndex(chosenCase);
    QCOMPARE(Items(paperList), papers);
    if (chosenPaper >= 0)
        paperList->setCurrentIndex(chosenPaper);
    QCOMPARE(paperList->currentIndex(), resultPaper);
    // Read without finishing or accepting, so the results must follow the lists as they change.
    if (wizard) {
        QCOMPARE(sheet.Result().caseIndex, chosenCase);
        QCOMPARE(sheet.Result().paperIndex, resultPaper);
    } else {
        QCOMPARE(dialog.CaseIndex(), chosenCase);
        QCOMPARE(dialog.PaperIndex(), resultPaper);
    }
}

// Three pages: Back is off on the first, Finish takes the place of Next on the last, and the title
// stays the same on every page.
void TestCaseDialogs::wizardPageButtons()
{
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.show();
    QCOMPARE(sheet.windowTitle(), QStringLiteral("New Brevant Skin Wizard"));

    QCOMPARE(sheet.currentId(), int(CWizardPropSheet::kCasePage));
    ButtonState b = Buttons(sheet);
    QVERIFY(!b.backEnabled && b.nextShown && !b.finishShown);

    sheet.next();
    QCOMPARE(sheet.currentId(), int(CWizardPropSheet::kPicturePage));
    b = Buttons(sheet);
    QVERIFY(b.backEnabled && b.nextShown && !b.finishShown);

    sheet.next();
    QCOMPARE(sheet.currentId(), int(CWizardPropSheet::kTextPage));
    b = Buttons(sheet);
    QVERIFY(b.backEnabled && !b.nextShown && b.finishShown);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("New Brevant Skin Wizard"));

    sheet.back();
    sheet.back();
    b = Buttons(sheet);
    QVERIFY(!b.backEnabled && b.nextShown && !b.finishShown);
}

void TestCaseDialogs::wizardValuesSurviveBackAndForth()
{
    // The wizard leaves the picture page only for a file that exists, so an empty beach.jpg is
    // created; the inner block closes it before the wizard runs.
    QTemporaryDir dir;
    const QString beach = dir.filePath(QStringLiteral("beach.jpg"));
    {
        QFile file(beach);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.show();
    sheet.CasePage()->CaseList()->setCurrentIndex(2);
    sheet.CasePage()->PaperList()->setCurrentIndex(1);
    sheet.next();
    sheet.PicturePage()->PathEdit()->setText(beach);
    sheet.next();
    CTextTagControls *tag = sheet.TextPage()->Controls();
    tag->Frame()->setChecked(true);
    tag->TextEdit()->setText(QStringLiteral("Summer"));

    // Going back two pages and forward again keeps every value, and the text edit stays enabled
    // because the frame is still checked.
    sheet.back();
    sheet.back();
    QCOMPARE(sheet.CasePage()->CaseList()->currentIndex(), 2);
    QCOMPARE(sheet.CasePage()->PaperList()->currentIndex(), 1);
    sheet.next();
    QCOMPARE(sheet.PicturePage()->PathEdit()->text(), beach);
    sheet.next();
    QVERIFY(tag->Frame()->isChecked());
    QCOMPARE(tag->TextEdit()->text(), QStringLiteral("Summer"));
    QVERIFY(tag->TextEdit()->isEnabled());

    sheet.button(QWizard::FinishButton)->click();
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    const WizardResult result = sheet.Result();
    QCOMPARE(result.caseIndex, 2);
    QCOMPARE(result.paperIndex, 1);
    QCOMPARE(result.picturePath, beach);
    QVERIFY(result.textTagShown);
    QCOMPARE(result.text, QStringLiteral("Summer"));
    // No font was chosen, so the result carries the default font and colour 0.
    QCOMPARE(result.font, render::LogFont{});
    QCOMPARE(result.textColour, 0u);
}

void TestCaseDialogs::wizardMissingPictureSaidOnItsPage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("saidAndKept");
    // A notice and a stay on the picture page are expected for a missing file and for a folder
    // given by its full path, but not for an existing file, an empty path or ".".
    QTest::newRow("missing file") << "gone.png" << true;
    QTest::newRow("a folder") << "." << false; // two characters: no picture
    QTest::newRow("the folder by its path") << "FOLDER" << true;
    QTest::newRow("existing file") << "picture.png" << false;
    QTest::newRow("no picture") << "" << false;
}

void TestCaseDialogs::wizardMissingPictureSaidOnItsPage()
{
    QFETCH(QString, path);
    QFETCH(bool, saidAndKept);
    QTemporaryDir dir;
    {
        QFile file(dir.filePath(QStringLiteral("picture.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Paths longer than two characters are placed in the temporary folder, so "gone.png" and
    // "picture.png" become full paths there; "FOLDER" becomes the folder's own path, and "." and
    // "" are typed as they are.
    const QString typed = path == QLatin1String("FOLDER") ? dir.path()
                          : path.size() > 2               ? dir.filePath(path)
                                                          : path;
    CWizardPropSheet sheet;
    QStringList notices;
    // Installed before SetUp, so every message the picture page gives is recorded in notices.
    sheet.PicturePage()->SetNotice([&notices](QWidget *, const QString &message) { notices << message; });
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.show();
    sheet.next();
    sheet.PicturePage()->PathEdit()->setText(typed);
    sheet.next();
    // Said while the wizard is open, which stays on the picture page.
    QCOMPARE(notices, saidAndKept ? QStringList{QStringLiteral("The image file you entered does not exist.")}
                                  : QStringList());
    QCOMPARE(sheet.currentId(), saidAndKept ? int(CWizardPropSheet::kPicturePage)
                                            : int(CWizardPropSheet::kTextPage));
    QVERIFY(sheet.isVisible());
}

void TestCaseDialogs::wizardTextIsCut()
{
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.show();
    sheet.next();
    sheet.next();
    CTextTagControls *tag = sheet.TextPage()->Controls();
    tag->Frame()->setChecked(true);
    // 75 'k' plus the five characters of "LOST!" make 80: the edit keeps all 80, while the sample
    // and the result keep only the first 75.
    const QString eighty = QString(75, u'k') + QStringLiteral("LOST!");
    tag->TextEdit()->setText(eighty);
    QCOMPARE(tag->TextEdit()->text(), eighty);
    QCOMPARE(tag->Sample()->text(), QString(75, u'k'));
    QCOMPARE(sheet.Result().text, QString(75, u'k'));
}

void TestCaseDialogs::wizardUncheckedTagKeepsValues()
{
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    render::LogFont chosen;
    chosen.lfHeight = -20;
    chosen.lfItalic = 1;
    render::SetFaceName(chosen, QStringLiteral("Courier New"));
    int fontCalls = 0;
    // The stub counts calls and answers only when offered the default font, returning the chosen
    // font with colour 0x00C000; for any other starting font it answers with no choice.
    sheet.SetFontPrompt(
        [&](const render::LogFont &initial, uint32_t, QWidget *) -> std::optional<FontChoice> {
            ++fontCalls;
            if (initial != render::LogFont{})
                return std::nullopt;
            return FontChoice{chosen, 0x00C000};
        });
    sheet.show();
    sheet.next();
    sheet.next();
    CTextTagControls *tag = sheet.TextPage()->Controls();
    tag->Frame()->setChecked(true);
    tag->TextEdit()->setText(QStringLiteral("Kept"));
    tag->FontButton()->click();
    QCOMPARE(fontCalls, 1);
    QCOMPARE(tag->Sample()->font(), render::ToQFont(chosen));
    // Unchecking greys the controls but, as the result checks show, keeps text, font and colour;
    // only textTagShown turns false.
    tag->Frame()->setChecked(false);

    // All five controls are greyed, the sample too.
    QVERIFY(!tag->TextLabel()->isEnabled());
    QVERIFY(!tag->TextEdit()->isEnabled());
    QVERIFY(!tag->FontButton()->isEnabled());
    QVERIFY(!tag->SampleGroup()->isEnabled());
    QVERIFY(!tag->Sample()->isEnabled());

    sheet.button(QWizard::FinishButton)->click();
    const WizardResult result = sheet.Result();
    QVERIFY(!result.textTagShown);
    QCOMPARE(result.text, QStringLiteral("Kept"));
    QCOMPARE(result.font, chosen);
    QCOMPARE(result.textColour, 0x00C000u);
}

void TestCaseDialogs::wizardBrowse_data()
{
    QTest::addColumn<QString>("answer"); // "existing", "missing", "" for cancel
    QTest::addColumn<bool>("takesAnswer");
    // Only a chosen file that exists replaces the typed path; a missing file or an empty answer
    // leaves the typed text.
    QTest::newRow("existing file") << "existing" << true;
    QTest::newRow("file gone") << "missing" << false;
    QTest::newRow("cancelled") << "" << false;
}

void TestCaseDialogs::wizardBrowse()
{
    QFETCH(QString, answer);
    QFETCH(bool, takesAnswer);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString existing = dir.filePath(QStringLiteral("picture.png"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Stays empty for the cancelled row, the prompt's answer when nothing is chosen.
    std::optional<QString> reply;
    if (answer == QLatin1String("existing"))
        reply = existing;
    else if (answer == QLatin1String("missing"))
        reply = dir.filePath(QStringLiteral("gone.png"));

    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.SetPictureFilePrompt([&](QWidget *) { return reply; });
    sheet.show();
    sheet.next();
    CWizPg2 *page = sheet.PicturePage();
    QCOMPARE(page->BrowseButton()->text(), QStringLiteral("..."));
    page->PathEdit()->setText(QStringLiteral("typed/by/hand.jpg"));
    page->BrowseButton()->click();
    const QString expected = takesAnswer ? existing : QStringLiteral("typed/by/hand.jpg");
    QCOMPARE(page->PathEdit()->text(), expected);
    // Only a file that exists lets the wizard on.
    int notices = 0;
    // Installed after browsing, so only a notice raised by next() is counted.
    page->SetNotice([&notices](QWidget *, const QString &) { ++notices; });
    sheet.next();
    QCOMPARE(notices, takesAnswer ? 0 : 1);
    QCOMPARE(sheet.currentId(), int(takesAnswer ? CWizardPropSheet::kTextPage : CWizardPropSheet::kPicturePage));
    // picturePath reports the edit's text whether or not the wizard could move on.
    QCOMPARE(sheet.Result().picturePath, expected);
}

void TestCaseDialogs::wizardCancelGivesNoResult()
{
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.show();
    sheet.next();
    // Cancel from the middle page rejects and hides the wizard.
    sheet.button(QWizard::CancelButton)->click();
    QCOMPARE(sheet.result(), int(QDialog::Rejected));
    QVERIFY(!sheet.isVisible());
}

void TestCaseDialogs::wizardHelpKeyOnPicturePage()
{
    int helpCalls = 0;
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(1033), 0, 0);
    sheet.SetHelp([&] { ++helpCalls; });
    sheet.show();
    // The window must be active for the F1 key event to reach the focused path edit; help runs
    // once and neither closes the wizard nor changes its page.
    QVERIFY(QTest::qWaitForWindowActive(&sheet));
    sheet.next();
    sheet.PicturePage()->PathEdit()->setFocus();
    QTest::keyClick(sheet.PicturePage()->PathEdit(), Qt::Key_F1);
    QCOMPARE(helpCalls, 1);
    QVERIFY(sheet.isVisible());
    QCOMPARE(sheet.currentId(), int(CWizardPropSheet::kPicturePage));
}

void TestCaseDialogs::wizardNamesInInterfaceLanguage()
{
    // After German is selected, case and paper names come from the fixture in German, and the
    // title from German strings that differ from those loaded for 0x0409.
    base::SelectLanguage(kGerman, 0x0409, {});
    QCOMPARE(base::GetSelectedLcid(), kGerman);
    CWizardPropSheet sheet;
    sheet.SetUp(FixtureChoices(static_cast<int>(base::GetSelectedLcid())), 0, 0);
    QCOMPARE(Items(sheet.CasePage()->CaseList()),
             (QStringList{QStringLiteral("Alpha-Hülle"), QStringLiteral("Beta-Hülle"),
                          QStringLiteral("Gamma-Hülle")}));
    QCOMPARE(Items(sheet.CasePage()->PaperList()),
             (QStringList{QStringLiteral("US-Brief"), QStringLiteral("DIN A4"),
                          QStringLiteral("Fotopapier 10x15")}));
    const QString germanTitle = base::LoadLocalizedString(base::str::kWizardTitle);
    QVERIFY(germanTitle != base::LoadLocalizedString(base::str::kWizardTitle, 0x0409));
    QCOMPARE(sheet.windowTitle(), germanTitle);
}

void TestCaseDialogs::pageSetupGermanLabelsEnglishNames()
{
    base::SelectLanguage(kGerman, 0x0409, {});
    const QString whichCase = base::LoadLocalizedString(base::str::kWhichCase);
    const QString whichPaper = base::LoadLocalizedString(base::str::kWhichPaper);
    const QString cancel = base::LoadLocalizedString(base::str::kCancel);
    QVERIFY(whichCase != base::LoadLocalizedString(base::str::kWhichCase, 0x0409));
    // Both checks make sure the German strings differ, so the label comparisons below would catch
    // labels left untranslated.
    QVERIFY(cancel != QStringLiteral("Cancel"));

    CPageSetup dialog;
    // Labels and buttons follow the German interface, while names are listed in
    // CPageSetup::kNameLcid, giving the English fixture names; starting case 1 is Beta, hence its
    // single paper.
    dialog.SetUp(FixtureChoices(CPageSetup::kNameLcid), 1, 0);
    QCOMPARE(dialog.windowTitle(), base::LoadLocalizedString(base::str::kPageSetupTitle));
    QCOMPARE(dialog.CaseLabel()->text(), whichCase);
    QCOMPARE(dialog.PaperLabel()->text(), whichPaper);
    QCOMPARE(dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->text(), cancel);
    QCOMPARE(Items(dialog.CaseList()), (QStringList{QStringLiteral("Alpha Case"), QStringLiteral("Beta Case"),
                                                    QStringLiteral("Gamma Case")}));
    QCOMPARE(Items(dialog.PaperList()), kBetaPapers);
}

// QTEST_MAIN builds a full application, as these tests create and show widgets.
QTEST_MAIN(TestCaseDialogs)
#include "test_case_dialogs.moc"
