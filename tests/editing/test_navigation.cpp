// Finding one's way around the workspace: zoom about the pointer, fit and
// actual size, panning, and the status bar's zoom and selection readouts.

#include "tests/support/EditingFixture.h"
#include "view/ViewNavigation.h"

#include <QScreen>
#include <QWheelEvent>

using namespace editing_test;

class TestNavigation : public QObject {
    Q_OBJECT

private:
    static void Wheel(EditingFixture &f, QPointF at, int delta, Qt::KeyboardModifiers modifiers = {})
    {
        QWheelEvent wheel(at, f.view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.view->viewport(), &wheel);
    }

    static render::WorldPoint WorldAt(const EditingFixture &f, QPoint pixel)
    {
        return f.view->Mapping().PixelToWorld(pixel.x(), pixel.y());
    }

private slots:
    void wheelZoomKeepsThePointUnderThePointer_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("in, top left") << QPoint(37, 55) << 120 << 0;
        QTest::newRow("out, bottom right") << QPoint(760, 580) << -120 << 0;
        QTest::newRow("in with Ctrl, off centre") << QPoint(610, 140) << 120 << int(Qt::ControlModifier);
        QTest::newRow("out with Ctrl, centre") << QPoint(400, 300) << -120 << int(Qt::ControlModifier);
    }

    void wheelZoomKeepsThePointUnderThePointer()
    {
        QFETCH(QPoint, pointer);
        QFETCH(int, delta);
        QFETCH(int, modifiers);
        EditingFixture f;
        const render::WorldPoint held = WorldAt(f, pointer);
        const float before = f.view->Mapping().unitsPerPixel;
        for (int turn = 0; turn < 3; ++turn) {
            Wheel(f, pointer, delta, Qt::KeyboardModifiers(modifiers));
            const QPoint now = f.PixelOf(held);
            QVERIFY2(qAbs(now.x() - pointer.x()) <= 1 && qAbs(now.y() - pointer.y()) <= 1,
                     qPrintable(QStringLiteral("%1,%2").arg(now.x()).arg(now.y())));
        }
        QVERIFY(delta > 0 ? f.view->Mapping().unitsPerPixel < before
                          : f.view->Mapping().unitsPerPixel > before);
        const render::WorldRect e = f.view->Mapping().extent;
        const render::WorldRect v = f.view->Mapping().visible;
        QVERIFY(e.left <= v.left && e.right >= v.right && e.bottom <= v.bottom && e.top >= v.top);
    }

    // Zoom to Fit shows the whole outline filling the window; Actual Size
    // shows a millimetre of the printed skin as a millimetre of the screen.
    void fitAndActualSize()
    {
        EditingFixture f;
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QString(), false, 1, 0));
        const render::WorldRect outline = f.doc.outline.WorldBounds();
        QVERIFY(outline.Width() > 0.0f);
        f.Command(cmd::kZoomToFit);
        const render::WorldRect v = f.view->Mapping().visible;
        QVERIFY(v.left <= outline.left && v.right >= outline.right && v.bottom <= outline.bottom &&
                v.top >= outline.top);
        const float fill = qMax(outline.Width() / v.Width(), outline.Height() / v.Height());
        QVERIFY2(fill > 0.85f && fill < 0.95f, qPrintable(QString::number(fill)));
        QVERIFY(qAbs(v.Centre().x - outline.Centre().x) < 0.5f &&
                qAbs(v.Centre().y - outline.Centre().y) < 0.5f);

        f.Command(cmd::kActualSize);
        const double mmPerUnit = f.view->Session().MillimetresPerUnit();
        QVERIFY(mmPerUnit > 0.0);
        const double pixelsPerMm = f.view->screen()->physicalDotsPerInchX() / 25.4;
        const double shownPerMm = 1.0 / (mmPerUnit * f.view->Mapping().unitsPerPixel);
        QVERIFY2(qAbs(shownPerMm - pixelsPerMm) < 1e-3 * pixelsPerMm,
                 qPrintable(QString::number(shownPerMm)));
    }

    // The middle button, or the left one with Space held, drags the view;
    // the design stays where it is.
    void panning_data()
    {
        QTest::addColumn<bool>("space");
        QTest::newRow("middle button") << false;
        QTest::newRow("space and left button") << true;
    }

    void panning()
    {
        QFETCH(bool, space);
        EditingFixture f;
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QString(), false, 1, 0));
        const render::Placement placed = f.doc.picture.GetPlacement();
        const QPoint from = f.PixelOf(f.doc.picture.Centre());
        const render::WorldPoint grabbed = WorldAt(f, from);
        const QPoint to = from + QPoint(70, -40);
        const Qt::MouseButton button = space ? Qt::LeftButton : Qt::MiddleButton;
        if (space)
            QTest::keyPress(f.view.get(), Qt::Key_Space);
        QTest::mousePress(f.view->viewport(), button, {}, from);
        QTest::mouseMove(f.view->viewport(), to);
        QTest::mouseRelease(f.view->viewport(), button, {}, to);
        if (space)
            QTest::keyRelease(f.view.get(), Qt::Key_Space);
        const QPoint now = f.PixelOf(grabbed);
        QVERIFY2(qAbs(now.x() - to.x()) <= 1 && qAbs(now.y() - to.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(now.x()).arg(now.y())));
        QCOMPARE(f.doc.picture.GetPlacement(), placed);
        QCOMPARE(f.view->Session().History().count(), 0);
    }

    // The pan state apart from any window: which presses pan, the world
    // point grabbed staying under the pointer, a release while the other
    // panning button is still held, and the pointer each state shows.
    void panState_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("space");
        QTest::addColumn<bool>("pans");
        QTest::newRow("middle") << int(Qt::MiddleButton) << false << true;
        QTest::newRow("middle, Space held") << int(Qt::MiddleButton) << true << true;
        QTest::newRow("left") << int(Qt::LeftButton) << false << false;
        QTest::newRow("left, Space held") << int(Qt::LeftButton) << true << true;
        QTest::newRow("right, Space held") << int(Qt::RightButton) << true << false;
    }

    void panState()
    {
        QFETCH(int, button);
        QFETCH(bool, space);
        QFETCH(bool, pans);
        view::Workspace workspace;
        workspace.SetWindowSize(QSize(400, 300));
        view::ViewNavigation navigation(workspace);
        navigation.SetSpaceHeld(space);
        const Qt::CursorShape resting = space ? Qt::OpenHandCursor : Qt::SizeAllCursor;
        QCOMPARE(navigation.Pointer(Qt::SizeAllCursor), resting);
        const render::WorldPoint grabbed = workspace.Mapping().PixelToWorld(120, 80);
        const render::WorldRect before = workspace.Mapping().visible;
        QCOMPARE(navigation.PanPress(Qt::MouseButton(button), QPointF(120.0, 80.0)), pans);
        QCOMPARE(navigation.PanMove(QPointF(150.0, 60.0)), pans);
        if (!pans) {
            QCOMPARE(workspace.Mapping().visible, before);
            QVERIFY(!navigation.PanRelease(Qt::NoButton));
            return;
        }
        QCOMPARE(navigation.Pointer(Qt::SizeAllCursor), Qt::ClosedHandCursor);
        const render::PixelPoint now = workspace.Mapping().WorldToPixel(grabbed);
        QVERIFY2(qAbs(now.x - 150) <= 1 && qAbs(now.y - 60) <= 1,
                 qPrintable(QStringLiteral("%1,%2").arg(now.x).arg(now.y)));
        // The view moved, the extent with it: the scroll bars can come back.
        const render::WorldRect e = workspace.Mapping().extent;
        const render::WorldRect v = workspace.Mapping().visible;
        QVERIFY(e.left <= v.left && e.right >= v.right && e.bottom <= v.bottom && e.top >= v.top);
        // The other panning button still held: the pan goes on.
        const Qt::MouseButton other = button == Qt::MiddleButton ? Qt::LeftButton : Qt::MiddleButton;
        QVERIFY(navigation.PanRelease(other));
        QVERIFY(navigation.Panning());
        QVERIFY(navigation.PanRelease(Qt::NoButton));
        QVERIFY(!navigation.Panning());
        QVERIFY(!navigation.PanMove(QPointF(10.0, 10.0)));
        QCOMPARE(navigation.Pointer(Qt::SizeAllCursor), resting);
    }

    // How a wheel turn reads: the delta as a signed 16-bit value, zero
    // zooming out; sideways turns and empty touchpad markers are no turns.
    void wheelReadings_data()
    {
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<int>("phase");
        QTest::addColumn<bool>("turn");
        QTest::addColumn<bool>("zoomsIn");
        QTest::newRow("up") << QPoint(0, 120) << int(Qt::NoScrollPhase) << true << true;
        QTest::newRow("down") << QPoint(0, -120) << int(Qt::NoScrollPhase) << true << false;
        QTest::newRow("zero") << QPoint(0, 0) << int(Qt::NoScrollPhase) << true << false;
        QTest::newRow("high bits only") << QPoint(0, 0x10000) << int(Qt::NoScrollPhase) << true << false;
        QTest::newRow("negative as 16 bits") << QPoint(0, 0x8000) << int(Qt::NoScrollPhase) << true << false;
        QTest::newRow("diagonal") << QPoint(40, 120) << int(Qt::ScrollUpdate) << true << true;
        QTest::newRow("sideways") << QPoint(120, 0) << int(Qt::NoScrollPhase) << false << false;
        QTest::newRow("touchpad begins") << QPoint() << int(Qt::ScrollBegin) << false << false;
        QTest::newRow("touchpad ends") << QPoint() << int(Qt::ScrollEnd) << false << false;
        QTest::newRow("touchpad last turn") << QPoint(0, 15) << int(Qt::ScrollEnd) << true << true;
    }

    void wheelReadings()
    {
        QFETCH(QPoint, angle);
        QFETCH(int, phase);
        QFETCH(bool, turn);
        QFETCH(bool, zoomsIn);
        QCOMPARE(view::ViewNavigation::IsWheelTurn(angle, Qt::ScrollPhase(phase)), turn);
        if (turn)
            QCOMPARE(view::ViewNavigation::WheelStep(angle.y()) < 0.0f, zoomsIn);
    }

    // A zoom step with the pointer outside the window keeps the window's
    // centre still; the bars then show the centre and step a tenth of the
    // window, never less than one unit, the page at least a tenth of the range.
    void zoomOutsideTheWindowAndTheBars()
    {
        view::Workspace workspace;
        workspace.SetWindowSize(QSize(400, 300));
        workspace.ScrollToMiddle();
        view::ViewNavigation navigation(workspace);
        const render::WorldPoint centre = workspace.Mapping().visible.Centre();
        const std::optional<QPointF> outside[] = {std::nullopt, QPointF(-5.0, 40.0), QPointF(200.0, 300.5)};
        for (const std::optional<QPointF> &pointer : outside) {
            navigation.ZoomStep(render::ViewMapping::kZoomStep, pointer);
            const render::WorldPoint now = workspace.Mapping().visible.Centre();
            QVERIFY(qAbs(now.x - centre.x) < 0.01f && qAbs(now.y - centre.y) < 0.01f);
        }
        for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
            const view::ViewNavigation::BarSettings bar = navigation.Bar(orientation);
            QCOMPARE(bar.value, view::Workspace::kScrollRange / 2);
            QVERIFY(bar.singleStep >= 1);
            QCOMPARE(bar.pageStep, qMax(bar.singleStep, view::Workspace::kScrollRange / 10));
        }
        // Zoomed in, the window is a smaller part of the extent: smaller steps.
        const int wide = navigation.Bar(Qt::Horizontal).singleStep;
        for (int step = 0; step < 12; ++step)
            navigation.ZoomStep(-render::ViewMapping::kZoomStep, QPointF(200.0, 150.0));
        const int narrow = navigation.Bar(Qt::Horizontal).singleStep;
        QVERIFY2(narrow >= 1 && narrow < wide, qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
    }

    // On a dense screen the workspace is composed in the screen's pixels:
    // twice as many each way at a device pixel ratio of 2, the same world
    // area, the same colours where nothing changes.
    void compositionAtTheDevicePixelRatio()
    {
        EditingFixture f;
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QString(), false, 1, 0));
        view::Workspace workspace;
        workspace.SetWindowSize(QSize(400, 300));
        workspace.Compose(&f.doc, false);
        const QImage single = workspace.Composition().copy();
        QCOMPARE(single.size(), QSize(400, 300));
        QVERIFY(workspace.SetDevicePixelRatio(2.0));
        QVERIFY(!workspace.SetDevicePixelRatio(2.0));
        workspace.Compose(&f.doc, false);
        const QImage twice = workspace.Composition();
        QCOMPARE(twice.size(), QSize(800, 600));
        QCOMPARE(twice.devicePixelRatio(), 2.0);
        QCOMPARE(twice.deviceIndependentSize().toSize(), QSize(400, 300));
        int same = 0, probes = 0;
        for (int y = 5; y < 300; y += 10)
            for (int x = 5; x < 400; x += 10, ++probes)
                same += single.pixel(x, y) == twice.pixel(2 * x, 2 * y);
        QVERIFY2(same > probes * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(same).arg(probes)));
        // An odd ratio is read as an ordinary screen.
        QVERIFY(workspace.SetDevicePixelRatio(qQNaN()));
        QCOMPARE(workspace.DevicePixelRatio(), 1.0);
    }

    // The status bar's texts: the zoom, and the selection in millimetres,
    // following a drag while it happens.
    void statusReadouts()
    {
        EditingFixture f;
        f.NewDesign(EditingFixture::Wizard(f.Picture(100, 50), QString(), false, 1, 0));
        QCOMPARE(f.view->View().ZoomText(), QStringLiteral("Zoom 100%"));
        Wheel(f, QPointF(400, 300), 120);
        QCOMPARE(f.view->View().ZoomText(), QStringLiteral("Zoom 125%"));
        Wheel(f, QPointF(400, 300), -120);

        QVERIFY(f.view->Session().SelectionReadout().isEmpty());
        const render::WorldPoint c = f.doc.picture.Centre();
        f.Click(f.PixelOf(c.x - 10.0f, c.y - 5.0f));
        const QString atRest = f.view->Session().SelectionReadout();
        const double mm = f.view->Session().MillimetresPerUnit();
        const render::WorldRect size = f.doc.picture.UnrotatedBounds();
        QVERIFY2(atRest.contains(QLocale().toString(size.Width() * mm, 'f', 1)), qPrintable(atRest));
        QVERIFY2(atRest.contains(QLocale().toString(size.Height() * mm, 'f', 1)), qPrintable(atRest));
        QVERIFY2(atRest.contains(QLocale().toString(double(f.doc.picture.placement.angle), 'f', 1) + u'°'),
                 qPrintable(atRest));

        f.Press(f.PixelOf(c.x - 10.0f, c.y - 5.0f));
        f.DragTo(f.PixelOf(c.x + 30.0f, c.y - 5.0f));
        const QString during = f.view->Session().SelectionReadout();
        QVERIFY(during != atRest);
        f.Release(f.PixelOf(c.x + 30.0f, c.y - 5.0f));
        QCOMPARE(f.view->Session().SelectionReadout(), during);
    }
};

QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
