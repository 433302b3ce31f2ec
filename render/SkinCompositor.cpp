#include "render/SkinCompositor.h"

#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/KeyColours.h"
#include "render/PictureSampler.h"
#include "render/PixelRounding.h"
#include "render/RasterOps.h"
#include "render/RowThreads.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vormica::render {

namespace {

constexpr double kPageTop = 87.0;
constexpr double kPageHeightPerWidth = 0.566176;

// Outline classes in the composition's mask: what the key layer would hold
// (outside key, edge pen, inside key), one byte a pixel.
constexpr uint8_t kClassOutside = 0;
constexpr uint8_t kClassEdge = 128;
constexpr uint8_t kClassInside = 255;

// The mask of the given size, reusing `slot` when it already fits.
QImage &MaskLayer(QImage &slot, int width, int height)
{
    if (slot.width() != width || slot.height() != height || slot.format() != QImage::Format_Grayscale8)
        slot = RasterSizeAllowed(width, height) ? QImage(width, height, QImage::Format_Grayscale8) : QImage();
    return slot;
}

// The outline's points in window pixels, pressed into the visible area, with
// the first point repeated at the end.
QPolygon OutlinePixels(const ViewMapping &mapping, const OutlineShape &outline)
{
    const int n = outline.PointCount();
    const int32_t W = mapping.pixelRect.Width();
    const int32_t H = mapping.pixelRect.Height();
    const WorldRect B = outline.WorldBounds();
    const WorldRect &V = mapping.visible;
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    QPolygon polygon(n + 1);
    for (int i = 0; i < n; ++i) {
        const OutlinePoint &p = outline.points[static_cast<size_t>(i)];
        float x = B.left + p.u * B.Width();
        float y = B.top - p.v * B.Height();
        // Parts outside the view are pressed onto its border.
        x = x < V.left ? V.left : (x > V.right ? V.right : x);
        y = y < V.bottom ? V.bottom : (y > V.top ? V.top : y);
        polygon[i] = QPoint(RoundToPixel(fw * (x - V.left) / V.Width()),
                            RoundToPixel(fh * (1.0f - (y - V.bottom) / V.Height())));
    }
    polygon[n] = polygon[0];
    return polygon;
}

// The edges with a 2-pixel pen, then the inside by the winding rule, filled
// after the edges so that it covers their inner half.
void PaintOutline(QImage &layer, const QPolygon &polygon, const QColor &edge, const QColor &inside,
                  qreal edgePixels = 2.0)
{
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(edge, edgePixels, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (int i = 0; i + 1 < polygon.size(); ++i) {
        if (polygon[i] != polygon[i + 1])
            painter.drawLine(polygon[i], polygon[i + 1]);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(inside);
    painter.drawPolygon(polygon, Qt::WindingFill);
}

QColor Grey(uint8_t level)
{
    return QColor(level, level, level);
}

// Where and how DrawTextTag draws: the world transform and the font with the
// height the placement gives. `visible` is false when the text would be less
// than a pixel high.
struct TextPlan {
    bool visible = false;
    QTransform world;
    QFont font;
};

TextPlan PlanText(const TextTag &textTag, const ViewMapping &mapping, const PlacedRaster &textRaster,
                  float alphaRadians)
{
    const WorldRect R = textRaster.WorldBounds();
    const WorldRect U = textRaster.UnrotatedBounds();
    const float k = 1.0f / mapping.unitsPerPixel;
    const float cx = R.left + R.Width() * 0.5f;
    const float cy = R.top - R.Height() * 0.5f;
    const float px = static_cast<float>(RoundToPixel((cx - mapping.visible.left) * k));
    const float py = static_cast<float>(RoundToPixel((mapping.visible.top - cy) * k));
    const float th = U.Height() * k;
    const float hw = U.Width() * k * 0.5f;
    const float hh = th * 0.5f;
    const float theta = -alphaRadians;
    const float A = hw * std::cos(theta) - hh * std::sin(theta) - hw;
    const float B = hh * std::cos(theta) + hw * std::sin(theta) - hh;
    const int32_t X0 = RoundToPixel(px - hw - A);
    const int32_t Y0 = RoundToPixel(py - hh - B);

    TextPlan plan;
    // The cell height follows the placement; below one pixel nothing would
    // show, and a zero height would ask for the default size instead.
    LogFont font = textTag.font;
    font.lfHeight = TruncateToInt(th);
    plan.visible = font.lfHeight >= 1;
    if (!plan.visible)
        return plan;
    // A record's width is the text's width at the record's own size: the
    // stretch it makes there is kept at every zoom and scale, so the text
    // grows in both directions with its height, as the tag's box does.
    font.lfWidth = 0;
    plan.font = ToQFont(font);
    if (textTag.font.lfWidth != 0)
        plan.font.setStretch(ToQFont(textTag.font).stretch());
    const float c = std::cos(alphaRadians);
    const float s = std::sin(alphaRadians);
    plan.world = QTransform(c, -s, s, c, X0, Y0);
    return plan;
}

// A picture kept over white (PlacedRaster::coverageBitmap) put over the
// pixels `out` holds: over white w = a·c + (1 − a)·255, so over b it is
// w − (1 − a)·(255 − b), sampled at the same points as the picture.
void ColourRunOver(const PictureSampler &picture, const PictureSampler &coverage, int y, int from, int to,
                   uint32_t *out)
{
    constexpr int kChunk = 64;
    uint32_t under[kChunk], cover[kChunk];
    for (int x = from; x < to; x += kChunk) {
        const int n = std::min(kChunk, to - x);
        uint32_t *o = out + (x - from);
        std::copy(o, o + n, under);
        picture.ColourRun(y, x, x + n, o);
        coverage.ColourRun(y, x, x + n, cover);
        for (int i = 0; i < n; ++i) {
            const uint32_t clear = 255u - (cover[i] & 0xFFu);
            if (clear == 0)
                continue;
            uint32_t result = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const int w = int((o[i] >> shift) & 0xFFu);
                const int b = int((under[i] >> shift) & 0xFFu);
                const int v = w - int((clear * uint32_t(255 - b) + 127u) / 255u);
                result |= uint32_t(std::clamp(v, 0, 255)) << shift;
            }
            o[i] = result;
        }
    }
}

// Kept samples to target pixels by their classes: inside the colour, on the
// edge black, outside the grey or, inside-only, white.
void PickByClass(const uint32_t *samples, const uint8_t *classes, uint32_t *out, int n, bool insideOnly)
{
    const uint32_t white = ColorRefToQRgb(kColourWhite);
    const uint32_t black = ColorRefToQRgb(kOutlineColour);
    int x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i inside = _mm_set1_epi32(-1);
    const __m128i edge = _mm_set1_epi32(static_cast<int>(kClassEdge * 0x01010101u));
    const __m128i blackPixels = _mm_set1_epi32(static_cast<int>(black));
    const __m128i whitePixels = _mm_set1_epi32(static_cast<int>(white));
    for (; x + 4 <= n; x += 4) {
        int four;
        std::memcpy(&four, classes + x, 4);
        __m128i c = _mm_cvtsi32_si128(four);
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c); // each class in all four bytes of its lane
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i *>(samples + x));
        const __m128i colour = _mm_or_si128(p, opaque);
        __m128i outside = whitePixels;
        if (!insideOnly) {
            const __m128i g = _mm_srli_epi32(p, 24);
            outside = _mm_or_si128(_mm_or_si128(g, _mm_slli_epi32(g, 8)), _mm_or_si128(_mm_slli_epi32(g, 16), opaque));
        }
        const __m128i isInside = _mm_cmpeq_epi32(c, inside);
        const __m128i isEdge = _mm_cmpeq_epi32(c, edge);
        __m128i r = _mm_or_si128(_mm_and_si128(isEdge, blackPixels), _mm_andnot_si128(isEdge, outside));
        r = _mm_or_si128(_mm_and_si128(isInside, colour), _mm_andnot_si128(isInside, r));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), r);
    }
