// Editing without a window: the session's drags, hit tests, delete and the
// undo history, on a real document and catalogue with a fixed mapping.

#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "render/PlacedRaster.h"
#include "render/TextTag.h"
#include "render/ViewMapping.h"
#include "view/EditingSession.h"

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace vormica;
using view::DragMode;
using view::SelectionKind;

namespace {

// Path to the small catalogue used by every Session. It is loaded fresh for each test row, so rows
// cannot affect each other.
const QString kCatalogue = QStringLiteral(VORMICA_TEST_DATA_DIR "/editing/two-cases.xml");
// Index that HandleAt reports for a rotation handle. It follows the eight box handles 0…7 returned
// by HandlePoints, so the data tables can hold all nine grab points in one int column.
constexpr int kRotationHandle = 8;

// A 100 × 50 picture at scale 2 on (0, 0), bounds −100…100 by −50…50, and the
// text tag "Ab" at (0, textY); an 800 × 600 window centred on world (0, 0).
struct Session {
    // Holds picture.png for the Session's whole life, because refusedImportKeepsThePicture reads
    // the same file back to compare bytes.
    QTemporaryDir dir;
    catalogue::Catalogue catalogue;
    document::CVormicaDoc doc;
    view::EditingSession session;
    render::ViewMapping mapping;

