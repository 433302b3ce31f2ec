// Finding one's way around the workspace: zoom about the pointer, fit and
// actual size, panning, and the status bar's zoom and selection readouts.

#include "tests/support/EditingFixture.h"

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