#endif
    for (; x < n; ++x) {
        const uint32_t p = samples[x];
        const uint8_t c = classes[x];
        const uint32_t outside = insideOnly ? white : PictureSampler::PackedGrey(p);
        out[x] = c == kClassInside ? PictureSampler::PackedColour(p) : (c == kClassEdge ? black : outside);
    }
}

// Writes the picture and the outline's classes into the target in one pass:
// outside the grey picture on white (white when `insideOnly`), inside the
// colour picture over the target's own pixels, black on the edges.
//
// The picture's part is walked in bands of rows and, within a band, in tiles
// of columns: a turned picture's row crosses thousands of the decoded
// picture's rows, and walking it whole would touch a new memory page for
// nearly every pixel.
void ComposeRows(QImage &target, const QImage &mask, const PictureSampler &picture, const SampleCache *held,
                 bool insideOnly, int threads, const PictureSampler *coverage = nullptr)
{
    constexpr int kBandRows = 48;
    constexpr int kTileColumns = 64;
    const int W = target.width();
    const int H = target.height();
    const uint32_t white = ColorRefToQRgb(kColourWhite);
    const uint32_t black = ColorRefToQRgb(kOutlineColour);
    // The rows are found once here: asking the images for a row in every
    // tile costs as much as sampling a few of its pixels, and the threads
    // then never ask the target to detach.
    uchar *const targetBits = target.bits();
    const qsizetype targetStride = target.bytesPerLine();
    const uchar *const maskBits = mask.constBits();
    const qsizetype maskStride = mask.bytesPerLine();
    const auto targetRow = [&](int y) { return reinterpret_cast<uint32_t *>(targetBits + targetStride * y); };
    const auto maskRow = [&](int y) { return maskBits + maskStride * y; };

    const auto plain = [&](int y, int from, int to) {
        const uint8_t *m = maskRow(y);
        uint32_t *out = targetRow(y);
        for (int x = from; x < to; ++x) {
            const uint8_t c = m[x];
            if (c == kClassOutside)
                out[x] = white;
            else if (c == kClassEdge)
                out[x] = black;
        }
    };
    // Runs of one class within [from, to) of a row of the picture's part.
    const auto pictureRun = [&](int y, int from, int to) {
        const uint8_t *m = maskRow(y);
        uint32_t *out = targetRow(y);
        if (held) {
            // The samples are there: each pixel picks by its class, no runs.
            PickByClass(held->Samples(y, from), m + from, out + from, to - from, insideOnly);
            return;
        }
        int x = from;
        while (x < to) {
            const uint8_t c = m[x];
            int end = x + 1;
            while (end < to && m[end] == c)
                ++end;
            if (c == kClassEdge)
                std::fill(out + x, out + end, black);
            else if (c == kClassInside && coverage)
                ColourRunOver(picture, *coverage, y, x, end, out + x);
            else if (c == kClassInside)
                picture.ColourRun(y, x, end, out + x);
            else if (insideOnly)
                std::fill(out + x, out + end, white);
            else
                picture.GreyRun(y, x, end, out + x);
            x = end;
        }
    };

    const bool shows = picture.Shows();
    const int left = shows ? picture.Left() : W, right = shows ? picture.Right() : W;
    // Each thread takes whole bands of rows and writes only those.
    const int bands = (H + kBandRows - 1) / kBandRows;
    ForEachRowRange(bands, ThreadCount(threads, int64_t(W) * H), [&](int firstBand, int lastBand) {
        for (int band = firstBand * kBandRows; band < std::min(H, lastBand * kBandRows); band += kBandRows) {
            const int bandEnd = std::min(H, band + kBandRows);
            const int y0 = shows ? std::clamp(picture.Top(), band, bandEnd) : bandEnd;
            const int y1 = shows ? std::clamp(picture.Bottom(), y0, bandEnd) : bandEnd;
            for (int y = band; y < bandEnd; ++y) {
                if (y < y0 || y >= y1) {
                    plain(y, 0, W);
                } else {
                    plain(y, 0, left);
                    plain(y, right, W);
                }
            }
            // Kept samples are read in order, row by row; the picture
            // itself tile by tile.
            if (held) {
                for (int y = y0; y < y1; ++y)
                    pictureRun(y, left, right);
            }
            for (int tile = left; !held && tile < right && y0 < y1; tile += kTileColumns) {
                const int tileEnd = std::min(right, tile + kTileColumns);
                for (int y = y0; y < y1; ++y)
                    pictureRun(y, tile, tileEnd);
            }
        }
    });
}

