#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

namespace vormica::render {

// Size of the bounding box of a w × h raster turned by `alphaRadians`, each
// side rounded from the single-precision corner coordinates.
QSize RotatedSize(int width, int height, float alphaRadians);

// A new raster of RotatedSize() holding `source` turned counter-clockwise on
// the screen by `alphaRadians` (bilinear), with the corners the source does
// not cover filled with `fillColorRef` (0x00BBGGRR). Null when the source is
// null or the result would exceed kMaxRasterBytes. The rows are shared among
// `threads` threads (0: one per core); the result is the same for any count.
QImage RotateRaster(const QImage &source, float alphaRadians, uint32_t fillColorRef, int threads = 0);

// A grey copy of a 32-bit raster: each pixel's blue, green and red bytes all
// become (blue + green + red) / 3, integer division. Every raster here is 32
// bits deep, so the copy is always grey.
QImage MakeGreyCopy(const QImage &source);

} // namespace vormica::render
