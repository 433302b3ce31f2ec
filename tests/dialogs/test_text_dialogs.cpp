// Add Text, its shared font state, and the text font dialog.
#include "dialogs/AddTextFontState.h"
#include "dialogs/CAddTextDlg.h"
#include "dialogs/CTextFontDlg.h"
#include "dialogs/CTextTagControls.h"
#include "dialogs/CWizPg3.h"
#include "render/FontMapping.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vormica::render {
// Readable failures for font records.
char *toString(const LogFont &f)
{
    return QTest::toString(QStringLiteral("{h %1 w %2 esc %3 ori %4 wt %5 it %6 ul %7 so %8 cs %9 op %10 "
                                          "cp %11 q %12 pf %13 face '%14'}")
                               .arg(f.lfHeight)
                               .arg(f.lfWidth)
                               .arg(f.lfEscapement)
                               .arg(f.lfOrientation)
                               .arg(f.lfWeight)
                               .arg(f.lfItalic)
                               .arg(f.lfUnderline)
                               .arg(f.lfStrikeOut)
                               .arg(f.lfCharSet)
                               .arg(f.lfOutPrecision)
                               .arg(f.lfClipPrecision)
                               .arg(f.lfQuality)
                               .arg(f.lfPitchAndFamily)
                               .arg(FaceName(f)));
}
} // namespace vormica::render

using namespace vormica::dialogs;
using vormica::render::LogFont;
using vormica::render::TextTag;

namespace {

// Builds a tag with a fixed width of 123 and a fixed height of 45 that no dialog step edits, so
// startsFromTheTag can check that the result carries them through untouched. shown is stored as 1
// or 0 because results are compared against those integers.
TextTag MakeTag(bool shown, const QString &text, uint32_t colour)
{
    TextTag tag;
    tag.shown = shown ? 1 : 0;
    tag.text = text;
    tag.colour = colour;
    tag.width = 123;
    tag.height = 45;
    return tag;
}

// Sets only the height, weight 700 and face, leaving every other field at its default. Two calls
// with the same height therefore give equal records, which the tests rely on when comparing
// against a fresh ArialBold(-20).
LogFont ArialBold(int height)
{
    LogFont font;
    font.lfHeight = height;
    font.lfWeight = 700;
    vormica::render::SetFaceName(font, QStringLiteral("Arial"));
    return font;
}

// The dialog must hold a QDialogButtonBox with an OK button, since findChild takes the first box
// found and its OK button is clicked directly.
void ClickOk(QDialog &dialog)
{
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
}

// A font dialog that answers `answer` and counts how often it was asked.
struct ScriptedFontPrompt {
    // Empty means the user cancelled: the prompt then returns no choice, which
    // cancelledFontChangesNothing relies on.
    std::optional<FontChoice> answer;
    // calls, lastInitial and lastColour record each request, so a test can check how often the
    // font dialog was asked and which font and colour it was opened on.
    int calls = 0;
    LogFont lastInitial;
    uint32_t lastColour = 0;
    // The returned callable captures this, so the struct must stay alive for as long as a dialog
    // may still invoke the prompt.
    FontPrompt Prompt()
    {
        return [this](const LogFont &initial, uint32_t colour, QWidget *) {
            ++calls;
            lastInitial = initial;
            lastColour = colour;
            return answer;
        };
    }
};

// A colour dialog that answers `answer`.
ColourPrompt AnswerColour(std::optional<uint32_t> answer, uint32_t *asked = nullptr)
{
    // asked is optional; when given, it receives the colour the dialog was opened on, so a test
    // can check the starting colour. A std::nullopt answer stands for Cancel.
    return [answer, asked](uint32_t initial, QWidget *) {
        if (asked)
            *asked = initial;
        return answer;
    };
}

// Reads the label's WindowText palette role, which is how these tests observe the chosen text
// colour on screen.
QColor SampleColour(const CTextTagControls *controls)
{
    return controls->Sample()->palette().color(QPalette::WindowText);
}

} // namespace

class TestTextDialogs : public QObject {
    Q_OBJECT
private slots:
    void startsFromTheTag_data();
    void startsFromTheTag();
    void checkBoxEnablesControls();
    void longTextIsCut();
    void keepsTheDesignColour();
    void confirmedFontReplacesColourAndFont();
    void cancelledFontChangesNothing();
    void sharedStateOutlivesDialogs();
    void textsFromTheStringTable();

