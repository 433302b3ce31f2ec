/*
 * Qt Test cases pin down the geometry helpers of the render code. They cover how ViewMapping
 * zooms, scrolls and converts between pixels and world units, how PlacedRaster and OutlineShape
 * are placed in the world, how WorldRect combines rectangles, and how angles and pixel rounding
 * behave at their edges. Each slot builds its own objects, so no state passes between cases, and
 * each data-driven slot takes its rows from the matching _data function. WorldRect::Set takes
 * left, bottom, right, top, and world y grows upward.
 */
#include "render/OutlineShape.h"
#include "render/PixelRounding.h"
#include "render/PlacedRaster.h"
#include "render/ViewMapping.h"
#include "render/WorldRect.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace vormica::render;

// Each private slot is one test case, and a slot named X_data supplies the rows for slot X.
class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    void zoomSteps_data();
    void zoomSteps();
    void setZoomBounds_data();
    void setZoomBounds();
    void angleBetween_data();
    void angleBetween();
    void rotationHandle();
    void worldBoundsWithUnequalScales();
    void outlineCorners();
    void rounding_data();
    void rounding();
    void zeroSizedWindowDoesNotDivide();
    void scrollCentresAndZeroRange();
    void setPixelRectKeepsCentre();
    void rectOperations();
};

void TestGeometry::zoomSteps_data()
{
    QTest::addColumn<float>("delta");
    QTest::addColumn<int>("effectiveSteps");
    QTest::addColumn<float>("endValue");
    // Starting from the default zoom of 1.0, steps of -0.2 reach 0.2 after 4 changes and steps of
    // +0.2 reach 2.8 after 9. The remaining calls of the 20 hit the limit and change nothing.
    QTest::newRow("in") << -0.2f << 4 << 0.2f;
    QTest::newRow("out") << 0.2f << 9 << 2.8f;
}

void TestGeometry::zoomSteps()
{
    QFETCH(float, delta);
    QFETCH(int, effectiveSteps);
    QFETCH(float, endValue);
    ViewMapping m;
    m.SetPixelRect(0, 0, 100, 50);
    float previous = m.unitsPerPixel;
    int changes = 0;
    for (int i = 0; i < 20; ++i) {
        // Only calls that actually change unitsPerPixel are counted, so the calls past the limit
        // show that it clamps instead of overshooting.
        m.ZoomBy(delta);
        if (m.unitsPerPixel != previous)
            ++changes;
        previous = m.unitsPerPixel;
    }
    QCOMPARE(changes, effectiveSteps);
    QVERIFY(std::fabs(m.unitsPerPixel - endValue) < 1e-5f);
    // The visible area follows the zoom about the same centre.
    QVERIFY(std::fabs(m.visible.Width() - 100.0f * m.unitsPerPixel) < 1e-3f);
    // At the 2.8 limit the visible width is 100 pixels × 2.8 = 280 world units.
    QVERIFY(std::fabs(m.visible.Centre().x) < 1e-4f);
}

void TestGeometry::setZoomBounds_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted");
    // SetZoom accepts the closed range 0.3 to 2.8. A value just outside it, or NaN, leaves the
    // default 1.0 in place.
    QTest::newRow("0.29") << 0.29f << false;
    QTest::newRow("0.3") << 0.3f << true;
    QTest::newRow("2.8") << 2.8f << true;
    QTest::newRow("2.81") << 2.81f << false;
    QTest::newRow("NaN") << std::numeric_limits<float>::quiet_NaN() << false;
}

void TestGeometry::setZoomBounds()
{
    QFETCH(float, value);
    QFETCH(bool, accepted);
    ViewMapping m;
    m.SetPixelRect(0, 0, 200, 100);
    m.SetZoom(value);
    QCOMPARE(m.unitsPerPixel, accepted ? value : 1.0f);
    // In every case the width is recomputed from the 200-pixel window, for example 560 at a zoom
    // of 2.8.
    QCOMPARE(m.visible.Width(), 200.0f * m.unitsPerPixel);
}

