#include "render/PlacedRaster.h"

#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/PictureDecoder.h"
#include "render/RasterBudget.h"
#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/ReducedCopies.h"
#include "render/TextTag.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace vormica::render {

namespace {

// An ARGB32 picture as the picture over white and its coverage, both RGB32.
bool SplitCoverage(const QImage &decoded, QImage &overWhite, QImage &coverage)
{
    overWhite = QImage(decoded.size(), QImage::Format_RGB32);
    coverage = QImage(decoded.size(), QImage::Format_RGB32);
    if (overWhite.isNull() || coverage.isNull())
        return false;
    for (int y = 0; y < decoded.height(); ++y) {
        const auto *in = reinterpret_cast<const uint32_t *>(decoded.constScanLine(y));
        auto *colour = reinterpret_cast<uint32_t *>(overWhite.scanLine(y));
        auto *cover = reinterpret_cast<uint32_t *>(coverage.scanLine(y));
        for (int x = 0; x < decoded.width(); ++x) {
            const uint32_t a = in[x] >> 24;
            const auto over = [a](uint32_t c) { return (c * a + 255u * (255u - a) + 127u) / 255u; };
            colour[x] = 0xFF000000u | over((in[x] >> 16) & 0xFF) << 16 | over((in[x] >> 8) & 0xFF) << 8 |
                        over(in[x] & 0xFF);
            cover[x] = 0xFF000000u | a << 16 | a << 8 | a;
        }
    }
    return true;
}
WorldRect BoundsOfSize(int32_t w, int32_t h, const Placement &p)
{
    WorldRect r;
    const float scaledH = static_cast<float>(h) * p.scaleY;
    r.top = scaledH * 0.5f + p.y;
    r.bottom = r.top - scaledH;
    const float scaledW = static_cast<float>(w) * p.scaleX;
    r.left = p.x - scaledW * 0.5f;
    r.right = scaledW + r.left;
    return r;
}
// Qt lays text out in 26.6 fixed point: a line must stay far inside its
// range before it is measured at all.
constexpr double kMaxLaidOutWidth = 4'000'000.0;
// Qt keeps glyphs up to this em size in its cache; larger ones it outlines
// one by one, slowly.
constexpr int kMaxDrawnEm = 64;
// The stretch percentage that QFont::AnyStretch stands for.
constexpr int kNaturalStretch = 100;
// Rarely more than one shrink is needed; rounding of the face's metrics may ask for another.
constexpr int kMaxShrinkSteps = 4;

// Makes the font `factor` (< 1) times as large: the em size first, then,
// once it is down to one pixel, the horizontal stretch. False when the font
// cannot become any smaller.
bool ShrinkFont(QFont &font, double factor)
{
    const int em = std::max(font.pixelSize(), 1);
    const double wantedEm = em * factor;
    if (wantedEm >= 1.0) {
        font.setPixelSize(std::max(1, static_cast<int>(std::floor(wantedEm))));
        return true;
    }
    const int stretch = font.stretch() == QFont::AnyStretch ? kNaturalStretch : font.stretch();
    const int wantedStretch = std::max(1, static_cast<int>(std::floor(stretch * wantedEm)));
    if (em == 1 && stretch == wantedStretch)
        return false;
    font.setPixelSize(1);
    font.setStretch(wantedStretch);
    return true;
}

// Draws the laid-out line on an opaque background, so the whole cell takes
// the fill colour, with its baseline where the face's rounded ascent puts it.
void DrawLine(QImage &target, const QTextLayout &layout, const QFontMetrics &metrics, uint32_t fillColour,
              uint32_t textColour)
{
    FillSolid(target, fillColour);
    QPainter painter(&target);
    painter.setPen(QColorFromColorRef(textColour));
    const QTextLine line = layout.lineAt(0);
    const qreal top = line.isValid() ? metrics.ascent() - line.ascent() : 0.0;
    layout.draw(&painter, QPointF(0, top));
}

int LineAdvance(const QTextLayout &layout)
{
    const QTextLine line = layout.lineAt(0);
    return line.isValid() ? qRound(line.horizontalAdvance()) : 0;
}
} // namespace