    // The default textY of 180 keeps the text tag well above the picture, whose bounds reach only
    // y = 50. hitTests passes 10 instead, so that the tag lies on the picture.
    explicit Session(float textY = 180.0f)
    {
        QVERIFY(catalogue.Load(kCatalogue));
        // The catalogue and document are attached before ImportPicture and ApplyTextTag, because
        // both act through the session on this document.
        session.SetCatalogue(&catalogue);
        session.SetDocument(&doc);
        mapping.visible.Set(-100.0f, -50.0f, 100.0f, 50.0f);
        mapping.SetPixelRect(0, 0, 800, 600);

        // Imported as Import Image would, then put where the tests expect it.
        QImage picture(100, 50, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        // The picture goes through a real file so that the import reads and keeps its bytes as a
        // user's import would.
        QVERIFY(picture.save(dir.filePath(QStringLiteral("picture.png"))));
        QCOMPARE(session.ImportPicture(dir.filePath(QStringLiteral("picture.png"))),
                 view::ImportOutcome::Imported);
        // A scale of 2 turns the 100 × 50 pixels into a 200 × 100 world box centred on the origin,
        // the same rectangle as the mapping's visible area.
        Place(doc.picture, 0.0f, 0.0f, 2.0f);
        render::TextTag tag;
        tag.shown = 1;
        tag.text = QStringLiteral("Ab");
        session.ApplyTextTag(tag);
        Place(doc.textRaster, 0.0f, textY, 1.0f);
        // Import and ApplyTextTag may leave something selected. Clearing the selection here means
        // every test chooses its own selection.
        session.Select(SelectionKind::None);
        // Set up as if opened: nothing to undo yet.
        session.History().clear();
    }

    // Centred on (x, y) at `scale` both ways, unturned, and prepared as a paint would.
    static void Place(render::PlacedRaster &raster, float x, float y, float scale)
    {
        // Starts from the raster's current placement, so any field not set below keeps its value.
        render::Placement p = raster.GetPlacement();
        p.angle = 0.0f;
        p.x = x;
        p.y = y;
        p.scaleX = p.scaleY = scale;
        // As loading would: the placement comes back at the next preparation.
        document::RestorePlacement(raster, p);
        // Without this, Centre, WorldBounds and the handle points would still describe the raster
        // before it was placed.
        raster.PrepareForDrawing();
    }

    QPoint PixelOf(render::WorldPoint p) const
    {
        const render::PixelPoint px = mapping.WorldToPixel(p);
        return {px.x, px.y};
    }

    // Runs one full gesture of press, move and release. The three results are ORed, so a flag set
    // at any stage shows in the returned result.
    view::EditResult Drag(render::WorldPoint from, render::WorldPoint to)
    {
        view::EditResult result = session.Press(mapping, PixelOf(from));
        result |= session.DragTo(mapping, PixelOf(to));
        result |= session.Release(true);
        // Prepares the picture again after the release, so its world bounds and centre match the
        // new placement before the test reads them.
        doc.picture.PrepareForDrawing();
        return result;
    }
};

} // namespace

class TestEditingSession : public QObject {
    Q_OBJECT

private slots:
    void drags_data()
    {
        // Worked example for "move": the picture is grabbed at (−40, −20) and dropped at (20,
        // −50). That is a shift of (60, −30), so the centre goes from (0, 0) to (60, −30).
        QTest::addColumn<int>("handle"); // −1 grabs inside, 0…7 HandlePoints, 8 the rotation handle
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<QPointF>("scale");
        QTest::addColumn<float>("angle");
        QTest::addColumn<int>("step"); // the string that names the undo step

        // Every box-handle drag is recorded under the scale step name. Only a plain move and a
        // rotation have names of their own.
        const int positionScale = base::str::kItemScale;
        // Grabbed at (−40, −20): the grab offset is kept.
        QTest::newRow("move") << -1 << QPointF(20, -50) << QPointF(60, -30) << QPointF(2, 2) << 0.0f
                              << base::str::kStepMove;
        // Handle 7 starts at (100, −50). Dragging it to (150, −50) widens the box to 250 while the
        // corner at (−100, 50) stays put. The uniform scale 2.5 then makes the height 125, which
        // gives the centre (25, −12.5).
        QTest::newRow("corner outwards along one axis")
            << 7 << QPointF(150, -50) << QPointF(25, -12.5) << QPointF(2.5, 2.5) << 0.0f << positionScale;
        // A corner pulled past the opposite corner leaves the placement unchanged. This is the
        // only row that reaches the no-step branch in drags.
        QTest::newRow("corner past the opposite corner")
            << 0 << QPointF(140, -70) << QPointF(0, 0) << QPointF(2, 2) << 0.0f << positionScale;
        // The left edge stays at −100 and the right edge moves to 140. The width becomes 240, so
        // scaleX is 2.4 and the centre is 20. scaleY is untouched.
        QTest::newRow("right side") << 4 << QPointF(140, 0) << QPointF(20, 0) << QPointF(2.4, 2) << 0.0f
                                    << positionScale;
        // The top edge stays at 50 and the bottom edge moves to −10. The height becomes 60, so
        // scaleY is 60 / 50 = 1.2 and the centre is 20.
        QTest::newRow("bottom side inwards")
            << 6 << QPointF(0, -10) << QPointF(0, 20) << QPointF(2, 1.2) << 0.0f << positionScale;
        // Pulling the picture's rotation handle to a point straight above the centre gives an
        // angle of 90.
        QTest::newRow("rotate up") << kRotationHandle << QPointF(0, 150) << QPointF(0, 0) << QPointF(2, 2)
                                   << 90.0f << base::str::kItemRotate;
    }

    // Each drag is one named step, then Undo and Redo.
    void drags()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(QPointF, centre);
        QFETCH(QPointF, scale);
        QFETCH(float, angle);
        QFETCH(int, step);

        Session s;
        // A press and release with no motion inside the picture only selects it, so its handles
        // can be grabbed next.
        s.session.Press(s.mapping, s.PixelOf({-40.0f, -20.0f}));
        s.session.Release(false);
        QCOMPARE(s.session.Selection(), SelectionKind::Picture);
        const render::Placement start = s.doc.picture.GetPlacement();

