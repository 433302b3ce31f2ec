// The edit commands of the design window and the one-step undo and redo,
// with every dialog answered by a script.

#include "tests/support/EditingFixture.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"

#include <QDataStream>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

using namespace editing_test;

namespace {

// Selects which mouse drag DragChange performs: a move by 30 × 10 world units, or a turn to
// straight up.
enum class Change { MoveDrag, RotateDrag };
// Selects which dialog-driven command undoActsOnTheChangedRaster uses to change the freshly
// imported picture.
enum class Command { Scale, Rotate, DefaultPosition };

// What the Beta model's workspace (model 1) puts where.
constexpr float kBetaPictureAngle = 30.0f;
// The Beta model's default place for the picture, which Default Position and the wizard are
// expected to produce when the design uses model 1.
constexpr float kBetaPictureX = 40.0f;
constexpr float kBetaPictureY = -30.0f;
// The Beta model's default angle and place for the text tag; addText also expects the text tag
// back at this x after a shown answer.
constexpr float kBetaTextAngle = 15.0f;
constexpr float kBetaTextX = -100.0f;
constexpr float kBetaTextY = 120.0f;
// The outline box always sits by the Alpha model's (model 0) transformation:
// 795 × 463 at scale 0.5, so a 100 × 50 picture is fitted to
// max(397.5 / 200, 231.5 / 100).
constexpr float kFitScale = 2.315f;

} // namespace

// Registers the two enums with Qt's meta-type system so QTest::addColumn and QFETCH can carry them
// as data columns.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Command)

class TestEditCommands : public QObject {
    Q_OBJECT

private:
    // New on the Beta model with a 100 × 50 picture and the text tag "Ab".
    static void NewBetaDesign(EditingFixture &f)
    {
        // The trailing 1, 0 pick the case model and paper; the same pair reappears later as where
        // the wizard and Page Setup are expected to start.
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QStringLiteral("Ab"), true, 1, 0));
        // Both checks guard every test built on this helper: without a loaded picture and a shown
        // text tag, the later clicks would land on nothing.
        QVERIFY(f.doc.picture.hasContent);
        QVERIFY(f.view->Session().TextShown());
    }

    // A point inside the raster that is no handle: left of and below its centre.
    static render::WorldPoint Inside(const render::PlacedRaster &raster)
    {
        // For the design of SetUp in the other test, bounds −100…100 by −50…50 give (0 − 40, 0 −
        // 7.5) = (−40, −7.5), well clear of every handle.
        const render::WorldRect b = raster.WorldBounds();
        // The offsets are fractions of the raster's own size, so the point stays inside whatever
        // scale or model placed it.
        return {b.Centre().x - b.Width() * 0.2f, b.Centre().y - b.Height() * 0.15f};
    }

    // Selects the raster with a click and changes it with a drag.
    static void DragChange(EditingFixture &f, render::PlacedRaster &raster, Change change)
    {
        // The same point is clicked to select and then pressed to drag, so a move always grabs the
        // raster's body rather than a handle.
        const render::WorldPoint inside = Inside(raster);
        f.Click(f.PixelOf(inside));
        QCOMPARE(f.view->Session().Selected(), &raster);
        // A move drags by (+30, +10) world units from the grab point; the turn instead presses the
        // rotation handle.
        if (change == Change::MoveDrag) {
            f.Drag(f.PixelOf(inside), f.PixelOf(inside.x + 30.0f, inside.y + 10.0f));
        } else {
            // The centre is read before the drag, so the target lies 150 units straight above
            // where the raster was.
            const render::WorldPoint c = raster.Centre();
            // The second argument is true only when the raster is the text tag, compared by
            // address, since the text tag's rotation handle is looked up differently.
            f.Drag(f.PixelOf(view::EditingSession::RotationHandleOf(raster, &raster == &f.doc.textRaster)),
                   f.PixelOf(c.x, c.y + 150.0f));
            // A pointer straight above the centre gives 90 degrees, as in the rotation test of the
            // direct manipulation suite; 0.01 allows for float rounding.
            QVERIFY(qAbs(raster.placement.angle - 90.0f) < 0.01f);
        }
        // Paints once, so the change is composed before the caller reads placements.
        f.Paint();
    }

    // Positions pass through pixel conversion and back, so they are compared within 0.001 instead
    // of exactly.
    static bool Near(float a, float b) { return qAbs(a - b) < 1e-3f; }

