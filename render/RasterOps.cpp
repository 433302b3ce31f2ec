#include "render/RasterOps.h"

#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/PixelRounding.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

namespace {

// AddressSanitizer watches the heap only: under it every raster stays there.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#define VORMICA_MAPPED_RASTERS 1
#endif

#if defined(VORMICA_MAPPED_RASTERS)
// A raster of several megabytes gets a mapping of its own in 2 MB pages: its
// first writes then fault once per 2 MB instead of once per 4 KB, and those
// faults took as long as computing a turned picture's pixels.
constexpr size_t kLargePage = size_t(2) << 20;
constexpr int64_t kOwnMappingBytes = int64_t(4) << 20;

struct Mapping {
    void *base;
    size_t length;
};

void Unmap(void *info)
{
    const auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->base, mapping->length);
    delete mapping;
}

// Null when the system refuses the mapping; the caller then takes Qt's.
QImage MappedRaster(int width, int height)
{
    const size_t bytes = size_t(width) * size_t(height) * 4;
    const size_t length = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void *reserved =
        mmap(nullptr, length + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return {};
    // Aligned to a large page, the slack before and after given back.
    const auto start = reinterpret_cast<uintptr_t>(reserved);
    const uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start)
        munmap(reserved, aligned - start);
    if (const uintptr_t tail = start + length + kLargePage - (aligned + length))
        munmap(reinterpret_cast<void *>(aligned + length), tail);
    void *base = reinterpret_cast<void *>(aligned);
    madvise(base, length, MADV_HUGEPAGE); // only advice: small pages serve as well
    auto *mapping = new Mapping{base, length};
    QImage image(static_cast<uchar *>(base), width, height, qsizetype(width) * 4, QImage::Format_RGB32, Unmap,
                 mapping);
    if (image.isNull())
        Unmap(mapping);
    return image;
}
#endif

} // namespace

QImage CreateRaster(int width, int height)
{
    if (!RasterSizeAllowed(width, height))
        return {};
#if defined(VORMICA_MAPPED_RASTERS)
    if (int64_t(width) * height * 4 >= kOwnMappingBytes) {
        QImage mapped = MappedRaster(width, height);
        if (!mapped.isNull())
            return mapped;
    }
#endif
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

namespace {

// Qt keeps glyphs up to this size in its glyph cache and draws larger ones
// from their outlines. A glyph no installed face has goes through the cache
// at any size, as an em-square image: at a giant em that is gigabytes.
constexpr double kMaxCachedGlyph = 64.0;
// Qt fills the outlines of a run as one path, in a time that grows faster
// than the number of glyphs once they are thousands of pixels high (a second
// for sixteen condensed letters); such glyphs are filled one by one.
constexpr int kMaxEmFilledTogether = 1024;
// Qt lays text out in 26.6 fixed point: a line must stay far inside its range.
constexpr double kMaxLaidOutWidth = 4'000'000.0;

double StretchFactor(const QFont &font)
{
    return font.stretch() <= 0 ? 1.0 : font.stretch() / 100.0;
}

// How far the transform stretches a length in its most stretching direction:
// a text scaled by 10,000 one way and 1/10,000 the other keeps its area but
// not its glyphs' size.
double LargestScale(const QTransform &m)
{
    const double sum = m.m11() * m.m11() + m.m12() * m.m12() + m.m21() * m.m21() + m.m22() * m.m22();
    const double det = m.m11() * m.m22() - m.m12() * m.m21();
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4.0 * det * det))) / 2.0);
}

// Qt draws a run from its glyph cache when the em times the transform's area
// scale is small, whatever the face's stretch or a one-way scale: such glyphs
// can be far larger than FreeType renders, and Qt then copies from a glyph
// that failed to render.
bool QtWouldCache(const QFont &laid, const QTransform &toDevice)
{
    const double em = laid.pixelSize();
    return em * em * std::abs(toDevice.determinant()) <= kMaxCachedGlyph * kMaxCachedGlyph;
}

// The glyphs' outlines filled as Qt fills them when it does not cache them.
void FillGlyphOutlines(QPainter &painter, const QRawFont &raw, const QList<quint32> &glyphs,
                       const QList<QPointF> &positions, const QColor &colour)
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (qsizetype i = 0; i < glyphs.size(); ++i)
        path.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(path, colour);
    painter.restore();
}

// The cell of the text with an em of room on every side, in device pixels.
QRect CellOnDevice(const QTransform &world, qreal advance, qreal cell, const QRect &device)
{
    const QRectF around(-cell, -cell, advance + 2 * cell, 3 * cell);
    return world.mapRect(around).toAlignedRect().intersected(device);
}

QRect DeviceArea(QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    QRect area(0, 0, device ? device->width() : 0, device ? device->height() : 0);
    if (painter.hasClipping()) {
        painter.save();
        painter.resetTransform();
        area = area.intersected(painter.clipBoundingRect().toAlignedRect());
        painter.restore();
    }
    return area;
}