        const render::WorldPoint from = handle < 0 ? render::WorldPoint{-40.0f, -20.0f}
                                        : handle == kRotationHandle
                                            ? s.doc.picture.RotationHandlePoint()
                                            : render::HandlePoints(s.doc.picture.WorldBounds())[handle];
        const view::EditResult result = s.Drag(from, {float(to.x()), float(to.y())});
        // Every row must report modified and recompose, even the one whose drag ends unchanged.
        QVERIFY(result.modified && result.recompose);
        const render::Placement dragged = s.doc.picture.GetPlacement();
        // The expected numbers come from float arithmetic, so they are compared within a tolerance
        // rather than exactly.
        const float tolerance = 1e-3f;
        QVERIFY2(qAbs(dragged.x - centre.x()) < tolerance, qPrintable(QString::number(dragged.x)));
        QVERIFY2(qAbs(dragged.y - centre.y()) < tolerance, qPrintable(QString::number(dragged.y)));
        QVERIFY2(qAbs(dragged.scaleX - scale.x()) < tolerance, qPrintable(QString::number(dragged.scaleX)));
        QVERIFY2(qAbs(dragged.scaleY - scale.y()) < tolerance, qPrintable(QString::number(dragged.scaleY)));
        QVERIFY2(qAbs(dragged.angle - angle) < tolerance, qPrintable(QString::number(dragged.angle)));
        // After release the session is back to hovering, with the pointer up.
        QCOMPARE(s.session.Drag().dragMode, DragMode::Hover);
        QVERIFY(!s.session.PointerDown());

        const QUndoStack &history = s.session.History();
        // A drag that ends where it began leaves no step.
        if (dragged == start) {
            QCOMPARE(history.count(), 0);
            return;
        }
        QCOMPARE(history.count(), 1);
        // The single step is named by StepName of the row's string id.
        QCOMPARE(history.undoText(), view::EditingSession::StepName(step));
        QVERIFY(history.canUndo() && !history.canRedo());

        QVERIFY(s.session.Undo().modified);
        const render::Placement undone = s.doc.picture.GetPlacement();
        // Undo must restore the exact starting placement, not a value within the tolerance.
        QCOMPARE(undone, start);
        QVERIFY(!history.canUndo() && history.canRedo());
        s.session.Redo();
        QCOMPARE(s.doc.picture.GetPlacement(), dragged);
        QVERIFY(history.canUndo() && !history.canRedo());
    }

    void hitTests_data()
    {
        QTest::addColumn<QPointF>("press"); // relative to the text tag's centre when `nearText`
        QTest::addColumn<bool>("nearText");
        QTest::addColumn<int>("selection");
        QTest::addColumn<int>("dragMode");

        // These rows run with the text tag at (0, 10), on top of the picture.
        const int text = int(SelectionKind::Text), picture = int(SelectionKind::Picture);
        // The text tag lies on the picture: where they overlap the text tag wins,
        // and a 5-unit margin around it still counts.
        QTest::newRow("text over picture") << QPointF(0, 0) << true << text << int(DragMode::Move);
        QTest::newRow("picture only") << QPointF(-90, -40) << false << picture << int(DragMode::Move);
        QTest::newRow("nothing there")
            << QPointF(300, 200) << false << int(SelectionKind::None) << int(DragMode::Hover);
        // A handle of the selected picture lies partly outside it.
        QTest::newRow("outside, on the corner handle")
            << QPointF(-103, 53) << false << picture << int(DragMode::CornerTopLeft);
        QTest::newRow("picture's rotation handle")
            << QPointF(0, 0) << false << picture << int(DragMode::Rotate);
    }