    void textColour_data();
    void textColour();
    void wizardSampleShowsWholeText();

    void fontDialogRoundTrip();
    void fontDialogColourStartsAtTheTags();
    void fontDialogOffersScalableFonts();
};

void TestTextDialogs::startsFromTheTag_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("shown") << true;
    QTest::newRow("hidden") << false;
}

void TestTextDialogs::startsFromTheTag()
{
    QFETCH(bool, shown);
    AddTextFontState state;
    CAddTextDlg dialog(state);
    TextTag tag = MakeTag(shown, QStringLiteral("Hello"), 0x0000FF);
    tag.font = ArialBold(-40);
    dialog.SetUp(tag);

    CTextTagControls *c = dialog.Controls();
    // With shown false the frame is unchecked and the label, text box, font button and sample
    // group are disabled; with shown true they are all enabled.
    QCOMPARE(c->Frame()->isChecked(), shown);
    QCOMPARE(c->TextEdit()->text(), QStringLiteral("Hello"));
    QCOMPARE(c->TextLabel()->isEnabled(), shown);
    QCOMPARE(c->TextEdit()->isEnabled(), shown);
    QCOMPARE(c->FontButton()->isEnabled(), shown);
    QCOMPARE(c->SampleGroup()->isEnabled(), shown);
    // The sample stays readable either way.
    QVERIFY(c->Sample()->isEnabled());
    QCOMPARE(c->Sample()->text(), QStringLiteral("Hello"));
    // The expected font goes through the same ToQFont mapping, so only the record given to SetUp
    // decides the comparison.
    QCOMPARE(c->Sample()->font(), vormica::render::ToQFont(tag.font));
    // The tag's font becomes the shared one.
    QCOMPARE(state.description, tag.font);

    // Nothing was edited, so every field given to SetUp, including the untouched width and height,
    // must come back unchanged after OK.
    ClickOk(dialog);
    const TextTag result = dialog.Result();
    QCOMPARE(result.shown, shown ? 1 : 0);
    QCOMPARE(result.text, QStringLiteral("Hello"));
    QCOMPARE(result.font, tag.font);
    QCOMPARE(result.width, 123);
    QCOMPARE(result.height, 45);
}

void TestTextDialogs::checkBoxEnablesControls()
{
    AddTextFontState state;
    CAddTextDlg dialog(state);
    dialog.SetUp(MakeTag(false, QStringLiteral("Tag"), 0));
    CTextTagControls *c = dialog.Controls();
    // Toggling the frame on and off shows that the enabled state follows the check box live, not
    // just at SetUp, while the sample label stays enabled either way.
    c->Frame()->setChecked(true);
    QVERIFY(c->TextEdit()->isEnabled());
    QVERIFY(c->FontButton()->isEnabled());
    QVERIFY(c->SampleGroup()->isEnabled());
    QVERIFY(c->Sample()->isEnabled());
    c->Frame()->setChecked(false);
    QVERIFY(!c->TextEdit()->isEnabled());
    QVERIFY(!c->FontButton()->isEnabled());
    QVERIFY(c->Sample()->isEnabled());
    // Checking the box again before OK shows that the result's shown field reflects the final box
    // state, 1 here.
    c->Frame()->setChecked(true);
    ClickOk(dialog);
    QCOMPARE(dialog.Result().shown, 1);
}

void TestTextDialogs::longTextIsCut()
{
    AddTextFontState state;
    CAddTextDlg dialog(state);
    dialog.SetUp(MakeTag(true, QString(), 0));
    // Forty a followed by forty b, so the cut to 75 keeps all 40 a and 35 b, and any other length
    // changes the count of b kept.
    const QString eighty = QString(40, u'a') + QString(40, u'b');
    dialog.Controls()->TextEdit()->setText(eighty);
    // The box keeps what was typed; the sample and the result hold 75.
    QCOMPARE(dialog.Controls()->TextEdit()->text(), eighty);
    QCOMPARE(dialog.Controls()->Sample()->text(), eighty.left(75));
    ClickOk(dialog);
    QCOMPARE(dialog.Result().text, eighty.left(75));
}

