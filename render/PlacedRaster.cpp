#include "render/PlacedRaster.h"

#include "render/TextTag.h"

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

void PlacedRaster::Clear() {}
int PlacedRaster::LoadPicture(const QString &) { return 0; }
int PlacedRaster::LoadPictureFromBytes(const QByteArray &) { return 0; }
void PlacedRaster::RenderTextTag(TextTag &) {}
void PlacedRaster::PrepareForDrawing() {}
void PlacedRaster::MakeGreyCopy() {}

} // namespace vormica::render