// A text too large for Qt's glyph cache, drawn glyph by glyph from outlines:
// laid out once (at a smaller em when the line would pass Qt's fixed-point
// range, then scaled up), and only the glyphs that can reach the device are
// drawn. A glyph no face has is drawn as Qt draws it, a hollow em square.
QRect DrawTextOutlines(QPainter &painter, const QTransform &world, const QString &text, const QFont &font,
                       const QColor &colour, const QRect &device)
{
    const double stretch = StretchFactor(font);
    QFont laid(font);
    const double widest =
        static_cast<double>(text.size()) * QFontMetricsF(font).maxWidth() * std::max(1.0, stretch);
    if (widest > kMaxLaidOutWidth)
        laid.setPixelSize(
            std::max(1, static_cast<int>(std::floor(font.pixelSize() * kMaxLaidOutWidth / widest))));
    const double k = static_cast<double>(font.pixelSize()) / laid.pixelSize();

    QTextLayout layout(text);
    LayOutTextLine(layout, laid);
    const QTextLine line = layout.lineAt(0);
    if (!line.isValid())
        return {};
    // The baseline where drawText puts it: the face's rounded ascent at the true size.
    const QTransform toDevice = QTransform::fromTranslate(0, -line.ascent()) * QTransform::fromScale(k, k) *
                                QTransform::fromTranslate(0, QFontMetrics(font).ascent()) * world;
    const QRectF visible(device);
    const double em = laid.pixelSize();
    const double cell = line.ascent() + line.descent();

    painter.save();
    painter.setTransform(toDevice);
    painter.setPen(colour);
    QRectF touched;
    for (QGlyphRun run : layout.glyphRuns()) {
        run.setOverline(false);
        run.setUnderline(false);
        run.setStrikeOut(false);
        const QRawFont raw = run.rawFont();
        // The box face Qt falls back on has no size of its own.
        const bool box = raw.pixelSize() <= 0;
        const double reach =
            2.0 * (std::max(em, box ? 0.0 : raw.maxCharWidth()) * std::max(1.0, stretch) + cell);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        for (qsizetype i = 0; i < std::min(glyphs.size(), positions.size()); ++i) {
            const QPointF p = positions[i];
            const QRectF around =
                toDevice.mapRect(QRectF(p.x() - reach, p.y() - reach, 2 * reach, 2 * reach));
            if (!around.intersects(visible))
                continue;
            touched |= around;
            keptGlyphs.append(glyphs[i]);
            keptPositions.append(p);
        }
        if (keptGlyphs.isEmpty())
            continue;
        if (box) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(QPen(colour, 0));
            painter.setBrush(Qt::NoBrush);
            for (const QPointF &p : std::as_const(keptPositions))
                painter.drawRect(QRectF(p.x() + 2, p.y() - em + 2, em - 5, em - 5));
            painter.restore();
        } else if (QtWouldCache(laid, toDevice)) {
            FillGlyphOutlines(painter, raw, keptGlyphs, keptPositions, colour);
        } else if (font.pixelSize() <= kMaxEmFilledTogether) {
            run.setGlyphIndexes(keptGlyphs);
            run.setPositions(keptPositions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        } else {
            for (qsizetype i = 0; i < keptGlyphs.size(); ++i) {
                run.setGlyphIndexes({keptGlyphs[i]});
                run.setPositions({keptPositions[i]});
                painter.drawGlyphRun(QPointF(0, 0), run);
            }
        }
    }
    // Underline and strike-out across the whole line, clipped like the glyphs.
    const QFontMetricsF metrics(laid);
    const double thickness = std::max(metrics.lineWidth(), 1.0 / k);
    const double baseline = line.ascent();
    const QRectF lineBox(0, 0, line.horizontalAdvance(), 0);
    if (font.underline())
        painter.fillRect(lineBox.adjusted(0, baseline + metrics.underlinePos(), 0,
                                          baseline + metrics.underlinePos() + thickness),
                         colour);
    if (font.strikeOut())
        painter.fillRect(lineBox.adjusted(0, baseline - metrics.strikeOutPos(), 0,
                                          baseline - metrics.strikeOutPos() + thickness),
                         colour);
    painter.restore();
    if (font.underline() || font.strikeOut())
        touched |= toDevice.mapRect(QRectF(0, 0, line.horizontalAdvance(), 2 * cell));
    return touched.toAlignedRect().intersected(device);
}

} // namespace

void LayOutTextLine(QTextLayout &layout, const QFont &font)
{
    layout.clearLayout();
    layout.setFont(font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(static_cast<int>(layout.text().size()));
    layout.endLayout();
}

QRect DrawText(QPainter &painter, const QTransform &world, const QString &text, const QFont &font,
               uint32_t textColorRef)
{
    const QRect device = DeviceArea(painter);
    const QColor colour = QColorFromColorRef(textColorRef);
    const double size = font.pixelSize() * LargestScale(world);
    if (size * std::max(1.0, StretchFactor(font)) > kMaxCachedGlyph)
        return DrawTextOutlines(painter, world, text, font, colour, device);

    const QFontMetrics metrics(font);
    const QRect touched =
        CellOnDevice(world, metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent(), device);
    if (touched.isEmpty())
        return {};
    painter.save();
    painter.setTransform(world);
    painter.setFont(font);
    painter.setPen(colour);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.restore();
    return touched;
}

QRect DrawText(QPainter &painter, const QTransform &world, const QString &text, const LogFont &font,
               uint32_t textColorRef)
{
    return DrawText(painter, world, text, ToQFont(font), textColorRef);
}

QSize TextExtent(const QString &text, const LogFont &font)
{
    const QFontMetrics metrics(ToQFont(font));
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

} // namespace vormica::render