void TestTextDialogs::keepsTheDesignColour()
{
    AddTextFontState state;
    state.textColour = 0x00FF00; // confirmed in an earlier Add Text
    CAddTextDlg dialog(state);
    dialog.SetUp(MakeTag(true, QStringLiteral("Red words"), 0x0000FF));
    dialog.Controls()->TextEdit()->setText(QStringLiteral("Other words"));
    // Only the text is edited and no font is confirmed, so the tag's own colour 0x0000FF must win
    // over the 0x00FF00 already in the shared state.
    ClickOk(dialog);
    QCOMPARE(dialog.Result().colour, 0x0000FFu);
    QCOMPARE(dialog.Result().text, QStringLiteral("Other words"));
}

void TestTextDialogs::confirmedFontReplacesColourAndFont()
{
    AddTextFontState state;
    CAddTextDlg dialog(state);
    TextTag tag = MakeTag(true, QStringLiteral("Sample"), 0x0000FF);
    dialog.SetUp(tag);
    ScriptedFontPrompt prompt;
    // The answer differs from the tag in both font and colour, so each replacement can be seen on
    // its own.
    prompt.answer = FontChoice{ArialBold(-20), 0x123456};
    dialog.SetFontPrompt(prompt.Prompt());

    dialog.Controls()->FontButton()->click();
    QCOMPARE(prompt.calls, 1);
    // The prompt opens on the tag's font, the default record here because MakeTag sets none.
    QCOMPARE(prompt.lastInitial, tag.font);
    QCOMPARE(dialog.Controls()->Sample()->font(), vormica::render::ToQFont(ArialBold(-20)));
    // Confirming the font dialog writes font and colour into the shared state at once, before OK
    // is pressed.
    QCOMPARE(state.description, ArialBold(-20));
    QCOMPARE(state.textColour, 0x123456u);

    ClickOk(dialog);
    QCOMPARE(dialog.Result().font, ArialBold(-20));
    QCOMPARE(dialog.Result().colour, 0x123456u);
}

void TestTextDialogs::cancelledFontChangesNothing()
{
    AddTextFontState state;
    state.textColour = 0x00FF00;
    CAddTextDlg dialog(state);
    TextTag tag = MakeTag(true, QStringLiteral("Sample"), 0x0000FF);
    tag.font = ArialBold(-30);
    dialog.SetUp(tag);
    // Captured before the click so that an unchanged sample can be proven afterward.
    const QFont before = dialog.Controls()->Sample()->font();
    ScriptedFontPrompt prompt; // cancels
    dialog.SetFontPrompt(prompt.Prompt());

    dialog.Controls()->FontButton()->click();
    QCOMPARE(prompt.calls, 1);
    QCOMPARE(dialog.Controls()->Sample()->font(), before);
    // The shared state keeps the tag's font from SetUp and the 0x00FF00 set before the dialog, and
    // the result keeps the tag's own 0x0000FF.
    QCOMPARE(state.description, tag.font);
    QCOMPARE(state.textColour, 0x00FF00u);
    ClickOk(dialog);
    QCOMPARE(dialog.Result().colour, 0x0000FFu);
    QCOMPARE(dialog.Result().font, tag.font);
}

void TestTextDialogs::sharedStateOutlivesDialogs()
{
    AddTextFontState state;
    // A fresh state starts with height 0 and an empty face name.
    QCOMPARE(state.description.lfHeight, 0);
    QVERIFY(vormica::render::FaceName(state.description).isEmpty());
    {
        CAddTextDlg first(state);
        // Constructing a dialog is enough to set fontMade in the shared state.
        QVERIFY(state.fontMade);
        first.SetUp(MakeTag(true, QStringLiteral("one"), 0));
        ScriptedFontPrompt prompt;
        prompt.answer = FontChoice{ArialBold(-24), 0x00AA00};
        first.SetFontPrompt(prompt.Prompt());
        first.Controls()->FontButton()->click();
    }
    // The first dialog has been destroyed, yet the colour and font it confirmed remain in the
    // state.
    QCOMPARE(state.textColour, 0x00AA00u);
    QCOMPARE(state.description, ArialBold(-24));

    // The next dialog starts from its own tag's font and colour.
    CAddTextDlg second(state);
    TextTag tag = MakeTag(true, QStringLiteral("two"), 0xFF0000);
    second.SetUp(tag);
    // SetUp overwrites the shared font with the new tag's, and the result takes the tag's 0xFF0000
    // rather than the 0x00AA00 left in the state.
    QCOMPARE(state.description, tag.font);
    ClickOk(second);
    QCOMPARE(second.Result().colour, 0xFF0000u);
    QCOMPARE(second.Result().font, tag.font);
}

