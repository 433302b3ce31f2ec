#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QString>

#include <vector>

namespace vormica::catalogue {

// A case outline from a drawing: the SVG is rasterised by Qt's SVG renderer,
// the boundary of its largest closed shape traced by potrace and the polygon
// simplified to kMaxPoints points within kToleranceMm at the real size.
class OutlineTracer {
public:
    static constexpr double kToleranceMm = 0.2;
    static constexpr int kMaxPoints = 200;
    // Drawings larger than this are no outline drawings.
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;

    enum class Error { None, NotSvg, NoClosedShape, Degenerate };
    struct Result {
        Error error = Error::None;
        // One ring, in mm from the shape's top-left, y down; the shape spans
        // widthMm x heightMm.
        std::vector<QPointF> pointsMm;
        double widthMm = 0.0;
        double heightMm = 0.0;
    };

    // The shape drawn in the SVG file, scaled to `widthMm` across.
    static Result TraceSvgFile(const QString &path, double widthMm);
    static Result TraceSvg(const QByteArray &svg, double widthMm);
    // The outer boundary of the largest shape of opaque pixels in `mask`,
    // scaled to `widthMm` across.
    static Result TraceMask(const QImage &mask, double widthMm);

    // Douglas-Peucker on a closed ring: the fewest points that keep every
    // dropped point within `tolerance` of the kept polygon.
    static std::vector<QPointF> SimplifyRing(const std::vector<QPointF> &ring, double tolerance);
};

} // namespace vormica::catalogue
