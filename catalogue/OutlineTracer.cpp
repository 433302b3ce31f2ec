/*
 * Turns an SVG drawing or a raster mask into a case outline polygon in millimetres. TraceSvgFile
 * reads a bounded number of bytes and passes them to TraceSvg. TraceSvg renders the whole canvas
 * coarsely to find where ink lies, then renders only that area finely and hands the image to
 * TraceMask. TraceMask packs the opaque pixels into a potrace bitmap, keeps the largest outer
 * boundary, flattens its curves into points, scales them to the requested width and simplifies
 * them with SimplifyRing until no more than kMaxPoints remain. Each failure returns a Result that
 * carries only an error.
 */
#include "catalogue/OutlineTracer.h"

#include "catalogue/CaseModelGenerator.h"

#include <QFile>
#include <QPainter>
#include <QPolygonF>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <potracelib.h>
}

namespace vormica::catalogue {

namespace {

// The first rendering finds where the shape lies; the second draws just the
// shape at a resolution finer than the tolerance.
constexpr int kFindingPixels = 1024;
// At 20 pixels per mm one pixel is 0.05 mm, a quarter of kToleranceMm; a 70 mm width is traced at
// 1400 pixels across.
constexpr double kTracePixelsPerMm = 20.0;
// Caps each side of the fine rendering, so neither a wide case nor a tall shape can ask for an
// unbounded image.
constexpr int kMaxTracePixels = 4000;
// A pixel counts as ink from half opacity.
constexpr int kInkAlpha = 128;
// Steps a Bezier segment is flattened into before simplifying.
constexpr int kCurveSteps = 12;
// A closed shape covers at least this share of its bounding box.
constexpr double kMinCover = 0.1;
// The smallest shape, in pixels across, worth tracing.
constexpr int kMinShapePixels = 8;

// Deleters that free potrace's parameter and state objects on every return path through
// unique_ptr.
struct PotraceParams {
    void operator()(potrace_param_t *p) const { potrace_param_free(p); }
};
struct PotraceState {
    void operator()(potrace_state_t *s) const { potrace_state_free(s); }
};

// Each segment starts where the previous one ended, so the first starts at the last segment's
// endpoint. A corner segment adds its vertex c[1] and its end c[2]. A Bezier segment adds
// kCurveSteps points along the cubic from start through controls c[0] and c[1] to c[2], the last
// point being c[2] itself at t = 1. No segment adds its own start point, so no point is repeated.
std::vector<QPointF> Flatten(const potrace_curve_t &curve)
{
    std::vector<QPointF> out;
    if (curve.n <= 0)
        return out;
    potrace_dpoint_t start = curve.c[curve.n - 1][2];
    for (int i = 0; i < curve.n; ++i) {
        const potrace_dpoint_t *c = curve.c[i];
        if (curve.tag[i] == POTRACE_CORNER) {
            out.emplace_back(c[1].x, c[1].y);
            out.emplace_back(c[2].x, c[2].y);
        } else {
            for (int k = 1; k <= kCurveSteps; ++k) {
                const double t = double(k) / kCurveSteps;
                const double u = 1 - t;
                // Cubic Bernstein weights, which sum to 1, so at t = 1 only e remains and the
                // point is exactly c[2].
                const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
                out.emplace_back(a * start.x + b * c[0].x + d * c[1].x + e * c[2].x,
                                 a * start.y + b * c[0].y + d * c[1].y + e * c[2].y);
            }
        }
        start = c[2];
    }
    return out;
}

// Projects p onto line ab and clamps the parameter to [0, 1], so the distance is to the nearest
// point of the segment; a zero-length segment measures to a.
double DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF d = b - a;
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + d * t;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Douglas-Peucker over pts[first..last]: for each run it marks the interior point farthest from
// the chord when that distance exceeds tolerance, then splits the run there. The caller must
// already have marked both ends as kept.
void SimplifyRun(const std::vector<QPointF> &pts, size_t first, size_t last, double tolerance,
                 std::vector<bool> &keep)
{
    // An explicit stack: a traced ring has thousands of points.
    std::vector<std::pair<size_t, size_t>> stack{{first, last}};
    while (!stack.empty()) {
        const auto [i, j] = stack.back();
        stack.pop_back();
        // Starts below any distance, so a run with interior points always finds one; a run with
        // none (j = i + 1) marks nothing.
        double worst = -1;
        size_t at = i;
        for (size_t k = i + 1; k < j; ++k) {
            const double d = DistanceToSegment(pts[k], pts[i], pts[j]);
            if (d > worst) {
                worst = d;
                at = k;
            }
        }
        if (worst > tolerance) {
            keep[at] = true;
            stack.emplace_back(i, at);
            stack.emplace_back(at, j);
        }
    }
}

// Renders the given area of the drawing onto the whole image. The image starts transparent, so
// anything left unpainted counts as no ink. setViewBox changes the renderer, so each call depends
// only on the area it is given.
QImage Render(QSvgRenderer &renderer, const QRectF &area, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    renderer.setViewBox(area);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    painter.end();
    return image;
}

// Smallest rectangle holding every pixel at least half opaque, or a null QRect when there is none;
// each pixel is read as a QRgb, matching the 32-bit format Render produces.
QRect InkBounds(const QImage &image)
{
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) >= kInkAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

OutlineTracer::Result Failed(OutlineTracer::Error error)
{
    OutlineTracer::Result r;
    r.error = error;
    return r;
}

} // namespace

// Rings of fewer than 4 points come back unchanged. Otherwise the ring is closed by repeating its
// first point, split at the point farthest from it, and each half is simplified. The closing copy
// is dropped again, so the output starts at ring[0] and keeps the ring's order.
std::vector<QPointF> OutlineTracer::SimplifyRing(const std::vector<QPointF> &ring, double tolerance)
{
    if (ring.size() < 4)
        return ring;
    // Split the ring at the point farthest from the first, so both halves are open runs.
    size_t far = 0;
    double farthest = -1;
    for (size_t i = 1; i < ring.size(); ++i) {
        const double d = std::hypot(ring[i].x() - ring[0].x(), ring[i].y() - ring[0].y());
        if (d > farthest) {
            farthest = d;
            far = i;
        }
    }
    std::vector<QPointF> closed = ring;
    closed.push_back(ring.front());
    std::vector<bool> keep(closed.size(), false);
    // The first point, the split point and the closing copy are kept in advance, because
    // SimplifyRun only ever marks interior points.
    keep[0] = keep[far] = keep[closed.size() - 1] = true;
    SimplifyRun(closed, 0, far, tolerance, keep);
    SimplifyRun(closed, far, closed.size() - 1, tolerance, keep);
    std::vector<QPointF> out;
    for (size_t i = 0; i + 1 < closed.size(); ++i) {
        if (keep[i])
            out.push_back(closed[i]);
    }
    return out;
}

// A NaN width fails !(widthMm > 0), and infinity fails isfinite, so both are refused before any
// pixel is read.
OutlineTracer::Result OutlineTracer::TraceMask(const QImage &mask, double widthMm)
{
    if (mask.isNull() || !(widthMm > 0) || !std::isfinite(widthMm))
        return Failed(Error::Degenerate);
    const QImage image = mask.convertToFormat(QImage::Format_ARGB32);
    potrace_bitmap_t bitmap;
    constexpr int kBits = int(sizeof(potrace_word) * 8);
    bitmap.w = image.width();
    bitmap.h = image.height();
    // Words per scanline, rounded up; with 64-bit words a 100-pixel row needs 2.
    bitmap.dy = (bitmap.w + kBits - 1) / kBits;
    std::vector<potrace_word> words(size_t(bitmap.dy) * size_t(bitmap.h), 0);
    bitmap.map = words.data();
    bool anyInk = false;
    // Scanline y of the bitmap is row y of the image, so potrace's
    // coordinates run down as the drawing's do.
    for (int y = 0; y < bitmap.h; ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        potrace_word *row = bitmap.map + size_t(y) * size_t(bitmap.dy);
        for (int x = 0; x < bitmap.w; ++x) {
            if (qAlpha(line[x]) >= kInkAlpha) {
                // Potrace reads a word's leftmost pixel from its highest bit, so pixel x sets bit
                // kBits - 1 - x % kBits of word x / kBits.
                row[x / kBits] |= potrace_word(1) << (kBits - 1 - x % kBits);
                anyInk = true;
            }
        }
    }
    if (!anyInk)
        return Failed(Error::NoClosedShape);

    std::unique_ptr<potrace_param_t, PotraceParams> params(potrace_param_default());
    if (!params)
        return Failed(Error::Degenerate);
    // Drops specks of up to 2 pixels in area before tracing.
    params->turdsize = 2;
    std::unique_ptr<potrace_state_t, PotraceState> state(potrace_trace(params.get(), &bitmap));
    if (!state || state->status != POTRACE_STATUS_OK)
        return Failed(Error::Degenerate);

    // The largest outer boundary is the case; its holes and other specks are not.
    const potrace_path_t *best = nullptr;
    double bestArea = 0;
    std::vector<QPointF> ring;
    for (const potrace_path_t *path = state->plist; path; path = path->next) {
        // '+' paths are outer boundaries; '-' paths are holes and are skipped.
        if (path->sign != '+')
            continue;
        std::vector<QPointF> flat = Flatten(path->curve);
        const double area = std::abs(CaseModelGenerator::SignedArea(flat));
        if (area > bestArea) {
            bestArea = area;
            best = path;
            ring = std::move(flat);
        }
    }
    if (!best || ring.size() < 3)
        return Failed(Error::NoClosedShape);
    // These bounds are those of the traced ring in bitmap pixels, not those of the whole mask.
    QRectF bounds = QPolygonF(QList<QPointF>(ring.begin(), ring.end())).boundingRect();
    if (bounds.width() < kMinShapePixels || bounds.height() < kMinShapePixels)
        return Failed(Error::Degenerate);
    // A stroke that closes nothing (a line, an open curve) covers little of its box.
    if (bestArea < kMinCover * bounds.width() * bounds.height())
        return Failed(Error::NoClosedShape);

    // One scale for both axes keeps the proportions: a ring 400 px wide asked at 80 mm gives 0.2
    // mm per pixel, so a height of 600 px becomes 120 mm.
    const double mmPerPixel = widthMm / bounds.width();
    Result result;
    for (const QPointF &p : ring)
        result.pointsMm.push_back((p - bounds.topLeft()) * mmPerPixel);
    result.widthMm = widthMm;
    result.heightMm = bounds.height() * mmPerPixel;
    double tolerance = kToleranceMm;
    std::vector<QPointF> simple = SimplifyRing(result.pointsMm, tolerance);
    // Only a drawing far busier than a case outline needs more.
    while (int(simple.size()) > kMaxPoints) {
        tolerance *= 1.25;
        simple = SimplifyRing(result.pointsMm, tolerance);
    }
    if (simple.size() < 3)
        return Failed(Error::Degenerate);
    result.pointsMm = std::move(simple);
    // The simplified ring spans the asked width exactly.
    const QRectF kept =
        QPolygonF(QList<QPointF>(result.pointsMm.begin(), result.pointsMm.end())).boundingRect();
    // Simplification can drop the extreme points, so the ring is rescaled from its own bounds. A
    // kept width of 79.8 mm asked at 80 gives a factor of about 1.0025, and the height is
    // recomputed with the same factor.
    const double fit = widthMm / kept.width();
    for (QPointF &p : result.pointsMm)
        p = (p - kept.topLeft()) * fit;
    result.heightMm = kept.height() * fit;
    return result;
}

OutlineTracer::Result OutlineTracer::TraceSvg(const QByteArray &svg, double widthMm)
{
    // QSvgRenderer reads gzip-compressed drawings too; a plain text check
    // keeps pictures and other files out before it parses anything.
    const QByteArray head = svg.left(4096);
    // An empty or oversized array is refused first; only the first 4096 bytes are searched for
    // "<svg".
    if (svg.isEmpty() || svg.size() > kMaxFileBytes || !head.contains("<svg"))
        return Failed(Error::NotSvg);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return Failed(Error::NotSvg);
    const QRectF canvas = renderer.viewBoxF();
    if (!(canvas.width() > 0) || !(canvas.height() > 0))
        return Failed(Error::Degenerate);
    // A scale that fits the longer canvas side into kFindingPixels: a 200 x 100 canvas gives 5.12
    // pixels per unit and a 1024 x 512 overview.
    const double finding = kFindingPixels / std::max(canvas.width(), canvas.height());
    const QSize overview(std::max(1, int(std::ceil(canvas.width() * finding))),
                         std::max(1, int(std::ceil(canvas.height() * finding))));
    const QRect ink = InkBounds(Render(renderer, canvas, overview));
    if (ink.isNull())
        return Failed(Error::NoClosedShape);
    // The shape's area on the canvas, with a pixel of the overview around it.
    const QRectF shape(canvas.left() + (ink.left() - 1) / finding, canvas.top() + (ink.top() - 1) / finding,
                       (ink.width() + 2) / finding, (ink.height() + 2) / finding);
    // Pixels across for the requested width, kept between 1 and kMaxTracePixels.
    const double across = std::clamp(widthMm * kTracePixelsPerMm, 1.0, double(kMaxTracePixels));
    // The smaller scale wins, so neither side passes its cap. A shape twice as tall as it is wide,
    // asked at 4000 across, is brought down to 2000 across and 4000 down.
    const double scale = std::min(across / shape.width(), double(kMaxTracePixels) / shape.height());
    const QSize pixels(std::max(1, int(std::ceil(shape.width() * scale))),
                       std::max(1, int(std::ceil(shape.height() * scale))));
    return TraceMask(Render(renderer, shape, pixels), widthMm);
}

// Refuses a file that does not open or is larger than kMaxFileBytes. Reading one byte past the
// limit lets TraceSvg's size check catch a file that grew after its size was taken.
OutlineTracer::Result OutlineTracer::TraceSvgFile(const QString &path, double widthMm)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return Failed(Error::NotSvg);
    return TraceSvg(file.read(kMaxFileBytes + 1), widthMm);
}

} // namespace vormica::catalogue