WorldRect PlacedRaster::WorldBounds() const
{
    return BoundsOfSize(width, height, placement);
}

WorldRect PlacedRaster::UnrotatedBounds() const
{
    return BoundsOfSize(unrotatedWidth, unrotatedHeight, placement);
}

WorldPoint PlacedRaster::RotationHandlePoint() const
{
    const WorldRect b = WorldBounds();
    const float w = b.Width();
    const float h = b.Height();
    // The width is used unless the height is strictly smaller.
    const float r = 0.25f * (h < w ? h : w);
    const float alpha = placement.angle * kRadiansPerDegree;
    const WorldPoint c = b.Centre();
    return {c.x + r * std::cos(alpha), c.y + r * std::sin(alpha)};
}

void PlacedRaster::Clear()
{
    placement = Placement();
    width = 0;
    height = 0;
    imageHolder = QImage();
    sourceBitmap = QImage();
    reducedCopies.reset();
    coverageBitmap = QImage();
    coverageCopies.reset();
    hasContent = false;
}

int PlacedRaster::LoadPicture(const QString &path)
{
    Clear();
    return TakePicture(PictureDecoder::DecodeFile(path));
}

int PlacedRaster::LoadPictureFromBytes(const QByteArray &bytes, PictureDecoder::Status *status)
{
    Clear();
    return TakePicture(PictureDecoder::Decode(bytes, status));
}

int PlacedRaster::LoadDecodedPicture(const QImage &picture)
{
    Clear();
    return TakePicture(picture);
}

int PlacedRaster::LoadPicturePreview(const QImage &reduced, int level, QSize fullSize)
{
    Clear();
    if (reduced.isNull() || reduced.format() != QImage::Format_RGB32 || level < 1 || fullSize.isEmpty())
        return 0;
    reducedCopies = std::make_shared<ReducedCopies>(reduced, level);
    ShowUnturned(fullSize);
    return 1;
}

bool PlacedRaster::CompletePicture(const QImage &picture, std::shared_ptr<ReducedCopies> copies)
{
    if (!IsPreview() || picture.isNull() || picture.format() != QImage::Format_RGB32 ||
        picture.width() != unrotatedWidth || picture.height() != unrotatedHeight)
        return false;
    imageHolder = picture;
    sourceBitmap = imageHolder;
    reducedCopies = copies ? std::move(copies) : std::make_shared<ReducedCopies>(imageHolder);
    return true;
}

int PlacedRaster::TakePicture(const QImage &decoded)
{
    if (decoded.isNull())
        return 0;
    QImage picture = decoded;
    if (decoded.hasAlphaChannel()) {
        const QImage straight = decoded.convertToFormat(QImage::Format_ARGB32);
        if (straight.isNull() || !SplitCoverage(straight, picture, coverageBitmap))
            return 0;
        coverageCopies = std::make_shared<ReducedCopies>(coverageBitmap);
    } else if (decoded.format() != QImage::Format_RGB32) {
        picture = decoded.convertToFormat(QImage::Format_RGB32);
    }
    imageHolder = picture;
    sourceBitmap = imageHolder; // shares the holder's pixels
    reducedCopies = std::make_shared<ReducedCopies>(imageHolder);
    ShowUnturned(picture.size());
    return 1;
}

void PlacedRaster::ShowUnturned(QSize pictureSize)
{
    width = unrotatedWidth = pictureSize.width();
    height = unrotatedHeight = pictureSize.height();
    placement.angle = 0.0f;
    rotationDirty = true;
    UpdatePivot();
    hasContent = true;
}

