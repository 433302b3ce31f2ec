/*
 * Sizes a raster turned by an angle, builds the inverse transform from its pixels back to the
 * source, and converts an inverse into fixed-point sample walks, one per destination row.
 */
#include "render/TurnMapping.h"

#include "render/BilinearSample.h"
#include "render/PixelRounding.h"

#include <algorithm>
#include <cmath>

namespace vormica::render {

TurnMapping::TurnMapping(int sourceWidth, int sourceHeight, float alphaRadians)
{
    const float c = std::cos(alphaRadians);
    const float s = std::sin(alphaRadians);
    const float fw = static_cast<float>(sourceWidth);
    const float fh = static_cast<float>(sourceHeight);
    // Turned positions of the corners (0, h), (w, 0) and (w, h); corner (0, 0) stays at the
    // origin, which is why the extremes start at zero.
    const float xs[3] = {fh * s, fw * c, fw * c + fh * s};
    const float ys[3] = {fh * c, -fw * s, fh * c - fw * s};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 3; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    // A 100 × 50 source at a quarter turn (c ≈ 0, s = 1) gives xs {50, 0, 50} and ys {0, −100,
    // −100}, so the result is 50 wide and 100 high.
    width = RoundToPixel(maxX - minX);
    height = RoundToPixel(maxY - minY);
    // x' = x·c + y·s − minX, y' = −x·s + y·c − minY; its inverse turns back.
    inverse = QTransform(c, s, -s, c, minX * c - minY * s, minX * s + minY * c);
}

TurnMapping::Row TurnMapping::RowOf(const QTransform &inverse, int64_t y)
{
    const auto toFixed = [](double v) {
        return static_cast<int64_t>(std::llround(v * static_cast<double>(sampling::kOne)));
    };
    const double m11 = inverse.m11(), m21 = inverse.m21(), m12 = inverse.m12(), m22 = inverse.m22();
    // Source position of the centre of destination pixel (0, y), as a sample index.
    const double cy = static_cast<double>(y) + 0.5;
    Row row;
    // Each one-pixel step along x moves the source position by (m11, m12), so ds and dt are those
    // entries; subtracting 0.5 makes positions count from source pixel centres.
    row.s0 = toFixed(m11 * 0.5 + m21 * cy + inverse.dx() - 0.5) + sampling::kWeightHalfStep;
    row.ds = toFixed(m11);
    row.t0 = toFixed(m12 * 0.5 + m22 * cy + inverse.dy() - 0.5) + sampling::kWeightHalfStep;
    row.dt = toFixed(m12);
    return row;
}

} // namespace vormica::render
