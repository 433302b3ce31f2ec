/*
 * Tests the application's main window, each started through AppFixture with scripted dialogs and,
 * unless a test asks for the real ones, no printers. Most tests first write a settings file with
 * SettingsFile and point the settings environment variable at it, so the language, install folder
 * and file-dialog folder come from there. Checks go through the frame's actions, OnCommand and
 * sent Qt events, and read back menus, the status bar, the title, the undo stack, the recent-file
 * list and stored settings. cleanup resets the language after every test so a German one leaves
 * nothing behind.
 */
#include "app/CAboutVormica.h"
#include "app/CHelpWindow.h"
#include "app/CMainFrame.h"
#include "app/CVormicaApp.h"
#include "app/CVormicaDocManager.h"
#include "app/ShowHelpFile.h"
#include "base/CommandIds.h"
#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/RecentFileList.h"
#include "base/UserSettings.h"
#include "dialogs/CModalDialogs.h"
#include "dialogs/PrinterSeam.h"
#include "tests/support/NoPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "document/CVormicaDoc.h"
#include "render/Placement.h"
#include "view/CVormicaView.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QtEndian>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QDockWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QUndoView>
#include <QWheelEvent>

using namespace vormica;
namespace cmd = base::cmd;

namespace {

// Machine settings written for one test: LangCode, InstallPath, MyVMSPath.
class SettingsFile {
public:
    // Writes the given lines under one [CurrentVersion] group, one per line, then points the
    // environment variable at the file. The old value is kept so the destructor can put it back.
    // An empty string in lines becomes an empty line, which fileDialogsStartInConfiguredFolder
    // uses for the absent setting.
    explicit SettingsFile(const QStringList &lines)
    {
        path_ = dir_.filePath(QStringLiteral("vormica.ini"));
        QFile file(path_);
        file.open(QIODevice::WriteOnly);
        file.write("[CurrentVersion]\n");
        for (const QString &line : lines)
            file.write(line.toUtf8() + "\n");
        file.close();
        previous_ = qgetenv("VORMICA_SETTINGS_FILE");
        qputenv("VORMICA_SETTINGS_FILE", path_.toLocal8Bit());
    }
    // Members are destroyed after this body, so the variable is restored before dir_ and the file
    // in it are removed.
    ~SettingsFile() { qputenv("VORMICA_SETTINGS_FILE", previous_); }
    QString Folder() const { return dir_.path(); }

private:
    // QTemporaryDir removes the folder and its contents when destroyed, so each SettingsFile's
    // file lasts only as long as it does.
    QTemporaryDir dir_;
    QString path_;
    QByteArray previous_;
};

// The application as started, with scripted dialogs and no printers.
struct AppFixture {
    // dialogs and printers are declared before app, so they are built before it and destroyed
    // after it; app is given their addresses in the constructor.
    dialogs::ScriptedDialogs dialogs;
    dialogs::NoPrinters printers;
    app::CVormicaApp app;

    // With `realPrinters` the program's own print dialogs and preview.
    explicit AppFixture(bool realPrinters = false)
    {
        app.SetDialogSeam(&dialogs);
        // Only without realPrinters is the NoPrinters seam set. Otherwise the application keeps
        // its own print dialogs and preview, which previewPagesKept needs.
        if (!realPrinters)
            app.SetPrinterSeam(&printers);
    }
    bool Start(const QString &designFile = {}, bool show = false)
    {
        // Only the design file is set on the command line; an empty name starts without one, and
        // then the wizard runs. InitInstance's result is returned, false when a named design
        // cannot be opened, as unopenableDesignEndsStartUp checks.
        base::CommandLine commandLine;
        commandLine.designFile = designFile;
        return app.InitInstance(commandLine, show);
    }
    app::CMainFrame *Frame() const { return app.MainFrame(); }
};

// A design on disk: case 0, paper 0, no picture.
// The title as the window system shows it: "[*]" becomes the unsaved marker.
QString ShownTitle(const QWidget *window)
{
    // "[*]" becomes "*" when the window is modified and nothing otherwise, so "x[*] - y" reads "x*
    // - y" or "x - y".
    QString title = window->windowTitle();
    return title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
}

// Saves a default-constructed document under folder/name and returns that path, or an empty string
// when saving fails.
QString WriteDesign(const QString &folder, const QString &name)
{
    document::CVormicaDoc doc;
    const QString path = QDir(folder).filePath(name);
    return doc.OnSaveDocument(path) == document::FileResult::Ok ? path : QString();
}

// What a menu shows: "text=id" per item, "-" per separator.
QStringList MenuEntries(QMenu *menu)
{
    // Hidden actions are left out, so the list matches what the user sees. A visible item "&Save"
    // with data 57603 gives "&Save=57603".
    QStringList entries;
    for (QAction *action : menu->actions())
        if (action->isVisible())
            entries << (action->isSeparator() ? QStringLiteral("-")
                                          : action->text() + QLatin1Char('=') + action->data().toString());
    return entries;
}

QStringList EnglishMenus()
{
    // One string per menu-bar menu, in order: the caption, then its entries in MenuEntries' form,
    // joined with '|'. Adjacent literals join, so "Page " and "S&etup=32782" are one entry. With
    // an empty recent-file list the File menu holds the single "Recent File" entry.
    return {
        "&File|&New=57600|&Open...=57601|&Save=57603|Save &As...=57604|-|&Import Image=32771|-|Page "
        "S&etup=32782|"
        "&Print=57607|Print Pre&view=57609|Print Outline &Test=33201|Export &Cut Line...=33200|"
        "Printer Ca&libration...=33202|-|Recent File=33300|-|E&xit=57665",
        "&Edit|&Undo=57643|&Redo=32883|Undo &History...=33100|-|&Add Text...=32774|&Background "
        "Color...=32775",
        "&View|Pre&view Skin=32785|&Toolbar=59392|&Status Bar=59393|&Zoom...=32778|Zoom to "
        "&Fit=33102|&Actual Size=33104",
        "&Image|&Default Position=32779|&Rotate...=32780|&Scale...=32781|-|&Case Models...=33000",
        "&Help|&About Marovex Brevant Duzev...=57664|Contents...=32783",
    };
}

} // namespace