    void hitTests()
    {
        QFETCH(QPointF, press);
        QFETCH(bool, nearText);
        QFETCH(int, selection);
        QFETCH(int, dragMode);

        Session s(10.0f);
        render::WorldPoint p{float(press.x()), float(press.y())};
        // In the text row the press is an offset from the tag's centre, so the test does not
        // depend on the tag's size.
        if (nearText) {
            const render::WorldPoint c = s.doc.textRaster.Centre();
            p = {c.x + p.x, c.y + p.y};
        }
        // Handles count only on a selected item. Rows that expect a handle grab therefore select
        // the picture first, at a point the tag does not cover.
        if (dragMode != int(DragMode::Move) && selection == int(SelectionKind::Picture)) {
            // The picture first, so its handles can be grabbed.
            s.session.Press(s.mapping, s.PixelOf({-90.0f, -40.0f}));
            s.session.Release(false);
            if (dragMode == int(DragMode::Rotate))
                p = s.doc.picture.RotationHandlePoint();
        }
        // Selection and drag mode are checked right after the press, before release resets the
        // drag mode to Hover.
        s.session.Press(s.mapping, s.PixelOf(p));
        QCOMPARE(int(s.session.Selection()), selection);
        QCOMPARE(int(s.session.Drag().dragMode), dragMode);
        s.session.Release(false);
    }

