/*
 * Tests that OutlineTracer turns an SVG drawing into a closed outline in millimetres, scaled so
 * its width equals the width asked for. Input that is no usable outline must be refused with a
 * specific error, and a traced result must feed CaseModelGenerator::Generate like measured sizes.
 * The distance helpers check that every traced point lies near the true shape. In the other
 * direction, CaseModelGenerator::Fillet builds a reference outline whose samples must lie near the
 * traced ring.
 */
#include "catalogue/CaseModelGenerator.h"
#include "catalogue/OutlineTracer.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vormica::catalogue;
using Error = OutlineTracer::Error;

Q_DECLARE_METATYPE(OutlineTracer::Error)

namespace {

// Tracing keeps every point within 0.2 mm of the drawing; rasterising adds a
// fraction of a pixel (0.05 mm) to that.
constexpr double kMatchMm = 0.25;

// Distance from p to the edge of the rounded rectangle at the origin.
double DistanceToRoundedRect(QPointF p, double w, double h, double r)
{
    // Signed-distance form with the rectangle spanning 0..w and 0..h: q is how far p lies beyond
    // the straight part of each side, the hypot term covers corners, the min term covers points
    // inside, and abs turns the result into a distance. For w=150, h=72, r=8 and p=(75,0): qx=-67
    // and qy=8, so the result is |8+0-8| = 0, on the edge.
    const double qx = std::abs(p.x() - w / 2) - (w / 2 - r);
    const double qy = std::abs(p.y() - h / 2) - (h / 2 - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return std::abs(outside + std::min(std::max(qx, qy), 0.0) - r);
}

double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    // t is p projected onto the segment and clamped to its ends; a zero-length segment falls back
    // to the point a.
    const double t =
        len2 > 0 ? std::clamp(((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x() - a.x() - d.x() * t, p.y() - a.y() - d.y() * t);
}

double DistanceToRing(QPointF p, const std::vector<QPointF> &ring)
{
    // Includes the closing edge from the last point back to the first; an empty ring gives 1e300,
    // which fails any tolerance.
    double best = 1e300;
    for (size_t i = 0; i < ring.size(); ++i)
        best = std::min(best, DistanceToSegment(p, ring[i], ring[(i + 1) % ring.size()]));
    return best;
}

QByteArray Svg(const QByteArray &viewBox, const QByteArray &body)
{
    // Wraps a body in a minimal SVG root with the given viewBox, so each row states only its
    // drawing.
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + viewBox + "\">" +
           body + "</svg>";
}

} // namespace

class TestOutlineTracer : public QObject {
    Q_OBJECT
private slots:
    void roundedRectangleMatchesItsOutline_data();
    void roundedRectangleMatchesItsOutline();
    void refusesWhatIsNoOutline_data();
    void refusesWhatIsNoOutline();
    void tracedOutlineMakesAModel();
};

void TestOutlineTracer::roundedRectangleMatchesItsOutline_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<double>("heightMm");
    QTest::addColumn<double>("radiusMm");
    // The width asked for sets the scale. The 300 x 144 rect traced at 150 mm must come out 72 mm
    // high, with its 16-unit corners becoming 8 mm.
    QTest::newRow("150 x 72, 8 mm corners, filling the canvas")
        << Svg("0 0 300 144", "<rect width=\"300\" height=\"144\" rx=\"16\"/>") << 150.0 << 72.0 << 8.0;
    // Off the origin, in another unit, beside a speck the tracer must pass over.
    QTest::newRow("in a larger drawing, with a speck")
        << Svg("0 0 40 30", "<circle cx=\"2\" cy=\"2\" r=\"0.3\"/>"
                            "<path d=\"M 10.6 5 H 23.4 A 0.6 0.6 0 0 1 24 5.6 V 10.4 A 0.6 0.6 0 0 1 23.4 11 "
                            "H 10.6 A 0.6 0.6 0 0 1 10 10.4 V 5.6 A 0.6 0.6 0 0 1 10.6 5 Z\" fill=\"#246\"/>")
        << 140.0 << 60.0 << 6.0;
    // Zero radius checks that sharp corners survive; 60 units at 60 mm is one millimetre per unit.
    QTest::newRow("sharp corners, upright")
        << Svg("0 0 60 100", "<rect width=\"60\" height=\"100\"/>") << 60.0 << 100.0 << 0.0;
}

void TestOutlineTracer::roundedRectangleMatchesItsOutline()
{
    QFETCH(QByteArray, svg);
    QFETCH(double, widthMm);
    QFETCH(double, heightMm);
    QFETCH(double, radiusMm);
    // Only the width is given. In the speck row the path spans 14 units across, so one unit
    // becomes 10 mm, and its 6-unit height and 0.6-unit corners become 60 and 6 mm.
    const OutlineTracer::Result traced = OutlineTracer::TraceSvg(svg, widthMm);
    QCOMPARE(traced.error, Error::None);
    // The point count is bounded so the outline stays a simplified polygon rather than one point
    // per raster step.
    QVERIFY(traced.pointsMm.size() >= 4 && traced.pointsMm.size() <= 200);
    // Width is the requested value itself while height is measured, so only height gets the
    // tolerance.
    QCOMPARE(traced.widthMm, widthMm);
    QVERIFY2(std::abs(traced.heightMm - heightMm) <= kMatchMm, qPrintable(QString::number(traced.heightMm)));
    // Every traced point must lie within tolerance of the true edge, which catches stray points
    // and bulges.
    for (const QPointF &p : traced.pointsMm) {
        QVERIFY2(DistanceToRoundedRect(p, widthMm, heightMm, radiusMm) <= kMatchMm,
                 qPrintable(QStringLiteral("traced %1, %2").arg(p.x()).arg(p.y())));
    }
    // And the other way round: no part of the outline was cut off.
    const std::optional<std::vector<QPointF>> analytic = CaseModelGenerator::Fillet(
        {{0, 0, radiusMm}, {widthMm, 0, radiusMm}, {widthMm, heightMm, radiusMm}, {0, heightMm, radiusMm}});
    // The reference outline from the four corners and the radius is sampled at each edge's start
    // and middle; each sample must lie near some traced edge, so any lost section fails.
    QVERIFY(analytic);
    for (size_t i = 0; i < analytic->size(); ++i) {
        const QPointF a = (*analytic)[i];
        const QPointF b = (*analytic)[(i + 1) % analytic->size()];
        for (double t : {0.0, 0.5}) {
            const QPointF p = a + (b - a) * t;
            QVERIFY2(DistanceToRing(p, traced.pointsMm) <= kMatchMm,
                     qPrintable(QStringLiteral("outline %1, %2").arg(p.x()).arg(p.y())));
        }
    }
}

void TestOutlineTracer::refusesWhatIsNoOutline_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Error>("error");
    // Anything that does not parse as SVG, including empty input, gives NotSvg. Valid SVG with no
    // filled closed area, such as an open line or a shape with fill none, gives NoClosedShape. A
    // filled shape too thin to outline gives Degenerate: 0.4 of 300 units traced at 150 mm is 0.2
    // mm high.
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << Error::NotSvg;
    QTest::newRow("plain text") << QByteArray("width 150, height 72") << Error::NotSvg;
    QTest::newRow("broken SVG") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><rect")
                                << Error::NotSvg;
    QTest::newRow("empty file") << QByteArray() << Error::NotSvg;
    QTest::newRow("nothing drawn") << Svg("0 0 100 50", "") << Error::NoClosedShape;
    QTest::newRow("only an open line")
        << Svg("0 0 100 50", "<polyline points=\"5,5 95,5 95,45\" fill=\"none\" stroke=\"black\"/>")
        << Error::NoClosedShape;
    QTest::newRow("invisible shape") << Svg("0 0 100 50", "<rect width=\"100\" height=\"50\" fill=\"none\"/>")
                                     << Error::NoClosedShape;
    QTest::newRow("a hairline") << Svg("0 0 300 300", "<rect y=\"100\" width=\"300\" height=\"0.4\"/>")
                                << Error::Degenerate;
}