// QtTest treats cleanup and the _data slots specially. Every other private slot is a test, run
// once per row of its _data slot when it has one.
class TestMainFrame : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test, so a language chosen from a LangCode setting does not carry into the
    // next one.
    void cleanup() { base::ResetLanguageSelection(); }
    void menuBarEnglish();
    void menuBarGerman();
    void toolbarOrder();
    void statusPrompts_data();
    void statusPrompts();
    void idleText();
    void titleMarksUnsavedChanges();
    void accelerators_data();
    void accelerators();
    void title_data();
    void title();
    void commandStatesFollowTheView();
    void barsToggle();
    void pictureResolutionInStatusBar();
    void commandLineDesignSkipsWizard_data();
    void commandLineDesignSkipsWizard();
    void unopenableDesignEndsStartUp_data();
    void unopenableDesignEndsStartUp();
    void droppedDesignOpensAfterQuestion_data();
    void droppedDesignOpensAfterQuestion();
    void dropAcceptsDesignFilesOnly_data();
    void dropAcceptsDesignFilesOnly();
    void fileDialogsStartInConfiguredFolder_data();
    void fileDialogsStartInConfiguredFolder();
    void recentFilesKept();
    void recentFilesInFileMenu();
    void undecodablePictureKeptAndSaid_data();
    void undecodablePictureKeptAndSaid();
    void previewPagesKept_data();
    void previewPagesKept();
    void showHelpFile_data();
    void showHelpFile();
    void helpWindowShowsTheGuide();
    void messageBoxesCaptionedWithProgramName();
    void helpFromMenuAndF1();
    void aboutBox_data();
    void aboutBox();
};

// The status bar shows the opened design's picture in pixels per printed
// inch, with a warning sign and its reason below 150.
void TestMainFrame::pictureResolutionInStatusBar()
{
    SettingsFile settings({"LangCode=1033"});
    AppFixture f;
    // Started shown, with an example design that has a picture, so the resolution label can become
    // visible; QTRY_VERIFY polls because it need not be visible yet when Start returns.
    QVERIFY(f.Start(QStringLiteral(VORMICA_SOURCE_DIR "/examples/sunset-with-name.vormica"), true));
    QLabel *label = f.Frame()->PictureResolutionLabel();
    QVERIFY(label);
    QTRY_VERIFY(label->isVisibleTo(f.Frame()));
    QVERIFY2(label->text().endsWith(QStringLiteral(" ppi")), qPrintable(label->text()));
    QVERIFY(label->toolTip().contains(QStringLiteral("pixels per inch")));

    // 96.4 is shown as the whole number 96, with an image in the text, the soft property set and
    // the reason in the tooltip. 300 is plain text with soft cleared, and 0 hides the label.
    f.Frame()->ShowPictureResolution(96.4);
    QVERIFY(label->property("soft").toBool());
    QVERIFY(label->text().contains(QStringLiteral("<img")) && label->text().contains(QStringLiteral("96 ppi")));
    QVERIFY2(label->toolTip().contains(QStringLiteral("below 150")), qPrintable(label->toolTip()));
    f.Frame()->ShowPictureResolution(300);
    QVERIFY(!label->property("soft").toBool());
    QCOMPARE(label->text(), QStringLiteral("300 ppi"));
    f.Frame()->ShowPictureResolution(0);
    QVERIFY(!label->isVisibleTo(f.Frame()));
}

void TestMainFrame::menuBarEnglish()
{
    SettingsFile settings({"LangCode=1033"});
    // The recent-file list is emptied before start so the File menu shows only the placeholder
    // entry EnglishMenus expects.
    base::UserSettings().SetRecentFiles({});
    AppFixture f;
    QVERIFY(f.Start());
    const QList<QAction *> menus = f.Frame()->menuBar()->actions();
    const QStringList expected = EnglishMenus();
    QCOMPARE(menus.size(), expected.size());
    for (int i = 0; i < menus.size(); ++i) {
        // QStringList{text}.join(QString()) is just the menu's text. It is joined with '|' and the
        // entries to match the EnglishMenus form, e.g. "&Edit|&Undo=57643|...".
        const QString shown = QStringList{menus[i]->text()}.join(QString()) + QLatin1Char('|') +
                              MenuEntries(menus[i]->menu()).join(QLatin1Char('|'));
        QCOMPARE(shown, expected[i]);
    }
    // No Print Setup entry; the empty recent-file list shows one greyed entry.
    for (QAction *menu : menus)
        for (QAction *item : menu->menu()->actions())
            QVERIFY(!item->text().contains(QStringLiteral("Set&up")));
    QVERIFY(!f.Frame()->Action(cmd::kRecentFile1)->isEnabled());
}

void TestMainFrame::menuBarGerman()
{
    SettingsFile settings({"LangCode=1031"});
    base::UserSettings().SetRecentFiles({});
    AppFixture f;
    QVERIFY(f.Start());
    // LangCode 1031 is 0x0407 in hex, so the selected language comes from the settings file.
    QCOMPARE(base::GetSelectedLcid(), 0x0407u);
    const QList<QAction *> menus = f.Frame()->menuBar()->actions();
    QStringList captions;
    for (QAction *menu : menus)
        captions << menu->text();
    QCOMPARE(captions, (QStringList{"&Datei", "&Bearbeiten", "&Ansicht", "Bil&d", "&Hilfe"}));
    // Same items, ids and separators as in English, in German words.
    const QStringList english = EnglishMenus();
    // Each German menu is walked against the English row: separators at the same places, the same
    // id after each '=', and a text that is not empty. The German words themselves are checked
    // only for the first entry, below.
    for (int i = 0; i < menus.size(); ++i) {
        const QStringList entries = MenuEntries(menus[i]->menu());
        // mid(1) drops the English caption so the positions line up with MenuEntries.
        const QStringList englishEntries = english[i].split(QLatin1Char('|')).mid(1);
        QCOMPARE(entries.size(), englishEntries.size());
        for (int j = 0; j < entries.size(); ++j) {
            if (englishEntries[j] == QLatin1String("-")) {
                QCOMPARE(entries[j], QStringLiteral("-"));
                continue;
            }
            QCOMPARE(entries[j].section(QLatin1Char('='), 1), englishEntries[j].section(QLatin1Char('='), 1));
            QVERIFY(!entries[j].section(QLatin1Char('='), 0, 0).isEmpty());
        }
    }
    QCOMPARE(MenuEntries(menus[0]->menu()).first(), QStringLiteral("&Neu=57600"));
}