    // The text tag's frame has no edge handles: its edges promise nothing.
    void handlesUnderThePointer_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("found");
        QTest::newRow("picture corner") << false << 2 << 2;
        QTest::newRow("picture edge") << false << 4 << 4;
        QTest::newRow("picture rotation handle") << false << kRotationHandle << kRotationHandle;
        QTest::newRow("text corner") << true << 7 << 7;
        // Handle 1 is an edge point. The text frame reports nothing there, while the same edge
        // index on the picture is found.
        QTest::newRow("text edge") << true << 1 << -1;
        QTest::newRow("inside, no handle") << false << -1 << -1;
    }

    void handlesUnderThePointer()
    {
        QFETCH(bool, onText);
        QFETCH(int, handle);
        QFETCH(int, found);

        Session s;
        render::PlacedRaster &raster = onText ? s.doc.textRaster : s.doc.picture;
        s.session.Select(onText ? SelectionKind::Text : SelectionKind::Picture);
        const render::WorldPoint p = handle < 0 ? raster.Centre()
                                     : handle == kRotationHandle
                                         ? view::EditingSession::RotationHandleOf(raster, onText)
                                         : render::HandlePoints(raster.WorldBounds())[handle];
        QCOMPARE(s.session.HandleAt(s.mapping, s.PixelOf(p)), found);
        // The pointer shape is the plain arrow exactly when no handle is under the pointer.
        QCOMPARE(view::EditingSession::PointerOf(found) == Qt::ArrowCursor, found < 0);
    }

    // The text tag's rotation knob sits outside its frame whatever its angle,
    // so it never covers the text; the picture's stays inside.
    void textKnobOutsideItsFrame_data()
    {
        QTest::addColumn<float>("angle");
        QTest::newRow("level") << 0.0f;
        QTest::newRow("upright") << 90.0f;
        QTest::newRow("slanted") << 35.0f;
        // 200 degrees covers an angle beyond a half turn.
        QTest::newRow("upside down") << 200.0f;
    }

    void textKnobOutsideItsFrame()
    {
        QFETCH(float, angle);
        Session s;
        s.doc.textRaster.SetAngle(angle);
        // Prepares the text raster again so that WorldBounds describes the turned frame.
        s.doc.textRaster.PrepareForDrawing();
        const render::WorldRect frame = s.doc.textRaster.WorldBounds();
        const render::WorldPoint knob = view::EditingSession::RotationHandleOf(s.doc.textRaster, true);
        // The knob only has to be outside the frame on at least one side.
        QVERIFY(knob.x < frame.left || knob.x > frame.right || knob.y < frame.bottom || knob.y > frame.top);
        s.session.Select(SelectionKind::Text);
        // Even though the knob is outside the frame, it is still reported as handle 8 once the
        // text is selected.
        QCOMPARE(s.session.HandleAt(s.mapping, s.PixelOf(knob)), kRotationHandle);
        const render::WorldRect picture = s.doc.picture.WorldBounds();
        const render::WorldPoint inner = view::EditingSession::RotationHandleOf(s.doc.picture, false);
        QVERIFY(inner.x > picture.left && inner.x < picture.right && inner.y > picture.bottom &&
                inner.y < picture.top);
    }

    void deleteSelection_data()
    {
        QTest::addColumn<int>("selection");
        QTest::newRow("nothing") << int(SelectionKind::None);
        QTest::newRow("picture") << int(SelectionKind::Picture);
        QTest::newRow("text tag") << int(SelectionKind::Text);
    }

    void deleteSelection()
    {
        QFETCH(int, selection);

        Session s;
        s.doc.hasPictureBytes = 1;
        s.session.Select(SelectionKind(selection));
        const view::EditResult result = s.session.DeleteSelection();
        // modified is set only when something was selected, but a recompose is always asked for.
        QCOMPARE(result.modified, selection != int(SelectionKind::None));
        QVERIFY(result.recompose);
        QCOMPARE(s.session.Selection(), SelectionKind::None);
        QVERIFY(!s.session.Selected());
        QCOMPARE(s.doc.picture.hasContent, selection != int(SelectionKind::Picture));
        QCOMPARE(s.doc.hasPictureBytes != 0, selection != int(SelectionKind::Picture));
        QCOMPARE(s.session.TextShown(), selection != int(SelectionKind::Text));
        QCOMPARE(s.doc.hasTextTag != 0, selection != int(SelectionKind::Text));
        // Deleting the text hides it in the design, while the tag keeps shown at 1.
        QCOMPARE(s.doc.textTag.shown, 1); // kept for the next Add Text
    }

    void refusedImportKeepsThePicture_data()
    {
        QTest::addColumn<QByteArray>("file");
        QImage small(8, 8, QImage::Format_RGB32);
        small.fill(Qt::green);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The PNG is encoded in memory so that the "cut png" row can keep only its first half.
        QVERIFY(small.save(&buffer, "PNG"));
        // A run-length BMP header declaring 11000 × 10000 pixels, past the limits.
        QByteArray bmp;
        QDataStream out(&bmp, QIODevice::WriteOnly);
        // BMP fields are little-endian, so the stream is set to that order before anything is
        // written.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("BM", 2);
        out << quint32(64) << quint32(0) << quint32(62) << quint32(40) << qint32(11000) << qint32(10000)
            << quint16(1) << quint16(8) << quint32(1) << quint32(2) << quint32(2835) << quint32(2835)
            << quint32(2) << quint32(0) << quint32(0) << quint32(0x00FFFFFF) << quint16(0x0100);
        QTest::newRow("not a picture") << QByteArray("no picture of any format");
        QTest::newRow("cut png") << png.left(png.size() / 2);
        QTest::newRow("too many pixels") << bmp;
        // An empty file must also be refused.
        QTest::newRow("empty") << QByteArray();
    }

    // An import that does not decode leaves the design's picture, its bytes
    // and its place as they were.
    void refusedImportKeepsThePicture()
    {
        QFETCH(QByteArray, file);
        Session s;
        const QString kept = s.dir.filePath(QStringLiteral("picture.png"));
        QFile original(kept);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Establishes that the document holds exactly the imported file's bytes before the refused
        // import.
        QCOMPARE(s.doc.pictureBytes, original.readAll());
        const render::Placement before = s.doc.picture.GetPlacement();
        const QString path = s.dir.filePath(QStringLiteral("refused.bin"));
        QFile refused(path);
        QVERIFY(refused.open(QIODevice::WriteOnly));
        refused.write(file);
        refused.close();

        // Every row here, from text to a header that is too large, must come back as NotAPicture.
        QCOMPARE(s.session.ImportPicture(path), view::ImportOutcome::NotAPicture);
        QVERIFY(s.doc.picture.hasContent);
        // 100 is the kept picture's pixel width, so the design still holds the first image.
        QCOMPARE(s.doc.picture.unrotatedWidth, 100);
        QCOMPARE(s.doc.picture.GetPlacement(), before);
        QVERIFY(s.doc.hasPictureBytes);
        // The earlier readAll left the file at its end, so it is rewound before being read again.
        original.seek(0);
        QCOMPARE(s.doc.pictureBytes, original.readAll());
    }

    // Scale and Rotate are a step each, undone and redone one at a time.
    void defaultPaperFollowsTheLocale_data();
    void defaultPaperFollowsTheLocale();
    // The picture starts at scale 2 and angle 0.
    void commandsRecordUndo()
    {
        Session s;
        s.session.Select(SelectionKind::Picture);
        const render::Placement start = s.doc.picture.GetPlacement();
        QVERIFY(s.session.RotateSelection(45.0f).modified);
        QCOMPARE(s.session.History().undoText(), view::EditingSession::StepName(base::str::kItemRotate));
        // The result is scaleX 1.5 and scaleY 0.5, not 3 and 1, so the percentages set the scale
        // rather than multiplying the current scale of 2.
        QVERIFY(s.session.ScaleSelection(150.0f, 50.0f).modified);
        QCOMPARE(s.session.History().undoText(), view::EditingSession::StepName(base::str::kItemScale));
        QCOMPARE(s.doc.picture.placement.scaleX, 1.5f);
        QCOMPARE(s.doc.picture.placement.scaleY, 0.5f);
        // Undo goes back one step at a time. The first Undo removes only the scale and leaves the
        // angle at 45.
        s.session.Undo();
        QCOMPARE(s.doc.picture.placement.scaleX, start.scaleX);
        QCOMPARE(s.doc.picture.placement.angle, 45.0f);
        s.session.Undo();
        QCOMPARE(s.doc.picture.placement.angle, start.angle);
        // Two Redos replay the rotation and then the scale, in that order.
        s.session.Redo();
        s.session.Redo();
        QCOMPARE(s.doc.picture.placement.scaleX, 1.5f);
        QCOMPARE(s.doc.picture.placement.scaleY, 0.5f);
    }
};