// After the text: the edges stay black and, inside-only, the outside white.
void RestoreClasses(QImage &target, const QImage &mask, const QRect &area, bool insideOnly)
{
    const uint32_t white = ColorRefToQRgb(kColourWhite);
    const uint32_t black = ColorRefToQRgb(kOutlineColour);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uint8_t *m = mask.constScanLine(y);
        uint32_t *out = PixelRow(target, y);
        for (int x = area.left(); x <= area.right(); ++x) {
            if (m[x] == kClassEdge)
                out[x] = black;
            else if (insideOnly && m[x] == kClassOutside)
                out[x] = white;
        }
    }
}

} // namespace

void DrawPicture(QImage &target, QImage &greyLayer, const ViewMapping &mapping, const PlacedRaster &picture)
{
    const int W = mapping.pixelRect.Width(), H = mapping.pixelRect.Height();
    if (target.width() != W || target.height() != H || greyLayer.size() != target.size() ||
        target.format() != QImage::Format_RGB32 || greyLayer.format() != QImage::Format_RGB32)
        return;
    const PictureSampler sampler(mapping, picture);
    if (!sampler.Shows())
        return;
    for (int y = sampler.Top(); y < sampler.Bottom(); ++y) {
        sampler.ColourRun(y, sampler.Left(), sampler.Right(), PixelRow(target, y) + sampler.Left());
        sampler.GreyRun(y, sampler.Left(), sampler.Right(), PixelRow(greyLayer, y) + sampler.Left());
    }
}