void TestMainFrame::toolbarOrder()
{
    AppFixture f;
    QVERIFY(f.Start());
    QList<int> ids;
    for (QAction *action : f.Frame()->ToolBar()->actions()) {
        // Separators become 0, so the expected list also shows the button groups; each real button
        // must have an icon, and its id is named on failure.
        ids << (action->isSeparator() ? 0 : action->data().toInt());
        if (!action->isSeparator())
            QVERIFY2(!action->icon().isNull(), qPrintable(action->data().toString()));
    }
    QCOMPARE(ids,
             (QList<int>{57600, 57601, 57603, 0, 32785, 32779, 32774, 0, 32881, 32882, 0, 57607, 57664}));
    // Every button's tooltip is its prompt, with its key where it has one.
    f.Frame()->show();
    // The frame was shown just before, so each button has a screen position for mapToGlobal.
    for (QAction *action : f.Frame()->ToolBar()->actions()) {
        QWidget *button = f.Frame()->ToolBar()->widgetForAction(action);
        if (action->isSeparator() || !button)
            continue;
        QVERIFY2(action->toolTip().startsWith(action->statusTip()), qPrintable(action->toolTip()));
        const QString keys = action->shortcut().toString(QKeySequence::NativeText);
        // A tooltip ends with ')' exactly when the action has a shortcut, so a button without keys
        // must end some other way.
        QVERIFY2(keys.isEmpty() == !action->toolTip().endsWith(QLatin1Char(')')), qPrintable(action->toolTip()));
        // A ToolTip help event at the button imitates hovering. QTRY_COMPARE waits until the shown
        // tooltip equals the action's, and hideText clears it before the next button.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        QTRY_COMPARE(QToolTip::text(), action->toolTip());
        QToolTip::hideText();
    }
}

void TestMainFrame::statusPrompts_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("new") << 57600 << "Create a new Brevant Skin";
    QTest::newRow("preview skin") << 32785 << "Show image inside the outline only";
    QTest::newRow("zoom in") << 32881 << "Zoom in";
    QTest::newRow("zoom out") << 32882 << "Zoom out";
    QTest::newRow("print preview") << 57609 << "Display full page";
    QTest::newRow("exit") << 57665 << "Quit the application; prompts to save skin";
    QTest::newRow("status bar") << 59393 << "Show or hide the status bar";
}

void TestMainFrame::statusPrompts()
{
    QFETCH(int, command);
    QFETCH(QString, prompt);
    SettingsFile settings({"LangCode=1033"});
    AppFixture f;
    QVERIFY(f.Start());
    QAction *action = f.Frame()->Action(command);
    QVERIFY(action);
    QCOMPARE(action->statusTip(), prompt);
    // The pointer over the command shows its prompt in the status bar.
    QStatusTipEvent tip(action->statusTip());
    // Sent to the frame, as the item under the pointer would send it; the frame must put the text
    // in its status bar.
    QApplication::sendEvent(f.Frame(), &tip);
    QCOMPARE(f.Frame()->statusBar()->currentMessage(), prompt);
}

void TestMainFrame::idleText()
{
    SettingsFile settings({"LangCode=1033"});
    AppFixture f;
    QVERIFY(f.Start());
    QStatusBar *bar = f.Frame()->statusBar();
    // The idle prompt shows after start. An empty status tip, as sent when the pointer leaves, and
    // a plain clearMessage must both bring it back rather than leave the bar empty.
    QCOMPARE(bar->currentMessage(), QStringLiteral("For Help, press F1"));
    QStatusTipEvent over(QStringLiteral("Zoom in"));
    QApplication::sendEvent(f.Frame(), &over);
    QStatusTipEvent away{QString()};
    QApplication::sendEvent(f.Frame(), &away);
    QCOMPARE(bar->currentMessage(), QStringLiteral("For Help, press F1"));
    bar->clearMessage();
    QCOMPARE(bar->currentMessage(), QStringLiteral("For Help, press F1"));
}

void TestMainFrame::accelerators_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("command");
    QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << 57600;
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << 57601;
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << 57603;
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << 57607;
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << 57643;
    // Undo and redo each have two key sequences, and both sequences of a pair must sit on the same
    // action.
    QTest::newRow("Alt+Backspace") << QKeySequence(Qt::ALT | Qt::Key_Backspace) << 57643;
    QTest::newRow("Ctrl+Shift+Z") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) << 32883;
    QTest::newRow("Ctrl+Y") << QKeySequence(Qt::CTRL | Qt::Key_Y) << 32883;
    QTest::newRow("Ctrl+plus") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << 32881;
    QTest::newRow("Ctrl+minus") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << 32882;
    QTest::newRow("Ctrl+0") << QKeySequence(Qt::CTRL | Qt::Key_0) << 33102;
    QTest::newRow("Ctrl+1") << QKeySequence(Qt::CTRL | Qt::Key_1) << 33104;
}

void TestMainFrame::accelerators()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, command);
    AppFixture f;
    QVERIFY(f.Start());
    // The keys belong to the command's action, so its menu item shows them.
    QAction *action = f.Frame()->Action(command);
    // The sequence must be on the command's action, and no other action under the frame may hold
    // it, so each key has exactly one owner.
    QVERIFY(action->shortcuts().contains(keys));
    for (QAction *other : f.Frame()->findChildren<QAction *>())
        QVERIFY(other == action || !other->shortcuts().contains(keys));
    QVERIFY(f.Frame()->findChildren<QShortcut *>().isEmpty());
}

void TestMainFrame::title_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    // how picks the start: a new design, one named on the command line, or a new design then saved
    // under another name.
    QTest::newRow("new design") << "new"
                                << "Untitled - Brevant Duzev";
    QTest::newRow("opened from the command line") << "open"
                                                  << "holiday.vormica - Brevant Duzev";
    QTest::newRow("saved under a new name") << "saveas"
                                            << "renamed.vormica - Brevant Duzev";
}

