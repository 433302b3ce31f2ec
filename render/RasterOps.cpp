#include "render/RasterOps.h"

#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/PixelRounding.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vormica::render {

namespace {

constexpr uint32_t kAlphaOpaque = 0xFF000000u;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

bool IsRaster(const QImage &image)
{
    return !image.isNull() && image.format() == QImage::Format_RGB32;
}

} // namespace

void NearestSourceIndices(std::vector<int> &out, int first, int last, int64_t dstStart, int64_t dstLength,
                          int64_t srcStart, int64_t srcLength, int srcLimit)
{
    out.resize(static_cast<size_t>(std::max(0, last - first)));
    if (dstLength <= 0 || srcLimit <= 0)
        return;
    // 32.32 fixed point in 128 bits: a far-off destination start times a
    // large step fits in no smaller type.
    const __int128 step = (static_cast<__int128>(srcLength) << 32) / dstLength;
    __int128 pos =
        (static_cast<__int128>(srcStart) << 32) + step / 2 + step * (static_cast<__int128>(first) - dstStart);
    for (int i = first; i < last; ++i) {
        const __int128 index = pos >> 32;
        out[static_cast<size_t>(i - first)] = static_cast<int>(
            index < 0 ? 0 : (index >= srcLimit ? srcLimit - 1 : static_cast<int64_t>(index)));
        pos += step;
    }
}

bool RasterSizeAllowed(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return false;
    // A QImage row is addressed with an int.
    if (width > INT32_MAX / 4 || height > INT32_MAX)
        return false;
    return width * height * 4 <= kMaxRasterBytes;
}

QImage CreateRaster(int width, int height)
{
    if (!RasterSizeAllowed(width, height))
        return {};
    return QImage(width, height, QImage::Format_RGB32);
}

void FillSolid(QImage &dst, const QRect &rect, uint32_t colorRef)
{
    if (!IsRaster(dst))
        return;
    const QRect r = rect.intersected(dst.rect());
    if (r.isEmpty())
        return;
    const uint32_t value = ColorRefToQRgb(colorRef);
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::fill_n(PixelRow(dst, y) + r.left(), r.width(), value);
}

void CopyRaster(QImage &dst, QPoint dstTopLeft, const QImage &src, const QRect &srcRect)
{
    if (!IsRaster(dst) || !IsRaster(src))
        return;
    QRect s = srcRect.intersected(src.rect());
    if (s.isEmpty())
        return;
    QRect d(dstTopLeft + (s.topLeft() - srcRect.topLeft()), s.size());
    const QRect clipped = d.intersected(dst.rect());
    if (clipped.isEmpty())
        return;
    s.translate(clipped.topLeft() - d.topLeft());
    for (int row = 0; row < clipped.height(); ++row)
        std::memmove(PixelRow(dst, clipped.top() + row) + clipped.left(),
                     PixelRow(src, s.top() + row) + s.left(), static_cast<size_t>(clipped.width()) * 4);
}

void StretchOpaque(QImage &dst, const QRect &dstRect, const QImage &src, const QRect &srcRect)
{
    if (!IsRaster(dst) || !IsRaster(src))
        return;
    if (dstRect.width() <= 0 || dstRect.height() <= 0 || srcRect.width() <= 0 || srcRect.height() <= 0)
        return;
    const QRect clipped = dstRect.intersected(dst.rect());
    if (clipped.isEmpty())
        return;

    std::vector<int> columns;
    NearestSourceIndices(columns, clipped.left(), clipped.right() + 1, dstRect.left(), dstRect.width(),
                         srcRect.left(), srcRect.width(), src.width());
    std::vector<int> rows;
    NearestSourceIndices(rows, clipped.top(), clipped.bottom() + 1, dstRect.top(), dstRect.height(),
                         srcRect.top(), srcRect.height(), src.height());

    const int count = clipped.width();
    const int *column = columns.data();
    const uint32_t *previousSource = nullptr;
    const uint32_t *previousOut = nullptr;
    for (int i = 0; i < clipped.height(); ++i) {
        const uint32_t *in = PixelRow(src, rows[static_cast<size_t>(i)]);
        uint32_t *out = PixelRow(dst, clipped.top() + i) + clipped.left();
        if (in == previousSource) {
            // Enlarging: the row is the one just made.
            std::memcpy(out, previousOut, static_cast<size_t>(count) * 4);
        } else {
            for (int x = 0; x < count; ++x)
                out[x] = in[column[x]] | kAlphaOpaque;
        }
        previousSource = in;
        previousOut = out;
    }
}

void KeyedCopy(QImage &dst, const QImage &src, uint32_t keyColorRef)
{
    if (!IsRaster(dst) || !IsRaster(src) || dst.size() != src.size())
        return;
    const uint32_t key = ColorRefToQRgb(keyColorRef) & kColourBits;
    const int width = dst.width();
    for (int y = 0; y < dst.height(); ++y) {
        const uint32_t *in = PixelRow(src, y);
        uint32_t *out = PixelRow(dst, y);
        for (int x = 0; x < width; ++x) {
            const uint32_t s = in[x];
            out[x] = (s & kColourBits) != key ? (s | kAlphaOpaque) : out[x];
        }
    }
}

void DrawLine(QImage &dst, QPoint from, QPoint to, int penWidth, uint32_t colorRef)
{
    if (!IsRaster(dst))
        return;
    QPainter painter(&dst);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColorFromColorRef(colorRef), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
}

void FillPolygonWinding(QImage &dst, const QPolygon &polygon, uint32_t colorRef)
{
    if (!IsRaster(dst) || polygon.size() < 3)
        return;
    QPainter painter(&dst);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColorFromColorRef(colorRef));
    painter.drawPolygon(polygon, Qt::WindingFill);
}

void DrawText(QPainter &painter, const QTransform &world, const QString &text, const LogFont &font,
              uint32_t textColorRef)
{
    const QFont qfont = ToQFont(font);
    painter.save();
    painter.setTransform(world);
    painter.setFont(qfont);
    painter.setPen(QColorFromColorRef(textColorRef));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QPointF(0, QFontMetrics(qfont).ascent()), text);
    painter.restore();
}

QSize TextExtent(const QString &text, const LogFont &font)
{
    const QFontMetrics metrics(ToQFont(font));
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

} // namespace vormica::render