void DrawOutlineMask(QImage &keyLayer, const ViewMapping &mapping, uint32_t outsideColour, uint32_t insideKey,
                     bool drawOutline, const OutlineShape &outline)
{
    if (keyLayer.isNull())
        return;
    FillSolid(keyLayer, QRect(0, 0, mapping.pixelRect.Width(), mapping.pixelRect.Height()), outsideColour);
    if (outline.PointCount() == 0)
        return;
    PaintOutline(keyLayer, OutlinePixels(mapping, outline),
                 QColorFromColorRef(drawOutline ? kOutlineColour : insideKey), QColorFromColorRef(insideKey));
}

void DrawTextTag(QPainter &painter, const TextTag &textTag, const ViewMapping &mapping,
                 const PlacedRaster &textRaster, float alphaRadians)
{
    const TextPlan plan = PlanText(textTag, mapping, textRaster, alphaRadians);
    if (plan.visible)
        DrawText(painter, plan.world, textTag.text, plan.font, textTag.colour);
}

void DrawTextTag(QImage &target, const TextTag &textTag, const ViewMapping &mapping,
                 const PlacedRaster &textRaster, float alphaRadians)
{
    if (target.isNull())
        return;
    QPainter painter(&target);
    DrawTextTag(painter, textTag, mapping, textRaster, alphaRadians);
}

// The layers of the composition are never needed whole. What the target ends
// up with is decided pixel by pixel by the outline's class: outside, the grey
// layer (grey picture on white, then the text) or white; inside, the target
// (colour picture, then the text); on the edge, black. So the picture is
// sampled once per pixel, in colour or in grey as its class shows, the text is drawn
// once over both, and the edges (and, inside-only, the outside) are put back
// where the text touched them. A key-coloured text passes as it would through
// the layers: a grey-layer pixel can equal the inside key only where the text
// covers it fully, and there the target holds the same colour.
void ComposeSkin(QImage &target, const ViewMapping &mapping, const PlacedRaster &picture,
                 const PlacedRaster &textRaster, const OutlineShape &outline, bool insideOnly, bool textShown,
                 const TextTag &textTag, bool drawOutline, ComposeScratch *scratch, float edgePixels)
{
    const int32_t W = mapping.pixelRect.Width();
    const int32_t H = mapping.pixelRect.Height();
    if (W <= 0 || H <= 0 || target.width() != W || target.height() != H)
        return;
    if (target.format() != QImage::Format_RGB32)
        target.convertTo(QImage::Format_RGB32);

    ComposeScratch local;
    QImage &mask = MaskLayer(scratch ? scratch->mask : local.mask, W, H);
    if (mask.isNull())
        return;
    mask.fill(kClassOutside);
    if (outline.PointCount() > 0)
        PaintOutline(mask, OutlinePixels(mapping, outline), Grey(drawOutline ? kClassEdge : kClassInside),
                     Grey(kClassInside), std::max(edgePixels, 1.0f));

    const int threads = scratch ? scratch->threads : 0;
    const PictureSampler sampler(mapping, picture, scratch && scratch->quick);
    if (picture.coverageBitmap.isNull()) {
        const bool held = scratch && scratch->samples.Prepare(sampler, threads);
        ComposeRows(target, mask, sampler, held ? &scratch->samples : nullptr, insideOnly, threads);
    } else {
        // The coverage sampled through the same placement; the box beyond
        // the picture keeps its fill colour as an opaque picture's does.
        // Kept samples hold no coverage, so a transparent picture samples afresh.
        PlacedRaster coverageRaster = picture;
        coverageRaster.sourceBitmap = picture.coverageBitmap;
        coverageRaster.reducedCopies = picture.coverageCopies;
        coverageRaster.fillColour = kColourWhite;
        const PictureSampler coverage(mapping, coverageRaster, scratch && scratch->quick);
        ComposeRows(target, mask, sampler, nullptr, insideOnly, threads, coverage.Shows() ? &coverage : nullptr);
    }

    if (textShown) {
        const float alpha = textRaster.placement.angle * kRadiansPerDegree;
        const TextPlan plan = PlanText(textTag, mapping, textRaster, alpha);
        if (plan.visible) {
            QRect touched;
            {
                QPainter painter(&target);
                touched = DrawText(painter, plan.world, textTag.text, plan.font, textTag.colour);
            }
            if (!touched.isEmpty())
                RestoreClasses(target, mask, touched, insideOnly);
        }
    }
}