void TestMainFrame::title()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    SettingsFile settings({"LangCode=1033"});
    QTemporaryDir dir;
    AppFixture f;
    if (how == "open") {
        QVERIFY(f.Start(WriteDesign(dir.path(), "holiday.vormica")));
    } else {
        QVERIFY(f.Start());
    }
    if (how == "saveas") {
        // The answer has no extension; the file check below shows that Save As adds it.
        f.dialogs.saveAnswers.push_back(dir.filePath("renamed"));
        f.Frame()->OnCommand(cmd::kSaveAs);
        QVERIFY(QFile::exists(dir.filePath("renamed.vormica")));
        // A new design suggests the template's name.
        QCOMPARE(f.dialogs.saveStarts.front(), QStringLiteral("BrevantSkins.vormica"));
    }
    QCOMPARE(ShownTitle(f.Frame()), expected);
}

// The title is marked exactly while the design has unsaved changes, also when
// they were undone back to the saved design.
void TestMainFrame::titleMarksUnsavedChanges()
{
    SettingsFile settings({"LangCode=1033"});
    QTemporaryDir dir;
    AppFixture f;
    // Opened from the command line, so the title starts with the file's name and no mark.
    QVERIFY(f.Start(WriteDesign(dir.path(), "marked.vormica")));
    view::CVormicaView *view = f.app.View();
    view->viewport()->repaint();
    QCOMPARE(ShownTitle(f.Frame()), QStringLiteral("marked.vormica - Brevant Duzev"));
    // Background colour is one undoable step, so the undo text carries its name, and undoing it
    // clears the mark again.
    f.dialogs.colourAnswers.push_back(0x00123456u);
    f.Frame()->OnCommand(cmd::kBackgroundColor);
    QVERIFY(f.Frame()->isWindowModified());
    QCOMPARE(ShownTitle(f.Frame()), QStringLiteral("marked.vormica* - Brevant Duzev"));
    QCOMPARE(f.Frame()->Action(cmd::kUndo)->text(), QStringLiteral("&Undo Background Color"));
    f.Frame()->OnCommand(cmd::kUndo);
    QVERIFY(!f.Frame()->isWindowModified());
    QCOMPARE(f.Frame()->Action(cmd::kUndo)->text(), QStringLiteral("&Undo"));
    QCOMPARE(f.Frame()->Action(cmd::kRedo)->text(), QStringLiteral("&Redo Background Color"));
    f.Frame()->OnCommand(cmd::kRedo);
    QVERIFY(f.Frame()->isWindowModified());
    // After Save the clean point is the redone step. The undo that follows returns to the design
    // first opened, yet the title is marked, because the file on disk now holds the colour.
    f.Frame()->OnCommand(cmd::kSave);
    QVERIFY(!f.Frame()->isWindowModified());
    f.Frame()->OnCommand(cmd::kUndo);
    QVERIFY(f.Frame()->isWindowModified());

    // The history window holds a QUndoView on the view's own stack, so it lists the same steps the
    // commands undo.
    f.Frame()->OnCommand(cmd::kUndoHistory);
    QVERIFY(f.Frame()->UndoHistory() && f.Frame()->UndoHistory()->isVisibleTo(f.Frame()));
    auto *list = f.Frame()->UndoHistory()->findChild<QUndoView *>();
    QVERIFY(list);
    QCOMPARE(list->stack(), &view->Session().History());
}

void TestMainFrame::commandStatesFollowTheView()
{
    AppFixture f;
    QVERIFY(f.Start());
    view::CVormicaView *view = f.app.View();
    QAction *rotate = f.Frame()->Action(cmd::kRotate);
    QAction *undo = f.Frame()->Action(cmd::kUndo);
    QAction *preview = f.Frame()->Action(cmd::kPreviewSkin);
    // Rotate starts disabled: nothing is selected after start.
    QVERIFY(!rotate->isEnabled());

    // A command: the toggle's check mark follows insideOnly.
    preview->trigger();
    QVERIFY(view->View().InsideOnly());
    QVERIFY(preview->isChecked());
    preview->trigger();
    QVERIFY(!preview->isChecked());

    // A mouse action: the wheel hides the selection and the Image commands go grey.
    view->Session().Select(view::SelectionKind::Picture);
    // UpdateCommandUi is called before reading the state, so rotate reflects the new selection.
    f.Frame()->UpdateCommandUi();
    QVERIFY(rotate->isEnabled());
    // A vertical wheel step of 120 sent to the viewport. The check after it has no UpdateCommandUi
    // before it, so handling the wheel must itself refresh the commands.
    QWheelEvent wheel(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &wheel);
    QVERIFY(!rotate->isEnabled());

    // Opening a menu brings its items up to date.
    {
        // Signals are blocked only for the push, so the undo action cannot learn of the step from
        // the stack. Only the Edit menu's aboutToShow, sent below, can enable it.
        const QSignalBlocker quiet(&view->Session().History());
        view->Session().History().push(new QUndoCommand(QStringLiteral("step")));
    }
    QVERIFY(!undo->isEnabled());
    // Index 1 of the menu bar is Edit, as in EnglishMenus.
    QMenu *edit = f.Frame()->menuBar()->actions().at(1)->menu();
    emit edit->aboutToShow();
    QVERIFY(undo->isEnabled());
}

void TestMainFrame::barsToggle()
{
    AppFixture f;
    // Started shown, since isVisible is false for widgets of a hidden window whatever the toggles
    // say; each trigger must flip its bar's visibility and its check mark together.
    QVERIFY(f.Start(QString(), true));
    QAction *toolbar = f.Frame()->Action(cmd::kViewToolbar);
    QAction *status = f.Frame()->Action(cmd::kViewStatusBar);
    QVERIFY(toolbar->isChecked() && status->isChecked());
    toolbar->trigger();
    QVERIFY(!f.Frame()->ToolBar()->isVisible());
    QVERIFY(!toolbar->isChecked());
    status->trigger();
    QVERIFY(!f.Frame()->statusBar()->isVisible());
    QVERIFY(!status->isChecked());
    toolbar->trigger();
    QVERIFY(f.Frame()->ToolBar()->isVisible());
    QVERIFY(toolbar->isChecked());
}

void TestMainFrame::commandLineDesignSkipsWizard_data()
{
    QTest::addColumn<bool>("withDesign");
    QTest::newRow("design named") << true;
    QTest::newRow("no arguments") << false;
}

