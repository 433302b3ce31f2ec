// Rotate, Scale and Zoom driven through their real widgets.
#include "dialogs/CPrinterCalibrationDlg.h"
#include "dialogs/CRotateDlg.h"
#include "dialogs/CScaleDlg.h"
#include "dialogs/CZoomDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace vormica::dialogs;

namespace {

// The dialog must contain a QDialogButtonBox; its OK button is returned.
QAbstractButton *OkButton(QDialog &dialog)
{
    return dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
}

// Replaces what the box holds the way a user does: select all, then type.
void Retype(QLineEdit *edit, const QString &text)
{
    // Focus plus a full selection make the first keystroke replace the old text. keyClicks sends
    // one key at a time, so a dialog that checks each keystroke sees every partial text, such as
    // 3, then 30, then 300.
    edit->setFocus();
    edit->selectAll();
    // An empty string would send no keys at all, so Backspace deletes the selection instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

} // namespace

class TestValueDialogs : public QObject {
    Q_OBJECT
private slots:
    void calibrationStartsAtWhatThePageMeans();
    void rotateStartsWithoutChoice();
    void rotatePresets_data();
    void rotatePresets();
    void rotateCustomText_data();
    void rotateCustomText();
    void numbersInTheUsersForm_data();
    void numbersInTheUsersForm();
    void rotateCustomAfterPresetWithoutTyping();
    void rotateHelpKey();

    void scaleShowsPercentages();
    void scaleOk_data();
    void scaleOk();

    void zoomStartsWithoutChoice();
    void zoomPresetIgnoresCustomBox();
    void zoomTypingBelowFiftyClamps();
    void zoomTypingRefusals_data();
    void zoomTypingRefusals();
    void zoomCustomChoiceTakesBox();
    void zoomOkRefusesBadBox();
};

void TestValueDialogs::rotateStartsWithoutChoice()
{
    CRotateDlg dialog;
    dialog.SetUp(33.5f);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Rotate"));
    // No choice is checked at the start, and the custom box is disabled even though it already
    // shows the current angle.
    for (int i = 0; i < CRotateDlg::kChoiceCount; ++i)
        QVERIFY(!dialog.ChoiceButton(CRotateDlg::Choice(i))->isChecked());
    QVERIFY(!dialog.CustomEdit()->isEnabled());
    QCOMPARE(dialog.CustomEdit()->text(), QStringLiteral("33.5")); // the current angle
    QCOMPARE(OkButton(dialog)->text(), QStringLiteral("OK"));

    // OK without choosing anything is accepted and keeps the starting 33.5.
    OkButton(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Angle(), 33.5f);
}

void TestValueDialogs::rotatePresets_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<float>("angle");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << int(CRotateDlg::k0) << 0.0f << "0 degrees";
    QTest::newRow("90") << int(CRotateDlg::k90) << 90.0f << "90 degrees";
    QTest::newRow("180") << int(CRotateDlg::k180) << 180.0f << "180 degrees";
    QTest::newRow("270") << int(CRotateDlg::k270) << 270.0f << "270 degrees";
}

void TestValueDialogs::rotatePresets()
{
    QFETCH(int, choice);
    QFETCH(float, angle);
    QFETCH(QString, label);

    CRotateDlg dialog;
    dialog.SetUp(12.0f);
    // Custom is clicked first so the test can see the preset disable the box again.
    dialog.ChoiceButton(CRotateDlg::kCustom)->click();
    QVERIFY(dialog.CustomEdit()->isEnabled());
    QRadioButton *preset = dialog.ChoiceButton(CRotateDlg::Choice(choice));
    QCOMPARE(preset->text(), label);
    preset->click();
    QVERIFY(!dialog.CustomEdit()->isEnabled());
    OkButton(dialog)->click();
    // Each preset gives its own angle whatever the start, 12 here.
    QCOMPARE(dialog.Angle(), angle);
}

void TestValueDialogs::rotateCustomText_data()
{
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("angle"); // the result when taken
    QTest::addColumn<bool>("refused");
    QTest::newRow("-45") << 30.0f << "-45" << -45.0f << false;
    QTest::newRow("12.5") << 30.0f << "12.5" << 12.5f << false;
    // Both ends, 360 and -360, are accepted, while 720 is refused. Refused rows list the start 30
    // as their angle, but that column is only compared for accepted rows.
    QTest::newRow("360 taken") << 30.0f << "360" << 360.0f << false;
    QTest::newRow("-360 taken") << 30.0f << "-360" << -360.0f << false;
    // Malformed input, a lone sign or point, and an emptied box are refused just like out-of-range
    // numbers, all with the same range message.
    QTest::newRow("1a refused") << 30.0f << "1a" << 30.0f << true;
    QTest::newRow("lone minus refused") << 30.0f << "-" << 30.0f << true;
    QTest::newRow("lone point refused") << 30.0f << "." << 30.0f << true;
    QTest::newRow("1.2.3 refused") << 30.0f << "1.2.3" << 30.0f << true;
    QTest::newRow("emptied refused") << 30.0f << "" << 30.0f << true;
    QTest::newRow("720 out of range") << 30.0f << "720" << 30.0f << true;
}