void DrawSelectionFrame(QPainter &painter, const ViewMapping &mapping, const WorldRect &bounds,
                        float handleHalfSize, WorldPoint rotationHandle, bool cornerHandlesOnly)
{
    const int32_t W = mapping.pixelRect.Width();
    const int32_t H = mapping.pixelRect.Height();
    if (W <= 0 || H <= 0)
        return;
    const WorldRect &V = mapping.visible;
    const float h = handleHalfSize;

    std::array<WorldPoint, 9> points;
    const auto corners = HandlePoints(bounds);
    std::copy(corners.begin(), corners.end(), points.begin());
    points[8] = rotationHandle;

    std::array<QPoint, 9> pixel;
    std::array<bool, 9> drawn{};
    for (size_t i = 0; i < points.size(); ++i) {
        const float x = points[i].x;
        const float y = points[i].y;
        if (x + h < V.right && x - h > V.left && y + h < V.top && y - h > V.bottom) {
            pixel[i] = QPoint(ViewMapping::FractionToPixelX(x, V, W), ViewMapping::FractionToPixelY(y, V, H));
            drawn[i] = true;
        } else {
            const int X = x > V.right ? W : (x < V.left ? 0 : ViewMapping::FractionToPixelX(x, V, W));
            const int Y = y < V.bottom ? H : (y > V.top ? 0 : ViewMapping::FractionToPixelY(y, V, H));
            pixel[i] = QPoint(X, Y);
        }
    }
    const PixelPoint centre = mapping.WorldToPixel(bounds.Centre());
    const PixelPoint handle = mapping.WorldToPixel(rotationHandle);

    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(Qt::white);
    painter.drawLine(pixel[0], pixel[2]);
    painter.drawLine(pixel[0], pixel[5]);
    painter.drawLine(pixel[2], pixel[7]);
    painter.drawLine(pixel[5], pixel[7]);
    painter.drawLine(QPoint(handle.x, handle.y), QPoint(centre.x, centre.y));

    const int half = TruncateToInt(h);
    for (size_t i = 0; i < points.size(); ++i) {
        if (!drawn[i])
            continue;
        if (cornerHandlesOnly && (i == 1 || i == 3 || i == 4 || i == 6))
            continue;
        // The rotation handle is a round knob; the others are squares from
        // (X − h, Y − h) to (X + h, Y + h), right and bottom edges exclusive:
        // 2h pixels a side including the outline.
        if (i == 8)
            painter.drawEllipse(pixel[i], half, half);
        else
            painter.drawRect(QRect(pixel[i].x() - half, pixel[i].y() - half, 2 * half - 1, 2 * half - 1));
    }
    painter.restore();
}

QRect PrintPageRect(int printableWidth)
{
    return QRect(0, static_cast<int>(kPageTop), printableWidth,
                 RoundToPixel(static_cast<double>(printableWidth) * kPageHeightPerWidth));
}

void PrintRaster(QPainter &painter, const QImage &skinRaster, const QRect &onPage)
{
    if (skinRaster.isNull() || onPage.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(onPage), skinRaster);
    painter.restore();
}

} // namespace vormica::render
