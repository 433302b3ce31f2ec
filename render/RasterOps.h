#pragma once

#include "render/LogFont.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <vector>

class QPainter;
class QTextLayout;

namespace vormica::render {

// The raster operations everything in the render layer draws with. A raster is
// a QImage in Format_RGB32: per pixel the bytes blue, green, red, then 0xFF.
// Colours are passed as 0x00BBGGRR. Shapes are drawn without antialiasing so
// that key colours stay exact. Operations on a null raster do nothing.

// Nothing larger than this is ever allocated as one raster (1 GiB of 32-bit pixels).
inline constexpr int64_t kMaxRasterBytes = int64_t(1) << 30;

// A new raster of the given size with undefined contents, or a null image when
// the size is empty or over kMaxRasterBytes (callers then draw nothing).
QImage CreateRaster(int width, int height);
bool RasterSizeAllowed(int64_t width, int64_t height);

// Every pixel of `rect` (clipped to the raster) takes the colour.
void FillSolid(QImage &dst, const QRect &rect, uint32_t colorRef);
inline void FillSolid(QImage &dst, uint32_t colorRef)
{
    FillSolid(dst, dst.rect(), colorRef);
}

// Copies `srcRect` of `src` to `dstTopLeft` unchanged, clipped to both rasters.
void CopyRaster(QImage &dst, QPoint dstTopLeft, const QImage &src, const QRect &srcRect);

// Scales `srcRect` of `src` onto `dstRect` of `dst` (nearest pixel), opaque:
// the destination pixels take the source's colour bytes and alpha is ignored.
// Rectangles with zero or negative width or height draw nothing; parts outside
// either raster are clipped without changing the mapping of the rest.
void StretchOpaque(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect);

// The source index StretchOpaque samples for each destination index in
// [first, last) of a span dstLength long starting at dstStart that shows
// srcLength source pixels from srcStart: the pixel under each destination
// pixel's centre, clamped into [0, srcLimit).
void NearestSourceIndices(std::vector<int> &out, int first, int last, int64_t dstStart, int64_t dstLength,
                          int64_t srcStart, int64_t srcLength, int srcLimit);

// Equal-sized copy in which every source pixel not equal to the key replaces
// the destination pixel; key pixels leave the destination as it was. Compares
// the colour bytes exactly. Both rasters must have the same size.
void KeyedCopy(QImage &dst, const QImage &src, uint32_t keyColorRef);

// Copies the whole of `src` onto `dst` under the affine world transform
// (x' = x·m11 + y·m21 + dx, y' = x·m12 + y·m22 + dy, in pixels with y down),
// bilinear within the source. Destination pixels whose centre maps outside the
// source keep their colour.
void TransformedCopy(QImage &dst, const QImage &src, const QTransform &world);

// An aliased line of the given pen width with round ends, as a solid pen draws it.
void DrawLine(QImage &dst, QPoint from, QPoint to, int penWidth, uint32_t colorRef);

// Fills the polygon by the non-zero winding rule, without antialiasing: a pixel
// is inside when its centre is.
void FillPolygonWinding(QImage &dst, const QPolygon &polygon, uint32_t colorRef);

// Draws `text` with its cell's top-left corner at (0, 0) of the world transform,
// transparent background. `painter` must be active on the target. Returns the
// device pixels the text may have touched (its cell with an em of room on
// every side), within the device and the painter's clip. Text larger than
// Qt's glyph cache is drawn from its outlines, only the glyphs that can show,
// so a giant or far-stretched font costs no more than the pixels it covers.
QRect DrawText(QPainter &painter, const QTransform &world, const QString &text, const QFont &font,
               uint32_t textColorRef);
QRect DrawText(QPainter &painter, const QTransform &world, const QString &text, const LogFont &font,
               uint32_t textColorRef);

// Lays `layout`'s text out on one line in `font`, for measuring and drawing.
void LayOutTextLine(QTextLayout &layout, const QFont &font);

// Width (advance) and height (ascent + descent) of `text` in pixels.
QSize TextExtent(const QString &text, const LogFont &font);

// The pixels of one row of a Format_RGB32 raster.
inline uint32_t *PixelRow(QImage &image, int y)
{
    return reinterpret_cast<uint32_t *>(image.scanLine(y));
}
inline const uint32_t *PixelRow(const QImage &image, int y)
{
    return reinterpret_cast<const uint32_t *>(image.constScanLine(y));
}

} // namespace vormica::render