void TestGeometry::angleBetween_data()
{
    QTest::addColumn<float>("x1");
    QTest::addColumn<float>("y1");
    QTest::addColumn<float>("expected");
    // Angles run counter-clockwise from the positive x axis with y up and fall in (0, 360]. A
    // point straight to the right gives 360 rather than 0, and coincident points give 270.
    QTest::newRow("above") << 0.0f << 5.0f << 90.0f;
    QTest::newRow("below") << 0.0f << -5.0f << 270.0f;
    QTest::newRow("right") << 5.0f << 0.0f << 360.0f;
    QTest::newRow("left") << -5.0f << 0.0f << 180.0f;
    QTest::newRow("same point") << 0.0f << 0.0f << 270.0f;
    QTest::newRow("first quadrant") << 1.0f << 1.0f << 45.0f;
    QTest::newRow("second quadrant") << -1.0f << 1.0f << 135.0f;
    QTest::newRow("third quadrant") << -1.0f << -1.0f << 225.0f;
    QTest::newRow("fourth quadrant") << 1.0f << -1.0f << 315.0f;
}

void TestGeometry::angleBetween()
{
    QFETCH(float, x1);
    QFETCH(float, y1);
    QFETCH(float, expected);
    // The second point is the centre; it is off the origin to exercise the differences.
    const float a = AngleBetween(x1 + 7.0f, y1 - 3.0f, 7.0f, -3.0f);
    QVERIFY2(std::fabs(a - expected) < 1e-3f, qPrintable(QString::number(a, 'g', 9)));
    QVERIFY(a > 0.0f && a <= 360.0f);
}

void TestGeometry::rotationHandle()
{
    PlacedRaster r;
    r.width = 100;
    r.height = 40;
    // For a 100 × 40 raster the handle sits 10 units along the angle, a quarter of the 40 height.
    // After a quarter turn the handle moves to (0, 10).
    WorldPoint p = r.RotationHandlePoint();
    QCOMPARE(p.x, 10.0f);
    QCOMPARE(p.y, 0.0f);
    r.SetAngle(90.0f);
    QVERIFY(r.rotationDirty);
    p = r.RotationHandlePoint();
    QVERIFY(std::fabs(p.x) < 1e-4f);
    QVERIFY(std::fabs(p.y - 10.0f) < 1e-4f);
    // A square uses its width.
    r.SetAngle(0.0f);
    r.height = 100;
    // For a 100 × 100 raster the handle is 25 out, a quarter of the side.
    QCOMPARE(r.RotationHandlePoint().x, 25.0f);
}

void TestGeometry::worldBoundsWithUnequalScales()
{
    PlacedRaster r;
    r.width = 200;
    r.height = 100;
    // The bounds are centred on the position. Half of 200 × 2 is 200, giving -190 to 210, and half
    // of 100 × 0.5 is 25, giving -5 to 45.
    r.SetScaleAndPosition(10.0f, 20.0f, 2.0f, 0.5f);
    const WorldRect b = r.WorldBounds();
    QCOMPARE(b.left, -190.0f);
    QCOMPARE(b.right, 210.0f);
    QCOMPARE(b.bottom, -5.0f);
    QCOMPARE(b.top, 45.0f);
    // The centre of those bounds is ((-190 + 210) / 2, (-5 + 45) / 2) = (10, 20), which is the
    // position itself.
    r.UpdatePivot();
    QCOMPARE(r.pivot.x, 10.0f);
    QCOMPARE(r.pivot.y, 20.0f);
}

void TestGeometry::outlineCorners()
{
    OutlineShape o;
    o.placement.x = 10.0f;
    o.placement.y = -20.0f;
    o.placement.scaleX = 2.0f;
    const WorldRect b = o.WorldBounds();
    // MapPoint takes coordinates normalised to the outline, with (0, 0) at the top-left and (1, 1)
    // at the bottom-right, so the mapped corners must coincide with WorldBounds.
    const WorldPoint topLeft = o.MapPoint({0.0f, 0.0f});
    const WorldPoint bottomRight = o.MapPoint({1.0f, 1.0f});
    QCOMPARE(topLeft.x, b.left);
    QCOMPARE(topLeft.y, b.top);
    QCOMPARE(bottomRight.x, b.right);
    QCOMPARE(bottomRight.y, b.bottom);
    // Moving x and y only shifts the bounds; the sizes depend on scaleX 2 and the default vertical
    // scale.
    QCOMPARE(b.Width(), 1590.0f);
    QCOMPARE(b.Height(), 463.0f);
}

void TestGeometry::rounding_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // The expected values match adding 0.5 and then truncating toward zero: 2.5 becomes 3.0 and so
    // 3, and -2.7 becomes -2.2 and so -2. NaN maps to 0, and out-of-range values saturate at the
    // int limits instead of overflowing.
    QTest::newRow("half up") << 2.5 << 3;
    QTest::newRow("below half") << 2.49 << 2;
    QTest::newRow("negative truncates toward zero") << -2.7 << -2;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 0;
    QTest::newRow("huge") << 1e30 << std::numeric_limits<int>::max();
    QTest::newRow("huge negative") << -1e30 << std::numeric_limits<int>::min();
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << std::numeric_limits<int>::max();
}