void TestMainFrame::commandLineDesignSkipsWizard()
{
    QFETCH(bool, withDesign);
    QTemporaryDir dir;
    AppFixture f;
    // With a design named, the wizard must not start and the document takes that path. Without
    // one, the path stays empty and the wizard has started once the first draw is no longer
    // pending.
    const QString design = withDesign ? WriteDesign(dir.path(), "start.vormica") : QString();
    QVERIFY(f.Start(design, true));
    QVERIFY(QTest::qWaitForWindowExposed(f.Frame()));
    view::CVormicaView *view = f.app.View();
    // With a design the condition holds at once. Without one it waits for the first draw, and
    // processEvents then runs whatever was queued.
    QTRY_VERIFY(!view->FirstPaint().FirstDrawPending() || withDesign);
    QApplication::processEvents();
    QCOMPARE(view->FirstPaint().WizardStarted(), !withDesign);
    QCOMPARE(f.app.Document().GetPathName().isEmpty(), !withDesign);
    if (withDesign) {
        QVERIFY(f.dialogs.wizardStarts.empty());
        // Applying the case is polled for; afterwards the skin raster is valid or the view is not
        // stale.
        QTRY_VERIFY(view->Session().CaseApplied());
        QVERIFY(view->View().SkinRasterValid() || !view->View().Stale());
    }
}

void TestMainFrame::unopenableDesignEndsStartUp_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // A null array writes no file, so the first row opens a path that does not exist. The second
    // writes three bytes, too few to read as a design.
    QTest::newRow("missing file") << QByteArray() << "Failed to open document.";
    QTest::newRow("file ends early") << QByteArray("\x01\x00\x00", 3) << "Unexpected file format.";
}

void TestMainFrame::unopenableDesignEndsStartUp()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    SettingsFile settings({"LangCode=1033"});
    QTemporaryDir dir;
    const QString path = dir.filePath("broken.vormica");
    if (!content.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    AppFixture f;
    // Start must fail and show exactly one message, the row's text.
    QVERIFY(!f.Start(path));
    QCOMPARE(int(f.dialogs.messages.size()), 1);
    QCOMPARE(f.dialogs.messages.front().text, message);
}

void TestMainFrame::droppedDesignOpensAfterQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("do not save") << int(dialogs::MessageAnswer::No) << true;
    QTest::newRow("cancel") << int(dialogs::MessageAnswer::Cancel) << false;
}

void TestMainFrame::droppedDesignOpensAfterQuestion()
{
    QFETCH(int, answer);
    QFETCH(bool, opened);
    SettingsFile settings({"LangCode=1033"});
    QTemporaryDir dir;
    const QString design = WriteDesign(dir.path(), "dropped.vormica");
    AppFixture f;
    QVERIFY(f.Start());
    // Marking the design modified makes the drop ask to save first. The queued answer decides: No
    // opens the dropped design, Cancel keeps Untitled.
    f.app.Document().SetModifiedFlag(true);
    f.dialogs.messageAnswers.push_back(dialogs::MessageAnswer(answer));
    f.Frame()->OnDropFiles({design});
    QCOMPARE(int(f.dialogs.messages.size()), 1);
    QCOMPARE(f.dialogs.messages.front().text, QStringLiteral("Save changes to Untitled?"));
    QCOMPARE(f.app.Document().GetPathName() == design, opened);
    // The title follows the document and starts with the dropped file's name only when it was
    // opened.
    QCOMPARE(ShownTitle(f.Frame()).startsWith(QStringLiteral("dropped.vormica")), opened);
}

void TestMainFrame::dropAcceptsDesignFilesOnly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("design") << "/tmp/a.vormica" << true;
    QTest::newRow("design, capitals") << "/tmp/B.VORMICA" << true;
    QTest::newRow("picture") << "/tmp/photo.png" << false;
}

void TestMainFrame::dropAcceptsDesignFilesOnly()
{
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    AppFixture f;
    QVERIFY(f.Start());
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(file)});
    // Ignored before sending, so the accepted flag afterwards is only what the frame's handler
    // set. The capitals row shows the extension check ignores case.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    enter.ignore();
    QApplication::sendEvent(f.Frame(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
}

void TestMainFrame::fileDialogsStartInConfiguredFolder_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("folder");
    QTest::newRow("MyVMSPath set") << "MyVMSPath=/srv/skins/"
                                   << "/srv/skins/";
    QTest::newRow("MyVMSPath absent") << ""
                                      << "";
}

void TestMainFrame::fileDialogsStartInConfiguredFolder()
{
    QFETCH(QString, setting);
    QFETCH(QString, folder);
    // For the absent row the setting is an empty line, so MyVMSPath is missing and the open dialog
    // must start from an empty folder.
    SettingsFile settings({"LangCode=1033", setting});
    AppFixture f;
    QVERIFY(f.Start());
    f.Frame()->OnCommand(cmd::kOpen);
    QCOMPARE(int(f.dialogs.openStarts.size()), 1);
    QCOMPARE(f.dialogs.openStarts.front(), folder);
    // Filters are given as description|pattern pairs and end in "||".
    QCOMPARE(app::CVormicaDocManager::FileFilter(),
             QStringLiteral("BrevantSkins (*.vormica)|*.vormica|All Files (*.*)|*.*||"));
}

void TestMainFrame::recentFilesKept()
{
    QTemporaryDir dir;
    const QString design = WriteDesign(dir.path(), "recent.vormica");
    {
        // Scoped so the application is gone before the check. The list read back from UserSettings
        // afterwards must start with the opened design.
        AppFixture f;
        QVERIFY(f.Start());
        f.dialogs.openAnswers.push_back(design);
        f.Frame()->OnCommand(cmd::kOpen);
        QCOMPARE(f.app.Document().GetPathName(), design);
        QCOMPARE(f.app.RecentFiles().Files().value(0), design);
        f.app.ExitInstance();
    }
    QCOMPARE(base::UserSettings().RecentFiles().value(0), design);
}