// What is not an angle from -360 to 360 is refused at OK with the range
// message, and the dialog stays open on the box.
void TestValueDialogs::rotateCustomText()
{
    QFETCH(float, start);
    QFETCH(QString, text);
    QFETCH(float, angle);
    QFETCH(bool, refused);

    QStringList messages;
    CRotateDlg dialog;
    dialog.SetUp(start);
    dialog.SetRefusalReporter([&](const QString &m) { messages << m; });
    dialog.show();
    // Showing the dialog and waiting until it is active is needed because a refusal is checked by
    // which widget holds focus.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ChoiceButton(CRotateDlg::kCustom)->click();
    Retype(dialog.CustomEdit(), text);
    OkButton(dialog)->click();
    // A refused OK leaves the dialog open and an accepted one hides it, so visibility equals the
    // refused flag.
    QCOMPARE(dialog.isVisible(), refused);
    if (refused) {
        QCOMPARE(messages, QStringList{QStringLiteral("Please enter a number between -360 and 360.")});
        // After a refusal, focus returns to the custom box.
        QCOMPARE(QApplication::focusWidget(), dialog.CustomEdit());
    } else {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Angle(), angle);
        QVERIFY(messages.isEmpty());
    }
}

// The three dialogs show and read numbers in the user's own form: a comma in
// German, where a point is taken too.
void TestValueDialogs::numbersInTheUsersForm_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<float>("start");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("result");
    QTest::newRow("rotate, German comma") << "de_DE"
                                          << "rotate" << 12.5f << "12,5"
                                          << "50,5" << 50.5f;
    QTest::newRow("rotate, German point") << "de_DE"
                                          << "rotate" << 12.5f << "12,5"
                                          << "50.5" << 50.5f;
    QTest::newRow("rotate, English") << "en_US"
                                     << "rotate" << 12.5f << "12.5"
                                     << "50.5" << 50.5f;
    QTest::newRow("scale, German comma") << "de_DE"
                                         << "scale" << 33.5f << "33,5"
                                         << "150,25" << 150.25f;
    QTest::newRow("scale, German point") << "de_DE"
                                         << "scale" << 33.5f << "33,5"
                                         << "150.25" << 150.25f;
    // In French, 1000 is shown without a group separator, and 2,5 reads as 2.5.
    QTest::newRow("scale, French comma") << "fr_FR"
                                         << "scale" << 1000.0f << "1000"
                                         << "2,5" << 2.5f;
    // Zoom is shown in percent: a start of 1.255 displays as 125,5, and typing 75,5 yields 0.755.
    QTest::newRow("zoom, German comma") << "de_DE"
                                        << "zoom" << 1.255f << "125,5"
                                        << "75,5" << 0.755f;
    QTest::newRow("zoom, German point") << "de_DE"
                                        << "zoom" << 1.255f << "125,5"
                                        << "75.5" << 0.755f;
}

void TestValueDialogs::numbersInTheUsersForm()
{
    QFETCH(QString, locale);
    QFETCH(QString, dialog);
    QFETCH(float, start);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(float, result);
    // previous captures the default locale before it is replaced. It is restored before the final
    // checks because a failing QVERIFY returns at once and would leave the changed default for
    // later tests.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    QStringList messages;
    const auto report = [&](const QString &m) { messages << m; };
    float value = 0.0f;
    if (dialog == QLatin1String("rotate")) {
        CRotateDlg rotate;
        rotate.SetRefusalReporter(report);
        rotate.SetUp(start);
        QCOMPARE(rotate.CustomEdit()->text(), shown);
        rotate.ChoiceButton(CRotateDlg::kCustom)->click();
        rotate.CustomEdit()->setText(typed);
        OkButton(rotate)->click();
        value = rotate.Angle();
    } else if (dialog == QLatin1String("scale")) {
        CScaleDlg scale;
        scale.SetRefusalReporter(report);
        // SetUp takes horizontal and vertical percentages; only the horizontal one is exercised
        // here, and the vertical one stays at 100.
        scale.SetUp({start, 100.0f});
        QCOMPARE(scale.HorizontalEdit()->text(), shown);
        scale.HorizontalEdit()->setText(typed);
        OkButton(scale)->click();
        value = scale.Result().horizontal;
    } else {
        CZoomDlg zoom;
        zoom.SetRefusalReporter(report);
        zoom.SetUp(start);
        QCOMPARE(zoom.CustomEdit()->text(), shown);
        zoom.ChoiceButton(CZoomDlg::kCustom)->click();
        // The zoom box is filled through Retype, so the value arrives as separate keystrokes.
        Retype(zoom.CustomEdit(), typed);
        OkButton(zoom)->click();
        value = zoom.Zoom();
    }
    QLocale::setDefault(previous);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    // qFuzzyCompare allows for float rounding, as when 75.5 percent becomes 0.755.
    QVERIFY(qFuzzyCompare(value, result));
}