void TestOutlineTracer::refusesWhatIsNoOutline()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Error, error);
    const OutlineTracer::Result traced = OutlineTracer::TraceSvg(bytes, 150.0);
    QCOMPARE(traced.error, error);
    // A refusal must also leave no points, so no partial outline can be used.
    QVERIFY(traced.pointsMm.empty());
}

// A traced outline goes through the generator like a measured one.
void TestOutlineTracer::tracedOutlineMakesAModel()
{
    // A 150 x 72 case with rounded corners and a V notch rising from the bottom edge to a tip at
    // (75, 60), traced at 150 mm so that one unit is one millimetre.
    const OutlineTracer::Result traced = OutlineTracer::TraceSvg(
        Svg("0 0 150 72", "<path d=\"M 8 0 H 142 Q 150 0 150 8 V 64 Q 150 72 142 72 H 90 L 75 60 L 60 72 H 8 "
                          "Q 0 72 0 64 V 8 Q 0 0 8 0 Z\"/>"),
        150.0);
    QCOMPARE(traced.error, Error::None);
    CaseModelMeasures measures;
    measures.name = QStringLiteral("Traced");
    measures.widthMm = traced.widthMm;
    measures.heightMm = traced.heightMm;
    measures.tracedOutlineMm = traced.pointsMm;
    // Generate takes the traced points through tracedOutlineMm and must build a model of 20 to 200
    // points.
    const std::optional<GeneratedModel> model = CaseModelGenerator::Generate(measures);
    QVERIFY(model);
    QVERIFY(model->points.size() >= 20 && model->points.size() <= 200);
    // The notch at the bottom survives: some point lies well above the bottom edge in the middle.
    const bool notch = std::any_of(traced.pointsMm.begin(), traced.pointsMm.end(), [](QPointF p) {
        // Within 1 mm across and 0.5 mm down of the notch tip, 12 mm above the bottom edge.
        return std::abs(p.x() - 75) < 1 && std::abs(p.y() - 60) < 0.5;
    });
    QVERIFY(notch);
}

// QTEST_MAIN creates a GUI application object when Qt GUI is linked, unlike the GUI-less main of
// the other catalogue tests.
QTEST_MAIN(TestOutlineTracer)
#include "test_outline_tracer.moc"