void TestTextDialogs::textsFromTheStringTable()
{
    AddTextFontState state;
    CAddTextDlg dialog(state);
    // Checks the visible captions, including the standard OK and Cancel labels.
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Text"));
    CTextTagControls *c = dialog.Controls();
    QCOMPARE(c->Frame()->title(), QStringLiteral("Add Text Tag"));
    QCOMPARE(c->TextLabel()->text(), QStringLiteral("Text:"));
    QCOMPARE(c->FontButton()->text(), QStringLiteral("Font"));
    QCOMPARE(c->SampleGroup()->title(), QStringLiteral("Sample"));
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// Add Text and the wizard's text page each have a Text Color button; the
// colour survives a change of font (the font dialog starts at it) and the
// sample shows it.
void TestTextDialogs::textColour_data()
{
    QTest::addColumn<bool>("wizard");
    QTest::addColumn<bool>("changeFontFirst");
    QTest::newRow("Add Text, colour then font") << false << false;
    QTest::newRow("Add Text, font then colour") << false << true;
    QTest::newRow("wizard, colour then font") << true << false;
    QTest::newRow("wizard, font then colour") << true << true;
}

void TestTextDialogs::textColour()
{
    QFETCH(bool, wizard);
    QFETCH(bool, changeFontFirst);
    // A COLORREF keeps red in the low byte: 0x0080FF is red 0xFF, green 0x80, blue 0x00, matching
    // the QColor checked below.
    constexpr uint32_t kOrange = 0x0080FF;
    AddTextFontState state;
    CAddTextDlg addText(state);
    addText.SetUp(MakeTag(true, QStringLiteral("Orange words"), 0));
    CWizPg3 page;
    page.Controls()->Frame()->setChecked(true);
    page.Controls()->TextEdit()->setText(QStringLiteral("Orange words"));
    // Both widgets are built in every row, and controls picks the one under test, so the other
    // stays idle.
    CTextTagControls *controls = wizard ? page.Controls() : addText.Controls();

    // The font dialog answers with what it was started on: a new face, same colour.
    ScriptedFontPrompt fonts;
    // Unlike the fixed answer of ScriptedFontPrompt, this hands back the colour it was opened on,
    // so the font step itself never changes the colour.
    FontPrompt echo = [&fonts](const LogFont &, uint32_t colour, QWidget *) -> std::optional<FontChoice> {
        ++fonts.calls;
        fonts.lastColour = colour;
        return FontChoice{ArialBold(-28), colour};
    };
    // 0xFFFFFFFF only marks that the colour prompt has not been asked yet. After the click it must
    // hold 0, the starting colour, which the echoing font step also keeps when it runs first.
    uint32_t askedColour = 0xFFFFFFFF;
    if (wizard) {
        page.SetFontPrompt(echo);
        page.SetColourPrompt(AnswerColour(kOrange, &askedColour));
    } else {
        addText.SetFontPrompt(echo);
        addText.SetColourPrompt(AnswerColour(kOrange, &askedColour));
    }
    QVERIFY(controls->ColourButton()->isEnabled());
    QCOMPARE(controls->ColourButton()->text(), QStringLiteral("Text Color..."));

    if (changeFontFirst)
        controls->FontButton()->click();
    controls->ColourButton()->click();
    QCOMPARE(askedColour, 0u);
    if (!changeFontFirst)
        controls->FontButton()->click();
    QCOMPARE(fonts.calls, 1);
    // When the font comes first, the font dialog opens on the starting 0; when the colour comes
    // first, it opens on kOrange, so an earlier colour choice carries into the font dialog.
    QCOMPARE(fonts.lastColour, changeFontFirst ? 0u : kOrange);

    // Either order ends with the sample drawn in orange.
    QCOMPARE(SampleColour(controls), QColor(0xFF, 0x80, 0x00));
    if (wizard) {
        // The wizard page keeps the colour itself, while Add Text keeps it in the shared state and
        // hands it on in the result.
        QCOMPARE(page.Colour(), kOrange);
    } else {
        QCOMPARE(state.textColour, kOrange);
        ClickOk(addText);
        QCOMPARE(addText.Result().colour, kOrange);
    }

    // A cancelled colour dialog keeps the colour.
    if (wizard)
        page.SetColourPrompt(AnswerColour(std::nullopt));
    else
        addText.SetColourPrompt(AnswerColour(std::nullopt));
    // The colour prompt now answers std::nullopt, standing for Cancel, and the sample must stay
    // orange.
    controls->ColourButton()->click();
    QCOMPARE(SampleColour(controls), QColor(0xFF, 0x80, 0x00));
}

// A long text in a large font is shown whole in the wizard's sample, in a
// smaller size, never cut off at the edge.
void TestTextDialogs::wizardSampleShowsWholeText()
{
    CWizPg3 page;
    // Showing the page at 700 by 240 and waiting until it is exposed gives the sample a real,
    // laid-out width to measure against.
    page.resize(700, 240);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.Controls()->Frame()->setChecked(true);
    const QString text = QStringLiteral("Happy birthday to the best grandmother in the whole world");
    page.Controls()->TextEdit()->setText(text);
    QLabel *sample = page.Controls()->Sample();
    QCOMPARE(sample->text(), text);
    // The text drawn in the sample's own font must fit the sample's contents width; on failure
    // both widths are printed.
    QVERIFY2(QFontMetricsF(sample->font()).horizontalAdvance(text) <= sample->contentsRect().width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(QFontMetricsF(sample->font()).horizontalAdvance(text))
                            .arg(sample->contentsRect().width())));
    // The page's own sample font would overflow that width, so the fit above comes from a smaller
    // size and not from text that was short enough anyway.
    QVERIFY(QFontMetricsF(page.SampleFont()).horizontalAdvance(text) > sample->contentsRect().width());
}