void TestValueDialogs::rotateCustomAfterPresetWithoutTyping()
{
    CRotateDlg dialog;
    dialog.SetUp(-17.0f);
    dialog.ChoiceButton(CRotateDlg::k90)->click();
    // Angle() follows the checked choice at once: 90 for the preset, then the box's -17 when
    // Custom is chosen again.
    QCOMPARE(dialog.Angle(), 90.0f);
    dialog.ChoiceButton(CRotateDlg::kCustom)->click();
    QCOMPARE(dialog.Angle(), -17.0f);

    // Typing, a preset, then Custom again: the typed angle comes back.
    dialog.CustomEdit()->setText("42");
    dialog.ChoiceButton(CRotateDlg::k180)->click();
    dialog.ChoiceButton(CRotateDlg::kCustom)->click();
    QCOMPARE(dialog.Angle(), 42.0f);
}

void TestValueDialogs::rotateHelpKey()
{
    int helpCalls = 0;
    CRotateDlg dialog;
    dialog.SetUp(0.0f);
    // The callable passed to SetHelp counts each help request.
    dialog.SetHelp([&] { ++helpCalls; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ChoiceButton(CRotateDlg::kCustom)->click();
    // F1 pressed inside the custom box reaches the help hook exactly once, and the dialog stays
    // open.
    QTest::keyClick(dialog.CustomEdit(), Qt::Key_F1);
    QCOMPARE(helpCalls, 1);
    QVERIFY(dialog.isVisible());
}

void TestValueDialogs::scaleShowsPercentages()
{
    CScaleDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Scale"));
    // Before SetUp, both boxes show the default of 100.
    QCOMPARE(dialog.HorizontalEdit()->text(), QStringLiteral("100"));
    QCOMPARE(dialog.VerticalEdit()->text(), QStringLiteral("100"));
    dialog.SetUp({0.333333f * 100.0f, 250.0f});
    // 0.333333 times 100 is shown to six significant digits as 33.3333, while 250 is shown without
    // decimals.
    QCOMPARE(dialog.HorizontalEdit()->text(), QStringLiteral("33.3333"));
    QCOMPARE(dialog.VerticalEdit()->text(), QStringLiteral("250"));
}

void TestValueDialogs::scaleOk_data()
{
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<float>("resultHorizontal");
    QTest::addColumn<float>("resultVertical");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("focusOnVertical");

    // This message covers numbers outside 1 to 1000; 1 and 1000 themselves are accepted, as the
    // upper bound row shows.
    const QString range = QStringLiteral("Please enter a number between 1 and 1000.");
    QTest::newRow("both taken") << "150"
                                << "75.5" << true << 150.0f << 75.5f << QString() << false;
    QTest::newRow("upper bound") << "1000"
                                 << "1" << true << 1000.0f << 1.0f << QString() << false;
    QTest::newRow("half refused in horizontal") << "0.5"
                                                << "100" << false << 40.0f << 60.0f << range << false;
    // When only vertical is refused, the expected result already holds horizontal 100 with
    // vertical still 60, so horizontal is taken before vertical is checked. A refused horizontal
    // leaves both values at 40 and 60.
    QTest::newRow("half refused in vertical") << "100"
                                              << "0.5" << false << 100.0f << 60.0f << range << true;
    // Text that is not a number gets the shorter message rather than the range message.
    QTest::newRow("letters") << "abc"
                             << "100" << false << 40.0f << 60.0f << QStringLiteral("Please enter a number.")
                             << false;
    QTest::newRow("over the top") << "100"
                                  << "1001" << false << 100.0f << 60.0f << range << true;
}

void TestValueDialogs::scaleOk()
{
    QFETCH(QString, horizontal);
    QFETCH(QString, vertical);
    QFETCH(bool, accepted);
    QFETCH(float, resultHorizontal);
    QFETCH(float, resultVertical);
    QFETCH(QString, message);
    QFETCH(bool, focusOnVertical);

    QStringList messages;
    CScaleDlg dialog;
    // The starting values 40 and 60 differ from every typed value, so an unchanged result is easy
    // to see.
    dialog.SetUp({40.0f, 60.0f});
    dialog.SetRefusalReporter([&](const QString &m) { messages << m; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.HorizontalEdit()->setText(horizontal);
    dialog.VerticalEdit()->setText(vertical);
    OkButton(dialog)->click();

    // The result is compared in every row, whether accepted or not.
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.Result(), (ScalePercent{resultHorizontal, resultVertical}));
    if (accepted) {
        QVERIFY(messages.isEmpty());
        return;
    }
    QCOMPARE(messages, QStringList{message});
    QLineEdit *refused = focusOnVertical ? dialog.VerticalEdit() : dialog.HorizontalEdit();
    QCOMPARE(QApplication::focusWidget(), refused);
    // The refused text stays for the user to correct.
    QCOMPARE(refused->text(), focusOnVertical ? vertical : horizontal);
}

void TestValueDialogs::zoomStartsWithoutChoice()
{
    CZoomDlg dialog;
    dialog.SetUp(1.5f);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Zoom"));
    // 1.5 is shown as the percentage 150, and the box stays disabled until Custom is chosen.
    QCOMPARE(dialog.CustomEdit()->text(), QStringLiteral("150"));
    QVERIFY(!dialog.CustomEdit()->isEnabled());
    for (int i = 0; i < CZoomDlg::kChoiceCount; ++i)
        QVERIFY(!dialog.ChoiceButton(CZoomDlg::Choice(i))->isChecked());
    OkButton(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Zoom(), 1.5f);
}

void TestValueDialogs::zoomPresetIgnoresCustomBox()
{
    CZoomDlg dialog;
    dialog.SetUp(1.0f);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ChoiceButton(CZoomDlg::kCustom)->click();
    // Zoom() follows the typed box at once, so 75 percent gives 0.75.
    Retype(dialog.CustomEdit(), "75");
    QCOMPARE(dialog.Zoom(), 0.75f);
    dialog.ChoiceButton(CZoomDlg::k200)->click();
    QVERIFY(!dialog.CustomEdit()->isEnabled());
    OkButton(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The preset decides the result at OK, while CustomPercent still holds the typed 75.
    QCOMPARE(dialog.Zoom(), 2.0f);
    QCOMPARE(dialog.CustomPercent(), 75.0f);
}

void TestValueDialogs::zoomTypingBelowFiftyClamps()
{
    QStringList messages;
    CZoomDlg dialog;
    dialog.SetUp(1.0f);
    dialog.SetRefusalReporter([&](const QString &m) { messages << m; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ChoiceButton(CZoomDlg::kCustom)->click();
    // 30 percent is below 50, so Zoom() gives 0.5 while the box keeps 30 and no message is shown.
    Retype(dialog.CustomEdit(), "30");
    QCOMPARE(dialog.Zoom(), 0.5f);
    QCOMPARE(dialog.CustomEdit()->text(), QStringLiteral("30"));
    OkButton(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Zoom(), 0.5f);
    QVERIFY(messages.isEmpty());
}

void TestValueDialogs::zoomTypingRefusals_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<float>("zoom");
    // Typed key by key, 3 and then 30 each clamp to 0.5, and 300 passes 280 at the third digit, so
    // the refusal comes then and the zoom stays 0.5.
    QTest::newRow("300 at the third digit")
        << "300" << QStringList{"Please enter a number between 0 and 280."} << 0.5f;
    // Emptying the box is refused at once and keeps the starting 1.2.
    QTest::newRow("emptied") << "" << QStringList{"Please enter a number."} << 1.2f;
    // 280 is the top value accepted, giving 2.8 with no message.
    QTest::newRow("280 taken") << "280" << QStringList{} << 2.8f;
    // 1 and then 12 each clamp to 0.5, and the x is refused.
    QTest::newRow("letter after digits") << "12x" << QStringList{"Please enter a number."} << 0.5f;
}

void TestValueDialogs::zoomTypingRefusals()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, messages);
    QFETCH(float, zoom);

    QStringList told;
    CZoomDlg dialog;
    dialog.SetUp(1.2f);
    dialog.SetRefusalReporter([&](const QString &m) { told << m; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ChoiceButton(CZoomDlg::kCustom)->click();
    // Choosing Custom keeps 1.2, since the box already holds that value in percent.
    QCOMPARE(dialog.Zoom(), 1.2f);
    Retype(dialog.CustomEdit(), typed);
    QCOMPARE(told, messages);
    QCOMPARE(dialog.Zoom(), zoom);
    // After a refusal, focus stays in the box.
    if (!messages.isEmpty())
        QCOMPARE(QApplication::focusWidget(), dialog.CustomEdit());
}

void TestValueDialogs::zoomCustomChoiceTakesBox()
{
    CZoomDlg dialog;
    dialog.SetUp(0.25f); // below what the dialog offers
    QCOMPARE(dialog.CustomEdit()->text(), QStringLiteral("25"));
    dialog.ChoiceButton(CZoomDlg::kCustom)->click();
    QVERIFY(dialog.CustomEdit()->isEnabled());
    // 25 percent is shown as is, but once Custom is chosen the value is raised to 0.5.
    QCOMPARE(dialog.Zoom(), 0.5f);
}

void TestValueDialogs::zoomOkRefusesBadBox()
{
    QStringList told;
    CZoomDlg dialog;
    dialog.SetUp(1.0f);
    dialog.SetRefusalReporter([&](const QString &m) { told << m; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    dialog.ChoiceButton(CZoomDlg::kCustom)->click();
    dialog.CustomEdit()->setText("999"); // not typed: no message yet
    QVERIFY(told.isEmpty());
    // OK checks the box anyway: 999 exceeds 280, so the dialog stays open with the range message.
    OkButton(dialog)->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(told, QStringList{"Please enter a number between 0 and 280."});
}

// Each box starts at what the chosen printer's page means, so OK unchanged
// asks for no correction; another printer shows its own; Reset says so.
void TestValueDialogs::calibrationStartsAtWhatThePageMeans()
{
    using Values = PrinterSeam::CalibrationValues;
    // Gives what a page means for each printer: Photo gets 50, 50, 3 and 6.7, and any other name
    // gets 100, 100, 6.4 and 10.0.
    const auto meant = [](const QString &printer) {
        return printer == QLatin1String("Photo") ? Values{50, 50, 3, 6.7} : Values{100, 100, 6.4, 10.0};
    };
    QStringList printed;
    // Office, listed first, starts selected. The last argument is called with the selected
    // printer's name when a calibration page is printed.
    CPrinterCalibrationDlg dialog({QStringLiteral("Office"), QStringLiteral("Photo")}, meant,
                                           [&printed](const QString &name) { printed << name; });
    using Dlg = CPrinterCalibrationDlg;
    // The boxes start at Office's meant values, horizontal 100 and top 10.0.
    QCOMPARE(dialog.FieldBox(Dlg::kHorizontal)->value(), 100.0);
    QCOMPARE(dialog.FieldBox(Dlg::kTop)->value(), 10.0);
    dialog.FieldBox(Dlg::kHorizontal)->setValue(101.5);
    dialog.FieldBox(Dlg::kLeft)->setValue(7.0);
    // Answer() reports the selected printer and the values now in the boxes; reset stays false
    // until Reset is pressed.
    PrinterSeam::CalibrationAnswer answer = dialog.Answer();
    QCOMPARE(answer.printer, QStringLiteral("Office"));
    QCOMPARE(answer.measured.horizontalMm, 101.5);
    QCOMPARE(answer.measured.leftMm, 7.0);
    QVERIFY(!answer.reset);

    // Selecting Photo reloads every box with Photo's meant values.
    dialog.PrinterBox()->setCurrentIndex(1);
    QCOMPARE(dialog.FieldBox(Dlg::kHorizontal)->value(), 50.0);
    QCOMPARE(dialog.FieldBox(Dlg::kTop)->value(), 6.7);
    // Buttons are found by their captions, since the test has no other way to reach them.
    const auto buttons = dialog.findChildren<QPushButton *>();
    for (QPushButton *button : buttons)
        if (button->text() == QStringLiteral("Print Calibration Page"))
            button->click();
    // Printing passes the selected printer, Photo, exactly once.
    QCOMPARE(printed, QStringList{QStringLiteral("Photo")});
    for (QPushButton *button : buttons)
        if (button->text() == QStringLiteral("Reset"))
            button->click();
    // Reset closes the dialog as accepted, and the answer then marks reset for the selected
    // printer.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(dialog.Answer().reset);
    QCOMPARE(dialog.Answer().printer, QStringLiteral("Photo"));
}

QTEST_MAIN(TestValueDialogs)
#include "test_value_dialogs.moc"
