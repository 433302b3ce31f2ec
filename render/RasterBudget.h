#pragma once

#include <QString>

#include <cstdint>

namespace vormica::render {

// What one design may hold in memory at once: the picture file's bytes, the
// decoded picture, the rendered text and every raster derived from them, and
// the full-size skin raster. Counted before anything is allocated, so a small
// file cannot make the program take gigabytes. A 100-megapixel photo fits at
// any angle.
inline constexpr int64_t kDesignMemoryBudget = 1'250'000'000;

// Width plus height of the rendered text raster at most: (span / 2)² pixels,
// 38 MB; a larger font is drawn smaller.
inline constexpr int kMaxTextRasterSpan = 6144;

// Bytes a decoded picture of the given size takes once shown: the picture and
// the reduced copies views may make of it, each a quarter of the one before,
// together at most a third of the picture. The angle costs nothing: the
// compositor samples the picture through its placement.
int64_t PreparedRasterBytes(int64_t width, int64_t height);

// Bytes of one 32-bit raster of the given size; 0 for an empty size. Sizes
// no raster could have give a value far above any budget, never an overflow.
int64_t RasterBytes(int64_t width, int64_t height);

// "12.3 MB", for messages that say what would not fit.
QString MegabytesText(int64_t bytes);

} // namespace vormica::render