// A new design starts on the paper people buy where the user lives: A4
// outside the Americas that use Letter.
void TestEditingSession::defaultPaperFollowsTheLocale_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QString>("paper");
    QTest::newRow("German") << QByteArray("de_DE.UTF-8") << QStringLiteral("A4");
    QTest::newRow("British") << QByteArray("en_GB.UTF-8") << QStringLiteral("A4");
    QTest::newRow("Japanese") << QByteArray("ja_JP.UTF-8") << QStringLiteral("A4");
    QTest::newRow("American") << QByteArray("en_US.UTF-8") << QStringLiteral("US Letter");
    QTest::newRow("Canadian French") << QByteArray("fr_CA.UTF-8") << QStringLiteral("US Letter");
}

void TestEditingSession::defaultPaperFollowsTheLocale()
{
    QFETCH(QByteArray, locale);
    QFETCH(QString, paper);
    // The catalogue shipped with the program, so the test checks the real paper list.
    catalogue::Catalogue shipped;
    QVERIFY(shipped.Load(QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat")));
    const QByteArray previous = qgetenv("LC_ALL");
    // The locale must be in force while SetCatalogue runs, because the chosen case and paper are
    // read afterwards. LC_ALL is restored straight after that call so later rows and tests see the
    // old value.
    qputenv("LC_ALL", locale);
    view::EditingSession session;
    session.SetCatalogue(&shipped);
    qputenv("LC_ALL", previous);
    // The check uses startsWith, so a longer paper name that begins with the expected one also
    // passes. The full name is printed on failure.
    QVERIFY2(shipped.PaperName(session.ChosenCase(), session.ChosenPaper(), 1033).startsWith(paper),
             qPrintable(shipped.PaperName(session.ChosenCase(), session.ChosenPaper(), 1033)));
}

QTEST_MAIN(TestEditingSession)
#include "test_editing_session.moc"