void TestMainFrame::recentFilesInFileMenu()
{
    SettingsFile settings({"LangCode=1033"});
    base::UserSettings().SetRecentFiles({});
    QTemporaryDir dir;
    // Five designs, one with '&' in its name, to be opened in order a to f.
    QStringList designs;
    for (const char *name : {"a.vormica", "b.vormica", "c & d.vormica", "e.vormica", "f.vormica"})
        designs << WriteDesign(dir.path(), name);
    // Emits aboutToShow so the File menu brings its recent entries up to date, then lists the
    // visible ones with ids from kRecentFile1 to kRecentFile4, marking disabled ones.
    auto fileMenu = [](const AppFixture &f) {
        QMenu *menu = f.Frame()->menuBar()->actions().first()->menu();
        emit menu->aboutToShow();
        QStringList shown;
        for (QAction *action : menu->actions())
            if (action->isVisible() && action->data().toInt() >= cmd::kRecentFile1 &&
                action->data().toInt() <= cmd::kRecentFile4)
                shown << action->text() + (action->isEnabled() ? "" : " (greyed)");
        return shown;
    };
    {
        AppFixture f;
        QVERIFY(f.Start());
        QCOMPARE(fileMenu(f), QStringList{"Recent File (greyed)"});
        for (const QString &design : designs) {
            f.dialogs.openAnswers.push_back(design);
            f.Frame()->OnCommand(cmd::kOpen);
        }
        // The four most recent, most recent first.
        QCOMPARE(fileMenu(f), (QStringList{"&1 f.vormica", "&2 e.vormica", "&3 c && d.vormica", "&4 b.vormica"}));
        // An entry's status tip is the full path, not just the shown name.
        QCOMPARE(f.Frame()->Action(cmd::kRecentFile3)->statusTip(), designs[2]);

        // Choosing an entry opens it and puts it first.
        f.Frame()->Action(cmd::kRecentFile3)->trigger();
        QCOMPARE(f.app.Document().GetPathName(), designs[2]);
        QCOMPARE(fileMenu(f).first(), QStringLiteral("&1 c && d.vormica"));

        // A file gone since says so and leaves the list.
        QVERIFY(QFile::remove(designs[4]));
        // After c & d moved first, f, removed just before, is second. Choosing it fails with a
        // message, keeps c & d open and drops the entry, leaving three.
        f.Frame()->Action(cmd::kRecentFile2)->trigger();
        QCOMPARE(f.dialogs.messages.back().text, QStringLiteral("Failed to open document."));
        QCOMPARE(f.app.Document().GetPathName(), designs[2]);
        QCOMPARE(fileMenu(f), (QStringList{"&1 c && d.vormica", "&2 e.vormica", "&3 b.vormica"}));
        f.app.ExitInstance();
    }
    // The next start shows the same list.
    AppFixture next;
    // A new application in the same process must read the same list back from the stored settings.
    QVERIFY(next.Start());
    QCOMPARE(fileMenu(next), (QStringList{"&1 c && d.vormica", "&2 e.vormica", "&3 b.vormica"}));
}

void TestMainFrame::undecodablePictureKeptAndSaid_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QString>("reason");
    QByteArray png;
    {
        // A real 40 by 30 PNG. The cut-short row keeps its first half, and that row's empty reason
        // is contained in any message.
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::green);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    // A PNG header that declares 30000 × 30000 pixels and holds none.
    QByteArray bomb("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    // ihdr indexes the chunk type "IHDR". The 8 signature bytes and the 4 length bytes come before
    // it, so it is 12 of the 16.
    const qsizetype ihdr = bomb.size() - 4;
    // 13 data bytes and a 4-byte CRC, zero for now, bring the array to 33 bytes: width at 16,
    // height at 20, bit depth and colour type at 24 and 25.
    bomb.append(QByteArray(13 + 4, '\0'));
    qToBigEndian<quint32>(30000, bomb.data() + 16);
    qToBigEndian<quint32>(30000, bomb.data() + 20);
    bomb[24] = 8; // bit depth
    bomb[25] = 2; // truecolour
    // The chunk CRC as PNG defines it: CRC-32 over the 4 type bytes and the 13 data bytes,
    // starting from all ones, one bit at a time, and inverted when stored at 29. 0u - (crc & 1u)
    // is all ones when the low bit is set and zero otherwise, so the polynomial is xored in only
    // then.
    quint32 crc = 0xFFFFFFFFu;
    for (qsizetype i = ihdr; i < ihdr + 17; ++i) {
        crc ^= static_cast<quint8>(bomb[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(crc ^ 0xFFFFFFFFu, bomb.data() + 29);
    bomb.append(QByteArray("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12)); // an empty IDAT where the pixels would begin
    // reason is a piece the message must contain. An unknown format names the accepted ones, and
    // 30000 by 30000, 900 million pixels, is refused as too large.
    QTest::newRow("not a picture") << QByteArray("this is a letter, not a photo") << "not a BMP, JPEG";
    QTest::newRow("cut short") << png.left(png.size() / 2) << "";
    QTest::newRow("too many pixels") << bomb << "too large";
}

void TestMainFrame::undecodablePictureKeptAndSaid()
{
    QFETCH(QByteArray, picture);
    QFETCH(QString, reason);
    SettingsFile settings({"LangCode=1033"});
    QTemporaryDir dir;
    // The file name, with a space and '?', must appear unchanged at the start of the message.
    const QString path = dir.filePath("photo lost?.vormica");
    QByteArray original;
    {
        document::CVormicaDoc doc;
        // The bytes are set directly on the document together with a placement, and SaveToBytes
        // gives the file the application opens below.
        doc.pictureBytes = picture;
        doc.hasPictureBytes = true;
        doc.picture.AssignPlacement(render::Placement{.angle = 30.0f, .scaleX = 0.5f, .scaleY = 0.5f,
                                                      .x = 12.5f, .y = -3.0f});
        original = doc.SaveToBytes();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(original) == original.size());
    }
    AppFixture f;
    QVERIFY(f.Start());
    f.dialogs.openAnswers.push_back(path);
    f.Frame()->OnCommand(cmd::kOpen);
    QCOMPARE(f.app.Document().GetPathName(), path);
    // The message may come after the open returns, so it is polled for. After processEvents the
    // count must still be one.
    QTRY_COMPARE(int(f.dialogs.messages.size()), 1);
    QApplication::processEvents();
    QCOMPARE(int(f.dialogs.messages.size()), 1); // said once
    const QString message = f.dialogs.messages.front().text;
    // The message names the file, holds the row's reason and the document's pictureProblem text,
    // and ends by saying the picture is kept.
    QVERIFY2(message.startsWith(QStringLiteral("The picture in photo lost?.vormica cannot be shown. ")) &&
                 message.contains(reason) && message.contains(f.app.Document().pictureProblem) &&
                 message.endsWith(QStringLiteral("The design keeps it and saves it unchanged.")),
             qPrintable(message));
    QVERIFY(!f.app.Document().pictureProblem.isEmpty());

    // Saved again, the photo's bytes and its place are all still there.
    const QString saved = dir.filePath("saved.vormica");
    f.dialogs.saveAnswers.push_back(saved);
    f.Frame()->OnCommand(cmd::kSaveAs);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte with the file that was opened.
    QCOMPARE(file.readAll(), original);
}

void TestMainFrame::previewPagesKept_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("opensFacing");
    QTest::addColumn<bool>("switchView");
    QTest::addColumn<QVariant>("storedAfter");
    // stored is the setting before start, invalid for absent; opensFacing is the mode the preview
    // must open in; switchView says whether the user changes it; storedAfter is the setting after
    // exit. Left alone, an absent setting stays absent; a change is saved as 2 for facing pages
    // and 1 for a single page.
    QTest::newRow("absent, left as shown") << QVariant() << false << false << QVariant();
    QTest::newRow("absent, two chosen") << QVariant() << false << true << QVariant(2);
    QTest::newRow("two, one chosen") << QVariant(2) << true << true << QVariant(1);
    QTest::newRow("one, left as shown") << QVariant(1) << false << false << QVariant(1);
    QTest::newRow("two, left as shown") << QVariant(2) << true << false << QVariant(2);
}

void TestMainFrame::previewPagesKept()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, opensFacing);
    QFETCH(bool, switchView);
    QFETCH(QVariant, storedAfter);
    const QString key = QStringLiteral("Settings/PreviewPages");
    {
        // Scoped so this QSettings is destroyed, and its change written, before the application
        // starts and reads the same key.
        QSettings settings(QLatin1String(base::UserSettings::kOrganization),
                           base::UserSettings().ApplicationName());
        if (stored.isValid())
            settings.setValue(key, stored);
        else
            settings.remove(key);
    }
    // Real printers, so kPrintPreview opens the program's own modal preview dialog.
    AppFixture f(true);
    QVERIFY(f.Start());
    std::optional<QPrintPreviewWidget::ViewMode> opened;
    // The zero timer fires inside the modal dialog's event loop while OnCommand waits in it. It
    // records the mode the preview opened in, switches it if the row asks, and closes the dialog
    // so OnCommand returns.
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        auto *preview = dialog ? dialog->findChild<QPrintPreviewWidget *>() : nullptr;
        if (preview) {
            opened = preview->viewMode();
            if (switchView)
                preview->setViewMode(*opened == QPrintPreviewWidget::SinglePageView
                                         ? QPrintPreviewWidget::FacingPagesView
                                         : QPrintPreviewWidget::SinglePageView);
        }
        if (dialog)
            dialog->close();
    });
    f.Frame()->OnCommand(cmd::kPrintPreview);
    // Left unset when no modal preview with a QPrintPreviewWidget was found.
    QVERIFY(opened);
    QCOMPARE(*opened == QPrintPreviewWidget::FacingPagesView, opensFacing);
    f.app.ExitInstance();
    const QSettings settings(QLatin1String(base::UserSettings::kOrganization),
                             base::UserSettings().ApplicationName());
    // Presence must match storedAfter's validity, and the value its number; toInt of an invalid
    // QVariant is 0 on both sides.
    QCOMPARE(settings.contains(key), storedAfter.isValid());
    QCOMPARE(settings.value(key).toInt(), storedAfter.toInt());
}