void TestTextDialogs::fontDialogRoundTrip()
{
    // Confirming without a change gives the record back, even where fontconfig
    // shows another face (Times New Roman) or points round the pixel height.
    const LogFont defaults;
    // A record with an unusual character set and quality is tried alongside the defaults; fields
    // the chooser cannot show must still come back as given.
    LogFont odd = ArialBold(-33);
    odd.lfCharSet = 204;
    odd.lfQuality = 3;
    for (const LogFont &initial : {defaults, odd}) {
        CTextFontDlg dialog(initial, 0);
        // Reading Choice() with no interaction stands for confirming the dialog unchanged.
        const FontChoice choice = dialog.Choice();
        QCOMPARE(choice.font, initial);
        QCOMPARE(choice.colour, 0u);
    }
}

void TestTextDialogs::fontDialogColourStartsAtTheTags()
{
    CTextFontDlg dialog(ArialBold(-32), 0x0080FF); // orange
    // Colour() converts the other way: the COLORREF 0x0080FF opens as QColor(0xFF, 0x80, 0x00).
    QCOMPARE(dialog.Colour(), QColor(0xFF, 0x80, 0x00));
    // Confirming another face keeps the colour.
    QCOMPARE(dialog.Choice().colour, 0x0080FFu);
    // Colour and font are changed together, the font through the embedded chooser, to test both
    // conversions at once.
    dialog.SetColour(QColor(0x12, 0x34, 0x56));
    QFont bigger = dialog.FontChooser()->currentFont();
    bigger.setPointSizeF(36.0);
    bigger.setUnderline(true);
    bigger.setStrikeOut(true);
    dialog.FontChooser()->setCurrentFont(bigger);

    const FontChoice choice = dialog.Choice();
    QCOMPARE(choice.colour, 0x563412u);  // COLORREF keeps red in the low byte
    QCOMPARE(choice.font.lfHeight, -48); // 36 pt at 96 dots per inch
    QCOMPARE(choice.font.lfUnderline, uint8_t(1));
    QCOMPARE(choice.font.lfStrikeOut, uint8_t(1));

    // Reopening on the confirmed values completes the round trip: 0x563412 opens again as
    // QColor(0x12, 0x34, 0x56).
    CTextFontDlg again(choice.font, choice.colour);
    QCOMPARE(again.Colour(), QColor(0x12, 0x34, 0x56));
}

void TestTextDialogs::fontDialogOffersScalableFonts()
{
    CTextFontDlg dialog(LogFont{}, 0);
    // Both options are set on the embedded chooser: only scalable faces are listed, and the
    // chooser's own buttons are hidden.
    QVERIFY(dialog.FontChooser()->testOption(QFontDialog::ScalableFonts));
    QVERIFY(dialog.FontChooser()->testOption(QFontDialog::NoButtons));
}

QTEST_MAIN(TestTextDialogs)
#include "test_text_dialogs.moc"
