#pragma once

#include <QTransform>

#include <cstdint>

namespace vormica::render {

// Where the pixels of a w × h raster turned counter-clockwise by an angle come
// from in the unturned raster. The turned raster is the bounding box of the
// turned corners; each of its pixels samples the source under its centre.
// Turning a raster and composing a turned picture straight from its source
// both walk their pixels through this one mapping, so they agree exactly.
class TurnMapping {
public:
    // Sample positions along one row of a destination, in 32.32 fixed point
    // source pixel indices: pixel x samples (s0 + x·ds, t0 + x·dt).
    struct Row {
        int64_t s0 = 0, ds = 0, t0 = 0, dt = 0;
        int64_t S(int64_t x) const { return s0 + ds * x; }
        int64_t T(int64_t x) const { return t0 + dt * x; }
    };

    TurnMapping(int sourceWidth, int sourceHeight, float alphaRadians);

    int Width() const { return width; }
    int Height() const { return height; }
    // Turned pixel coordinates (not centres) to source pixel coordinates.
    const QTransform &Inverse() const { return inverse; }
    // The walk along row y of the turned raster.
    Row RowAt(int64_t y) const { return RowOf(inverse, y); }
    // The walk along row y of any destination under an inverse transform.
    // Positions are rounded to the nearest 1/128 of a pixel, so a quarter
    // turn, whose sines are a hair off, copies exactly.
    static Row RowOf(const QTransform &inverse, int64_t y);

private:
    int width = 0;
    int height = 0;
    QTransform inverse;
};

} // namespace vormica::render
