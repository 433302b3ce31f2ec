/*
 * Places outline points in the world: the box, scaled by the placement, is centred on placement.x
 * and placement.y, and its top edge has the larger y, so v grows downward while world y grows
 * upward.
 */
#include "render/OutlineShape.h"

namespace vormica::render {

WorldRect OutlineShape::WorldBounds() const
{
    WorldRect r;
    const float h = boxHeight * placement.scaleY;
    r.top = h * 0.5f + placement.y;
    r.bottom = r.top - h;
    const float w = boxWidth * placement.scaleX;
    r.left = placement.x - w * 0.5f;
    r.right = r.left + w;
    return r;
}

WorldPoint OutlineShape::MapPoint(const OutlinePoint &p) const
{
    const float h = boxHeight * placement.scaleY;
    const float w = boxWidth * placement.scaleX;
    const float top = h * 0.5f + placement.y;
    const float left = placement.x - w * 0.5f;
    return {left + p.u * w, top - p.v * h};
}

} // namespace vormica::render