void TestGeometry::rounding()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(RoundToPixel(value), expected);
}

void TestGeometry::zeroSizedWindowDoesNotDivide()
{
    ViewMapping m;
    // A 0 × 0 window must not be divided by. Conversions stay finite, and a zero pixel width maps
    // any world value to pixel 0.
    m.SetPixelRect(0, 0, 0, 0);
    const WorldPoint p = m.PixelToWorld(5, 5);
    QVERIFY(std::isfinite(p.x) && std::isfinite(p.y));
    QCOMPARE(ViewMapping::FractionToPixelX(3.0f, m.visible, 0), 0);
}

void TestGeometry::scrollCentresAndZeroRange()
{
    ViewMapping m;
    m.extent.Set(-1000.0f, -500.0f, 1000.0f, 500.0f);
    m.SetPixelRect(0, 0, 400, 200);
    // A scroll position is a fraction of its range across the extent. 0 of 100 puts the centre on
    // the left edge (-1000) and 50 of 100 puts it on the middle, while vertically the fraction
    // counts down from 500.
    m.ScrollHorizontal(0, 100);
    m.ScrollVertical(0, 100);
    QCOMPARE(m.visible.Centre().x, -1000.0f);
    QCOMPARE(m.visible.Centre().y, 500.0f); // position 0 is the top of the extent
    m.ScrollHorizontal(50, 100);
    m.ScrollVertical(50, 100);
    QCOMPARE(m.visible.Centre().x, 0.0f);
    QCOMPARE(m.visible.Centre().y, 0.0f);
    const WorldRect before = m.visible;
    // A range of 0 leaves the view unchanged rather than dividing by zero.
    m.ScrollHorizontal(5, 0);
    m.ScrollVertical(5, 0);
    QCOMPARE(m.visible, before);
}

void TestGeometry::setPixelRectKeepsCentre()
{
    ViewMapping m;
    m.visible.Set(90.0f, 40.0f, 110.0f, 60.0f);
    // The old view is centred on (100, 50). A 300 × 100 window at zoom 1.0 spans 300 × 100 world
    // units around that centre, hence -50 to 250 and 0 to 100.
    m.SetPixelRect(0, 0, 300, 100);
    QCOMPARE(m.visible.left, -50.0f);
    QCOMPARE(m.visible.right, 250.0f);
    QCOMPARE(m.visible.top, 100.0f);
    QCOMPARE(m.visible.bottom, 0.0f);
    // Both world-to-pixel forms agree.
    QCOMPARE(m.WorldToPixelX(100.0f), ViewMapping::FractionToPixelX(100.0f, m.visible, 300));
    QCOMPARE(m.WorldToPixelY(25.0f), ViewMapping::FractionToPixelY(25.0f, m.visible, 100));
    // The window's middle pixel (150, 50) maps back to the world centre.
    const WorldPoint w = m.PixelToWorld(150, 50);
    QCOMPARE(w.x, 100.0f);
    QCOMPARE(w.y, 50.0f);
}

void TestGeometry::rectOperations()
{
    WorldRect a;
    a.Set(0.0f, 0.0f, 10.0f, 10.0f);
    WorldRect b;
    b.Set(20.0f, 20.0f, 30.0f, 30.0f);
    // Disjoint squares give an inverted intersection, and their union spans 0 to 30.
    QVERIFY(WorldRect::Intersection(a, b).IsInverted());
    const WorldRect u = WorldRect::Union(a, b);
    QCOMPARE(u.right, 30.0f);
    QCOMPARE(u.bottom, 0.0f);
    // Normalise expresses a as fractions of u: x = 10 within the range 0 to 30 is one third.
    const WorldRect n = WorldRect::Normalise(a, u);
    QCOMPARE(n.left, 0.0f);
    QCOMPARE(n.right, 1.0f / 3.0f);
    // As indexed here, handle 0 is the top-left corner (0, 10), handle 4 the middle of the right
    // edge (10, 5), and handle 6 the middle of the bottom edge (5, 0).
    const auto h = HandlePoints(a);
    QCOMPARE(h[0].x, 0.0f);
    QCOMPARE(h[0].y, 10.0f);
    QCOMPARE(h[4].x, 10.0f);
    QCOMPARE(h[4].y, 5.0f);
    QCOMPARE(h[6].x, 5.0f);
    QCOMPARE(h[6].y, 0.0f);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestGeometry)
#include "test_geometry.moc"