void TestMainFrame::showHelpFile_data()
{
    // installPath empty means the temporary folder. chmHandler and browser are the launcher's
    // answers for the help and HTML types, and htmlGuide creates help/index.html.
    QTest::addColumn<QString>("installPath");
    QTest::addColumn<bool>("chmHandler");
    QTest::addColumn<bool>("browser");
    QTest::addColumn<bool>("htmlGuide");
    QTest::addColumn<QString>("opened"); // relative to the folder, or absolute
    QTest::addColumn<QString>("inWindow");
    QTest::newRow("with final separator") << "/opt/brevant/" << true << true << false << "/opt/brevant/vmshelp.chm"
                                          << "";
    // InstallPath works with or without a final '/': both rows open the same vmshelp.chm path.
    QTest::newRow("without final separator")
        << "/opt/brevant" << true << true << false << "/opt/brevant/vmshelp.chm" << "";
    QTest::newRow("no program for .chm: the HTML guide in the browser")
        << "" << false << true << true << "help/index.html" << "";
    QTest::newRow("no browser either: the program's own window")
        << "" << false << false << true << "" << "help/index.html";
    // With no handler and no guide, the .chm file is still handed to the desktop.
    QTest::newRow("no program for .chm and no guide") << "" << false << false << false << "vmshelp.chm" << "";
}

void TestMainFrame::showHelpFile()
{
    QFETCH(QString, installPath);
    QFETCH(bool, chmHandler);
    QFETCH(bool, browser);
    QFETCH(bool, htmlGuide);
    QFETCH(QString, opened);
    QFETCH(QString, inWindow);
    QTemporaryDir folder;
    // An empty install path means the temporary folder, with the final '/'.
    if (installPath.isEmpty())
        installPath = folder.path() + QLatin1Char('/');
    if (htmlGuide) {
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("help")));
        // Opening for writing creates the guide as an empty file; only its existence matters here.
        QFile guide(folder.filePath(QStringLiteral("help/index.html")));
        QVERIFY(guide.open(QIODevice::WriteOnly));
    }
    if (!opened.isEmpty() && !opened.startsWith(QLatin1Char('/')))
        opened = folder.filePath(opened);
    if (!inWindow.isEmpty())
        inWindow = folder.filePath(inWindow);
    SettingsFile settings({QStringLiteral("InstallPath=") + installPath});
    QStringList asked;
    QList<QUrl> urls;
    QList<QUrl> shown;
    // The three callbacks answer whether a type has a program, recording each type asked; open a
    // URL, recorded and reported as opened; and show a page in the program's window, recorded.
    const app::HelpLauncher previous = app::SetHelpLauncher(
        {[&](const QString &type) {
             asked << type;
             return type == QLatin1String("text/html") ? browser : chmHandler;
         },
         [&](const QUrl &url) {
             urls << url;
             return true;
         },
         [&](const QUrl &page) { shown << page; }});
    app::ShowHelpFile();
    // The earlier launcher is restored before any check, since a failing QCOMPARE returns from the
    // test and would skip a later restore.
    app::SetHelpLauncher(previous);
    QCOMPARE(urls.size(), opened.isEmpty() ? 0 : 1);
    if (!opened.isEmpty())
        QCOMPARE(urls.front().toLocalFile(), opened);
    QCOMPARE(shown.size(), inWindow.isEmpty() ? 0 : 1);
    if (!inWindow.isEmpty())
        QCOMPARE(shown.front().toLocalFile(), inWindow);
    // In every row the first type asked must be the compiled-help type.
    QCOMPARE(asked.value(0), QStringLiteral("application/vnd.ms-htmlhelp"));
}

