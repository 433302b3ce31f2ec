// The undo history: every change of the design is one step, and undoing every
// step of a session gives back the design as it was opened, byte for byte.

#include "document/FileResult.h"
#include "tests/support/EditingFixture.h"

#include <QKeyEvent>
#include <QUndoStack>

using namespace editing_test;

// Each private slot runs as its own test with a fresh EditingFixture, so no design, view or
// history carries over from one test to the next.
class TestUndoHistory : public QObject {
    Q_OBJECT

private:
    // A design with a picture and the text tag, saved and opened again.
    static void OpenSavedDesign(EditingFixture &f, const QString &path)
    {
        // Saving and reopening makes the file the starting point. After the initial update, both
        // paints and the queued events, the document must still be unmodified and the history
        // clean, so every step counted later comes from the test's own edits.
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QStringLiteral("Ab"), true, 1, 0));
        QCOMPARE(f.doc.OnSaveDocument(path), document::FileResult::Ok);
        QCOMPARE(f.doc.OnOpenDocument(path), document::FileResult::Ok);
        f.view->OnInitialUpdate();
        f.Paint();
        QApplication::processEvents();
        f.Paint();
        QVERIFY(!f.doc.IsModified());
        QVERIFY(f.view->Session().History().isClean());
    }

    // Picks a point inside the raster's world bounds but off its centre, by 20% of the width and
    // 15% of the height. For bounds 100 wide and 50 high centred on (0, 0) it gives (-20, -7.5),
    // well within the half-sizes of 50 and 25.
    static render::WorldPoint Inside(const render::PlacedRaster &raster)
    {
        const render::WorldRect b = raster.WorldBounds();
        return {b.Centre().x - b.Width() * 0.2f, b.Centre().y - b.Height() * 0.15f};
    }

    // The click selects the raster and the drag from the same point moves it by (dx, dy) world
    // units. The click alone pushes no step, so the pair counts as one.
    static void SelectAndDrag(EditingFixture &f, const render::PlacedRaster &raster, float dx, float dy)
    {
        const render::WorldPoint p = Inside(raster);
        f.Click(f.PixelOf(p));
        f.Drag(f.PixelOf(p), f.PixelOf(p.x + dx, p.y + dy));
        f.Paint();
    }

    // Sends only a press, with no release, straight to the view and carrying the caller's
    // auto-repeat flag. A held key is imitated by one plain press followed by repeated ones.
    static void SendKey(EditingFixture &f, Qt::Key key, Qt::KeyboardModifiers modifiers, bool repeated)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), repeated);
        QApplication::sendEvent(f.view.get(), &press);
    }

