#include "render/SkinCompositor.h"

#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/KeyColours.h"
#include "render/PixelRounding.h"
#include "render/RasterOps.h"

#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <cmath>

namespace vormica::render {

namespace {

constexpr uint32_t kColourBits = 0x00FFFFFFu;
constexpr double kPageTop = 87.0;
constexpr double kPageHeightPerWidth = 0.566176;

// A scratch layer of the given size, reusing `slot` when it already fits.
QImage &Layer(QImage &slot, int width, int height)
{
    if (slot.width() != width || slot.height() != height || slot.format() != QImage::Format_RGB32)
        slot = CreateRaster(width, height);
    return slot;
}

// Steps 6 and 7 of the composition in one pass: the key layer goes over the
// grey layer (in normal mode only where it is not the outside key), and the
// result over the target wherever it is not the inside key. The grey layer is
// read, never written, since nothing reads it afterwards.
void MergeLayers(QImage &target, const QImage &greyLayer, const QImage &keyLayer, bool insideOnly)
{
    const uint32_t outsideKey = ColorRefToQRgb(kOutsideKey) & kColourBits;
    const uint32_t insideKey = ColorRefToQRgb(kInsideKey) & kColourBits;
    const int width = target.width();
    for (int y = 0; y < target.height(); ++y) {
        const uint32_t *grey = PixelRow(greyLayer, y);
        const uint32_t *key = PixelRow(keyLayer, y);
        uint32_t *out = PixelRow(target, y);
        for (int x = 0; x < width; ++x) {
            const uint32_t k = key[x];
            const uint32_t g = (insideOnly || (k & kColourBits) != outsideKey) ? k : grey[x];
            out[x] = (g & kColourBits) != insideKey ? (g | 0xFF000000u) : out[x];
        }
    }
}

} // namespace

void DrawPicture(QImage &target, QImage &greyLayer, const ViewMapping &mapping, const PlacedRaster &picture)
{
    if (!picture.hasContent)
        return;
    const int32_t W = mapping.pixelRect.Width();
    const int32_t H = mapping.pixelRect.Height();
    const WorldRect P = picture.WorldBounds();
    const WorldRect &V = mapping.visible;
    const WorldRect I = WorldRect::Intersection(P, V);
    const WorldRect D = WorldRect::Normalise(I, V);
    const WorldRect S = WorldRect::Normalise(I, P);

    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    const int32_t x0 = RoundToPixel(fw * D.left), x1 = RoundToPixel(fw * D.right);
    const int32_t y0 = RoundToPixel(fh * (1.0f - D.top)), y1 = RoundToPixel(fh * (1.0f - D.bottom));
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const int32_t sx0 = RoundToPixel(w * S.left), sx1 = RoundToPixel(w * S.right);
    const int32_t sy0 = RoundToPixel(h * (1.0f - S.top)), sy1 = RoundToPixel(h * (1.0f - S.bottom));

    const QRect dst(x0, y0, x1 - x0, y1 - y0);
    const QRect src(sx0, sy0, sx1 - sx0, sy1 - sy0);
    StretchOpaque(target, dst, picture.rotatedBitmap, src);
    StretchOpaque(greyLayer, dst, picture.rotatedGreyBitmap, src);
}

void DrawOutlineMask(QImage &keyLayer, const ViewMapping &mapping, uint32_t outsideColour, uint32_t insideKey,
                     bool drawOutline, const OutlineShape &outline)
{
    if (keyLayer.isNull())
        return;
    const int32_t W = mapping.pixelRect.Width();
    const int32_t H = mapping.pixelRect.Height();
    FillSolid(keyLayer, QRect(0, 0, W, H), outsideColour);
    const int n = outline.PointCount();
    if (n == 0)
        return;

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

    QPainter painter(&keyLayer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColorFromColorRef(drawOutline ? kOutlineColour : insideKey), 2, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    for (int i = 0; i < n; ++i) {
        const QPoint a = polygon[i];
        const QPoint b = polygon[i + 1];
        if (a != b)
            painter.drawLine(a, b);
    }
    // Filled after the edges, so the fill covers the inner half of the line.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColorFromColorRef(insideKey));
    painter.drawPolygon(polygon, Qt::WindingFill);
}

void DrawTextTag(QPainter &painter, const TextTag &textTag, const ViewMapping &mapping,
                 const PlacedRaster &textRaster, float alphaRadians)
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

    // The cell height follows the placement; below one pixel nothing would
    // show, and a zero height would ask for the default size instead.
    LogFont font = textTag.font;
    font.lfHeight = TruncateToInt(th);
    if (font.lfHeight < 1)
        return;

    const float c = std::cos(alphaRadians);
    const float s = std::sin(alphaRadians);
    DrawText(painter, QTransform(c, -s, s, c, X0, Y0), textTag.text, font, textTag.colour);
}

void DrawTextTag(QImage &target, const TextTag &textTag, const ViewMapping &mapping, const PlacedRaster &textRaster,
                 float alphaRadians)
{
    if (target.isNull())
        return;
    QPainter painter(&target);
    DrawTextTag(painter, textTag, mapping, textRaster, alphaRadians);
}

void ComposeSkin(QImage &target, const ViewMapping &mapping, const PlacedRaster &picture,
                 const PlacedRaster &textRaster, const OutlineShape &outline, bool insideOnly, bool textShown,
                 const TextTag &textTag, bool drawOutline, ComposeScratch *scratch)
{
    const int32_t W = mapping.pixelRect.Width();
    const int32_t H = mapping.pixelRect.Height();
    if (W <= 0 || H <= 0 || target.width() != W || target.height() != H)
        return;
    if (target.format() != QImage::Format_RGB32)
        target.convertTo(QImage::Format_RGB32);

    ComposeScratch local;
    ComposeScratch &layers = scratch ? *scratch : local;
    QImage &grey = Layer(layers.greyLayer, W, H);
    QImage &key = Layer(layers.keyLayer, W, H);
    if (grey.isNull() || key.isNull())
        return;

    FillSolid(grey, kColourWhite);
    DrawPicture(target, grey, mapping, picture);
    DrawOutlineMask(key, mapping, insideOnly ? kOutsideKeyInsideOnly : kOutsideKey, kInsideKey, drawOutline, outline);
    if (textShown) {
        const float alpha = textRaster.placement.angle * kRadiansPerDegree;
        DrawTextTag(grey, textTag, mapping, textRaster, alpha);
        DrawTextTag(target, textTag, mapping, textRaster, alpha);
    }
    MergeLayers(target, grey, key, insideOnly);
}

void DrawSelectionFrame(QPainter &painter, const ViewMapping &mapping, const WorldRect &bounds, float handleHalfSize,
                        WorldPoint rotationHandle, bool cornerHandlesOnly)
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
        // A square from (X − h, Y − h) to (X + h, Y + h), right and bottom
        // edges exclusive: 2h pixels a side including its outline.
        painter.drawRect(QRect(pixel[i].x() - half, pixel[i].y() - half, 2 * half - 1, 2 * half - 1));
    }
    painter.restore();
}

QRect PrintPageRect(int printableWidth)
{
    return QRect(0, static_cast<int>(kPageTop), printableWidth,
                 RoundToPixel(static_cast<double>(printableWidth) * kPageHeightPerWidth));
}

void PrintRaster(QPainter &painter, const QImage &skinRaster, int printableWidth)
{
    if (skinRaster.isNull() || printableWidth <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(PrintPageRect(printableWidth)), skinRaster);
    painter.restore();
}

} // namespace vormica::render
