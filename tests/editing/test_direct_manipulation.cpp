// Selecting, moving, scaling and turning the picture and the text tag with the
// mouse, the pointer shapes, and the Delete and F1 keys.

#include "tests/support/EditingFixture.h"

#include <QSignalSpy>

using namespace editing_test;

namespace {

// Where a test clicks, relative to the design of SetUp().
enum class Spot { TextCentre, TextRightPlus4, TextRightPlus6, TextTopPlus4, PictureOnly, Empty };

} // namespace

Q_DECLARE_METATYPE(Spot)

class TestDirectManipulation : public QObject {
    Q_OBJECT

private:
    // A 100 × 50 picture at scale 2 centred on (0, 0): bounds −100…100 by
    // −50…50. The text tag "Ab" at (textX, textY), scale 1.
    static void SetUp(EditingFixture &f, float textX = 0.0f, float textY = 180.0f)
    {
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QStringLiteral("Ab"), true));
        f.Place(f.doc.picture, 0.0f, 0.0f, 2.0f, 2.0f);
        f.Place(f.doc.textRaster, textX, textY, 1.0f, 1.0f);
        QCOMPARE(f.doc.picture.WorldBounds(), (render::WorldRect{-50.0f, 50.0f, -100.0f, 100.0f}));
        QVERIFY(f.doc.textRaster.width > 10 && f.doc.textRaster.height > 10);
    }

    static render::PlacedRaster *Expected(EditingFixture &f, int which)
    {
        return which == 1 ? &f.doc.picture : which == 2 ? &f.doc.textRaster : nullptr;
    }