private slots:
    void twentyEditsUndoneAndRedone()
    {
        EditingFixture f;
        const QString path = f.dir.filePath(QStringLiteral("start.vormica"));
        OpenSavedDesign(f, path);
        // Taken after the reopen, so the bytes every undo must reach are those of the design as
        // opened.
        const QByteArray opened = f.doc.SaveToBytes();
        QUndoStack &history = f.view->Session().History();

        SelectAndDrag(f, f.doc.picture, 30.0f, -20.0f); // 1 move by mouse
        // Each scripted answer is queued just before the command that asks for it.
        f.dialogs.rotateAnswers.push_back(25.0f);
        f.Command(cmd::kRotate); // 2
        f.dialogs.scaleAnswers.push_back(dialogs::ScalePercent{150.0f, 120.0f});
        f.Command(cmd::kScale); // 3
        // Four Right presses, the last three marked as repeats, must merge into one step, which is
        // why the total below is 20 and not 23.
        for (int i = 0; i < 4; ++i)
            SendKey(f, Qt::Key_Right, Qt::NoModifier, i > 0); // 4 one held key
        SendKey(f, Qt::Key_Up, Qt::ShiftModifier, false);     // 5
        f.Command(cmd::kDefaultPosition);                     // 6
        f.dialogs.colourAnswers.push_back(0x00336699u);
        f.Command(cmd::kBackgroundColor); // 7
        render::TextTag tag = f.doc.textTag;
        tag.text = QStringLiteral("Changed");
        f.dialogs.addTextAnswers.push_back(tag);
        f.Command(cmd::kAddText); // 8
        // The paint comes before Inside reads f.doc.textRaster's bounds for the drag of step 9.
        f.Paint();
        SelectAndDrag(f, f.doc.textRaster, -15.0f, 10.0f); // 9 the text by mouse
        f.Key(Qt::Key_Delete);                             // 10 the text goes
        f.dialogs.pageSetupAnswers.push_back(dialogs::CaseAndPaper{0, 0});
        f.Command(cmd::kPageSetup); // 11
        f.Paint();
        SelectAndDrag(f, f.doc.picture, -10.0f, 5.0f); // 12
        f.Key(Qt::Key_Delete);                         // 13 the picture goes
        f.dialogs.pictureAnswers.push_back(f.Picture(60, 90, QColor(20, 200, 90)));
        f.Command(cmd::kImportImage); // 14
        f.Paint();
        f.dialogs.rotateAnswers.push_back(-40.0f);
        f.Command(cmd::kRotate);                         // 15
        SendKey(f, Qt::Key_Down, Qt::NoModifier, false); // 16
        SendKey(f, Qt::Key_Left, Qt::NoModifier, false); // 17
        tag.shown = true;
        tag.text = QStringLiteral("Back");
        f.dialogs.addTextAnswers.push_back(tag);
        f.Command(cmd::kAddText); // 18
        f.dialogs.colourAnswers.push_back(0x00FFFFFFu);
        f.Command(cmd::kBackgroundColor); // 19
        f.dialogs.pageSetupAnswers.push_back(dialogs::CaseAndPaper{1, 0});
        f.Command(cmd::kPageSetup); // 20
        f.Paint();

        // Twenty numbered actions make twenty steps: the selecting clicks add none and the held
        // key counts once.
        QCOMPARE(history.count(), 20);
        QVERIFY(f.doc.IsModified());
        const QByteArray edited = f.doc.SaveToBytes();
        QVERIFY(edited != opened);

        // Undo runs for as long as its command is enabled, so the loop stops where the commands
        // say the history starts. Index 0 then confirms that this is the bottom of the stack, and
        // equal bytes show that every step restored all it changed.
        while (f.State(cmd::kUndo).enabled)
            f.Command(cmd::kUndo);
        f.Paint();
        QCOMPARE(history.index(), 0);
        QVERIFY(!f.doc.IsModified());
        QVERIFY(f.doc.SaveToBytes() == opened);

        while (f.State(cmd::kRedo).enabled)
            f.Command(cmd::kRedo);
        f.Paint();
        // Redo to the top must give the edited bytes again, so each step replays exactly as it was
        // first done.
        QCOMPARE(history.index(), 20);
        QVERIFY(f.doc.IsModified());
        QVERIFY(f.doc.SaveToBytes() == edited);
    }

    // Each kind of change is a step named for what it undoes.
    void stepNames_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("name");
        QTest::newRow("rotate") << cmd::kRotate << "Rotate";
        QTest::newRow("scale") << cmd::kScale << "Scale";
        QTest::newRow("default position") << cmd::kDefaultPosition << "Default Position";
        QTest::newRow("background") << cmd::kBackgroundColor << "Background Color";
        // Positive values are command ids run through f.Command. 0 and -1 are markers that
        // stepNames turns into the Delete and Left keys.
        QTest::newRow("delete") << 0 << "Delete Picture";
        QTest::newRow("nudge") << -1 << "Move";
    }

    void stepNames()
    {
        QFETCH(int, command);
        QFETCH(QString, name);
        EditingFixture f;
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QString(), false, 1, 0));
        // The picture is selected first so Delete and the arrow act on it rather than scrolling
        // the view.
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        f.dialogs.rotateAnswers.push_back(10.0f);
        f.dialogs.scaleAnswers.push_back(dialogs::ScalePercent{50.0f, 50.0f});
        f.dialogs.colourAnswers.push_back(0x00112233u);
        // Set directly, not through a command, so it pushes no step and the count below stays 1.
        f.doc.picture.SetAngle(5.0f); // Default Position then has something to undo
        if (command > 0)
            f.Command(command);
        else if (command == 0)
            f.Key(Qt::Key_Delete);
        else
            f.Key(Qt::Key_Left);
        QCOMPARE(f.view->Session().History().undoText(), name);
        QCOMPARE(f.view->Session().History().count(), 1);
    }

    // The modified flag is the history's: undone to the saved state it is
    // clear; a click that moves nothing leaves no step.
    void cleanStateFollowsTheHistory()
    {
        EditingFixture f;
        OpenSavedDesign(f, f.dir.filePath(QStringLiteral("clean.vormica")));
        QUndoStack &history = f.view->Session().History();
        const render::WorldPoint p = Inside(f.doc.picture);
        // Two clicks at one point select the picture without moving it, so neither may push a step
        // or set the modified flag.
        f.Click(f.PixelOf(p));
        f.Click(f.PixelOf(p));
        QCOMPARE(history.count(), 0);
        QVERIFY(!f.doc.IsModified());

        f.Key(Qt::Key_Right);
        QVERIFY(f.doc.IsModified());
        f.Command(cmd::kUndo);
        QVERIFY(!f.doc.IsModified());
        f.Command(cmd::kRedo);
        QVERIFY(f.doc.IsModified());
        // Saved here, then undone: the saved design differs, so it is modified again.
        QCOMPARE(f.doc.OnSaveDocument(f.dir.filePath(QStringLiteral("clean.vormica"))),
                 document::FileResult::Ok);
        // Marks the redone step, one above the opened state, as clean, so the undo that follows
        // leaves the clean index.
        history.setClean();
        QVERIFY(!f.doc.IsModified());
        f.Command(cmd::kUndo);
        QVERIFY(f.doc.IsModified());

        // Opening clears the history.
        QCOMPARE(f.doc.OnOpenDocument(f.dir.filePath(QStringLiteral("clean.vormica"))),
                 document::FileResult::Ok);
        // The history reference taken before reopening is read again, so this check relies on the
        // same stack being emptied rather than replaced.
        f.view->OnInitialUpdate();
        QCOMPARE(history.count(), 0);
        QVERIFY(!f.State(cmd::kUndo).enabled && !f.State(cmd::kRedo).enabled);
    }

    // Arrows move the selection by one world unit, ten with Shift; with
    // nothing selected they scroll.
    void arrowKeysNudge_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QPointF>("moved");
        // moved is in world units with y growing upward: Up adds 1 to y and Shift+Down takes 10
        // away.
        QTest::newRow("left") << int(Qt::Key_Left) << 0 << QPointF(-1, 0);
        QTest::newRow("right") << int(Qt::Key_Right) << 0 << QPointF(1, 0);
        QTest::newRow("up") << int(Qt::Key_Up) << 0 << QPointF(0, 1);
        QTest::newRow("down, shift") << int(Qt::Key_Down) << int(Qt::ShiftModifier) << QPointF(0, -10);
    }

    void arrowKeysNudge()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QPointF, moved);
        EditingFixture f;
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QString(), false, 1, 0));
        const render::Placement start = f.doc.picture.GetPlacement();
        const render::WorldRect visible = f.view->Mapping().visible;

        // Nothing selected: the view scrolls and the picture stays.
        QTest::keyClick(f.view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.doc.picture.GetPlacement(), start);
        QVERIFY(!(f.view->Mapping().visible == visible));

        f.Click(f.PixelOf(Inside(f.doc.picture)));
        // Read again after the scroll and the click, so the second press is judged only on whether
        // it scrolls; with a selection it must not.
        const render::WorldRect before = f.view->Mapping().visible;
        QTest::keyClick(f.view.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.doc.picture.placement.x, start.x + float(moved.x()));
        QCOMPARE(f.doc.picture.placement.y, start.y + float(moved.y()));
        QVERIFY(f.view->Mapping().visible == before);
    }
};

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(TestUndoHistory)
#include "test_undo_history.moc"