// Where the desktop opens nothing, the guide shows in the program's own
// window; the About box's link always goes there.
void TestMainFrame::helpWindowShowsTheGuide()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("help")));
    QFile guide(folder.filePath(QStringLiteral("help/index.html")));
    QVERIFY(guide.open(QIODevice::WriteOnly));
    guide.write("<html><head><title>Guide</title></head><body><h1>Getting started</h1></body></html>");
    guide.close();
    SettingsFile settings({QStringLiteral("InstallPath=") + folder.path() + QLatin1Char('/')});
    int opened = 0;
    // No type has a program and opening fails, while pages go to the desktop launcher's own
    // showInWindow, so the guide must end up in the program's help window.
    const app::HelpLauncher previous = app::SetHelpLauncher({[](const QString &) { return false; },
                                                             [&](const QUrl &) {
                                                                 ++opened;
                                                                 return false;
                                                             },
                                                             app::DesktopHelpLauncher().showInWindow});
    app::ShowHelpFile();
    app::CHelpWindow *window = nullptr;
    // The visible CHelpWindow is looked up among the top-level widgets.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<app::CHelpWindow *>(widget); help && help->isVisible())
            window = help;
    }
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Brevant Duzev Help"));
    QCOMPARE(window->Browser()->source().toLocalFile(), guide.fileName());
    QVERIFY(window->Browser()->toPlainText().contains(QStringLiteral("Getting started")));
    window->close();

    // With a browser at hand, the About box's link still opens our window.
    QList<QUrl> shown;
    // Every type now has a program and opening succeeds, yet the About link must still go to the
    // window. opened, shared with the first launcher, must stay 0 across both parts.
    app::SetHelpLauncher({[](const QString &) { return true; },
                          [&](const QUrl &) {
                              ++opened;
                              return true;
                          },
                          [&](const QUrl &page) { shown << page; }});
    app::CAboutVormica about;
    QVERIFY(about.GuideLink()->text().contains(QStringLiteral("Brevant Duzev Help")));
    // Emitting linkActivated acts as a click on the guide link.
    emit about.GuideLink()->linkActivated(QStringLiteral("index.html"));
    app::SetHelpLauncher(previous);
    QCOMPARE(opened, 0);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.front().toLocalFile(), guide.fileName());
}

// Message boxes without a caption of their own say the program's name.
void TestMainFrame::messageBoxesCaptionedWithProgramName()
{
    AppFixture f;
    QVERIFY(f.Start());
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Brevant Duzev"));
    QWidget owner;
    // The real modal dialogs, not the scripted ones, so an actual QMessageBox opens; the message
    // below gives an empty caption.
    dialogs::CModalDialogs real(&owner);
    QString caption;
    // Runs once the box's event loop is going: it reads the caption and accepts the box, which
    // ends ShowMessage.
    QTimer::singleShot(0, &owner, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            caption = box->windowTitle();
            box->accept();
        }
    });
    // After two seconds, any modal widget still open is closed so the test cannot block. Both
    // timers use owner as context and are dropped with it.
    QTimer::singleShot(2000, &owner, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    real.ShowMessage(QStringLiteral("Something to say."), QString(), dialogs::MessageButtons::Ok,
                     dialogs::MessageIcon::None);
    QCOMPARE(caption, QStringLiteral("Brevant Duzev"));
}

void TestMainFrame::helpFromMenuAndF1()
{
    SettingsFile settings({"InstallPath=/opt/brevant/"});
    int opened = 0;
    // Every type has a program and each open is counted, so the menu entry and F1 pressed in the
    // view must each open help exactly once.
    const app::HelpLauncher previous =
        app::SetHelpLauncher({[](const QString &) { return true; },
                              [&](const QUrl &) {
                                  ++opened;
                                  return true;
                              },
                              {}});
    AppFixture f;
    QVERIFY(f.Start(QString(), true));
    f.Frame()->Action(cmd::kHelpContents)->trigger();
    QCOMPARE(opened, 1);
    QTest::keyClick(f.app.View(), Qt::Key_F1);
    QCOMPARE(opened, 2);
    app::SetHelpLauncher(previous);
}

void TestMainFrame::aboutBox_data()
{
    QTest::addColumn<QString>("langCode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("notice");
    QTest::newRow("English") << "1033"
                             << "About Brevant Duzev"
                             << "Copyright © Marovex. All rights reserved.";
    QTest::newRow("German") << "1031"
                            << "Info über Brevant Duzev"
                            << "Copyright © Marovex. Alle Rechte vorbehalten.";
}

void TestMainFrame::aboutBox()
{
    QFETCH(QString, langCode);
    QFETCH(QString, caption);
    QFETCH(QString, notice);
    SettingsFile settings({QStringLiteral("LangCode=") + langCode});
    // No application is started here, so the language is selected directly from the settings
    // file's LangCode; cleanup resets it afterwards.
    base::SelectLanguage();
    app::CAboutVormica about;
    QCOMPARE(about.windowTitle(), caption);
    QCOMPARE(about.VersionLabel()->text(), QStringLiteral("Brevant Duzev Version 1.0"));
    QCOMPARE(about.NoticeLabel()->text(), notice);
    QCOMPARE(about.OkButton()->text(), QStringLiteral("OK"));
    about.show();
    // Clicking OK on the shown box must end it as accepted.
    QTest::mouseClick(about.OkButton(), Qt::LeftButton);
    QCOMPARE(about.result(), int(QDialog::Accepted));
}

// QTEST_MAIN supplies main(), and the .moc include builds the meta-object code for the Q_OBJECT
// class declared in this file.
QTEST_MAIN(TestMainFrame)
#include "test_mainframe.moc"