void PlacedRaster::RenderTextTag(TextTag &textTag)
{
    Clear();
    QFont font = ToQFont(textTag.font);
    // A font far larger than any raster could hold is brought down before
    // Qt measures it, from the widest glyph of the face.
    const double widest = static_cast<double>(textTag.text.size()) * QFontMetricsF(font).maxWidth();
    if (widest > kMaxLaidOutWidth)
        ShrinkFont(font, kMaxLaidOutWidth / widest);

    QTextLayout layout(textTag.text);
    LayOutTextLine(layout, font);
    int cx = LineAdvance(layout);
    int cy = QFontMetrics(font).ascent() + QFontMetrics(font).descent();
    // Turned by any angle, the text raster must fit in kMaxTextRasterSpan:
    // a larger font is drawn as large as fits, in the same proportions.
    for (int step = 0; step < kMaxShrinkSteps && int64_t(cx) + cy > kMaxTextRasterSpan; ++step) {
        if (!ShrinkFont(font, 0.98 * kMaxTextRasterSpan / (double(cx) + cy)))
            break;
        LayOutTextLine(layout, font);
        cx = LineAdvance(layout);
        cy = QFontMetrics(font).ascent() + QFontMetrics(font).descent();
    }
    cy = std::clamp(cy, 0, kMaxTextRasterSpan);
    cx = std::clamp(cx, 0, kMaxTextRasterSpan - cy);

    const QFontMetrics metrics(font);
    unrotatedWidth = cx;
    unrotatedHeight = cy;
    textTag.width = cx;
    textTag.height = cy;

    sourceBitmap = CreateRaster(cx, cy);
    if (!sourceBitmap.isNull()) {
        // The widest a glyph is drawn, in em pixels times the stretch.
        const int stretch = font.stretch() == QFont::AnyStretch ? kNaturalStretch : font.stretch();
        const int64_t drawnWidth = int64_t(font.pixelSize()) * std::max(stretch, kNaturalStretch);
        if (drawnWidth <= int64_t(kMaxDrawnEm) * kNaturalStretch) {
            DrawLine(sourceBitmap, layout, metrics, fillColour, textTag.colour);
        } else {
            // Qt outlines glyphs above its cache size one by one, which takes
            // seconds for a few giant letters, and FreeType may fail to render
            // a widely stretched one at all, leaving Qt to copy from nowhere.
            // The text is drawn at a size whose widest glyph the cache holds
            // and enlarged: this raster gives the tag its size, while the
            // skin draws the text itself from the font.
            QFont drawn(font);
            const int drawnEm = std::max<int>(1, int(int64_t(kMaxDrawnEm) * kNaturalStretch / std::max(stretch, kNaturalStretch)));
            drawn.setPixelSize(std::min(drawnEm, font.pixelSize()));
            const double k = static_cast<double>(drawn.pixelSize()) / font.pixelSize();
            QImage sketch = CreateRaster(std::max(1, qRound(cx * k)), std::max(1, qRound(cy * k)));
            if (!sketch.isNull()) {
                QTextLayout small(textTag.text);
                LayOutTextLine(small, drawn);
                DrawLine(sketch, small, QFontMetrics(drawn), fillColour, textTag.colour);
                StretchOpaque(sourceBitmap, sourceBitmap.rect(), sketch, sketch.rect());
            } else {
                FillSolid(sourceBitmap, fillColour);
            }
        }
    }
    width = cx;
    height = cy;
    placement.angle = 0.0f;
    rotationDirty = true;
    hasContent = true;
    restorePending = true;
}

void PlacedRaster::PrepareForDrawing()
{
    if (!hasContent)
        return;
    if (rotationDirty) {
        const QSize size = RotatedSize(unrotatedWidth, unrotatedHeight, placement.angle * kRadiansPerDegree);
        width = size.width();
        height = size.height();
        placement.x = pivot.x;
        placement.y = pivot.y;
        rotationDirty = false;
    }
    if (restorePending) {
        placement = savedPlacement;
        restorePending = false;
    }
}

} // namespace vormica::render
