#pragma once

#include <QString>

#include <cstdint>

namespace vormica::render {

// What one design may hold in memory at once: the picture file's bytes, the
// decoded picture, the rendered text and every raster derived from them, and
// the full-size skin raster. Counted before anything is allocated, so a small
// file cannot make the program take gigabytes. A 100-megapixel photo at a
// right angle of 0 fits.
inline constexpr int64_t kDesignMemoryBudget = 1'250'000'000;

// Width plus height of the rendered text raster at most. Turned by 45° such a
// raster is (span × 0.7071)² pixels, 75 MB; a larger font is drawn smaller.
inline constexpr int kMaxTextRasterSpan = 6144;

// Bytes the rasters of one PlacedRaster take once PrepareForDrawing has run:
// the source, its grey copy and the rotated colour and grey copies for
// `angleDegrees` (none at 0°, where they share the source's and the grey
// copy's pixels). A copy over kMaxRasterBytes is never made and costs nothing.
int64_t PreparedRasterBytes(int64_t width, int64_t height, float angleDegrees);

// Bytes of one 32-bit raster of the given size; 0 for an empty size. Sizes
// no raster could have give a value far above any budget, never an overflow.
int64_t RasterBytes(int64_t width, int64_t height);

// "12.3 MB", for messages that say what would not fit.
QString MegabytesText(int64_t bytes);

} // namespace vormica::render