private slots:
    void defaultPositionThenUndo_data()
    {
        // Each of the two rasters is crossed with each of the two kinds of drag, giving four rows.
        QTest::addColumn<bool>("onText");
        QTest::addColumn<Change>("change");
        QTest::newRow("picture, moved") << false << Change::MoveDrag;
        QTest::newRow("picture, turned") << false << Change::RotateDrag;
        QTest::newRow("text tag, moved") << true << Change::MoveDrag;
        QTest::newRow("text tag, turned") << true << Change::RotateDrag;
    }

    // Default Position keeps the kind of the last recorded change, so Undo
    // gives back position and scale after a move, only the angle after a turn.
    void defaultPositionThenUndo()
    {
        // onText picks the raster and change picks the drag; the expected defaults follow from
        // onText alone.
        QFETCH(bool, onText);
        QFETCH(Change, change);

        EditingFixture f;
        NewBetaDesign(f);
        render::PlacedRaster &raster = onText ? f.doc.textRaster : f.doc.picture;
        DragChange(f, raster, change);
        // The placement after the drag is what Undo must bring back, not the Beta defaults.
        const render::Placement changed = raster.GetPlacement();

        f.Command(cmd::kDefaultPosition);
        f.Paint();
        // Default Position must put the raster at the Beta model's place and angle whatever the
        // drag did.
        const render::Placement defaults = raster.GetPlacement();
        QCOMPARE(defaults.angle, onText ? kBetaTextAngle : kBetaPictureAngle);
        QCOMPARE(defaults.x, onText ? kBetaTextX : kBetaPictureX);
        QCOMPARE(defaults.y, onText ? kBetaTextY : kBetaPictureY);
        // Default Position records a step of its own, so Undo becomes available.
        QVERIFY(f.State(cmd::kUndo).enabled);

        // Undo gives the whole placement back, whatever the drag before changed.
        f.Command(cmd::kUndo);
        f.Paint();
        const render::Placement undone = raster.GetPlacement();
        // Position is compared with tolerance; scale and angle are compared exactly, since they
        // are stored as given.
        QVERIFY(Near(undone.x, changed.x) && Near(undone.y, changed.y));
        QCOMPARE(undone.scaleX, changed.scaleX);
        QCOMPARE(undone.angle, changed.angle);
    }

    void undoRedoUndo_data()
    {
        // Two rows: the same undo, redo, undo sequence is checked after a move and after a turn.
        QTest::addColumn<Change>("change");
        QTest::newRow("move") << Change::MoveDrag;
        QTest::newRow("turn") << Change::RotateDrag;
    }

    void undoRedoUndo()
    {
        QFETCH(Change, change);

        EditingFixture f;
        NewBetaDesign(f);
        // The placement straight after New, which both undos must restore.
        const render::Placement before = f.doc.picture.GetPlacement();
        DragChange(f, f.doc.picture, change);
        const render::Placement after = f.doc.picture.GetPlacement();
        // Guards against a drag that changed nothing, which would let every later comparison pass
        // trivially.
        QVERIFY(!(after == before));

        f.Command(cmd::kUndo);
        f.Paint();
        // After Undo the picture is back at its starting position and angle.
        QVERIFY(Near(f.doc.picture.placement.x, before.x) && Near(f.doc.picture.placement.y, before.y));
        QCOMPARE(f.doc.picture.placement.angle, before.angle);
        f.Command(cmd::kRedo);
        f.Paint();
        QVERIFY(Near(f.doc.picture.placement.x, after.x) && Near(f.doc.picture.placement.y, after.y));
        QCOMPARE(f.doc.picture.placement.angle, after.angle);
        // After Redo only Undo is enabled: there is a single recorded step, and it is now on the
        // undo side.
        QVERIFY(f.State(cmd::kUndo).enabled);
        QVERIFY(!f.State(cmd::kRedo).enabled);
        f.Command(cmd::kUndo);
        f.Paint();
        QVERIFY(Near(f.doc.picture.placement.x, before.x) && Near(f.doc.picture.placement.y, before.y));
        QCOMPARE(f.doc.picture.placement.angle, before.angle);
        // Undoing again leaves the single step on the redo side, so Undo greys out and Redo lights
        // up.
        QVERIFY(!f.State(cmd::kUndo).enabled);
        QVERIFY(f.State(cmd::kRedo).enabled);
        // Back where the new design started: nothing unsaved.
        QVERIFY(!f.doc.IsModified());
    }

    // Opening a design replaces what the undo record and the selection
    // pointed at: Undo must not move the opened design's picture.
    void openingADesignForgetsUndoAndSelection()
    {
        EditingFixture f;
        NewBetaDesign(f);
        // The path lies in the fixture's own directory, so the test writes no file outside it.
        const QString path = f.dir.filePath(QStringLiteral("saved.vormica"));
        // Saving happens before the drag, so the file holds the picture at its New placement.
        QCOMPARE(f.doc.OnSaveDocument(path), document::FileResult::Ok);
        // The drag leaves an undo record pointing at the pre-open picture.
        DragChange(f, f.doc.picture, Change::MoveDrag);
        QVERIFY(f.State(cmd::kUndo).enabled);

        // Opening replaces the document's contents in place; the view still holds the old undo
        // record until OnInitialUpdate.
        QCOMPARE(f.doc.OnOpenDocument(path), document::FileResult::Ok);
        f.view->OnInitialUpdate(); // what the document manager does after Open
        f.Paint();
        // What the file put down; the later Undo must leave exactly this.
        const render::Placement opened = f.doc.picture.GetPlacement();
        // The undo record is gone and nothing is selected after open.
        QVERIFY(!f.State(cmd::kUndo).enabled);
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        QVERIFY(f.view->Session().Selected() == nullptr);
        f.Command(cmd::kUndo);
        f.Paint();
        // Undo after open is a no-op on the opened picture.
        QCOMPARE(f.doc.picture.GetPlacement(), opened);
    }

    // An opened design's case model and paper are what Page Setup starts from
    // and Default Position places by, not what the window last chose.
    void openedDesignsCaseForPageSetupAndDefaultPosition()
    {
        // A separate fixture writes the file, so the reader fixture starts with no window choice
        // of case or paper.
        EditingFixture saved;
        // No text tag and case model 1, paper 1: the pair Page Setup is later expected to start
        // from.
        saved.NewDesign(EditingFixture::Wizard(saved.Picture(100, 50), QString(), false, 1, 1));
        const QString path = saved.dir.filePath(QStringLiteral("beta.vormica"));
        QCOMPARE(saved.doc.OnSaveDocument(path), document::FileResult::Ok);
        // A fresh fixture; only the saved file connects it to the first one.
        EditingFixture f;
        QCOMPARE(f.doc.OnOpenDocument(path), document::FileResult::Ok);
        f.view->OnInitialUpdate();
        f.Paint();
        f.Command(cmd::kPageSetup);
        // Page Setup starts from the opened design's case and paper {1, 1}, not from this fresh
        // window's default.
        QCOMPARE(f.dialogs.pageSetupStarts.back(), (dialogs::CaseAndPaper{1, 1}));

        // Default Position acts on the selection, so the picture is selected first.
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);
        // With the opened design on model 1, the picture lands at the Beta default place.
        f.Command(cmd::kDefaultPosition);
        QCOMPARE(f.doc.picture.placement.x, kBetaPictureX);
        QCOMPARE(f.doc.picture.placement.y, kBetaPictureY);
    }

    // An undone move stays undone when the picture is turned again later
    // (each re-rotation centres the picture on its pivot).
    void undoneMoveSurvivesReRotation()
    {
        // Checks that re-rotation on the next paint does not bring an undone move back.
        EditingFixture f;
        NewBetaDesign(f);
        const render::Placement before = f.doc.picture.GetPlacement();
        DragChange(f, f.doc.picture, Change::MoveDrag);
        // The move is undone before the re-rotation is triggered.
        f.Command(cmd::kUndo);
        // Answers the colour dialog so the command goes through; Background Color marks the
        // picture for re-rotation, as the backgroundColour test shows.
        f.dialogs.colourAnswers.push_back(0x00FF00);
        f.Command(cmd::kBackgroundColor);
        // This paint re-rotates the picture about its pivot; the position must still be the
        // pre-move one.
        f.Paint();
        QVERIFY(Near(f.doc.picture.placement.x, before.x) && Near(f.doc.picture.placement.y, before.y));
    }

    void undoActsOnTheChangedRaster_data()
    {
        // Three commands that change the picture through a dialog rather than the mouse.
        QTest::addColumn<Command>("command");
        QTest::newRow("Scale") << Command::Scale;
        QTest::newRow("Rotate") << Command::Rotate;
        QTest::newRow("Default Position") << Command::DefaultPosition;
    }

    // The text tag is dragged last; then a new picture comes in selected and
    // is changed by a command, not by the mouse. Undo gives the picture back its placement and
    // leaves the text tag where it is.
    void undoActsOnTheChangedRaster()
    {
        // Whichever command runs, Undo must act on the picture and not on the text tag dragged
        // earlier.
        QFETCH(Command, command);

        EditingFixture f;
        NewBetaDesign(f);
        // The text tag's move becomes the recorded step first.
        DragChange(f, f.doc.textRaster, Change::MoveDrag);
        QCOMPARE(f.view->Session().History().undoText(), view::EditingSession::StepName(base::str::kStepMove));
        const render::Placement text = f.doc.textRaster.GetPlacement();

        // Queues an 80 × 60 picture file for the import dialog.
        f.dialogs.pictureAnswers.push_back(f.Picture(80, 60));
        // Import replaces the text tag's move as the one undo step and leaves the new picture
        // selected.
        f.Command(cmd::kImportImage);
        f.Paint();
        QCOMPARE(f.view->Session().Selected(), &f.doc.picture);
        QCOMPARE(f.view->Session().History().undoText(),
                 view::EditingSession::StepName(base::str::kItemImportImage));
        // The imported picture's placement, which Undo must restore after the command changes it.
        const render::Placement picture = f.doc.picture.GetPlacement();

        switch (command) {
        case Command::Scale:
            // Answers the scale dialog with 150 % by 50 %, which becomes scales 1.5 and 0.5.
            f.dialogs.scaleAnswers.push_back(dialogs::ScalePercent{150.0f, 50.0f});
            f.Command(cmd::kScale);
            // The scale dialog starts from the picture's current scales given as percentages, e.g.
            // a scale of 2.315 shows as 231.5.
            QCOMPARE(f.dialogs.scaleStarts.back(),
                     (dialogs::ScalePercent{picture.scaleX * 100.0f, picture.scaleY * 100.0f}));
            QCOMPARE(f.doc.picture.placement.scaleX, 1.5f);
            QCOMPARE(f.doc.picture.placement.scaleY, 0.5f);
            break;
        case Command::Rotate:
            // The rotate dialog answer is taken as the absolute angle, 45 degrees.
            f.dialogs.rotateAnswers.push_back(45.0f);
            f.Command(cmd::kRotate);
            QCOMPARE(f.doc.picture.placement.angle, 45.0f);
            break;
        case Command::DefaultPosition:
            // Another model has another default place.
            f.dialogs.pageSetupAnswers.push_back(dialogs::CaseAndPaper{0, 0});
            f.Command(cmd::kPageSetup);
            f.Command(cmd::kDefaultPosition);
            break;
        }
        f.Paint();
        // Guards against a command that left the picture alone, which would make the Undo check
        // empty.
        QVERIFY(!(f.doc.picture.GetPlacement() == picture));

        f.Command(cmd::kUndo);
        f.Paint();
        const render::Placement undone = f.doc.picture.GetPlacement();
        // A Rotate step gives back only the angle; the other commands give back position and both
        // scales.
        if (command == Command::Rotate) {
            QCOMPARE(undone.angle, picture.angle);
        } else {
            QVERIFY(Near(undone.x, picture.x) && Near(undone.y, picture.y));
            QCOMPARE(undone.scaleX, picture.scaleX);
            QCOMPARE(undone.scaleY, picture.scaleY);
        }
        // The text tag keeps its dragged placement: Undo touched only the raster that changed
        // last.
        QCOMPARE(f.doc.textRaster.GetPlacement(), text);
    }

    void dialogCancelChangesNothing_data()
    {
        // Each of these commands opens a dialog; no answer is queued, so each dialog is cancelled.
        QTest::addColumn<int>("command");
        QTest::newRow("Scale") << cmd::kScale;
        QTest::newRow("Rotate") << cmd::kRotate;
        QTest::newRow("Background Color") << cmd::kBackgroundColor;
        QTest::newRow("Page Setup") << cmd::kPageSetup;
    }

    void dialogCancelChangesNothing()
    {
        QFETCH(int, command);

        EditingFixture f;
        NewBetaDesign(f);
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        f.Paint();
        // Clears the modified flag so a change from the cancelled command would show up.
        f.doc.SetModifiedFlag(false);
        // A byte snapshot of the saved design catches any change to document fields at all.
        const QByteArray saved = f.doc.SaveToBytes();
        // The history length before the command; a cancelled dialog must not add a step.
        const int steps = f.view->Session().History().count();
        f.Command(command); // every queue is empty: the dialog is cancelled
        QCOMPARE(f.doc.SaveToBytes(), saved);
        QVERIFY(!f.doc.IsModified());
        // No step recorded by the cancelled dialog.
        QCOMPARE(f.view->Session().History().count(), steps);
    }

    void wizardPicturePath_data()
    {
        // A real file is created at run time for the picture row, so the data column carries a
        // placeholder.
        QTest::addColumn<QString>("path"); // "<picture>" stands for a real picture file
        // Empty and two-character paths give no picture and no message; three characters naming no
        // file give the image-missing message.
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("message");
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("two characters") << QStringLiteral("ab") << false << false;
        QTest::newRow("three characters, no such file") << QStringLiteral("abc") << false << true;
        QTest::newRow("a picture") << QStringLiteral("<picture>") << true << false;
    }

    void wizardPicturePath()
    {
        QFETCH(QString, path);
        QFETCH(bool, picture);
        QFETCH(bool, message);

        // One fixture runs New twice, so the second New has an earlier picture to discard.
        EditingFixture f;
        // A picture from an earlier design, which New must not keep.
        f.NewDesign(EditingFixture::Wizard(f.Picture(30, 30)));
        QVERIFY(f.doc.picture.hasContent);
        // Clears the modified flag left by the first New.
        f.doc.SetModifiedFlag(false);

        // Replaces the placeholder with a real 100 × 50 picture file.
        if (path == QLatin1String("<picture>"))
            path = f.Picture(100, 50);
        f.NewDesign(EditingFixture::Wizard(path, QString(), false, 0, 0));
        // The second New keeps no trace of the 30 × 30 picture: with no usable path, hasContent is
        // false.
        QCOMPARE(f.doc.picture.hasContent, picture);
        QCOMPARE(f.doc.hasPictureBytes != 0, picture);
        // Exactly one message for the missing three-character path, none otherwise.
        QCOMPARE(f.dialogs.messages.size(), size_t(message ? 1 : 0));
        if (message)
            QCOMPARE(f.dialogs.messages.front().text, base::LoadLocalizedString(base::str::kImageMissing));
        if (picture) {
            // Fitted to the outline: both scales the larger ratio.
            QVERIFY(Near(f.doc.picture.placement.scaleX, kFitScale));
            QVERIFY(Near(f.doc.picture.placement.scaleY, kFitScale));
            // Reads the file back inline; the design must keep the file's bytes exactly, not a
            // re-encoding.
            QCOMPARE(f.doc.pictureBytes, [&] {
                QFile file(path);
                file.open(QIODevice::ReadOnly);
                return file.readAll();
            }());
        }
        // New leaves nothing selected and no history to undo.
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        QVERIFY(!f.view->Session().History().canUndo());
        // A new design's background is white.
        QCOMPARE(f.doc.backgroundColour, 0xFFFFFFu);
    }

    // The outline comes from the chosen model, its place from the first
    // model; the picture's default place from the chosen model.
    void caseModelAndFit()
    {
        EditingFixture f;
        NewBetaDesign(f);
        // The wizard's model 1 is stored as the case index, and its outline has three points.
        QCOMPARE(f.doc.caseIndex, 1);
        QCOMPARE(f.doc.outline.PointCount(), 3);
        // Scale 0.5 and place (10, 20) stay the Alpha model's even though model 1 was chosen.
        QCOMPARE(f.doc.outline.placement.scaleX, 0.5f);
        QCOMPARE(f.doc.outline.placement.x, 10.0f);
        QCOMPARE(f.doc.outline.placement.y, 20.0f);
        const render::Placement p = f.doc.picture.GetPlacement();
        QCOMPARE(p.angle, kBetaPictureAngle);
        QCOMPARE(p.x, kBetaPictureX);
        QCOMPARE(p.y, kBetaPictureY);
        // The picture is fitted with the same 2.315 scale on both axes, as in wizardPicturePath.
        QVERIFY(Near(p.scaleX, kFitScale) && Near(p.scaleY, kFitScale));

        // Another case model by itself leaves the picture where it is.
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        // Moves the picture 15 units right, so keeping its place under Page Setup can be told
        // apart from a reset.
        f.Drag(f.PixelOf(Inside(f.doc.picture)),
               f.PixelOf(Inside(f.doc.picture).x + 15.0f, Inside(f.doc.picture).y));
        f.Paint();
        const render::Placement moved = f.doc.picture.GetPlacement();
        // Cleared so that Page Setup's own change is what marks the design modified.
        f.doc.SetModifiedFlag(false);
        // Answers Page Setup with model 0, paper 0.
        f.dialogs.pageSetupAnswers.push_back(dialogs::CaseAndPaper{0, 0});
        f.Command(cmd::kPageSetup);
        f.Paint();
        // Changing the model alone leaves the moved picture where it was.
        QCOMPARE(f.doc.picture.GetPlacement(), moved);
        QCOMPARE(f.doc.caseIndex, 0);
        // Model 0's outline has four points; its place x = 10 is unchanged.
        QCOMPARE(f.doc.outline.PointCount(), 4);
        QCOMPARE(f.doc.outline.placement.x, 10.0f);
        QVERIFY(f.doc.IsModified());
        // The dialog started from the design's current case {1, 0} before the answer was applied.
        QCOMPARE(f.dialogs.pageSetupStarts.back(), (dialogs::CaseAndPaper{1, 0}));

        // Default Position now follows the Alpha model, still fitted.
        f.Command(cmd::kDefaultPosition);
        f.Paint();
        // Alpha's default is angle 0 at x 0, still at the fitted scale.
        QCOMPARE(f.doc.picture.placement.angle, 0.0f);
        QCOMPARE(f.doc.picture.placement.x, 0.0f);
        QVERIFY(Near(f.doc.picture.placement.scaleX, kFitScale));
    }

    void addText_data()
    {
        // 0 queues no answer, so the dialog is cancelled; 1 and 2 queue a tag shown or hidden.
        QTest::addColumn<int>("answer"); // 0 cancel, 1 shown, 2 switched off
        QTest::newRow("cancel") << 0;
        QTest::newRow("text shown") << 1;
        QTest::newRow("text switched off") << 2;
    }

    void addText()
    {
        QFETCH(int, answer);

        EditingFixture f;
        NewBetaDesign(f);
        // The picture is selected and moved off its default place.
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        // A 25-unit move right, so later checks can tell the user's place from the default.
        f.Drag(f.PixelOf(Inside(f.doc.picture)),
               f.PixelOf(Inside(f.doc.picture).x + 25.0f, Inside(f.doc.picture).y));
        f.Paint();
        const render::Placement moved = f.doc.picture.GetPlacement();
        // Cleared so the modified check tells whether Add Text changed the design.
        f.doc.SetModifiedFlag(false);

        if (answer != 0) {
            // Starts from the current tag, so only shown, text and colour differ from it.
            render::TextTag tag = f.doc.textTag;
            tag.shown = answer == 1 ? 1 : 0;
            // 80 characters are offered; the shown case expects 75 kept.
            tag.text = QString(80, QLatin1Char('x'));
            tag.colour = 0x00FF00;
            f.dialogs.addTextAnswers.push_back(tag);
        }
        f.Command(cmd::kAddText);
        f.Paint();
        // The Add Text dialog starts from the current text "Ab" in every row, cancel included.
        QCOMPARE(f.dialogs.addTextStarts.back().text, QStringLiteral("Ab"));
        // Cancel changes nothing: the picture stays selected where it was,
        // and the design is not marked modified.
        if (answer == 0) {
            // Cancel keeps the selection, the place and the old text, and the design stays
            // unmodified.
            QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);
            QVERIFY(!f.doc.IsModified());
            QCOMPARE(f.doc.picture.GetPlacement(), moved);
            QCOMPARE(f.doc.textTag.text, QStringLiteral("Ab"));
            return;
        }
        // OK: nothing selected, the design marked modified.
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        QVERIFY(f.doc.IsModified());
        QVERIFY(!f.State(cmd::kScale).enabled);

        switch (answer) {
        case 1:
            // Of the 80 offered characters, 75 are stored.
            QCOMPARE(f.doc.textTag.text.size(), 75);
            QCOMPARE(f.doc.textTag.colour, 0x00FF00u);
            QVERIFY(f.view->Session().TextShown());
            QCOMPARE(f.doc.hasTextTag, 1);
            // The text raster goes to the Beta default x while the picture keeps the user's place.
            QCOMPARE(f.doc.textRaster.placement.x, kBetaTextX);
            QCOMPARE(f.doc.picture.GetPlacement(), moved);
            break;
        case 2:
            // Switched off: the text is hidden and the design records no text tag.
            QVERIFY(!f.view->Session().TextShown());
            QCOMPARE(f.doc.hasTextTag, 0);
            // The selected picture stays where the user put it.
            QCOMPARE(f.doc.picture.GetPlacement(), moved);
            break;
        }
    }

    void previewSkin()
    {
        EditingFixture f;
        NewBetaDesign(f);
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);

        // Turning preview on clears the selection and marks the view for recomposition.
        f.Command(cmd::kPreviewSkin);
        QVERIFY(f.State(cmd::kPreviewSkin).checked);
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        QVERIFY(f.view->View().Stale());
        // A second Preview Skin command turns it off again.
        f.Command(cmd::kPreviewSkin);
        QVERIFY(!f.State(cmd::kPreviewSkin).checked);

        // On again; the next click in the workspace ends it.
        f.Command(cmd::kPreviewSkin);
        f.Paint();
        // A click at (300, 250) in the workspace ends the preview: InsideOnly goes false and the
        // command unchecks.
        f.Click(f.PixelOf(300.0f, 250.0f));
        QVERIFY(!f.view->View().InsideOnly());
        QVERIFY(!f.State(cmd::kPreviewSkin).checked);
    }

    void zoomDialog_data()
    {
        // unitsPerPixel is 1 / factor for accepted factors; 0.25 and 0 leave it at 1.
        QTest::addColumn<float>("factor");
        QTest::addColumn<float>("unitsPerPixel");
        QTest::newRow("200 % shows twice as large") << 2.0f << 0.5f;
        QTest::newRow("50 % shows half as large") << 0.5f << 2.0f;
        QTest::newRow("100 %") << 1.0f << 1.0f;
        QTest::newRow("25 % is beyond the zoom limits") << 0.25f << 1.0f;
        QTest::newRow("0 % is ignored") << 0.0f << 1.0f;
    }

    void zoomDialog()
    {
        QFETCH(float, factor);
        QFETCH(float, unitsPerPixel);

        EditingFixture f;
        NewBetaDesign(f);
        f.Click(f.PixelOf(Inside(f.doc.picture)));
        // The zoom dialog answers with this row's factor.
        f.dialogs.zoomAnswers.push_back(factor);
        f.Command(cmd::kZoom);
        // The zoom dialog starts from 100 %, a factor of 1.
        QCOMPARE(f.dialogs.zoomStarts.back(), 1.0f);
        QCOMPARE(f.view->Mapping().unitsPerPixel, unitsPerPixel);
        // The factor is stored even when it was rejected, e.g. 0.25 with unitsPerPixel still 1.
        QCOMPARE(f.view->View().ZoomFactor(), factor); // the dialog shows its own value next time
        // Zooming clears the selection.
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        // The workspace keeps its centre.
        QVERIFY(Near(f.view->Mapping().visible.Centre().x, 0.0f));
    }

    void backgroundColour()
    {
        EditingFixture f;
        NewBetaDesign(f);
        f.doc.SetModifiedFlag(false);
        // Queues 0x123456 as the colour dialog's answer.
        f.dialogs.colourAnswers.push_back(0x123456);
        f.Command(cmd::kBackgroundColor);
        // The colour dialog starts from black in a new design, though the wizard set the
        // background to white.
        QCOMPARE(f.dialogs.colourStarts.back(), 0x000000u); // black at first
        QCOMPARE(f.doc.backgroundColour, 0x123456u);
        // The background colour also fills the picture's raster and marks it for re-rotation; the
        // text raster keeps its white fill.
        QCOMPARE(f.doc.picture.fillColour, 0x123456u);
        QVERIFY(f.doc.picture.rotationDirty);
        QCOMPARE(f.doc.textRaster.fillColour, 0xFFFFFFu);
        QVERIFY(f.doc.IsModified());
        QVERIFY(f.view->View().Stale());
    }

    void importImage_data()
    {
        QTest::addColumn<QString>("kind");
        // An empty message marks the row that must import; every other row expects exactly this
        // message text.
        QTest::addColumn<QString>("message"); // empty: imported
        QTest::newRow("picture") << QStringLiteral("picture") << QString();
        QTest::newRow("no such file")
            << QStringLiteral("missing") << QStringLiteral("The image file you entered does not exist.");
        QTest::newRow("not a picture")
            << QStringLiteral("garbage")
            << QStringLiteral("garbage.png is not a picture this program can read.");
        QTest::newRow("truncated") << QStringLiteral("truncated")
                                   << QStringLiteral(
                                          "truncated.bmp is damaged or incomplete and cannot be read.");
        // 12000 × 10000 = 120,000,000 pixels, the 120 megapixels in the message.
        QTest::newRow("too large") << QStringLiteral("huge")
                                   << QStringLiteral("huge.png is too large: 120 megapixels, at most 100.");
        // A picture that decodes, in a file longer than a design can store.
        QTest::newRow("file over 512 MB")
            << QStringLiteral("vast")
            << QStringLiteral(
                   "vast.png cannot be imported. The picture file is larger than the 512 MB a design can hold.");
    }

    // The signature and header of a PNG of w × h pixels, then an empty IDAT
    // chunk where the pixels would begin.
    static QByteArray PngHeader(quint32 w, quint32 h)
    {
        // The IHDR chunk is built first without its length, so the CRC can run over the chunk type
        // and data as PNG requires.
        QByteArray chunk("IHDR");
        // QDataStream writes big-endian by default, the byte order PNG uses.
        QDataStream out(&chunk, QIODevice::Append);
        out << w << h << quint8(8) << quint8(2) << quint8(0) << quint8(0) << quint8(0);
        // A bitwise CRC-32: start at all ones, fold in each byte low bit first, invert at the end.
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : chunk) {
            crc ^= static_cast<quint8>(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        // The explicit length 8 keeps the embedded zero-free signature from being cut at a NUL or
        // read past.
        QByteArray png("\x89PNG\r\n\x1A\n", 8);
        QDataStream file(&png, QIODevice::Append);
        // The IHDR length counts only the data bytes: two 4-byte sizes and five single bytes make
        // 13.
        file << quint32(13);
        file.writeRawData(chunk.constData(), int(chunk.size()));
        // The final inversion completes the CRC.
        file << (crc ^ 0xFFFFFFFFu);
        constexpr quint32 kEmptyIdatCrc = 0x35AF061Eu;
        // An IDAT chunk of length 0 with its CRC, so the header is complete yet there are no
        // pixels.
        file << quint32(0);
        file.writeRawData("IDAT", 4);
        file << kEmptyIdatCrc;
        return png;
    }

    // A file that cannot be imported keeps the current picture, its bytes and
    // its place, and the user is told why, with the file's name.
    void importImage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);

        EditingFixture f;
        NewBetaDesign(f);
        f.doc.SetModifiedFlag(false);
        // The old bytes, placement and width that a failed import must leave untouched and a
        // successful one's Undo must restore.
        const QByteArray oldBytes = f.doc.pictureBytes;
        const render::Placement oldPlace = f.doc.picture.GetPlacement();
        const int oldWidth = f.doc.picture.unrotatedWidth;

        QString path;
        QByteArray bytes;
        if (kind == QLatin1String("picture")) {
            // The picture and vast rows get a real 64 × 32 green PNG from the fixture.
            path = f.Picture(64, 32, Qt::green, QStringLiteral("new.png"));
        } else if (kind == QLatin1String("missing")) {
            // The missing row only names a path; no file is written there.
            path = f.dir.filePath(QStringLiteral("missing.png"));
        } else if (kind == QLatin1String("garbage")) {
            path = f.dir.filePath(QStringLiteral("garbage.png"));
            bytes = "this is not a picture at all";
        } else if (kind == QLatin1String("vast")) {
            path = f.Picture(64, 32, Qt::green, QStringLiteral("vast.png"));
            QFile file(path);
            // Grows the file one byte past the limit; the picture at its start still decodes.
            QVERIFY(file.resize(document::CVormicaDoc::kMaxPictureBytes + 1)); // sparse: no disk used
        } else if (kind == QLatin1String("huge")) {
            path = f.dir.filePath(QStringLiteral("huge.png"));
            bytes = PngHeader(12000, 10000);
        } else {
            // A BMP header for 64 × 64 pixels of 24 bits, with few of them there.
            const qint32 w = 64, h = 64;
            path = f.dir.filePath(QStringLiteral("truncated.bmp"));
            QDataStream out(&bytes, QIODevice::WriteOnly);
            out.setByteOrder(QDataStream::LittleEndian);
            out.writeRawData("BM", 2);
            // A 14-byte file header plus a 40-byte info header make the 54-byte pixel offset; the
            // declared size is 54 + 12288 = 12342.
            out << quint32(54 + 3 * 64 * 64) << quint32(0) << quint32(54) << quint32(40) << w << h
                << quint16(1) << quint16(24) << quint32(0) << quint32(0) << qint32(2835) << qint32(2835)
                << quint32(0) << quint32(0);
            // Only 100 of the 12288 declared pixel bytes follow, so the file ends early.
            bytes.append(QByteArray(100, '\x40'));
        }
        // Only the hand-built rows write bytes here; the fixture already wrote its picture files.
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The import dialog answers with this path.
        f.dialogs.pictureAnswers.push_back(path);
        f.Command(cmd::kImportImage);

        if (!message.isEmpty()) {
            QCOMPARE(f.dialogs.messages.size(), size_t(1));
            QCOMPARE(f.dialogs.messages.front().text, message);
            // The message offers only an OK button.
            QCOMPARE(f.dialogs.messages.front().buttons, dialogs::MessageButtons::Ok);
            QVERIFY(!f.doc.IsModified());
            QCOMPARE(f.doc.pictureBytes, oldBytes);
            QVERIFY(f.doc.picture.hasContent);
            QCOMPARE(f.doc.picture.unrotatedWidth, oldWidth);
            QCOMPARE(f.doc.picture.GetPlacement(), oldPlace);
            // A failed import records no step.
            QCOMPARE(f.view->Session().History().count(), 0);
            return;
        }
        QVERIFY(f.dialogs.messages.empty());
        QVERIFY(f.doc.IsModified());
        // The new 64 × 32 picture is in place and selected.
        QCOMPARE(f.doc.picture.unrotatedWidth, 64);
        QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);
        QCOMPARE(f.view->Session().Selected(), &f.doc.picture);
        // Kept byte for byte, as read for decoding.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(f.doc.hasPictureBytes);
        // The stored bytes equal the file's contents.
        QCOMPARE(f.doc.pictureBytes, file.readAll());
        // One step, which gives the old picture and its bytes back.
        QCOMPARE(f.view->Session().History().count(), 1);
        // The bytes really changed, so the Undo check below is not trivial.
        QVERIFY(f.doc.hasPictureBytes && f.doc.pictureBytes != oldBytes);
        f.Command(cmd::kUndo);
        QCOMPARE(f.doc.pictureBytes, oldBytes);
        QCOMPARE(f.doc.picture.unrotatedWidth, oldWidth);
        // Undo returns to the state after the modified flag was cleared, so the design is
        // unmodified again.
        QVERIFY(!f.doc.IsModified());
    }

    void newStartsFromAnEmptyDesign_data()
    {
        QTest::addColumn<bool>("questionCancelled");
        QTest::newRow("wizard cancelled") << false;
        QTest::newRow("save question cancelled") << true;
    }

    void newStartsFromAnEmptyDesign()
    {
        QFETCH(bool, questionCancelled);

        EditingFixture f;
        NewBetaDesign(f);
        // Move, turn, then undo the turn: the design is modified and the turn waits on the redo
        // side.
        DragChange(f, f.doc.picture, Change::MoveDrag);
        DragChange(f, f.doc.picture, Change::RotateDrag);
        f.Command(cmd::kUndo);
        QVERIFY(f.doc.IsModified());
        // A byte snapshot; a cancelled save question must leave the design identical.
        const QByteArray saved = f.doc.SaveToBytes();

        // Cancel stops New at the save question; No lets it go on to the wizard.
        f.saveChanges.answer =
            questionCancelled ? ScriptedSaveChanges::Answer::Cancel : ScriptedSaveChanges::Answer::No;
        f.Command(cmd::kNew); // no wizard answer queued: cancelled
        // Exactly one save question, since the design is modified.
        QCOMPARE(f.saveChanges.questions, 1);
        if (questionCancelled) {
            // Cancelling the question stops New before the wizard: only the first New's start is
            // recorded.
            QVERIFY(f.dialogs.wizardStarts.size() == 1); // only the first New's
            QCOMPARE(f.doc.SaveToBytes(), saved);
            // The old design's redo step survives a cancelled New.
            QVERIFY(f.view->Session().History().canRedo());
            return;
        }
        QCOMPARE(f.dialogs.wizardStarts.size(), size_t(2));
        // The second wizard starts from the current case and paper {1, 0}.
        QCOMPARE(f.dialogs.wizardStarts.back(), (dialogs::CaseAndPaper{1, 0}));
        // A New whose wizard is cancelled still leaves an empty design: no picture, bytes or text
        // tag.
        QVERIFY(!f.doc.picture.hasContent && !f.doc.hasPictureBytes && !f.doc.hasTextTag);
        QVERIFY(!f.view->Session().TextShown());
        QVERIFY(!f.view->Session().Selected());
        // Undo and Redo are both disabled.
        QVERIFY(!f.State(cmd::kUndo).enabled);
        QVERIFY(!f.State(cmd::kRedo).enabled);
        // Nothing of the old design is left to undo.
        QCOMPARE(f.view->Session().History().count(), 0);
    }

    void close()
    {
        EditingFixture f;
        NewBetaDesign(f);
        // Close empties the design: picture, bytes and outline are cleared.
        f.Command(cmd::kClose);
        QVERIFY(!f.doc.picture.hasContent);
        QVERIFY(!f.doc.hasPictureBytes);
        QCOMPARE(f.doc.outline.PointCount(), 0);
        // Close resets the window's first-paint and case state, so a later design starts the
        // wizard and applies its case afresh.
        QVERIFY(!f.view->FirstPaint().WizardStarted());
        QVERIFY(!f.view->Session().CaseApplied());
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        QVERIFY(f.view->View().Stale());
    }

    void droppedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("imported");
        QTest::newRow("a picture") << QStringLiteral("dropped.png") << true;
        // A picture is recognised by its contents, not its extension, so a .bin holding PNG bytes
        // is imported.
        QTest::newRow("a picture named oddly") << QStringLiteral("dropped.bin") << true;
        // Design files go on to the main window, which opens them.
        QTest::newRow("a design file") << QStringLiteral("design.vormica") << false;
        QTest::newRow("some text") << QStringLiteral("notes.txt") << false;
    }

    void droppedFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, imported);

        EditingFixture f;
        NewBetaDesign(f);
        f.doc.SetModifiedFlag(false);
        QString path = f.dir.filePath(name);
        // The dropped* files and the .vormica file get the same PNG bytes; only the text file
        // holds plain words.
        if (name.startsWith(QLatin1String("dropped")) || name.endsWith(QLatin1String(".vormica"))) {
            // A design file whose bytes happen to start like a picture is still a design file.
            QVERIFY(QFile::copy(f.Picture(48, 24, Qt::yellow, QStringLiteral("source.png")), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("plain words");
        }
        QMimeData mime;
        // The file is offered as a local-file URL, as a file manager drag does.
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(400, 300);
        // Accepting the drag enter is the view's decision to import; design and text files are
        // turned down here.
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), imported);
        if (!imported)
            return;
        // The drop at the same point imports the 48 × 24 picture, selects it and marks the design
        // modified.
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.view->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        QCOMPARE(f.doc.picture.unrotatedWidth, 48);
        QCOMPARE(f.view->Session().Selected(), &f.doc.picture);
        QVERIFY(f.doc.hasPictureBytes);
        QVERIFY(f.doc.IsModified());
    }
};

QTEST_MAIN(TestEditCommands)
#include "test_edit_commands.moc"