private slots:
    void selection_data()
    {
        QTest::addColumn<Spot>("spot");
        QTest::addColumn<bool>("pictureSelectedFirst");
        QTest::addColumn<bool>("textDeletedFirst");
        QTest::addColumn<int>("kind");     // SelectionKind afterwards
        QTest::addColumn<int>("selected"); // 0 none, 1 picture, 2 text

        const int picture = int(SelectionKind::Picture);
        const int text = int(SelectionKind::Text);
        const int none = int(SelectionKind::None);
        // The text tag lies on the picture: where they overlap the text tag wins.
        QTest::newRow("text over picture") << Spot::TextCentre << false << false << text << 2;
        QTest::newRow("4 units right of the text") << Spot::TextRightPlus4 << false << false << text << 2;
        QTest::newRow("4 units above the text") << Spot::TextTopPlus4 << false << false << text << 2;
        QTest::newRow("6 units right of the text: picture")
            << Spot::TextRightPlus6 << false << false << picture << 1;
        QTest::newRow("picture only") << Spot::PictureOnly << false << false << picture << 1;
        QTest::newRow("empty workspace, nothing selected") << Spot::Empty << false << false << none << 0;
        // The kind stays, so the Image commands stay enabled, but no frame is drawn.
        QTest::newRow("empty workspace, picture selected") << Spot::Empty << true << false << picture << 0;
        // A deleted text tag keeps its own shown flag, yet cannot be clicked.
        QTest::newRow("deleted text tag") << Spot::TextCentre << false << true << picture << 1;
    }

    void selection()
    {
        QFETCH(Spot, spot);
        QFETCH(bool, pictureSelectedFirst);
        QFETCH(bool, textDeletedFirst);
        QFETCH(int, kind);
        QFETCH(int, selected);

        EditingFixture f;
        SetUp(f, 0.0f, 10.0f);
        const render::WorldRect t = f.doc.textRaster.WorldBounds();
        // The text and its 6-unit margin lie inside the picture.
        QVERIFY(t.left - 6 > -100 && t.right + 6 < 100 && t.bottom - 6 > -50 && t.top + 6 < 50);

        if (textDeletedFirst) {
            f.Click(f.PixelOf(t.Centre()));
            QCOMPARE(f.view->Session().Selection(), SelectionKind::Text);
            f.Key(Qt::Key_Delete);
            QCOMPARE(f.doc.textTag.shown, 1);
        }
        if (pictureSelectedFirst) {
            f.Click(f.PixelOf(-90.0f, -40.0f));
            QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);
        }

        render::WorldPoint p;
        switch (spot) {
        case Spot::TextCentre:
            p = t.Centre();
            break;
        case Spot::TextRightPlus4:
            p = {t.right + 4.0f, t.Centre().y};
            break;
        case Spot::TextRightPlus6:
            p = {t.right + 6.0f, t.Centre().y};
            break;
        case Spot::TextTopPlus4:
            p = {t.Centre().x, t.top + 4.0f};
            break;
        case Spot::PictureOnly:
            p = {-90.0f, -40.0f};
            break;
        case Spot::Empty:
            p = {300.0f, 200.0f};
            break;
        }
        f.Click(f.PixelOf(p));
        QCOMPARE(int(f.view->Session().Selection()), kind);
        QCOMPARE(f.view->Session().Selected(), Expected(f, selected));
        QCOMPARE(f.State(cmd::kRotate).enabled,
                 kind == int(SelectionKind::Picture) || kind == int(SelectionKind::Text));
    }

    // A corner handle of the selected picture lies outside it; pressing it
    // keeps the picture selected and starts a corner drag.
    void outsideCornerHandleKeepsSelection()
    {
        EditingFixture f;
        SetUp(f);
        f.Click(f.PixelOf(-50.0f, 0.0f));
        // 3 pixels beyond the top-left corner: outside the picture, on the handle.
        f.Press(f.PixelOf(-103.0f, 53.0f));
        QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);
        QCOMPARE(f.view->Session().Selected(), &f.doc.picture);
        QCOMPARE(f.view->Session().Drag().dragMode, DragMode::CornerTopLeft);
        f.Release(f.PixelOf(-103.0f, 53.0f));
        // Pressed and let go in place: nothing to undo.
        QCOMPARE(f.view->Session().History().count(), 0);
    }

    // The picture itself follows the pointer: every step of the drag is
    // composed, and the window shows it at the places in between. What is
    // shown at button-up is the exact composition.
    void moveKeepsGrabOffsetAndShowsThePictureLive()
    {
        EditingFixture f;
        SetUp(f);
        f.doc.SetModifiedFlag(false);
        const QPoint probe = f.PixelOf(140.0f, -70.0f); // only inside the picture once it moved
        auto isPicture = [&f, probe] {
            const QImage shown = f.view->View().Composition();
            return QColor(shown.pixel(probe)).red() > 150 && QColor(shown.pixel(probe)).green() < 90;
        };
        f.Press(f.PixelOf(-40.0f, -20.0f));
        QCOMPARE(f.view->Session().Drag().dragMode, DragMode::Move);
        f.Paint();
        QVERIFY(!isPicture());
        const int composed = f.view->View().CompositionCount();
        f.DragTo(f.PixelOf(-10.0f, -40.0f));
        f.Paint();
        QCOMPARE(f.view->View().CompositionCount(), composed + 1);
        QVERIFY(!isPicture());
        f.DragTo(f.PixelOf(20.0f, -50.0f));
        f.Paint();
        QCOMPARE(f.view->View().CompositionCount(), composed + 2);
        QVERIFY(isPicture());
        QCOMPARE(f.doc.picture.placement.x, 60.0f);
        QCOMPARE(f.doc.picture.placement.y, -30.0f);
        QCOMPARE(f.doc.picture.placement.scaleX, 2.0f);
        QVERIFY(f.doc.IsModified());
        // The drag becomes one step when the button comes up.
        QCOMPARE(f.view->Session().History().count(), 0);

        f.Release(f.PixelOf(20.0f, -50.0f));
        f.Paint();
        QCOMPARE(f.view->View().CompositionCount(), composed + 3);
        const QImage atRelease = f.view->View().Composition().copy();
        f.view->Redraw();
        f.Paint();
        QCOMPARE(f.view->View().Composition(), atRelease);
        QCOMPARE(f.view->Session().History().count(), 1);
        QCOMPARE(f.view->Session().History().undoText(),
                 view::EditingSession::StepName(base::str::kStepMove));
        QCOMPARE(f.view->Session().Drag().dragMode, DragMode::Hover);
        QCOMPARE(f.doc.picture.pivot.x, 60.0f);
        QCOMPARE(f.doc.picture.pivot.y, -30.0f);
        f.Command(cmd::kUndo);
        QCOMPARE(f.doc.picture.placement.x, 0.0f);
        f.Command(cmd::kRedo);
        QCOMPARE(f.doc.picture.placement.x, 60.0f);
    }

    void cornerDrag_data()
    {
        QTest::addColumn<int>("handle"); // HandlePoints index
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QRectF>("expected"); // left, top, right, bottom as x, y, width, height
        auto bounds = [](float l, float t, float r, float b) { return QRectF(l, t, r - l, b - t); };

        QTest::newRow("click without moving keeps the size")
            << 7 << QPointF(100, -50) << bounds(-100, 50, 100, -50);
        QTest::newRow("bottom-right past the opposite corner")
            << 7 << QPointF(-150, 100) << bounds(-100, 50, 100, -50);
        QTest::newRow("top-left past the opposite corner")
            << 0 << QPointF(140, -70) << bounds(-100, 50, 100, -50);
        // Outwards along one axis only: both axes grow by the same factor.
        QTest::newRow("bottom-right, right only") << 7 << QPointF(150, -50) << bounds(-100, 50, 150, -75);
        QTest::newRow("top-right, up only") << 2 << QPointF(100, 75) << bounds(-100, 75, 150, -50);
        QTest::newRow("top-left, diagonally out") << 0 << QPointF(-140, 60) << bounds(-140, 70, 100, -50);
        QTest::newRow("bottom-left, inwards") << 5 << QPointF(-50, -25) << bounds(-50, 50, 100, -25);
    }

    void cornerDrag()
    {
        QFETCH(int, handle);
        QFETCH(QPointF, pointer);
        QFETCH(QRectF, expected);

        EditingFixture f;
        SetUp(f);
        f.Click(f.PixelOf(-50.0f, 0.0f));
        const auto handles = render::HandlePoints(f.doc.picture.WorldBounds());
        f.Drag(f.PixelOf(handles[handle]), f.PixelOf(float(pointer.x()), float(pointer.y())));

        const render::WorldRect r = f.doc.picture.WorldBounds();
        const float tolerance = 0.01f;
        QVERIFY2(qAbs(r.left - expected.left()) < tolerance, qPrintable(QString::number(r.left)));
        QVERIFY2(qAbs(r.top - expected.top()) < tolerance, qPrintable(QString::number(r.top)));
        QVERIFY2(qAbs(r.right - expected.right()) < tolerance, qPrintable(QString::number(r.right)));
        QVERIFY2(qAbs(r.bottom - expected.bottom()) < tolerance, qPrintable(QString::number(r.bottom)));
        // The aspect ratio never changes at a corner.
        QVERIFY(qAbs(f.doc.picture.placement.scaleX - f.doc.picture.placement.scaleY) < 1e-5f);
    }

    void edgeDrag_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("outwards"); // added to the handle's position

        const std::pair<int, QPointF> edges[] = {
            {1, QPointF(0, 40)}, {3, QPointF(-40, 0)}, {4, QPointF(40, 0)}, {6, QPointF(0, -40)}};
        for (const auto &[handle, delta] : edges) {
            QTest::addRow("picture, handle %d", handle) << false << handle << delta;
            QTest::addRow("text tag, handle %d", handle) << true << handle << delta;
        }
    }

    // Edges stretch the picture along one axis; they do nothing to the text tag.
    void edgeDrag()
    {
        QFETCH(bool, onText);
        QFETCH(int, handle);
        QFETCH(QPointF, outwards);

        EditingFixture f;
        SetUp(f);
        render::PlacedRaster &raster = onText ? f.doc.textRaster : f.doc.picture;
        f.Click(f.PixelOf(raster.Centre()));
        QCOMPARE(f.view->Session().Selected(), &raster);
        const render::WorldRect before = raster.WorldBounds();
        const render::Placement placed = raster.GetPlacement();
        const render::WorldPoint h = render::HandlePoints(before)[handle];
        f.Drag(f.PixelOf(h), f.PixelOf(h.x + float(outwards.x()), h.y + float(outwards.y())));

        if (onText) {
            QCOMPARE(raster.GetPlacement(), placed);
            return;
        }
        const render::WorldRect after = raster.WorldBounds();
        const float dx = float(outwards.x());
        const float dy = float(outwards.y());
        QCOMPARE(after.left, before.left + qMin(dx, 0.0f));
        QCOMPARE(after.right, before.right + qMax(dx, 0.0f));
        QCOMPARE(after.bottom, before.bottom + qMin(dy, 0.0f));
        QCOMPARE(after.top, before.top + qMax(dy, 0.0f));
    }

    void rotation_data()
    {
        QTest::addColumn<QPointF>("pointer"); // relative to the picture's centre
        QTest::addColumn<float>("angle");
        QTest::newRow("straight right is 360, not 0") << QPointF(150, 0) << 360.0f;
        QTest::newRow("straight up") << QPointF(0, 150) << 90.0f;
        QTest::newRow("straight left") << QPointF(-150, 0) << 180.0f;
        QTest::newRow("straight down") << QPointF(0, -150) << 270.0f;
        QTest::newRow("up and right") << QPointF(120, 120) << 45.0f;
    }

    void rotation()
    {
        QFETCH(QPointF, pointer);
        QFETCH(float, angle);

        EditingFixture f;
        SetUp(f);
        f.doc.picture.SetAngle(30.0f);
        f.Paint();
        f.Click(f.PixelOf(-50.0f, 0.0f));
        const render::WorldPoint c = f.doc.picture.Centre();
        f.Press(f.PixelOf(f.doc.picture.RotationHandlePoint()));
        QCOMPARE(f.view->Session().Drag().dragMode, DragMode::Rotate);
        f.DragTo(f.PixelOf(c.x + float(pointer.x()), c.y + float(pointer.y())));
        f.Release(f.PixelOf(c.x + float(pointer.x()), c.y + float(pointer.y())));
        QVERIFY2(qAbs(f.doc.picture.placement.angle - angle) < 1e-3f,
                 qPrintable(QString::number(f.doc.picture.placement.angle)));
        QCOMPARE(f.view->Session().History().undoText(),
                 view::EditingSession::StepName(base::str::kItemRotate));

        // Composed at the new angle, the picture turns about its own centre.
        f.Paint();
        QVERIFY(qAbs(f.doc.picture.Centre().x - c.x) < 0.01f);
        QVERIFY(qAbs(f.doc.picture.Centre().y - c.y) < 0.01f);
        f.Command(cmd::kUndo);
        QCOMPARE(f.doc.picture.placement.angle, 30.0f);
    }

    void hoverPointer_data()
    {
        QTest::addColumn<bool>("onText");
        QTest::addColumn<int>("handle"); // 0..7 frame handles, 8 rotation, -1 inside, off the handles
        QTest::addColumn<int>("shape");

        const int shapes[9] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                               Qt::SizeHorCursor,   Qt::SizeHorCursor,   Qt::SizeBDiagCursor,
                               Qt::SizeVerCursor,   Qt::SizeFDiagCursor, Qt::BitmapCursor};
        for (int i = 0; i < 9; ++i)
            QTest::addRow("picture, handle %d", i) << false << i << shapes[i];
        QTest::newRow("picture, inside") << false << -1 << int(Qt::SizeAllCursor);
        QTest::newRow("text tag, inside") << true << -1 << int(Qt::SizeAllCursor);
        QTest::newRow("text tag, corner") << true << 2 << int(Qt::SizeBDiagCursor);
        QTest::newRow("text tag, rotation handle") << true << 8 << int(Qt::BitmapCursor);
        // The text tag's frame has no edge handles to promise a stretch.
        QTest::newRow("text tag, top edge") << true << 1 << int(Qt::ArrowCursor);
        QTest::newRow("text tag, right edge") << true << 4 << int(Qt::ArrowCursor);
    }

    void hoverPointer()
    {
        QFETCH(bool, onText);
        QFETCH(int, handle);
        QFETCH(int, shape);

        EditingFixture f;
        SetUp(f);
        render::PlacedRaster &raster = onText ? f.doc.textRaster : f.doc.picture;
        f.Click(f.PixelOf(raster.Centre().x - 5.0f, raster.Centre().y - 3.0f));
        QCOMPARE(f.view->Session().Selected(), &raster);

        // First over a handle, so that leaving it must give the arrow back.
        f.Hover(f.PixelOf(render::HandlePoints(raster.WorldBounds())[0]));
        QCOMPARE(f.view->viewport()->cursor().shape(), Qt::SizeFDiagCursor);

        render::WorldPoint p = {raster.Centre().x - 5.0f, raster.Centre().y - 3.0f};
        if (handle == 8)
            p = view::EditingSession::RotationHandleOf(raster, onText);
        else if (handle >= 0)
            p = render::HandlePoints(raster.WorldBounds())[handle];
        f.Hover(f.PixelOf(p));
        QCOMPARE(int(f.view->viewport()->cursor().shape()), shape);
    }

    // Pressing a handle shows its pointer for the whole drag.
    void dragPointer()
    {
        EditingFixture f;
        SetUp(f);
        f.Click(f.PixelOf(-50.0f, 0.0f));
        f.Press(f.PixelOf(f.doc.picture.RotationHandlePoint()));
        QCOMPARE(f.view->viewport()->cursor().shape(), Qt::BitmapCursor);
        QVERIFY(!f.view->viewport()->cursor().pixmap().isNull());
        f.DragTo(f.PixelOf(0.0f, 200.0f));
        QCOMPARE(f.view->viewport()->cursor().shape(), Qt::BitmapCursor);
        f.Release(f.PixelOf(0.0f, 200.0f));
    }

    void deleteKey_data()
    {
        QTest::addColumn<int>("selectWhat"); // 0 nothing, 1 picture, 2 text
        QTest::newRow("nothing selected") << 0;
        QTest::newRow("picture") << 1;
        QTest::newRow("text tag") << 2;
    }

    void deleteKey()
    {
        QFETCH(int, selectWhat);

        EditingFixture f;
        SetUp(f);
        if (selectWhat == 1)
            f.Click(f.PixelOf(-50.0f, 0.0f));
        else if (selectWhat == 2)
            f.Click(f.PixelOf(f.doc.textRaster.Centre()));
        f.doc.SetModifiedFlag(false);
        QVERIFY(f.doc.hasPictureBytes);

        f.Key(Qt::Key_Delete);
        QCOMPARE(f.view->Session().Selection(), SelectionKind::None);
        QVERIFY(!f.view->Session().Selected());
        QVERIFY(f.view->View().Stale());
        // What is deleted stays deleted: the saved design matches the screen.
        QCOMPARE(f.doc.IsModified(), selectWhat != 0);
        QCOMPARE(f.doc.picture.hasContent, selectWhat != 1);
        QCOMPARE(f.doc.hasPictureBytes != 0, selectWhat != 1);
        QCOMPARE(f.doc.pictureBytes.isEmpty(), selectWhat == 1);
        QCOMPARE(f.view->Session().TextShown(), selectWhat != 2);
        QCOMPARE(f.doc.hasTextTag != 0, selectWhat != 2);
        QCOMPARE(f.doc.textTag.shown, 1); // the tag itself is kept for Add Text

        document::CVormicaDoc reopened;
        QCOMPARE(reopened.LoadFromBytes(f.doc.SaveToBytes(), 1252), document::ArchiveError::None);
        QCOMPARE(reopened.hasPictureBytes != 0, selectWhat != 1);
        QCOMPARE(reopened.hasTextTag != 0, selectWhat != 2);
    }

    void helpKey()
    {
        EditingFixture f;
        QSignalSpy help(f.view.get(), &CVormicaView::helpRequested);
        f.Key(Qt::Key_F1);
        QCOMPARE(help.count(), 1);
    }

    // Leaving the view with no button held recomposes, but a plain pass must
    // not overwrite the undo record: Redo after Undo still restores the drag.
    void leavingTheViewKeepsRedo()
    {
        EditingFixture f;
        SetUp(f);
        f.Drag(f.PixelOf(-40.0f, -20.0f), f.PixelOf(10.0f, -20.0f));
        QCOMPARE(f.doc.picture.placement.x, 50.0f);
        f.Command(cmd::kUndo);
        QCOMPARE(f.doc.picture.placement.x, 0.0f);
        f.Paint();

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.view.get(), &leave);
        QVERIFY(f.view->View().Stale());
        QCOMPARE(f.view->Session().Drag().dragMode, DragMode::Hover);

        f.Command(cmd::kRedo);
        QCOMPARE(f.doc.picture.placement.x, 50.0f);
    }

    // A button-up that never came (let go outside while a dialog held the
    // mouse) is finished when the pointer leaves with no button held: the
    // drag becomes the undo step.
    void leavingTheViewEndsAMissedDrag()
    {
        EditingFixture f;
        SetUp(f);
        // Sent directly, so the application's record of held buttons stays empty.
        auto send = [&f](QEvent::Type type, render::WorldPoint p, Qt::MouseButtons buttons) {
            const QPoint pixel = f.PixelOf(p);
            QMouseEvent e(type, QPointF(pixel), QPointF(f.view->viewport()->mapToGlobal(pixel)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(f.view->viewport(), &e);
        };
        send(QEvent::MouseButtonPress, {-40.0f, -20.0f}, Qt::LeftButton);
        send(QEvent::MouseMove, {-40.0f, 10.0f}, Qt::LeftButton);
        QVERIFY(f.view->Session().PointerDown());
        QCOMPARE(QGuiApplication::mouseButtons(), Qt::NoButton);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(f.view.get(), &leave);
        QVERIFY(!f.view->Session().PointerDown());
        QCOMPARE(f.view->Session().Drag().dragMode, DragMode::Hover);
        QCOMPARE(f.view->Session().History().count(), 1);
        QCOMPARE(f.doc.picture.placement.y, 30.0f);
        f.Command(cmd::kUndo);
        QCOMPARE(f.doc.picture.placement.y, 0.0f);
    }
};

QTEST_MAIN(TestDirectManipulation)
#include "test_direct_manipulation.moc"
