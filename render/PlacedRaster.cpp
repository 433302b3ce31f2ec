#include "render/PlacedRaster.h"

#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/PictureDecoder.h"
#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/ReducedCopies.h"
#include "render/TextTag.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace vormica::render {

namespace {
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
    hasContent = 0;
}

int PlacedRaster::LoadPicture(const QString &path)
{
    Clear();
    return TakePicture(PictureDecoder::DecodeFile(path));
}

int PlacedRaster::LoadPictureFromBytes(const QByteArray &bytes)
{
    Clear();
    return TakePicture(PictureDecoder::Decode(bytes));
}

int PlacedRaster::LoadDecodedPicture(const QImage &picture)
{
    Clear();
    return TakePicture(picture);
}

int PlacedRaster::TakePicture(const QImage &picture)
{
    if (picture.isNull())
        return 0;
    imageHolder = picture;
    sourceBitmap = imageHolder; // shares the holder's pixels
    reducedCopies = std::make_shared<ReducedCopies>(imageHolder);
    width = unrotatedWidth = picture.width();
    height = unrotatedHeight = picture.height();
    placement.angle = 0.0f;
    rotationDirty = 1;
    UpdatePivot();
    hasContent = 1;
    return 1;
}

void PlacedRaster::RenderTextTag(TextTag &textTag)
{
    Clear();
    const QFont font = ToQFont(textTag.font);
    const QFontMetrics metrics(font);
    const int cx = metrics.horizontalAdvance(textTag.text);
    const int cy = metrics.ascent() + metrics.descent();
    unrotatedWidth = cx;
    unrotatedHeight = cy;
    textTag.width = cx;
    textTag.height = cy;

    // The extent, not the bitmap, gives the text tag its size: a text too large
    // to hold as one raster still has its place on the workspace.
    sourceBitmap = CreateRaster(cx, cy);
    if (!sourceBitmap.isNull()) {
        // Drawn on an opaque background, so the whole cell takes the fill colour.
        FillSolid(sourceBitmap, fillColour);
        QPainter painter(&sourceBitmap);
        painter.setFont(font);
        painter.setPen(QColorFromColorRef(textTag.colour));
        painter.drawText(QPointF(0, metrics.ascent()), textTag.text);
    }
    width = cx;
    height = cy;
    placement.angle = 0.0f;
    rotationDirty = 1;
    hasContent = 1;
    restorePending = 1;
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
        rotationDirty = 0;
    }
    if (restorePending) {
        placement = savedPlacement;
        restorePending = 0;
    }
}

} // namespace vormica::render
