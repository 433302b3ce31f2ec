/*
 * Keeps a view's world rectangle, window rectangle and zoom consistent. SetPixelRect resizes
 * `visible` about its centre to the pixel size times unitsPerPixel, and both zoom setters rerun it
 * with the stored pixel rectangle so the centre holds. Scrolling recentres `visible` on a fraction
 * of `extent` without resizing it.
 */
#include "render/ViewMapping.h"

#include "render/PixelRounding.h"

namespace vormica::render {

void ViewMapping::SetPixelRect(int32_t l, int32_t t, int32_t r, int32_t b)
{
    pixelRect = {l, t, r, b};
    const WorldPoint c = visible.Centre();
    // A 400-pixel width at 0.5 units per pixel gives hw 100, so a centre at x 10 spans −90 to 110.
    const float hw = static_cast<float>(r - l) * unitsPerPixel * 0.5f;
    visible.left = c.x - hw;
    visible.right = c.x + hw;
    const float hh = static_cast<float>(b - t) * unitsPerPixel * 0.5f;
    visible.top = c.y + hh;
    visible.bottom = c.y - hh;
}

WorldPoint ViewMapping::PixelToWorld(int32_t px, int32_t py) const
{
    const int32_t w = pixelRect.right - pixelRect.left;
    const int32_t h = pixelRect.bottom - pixelRect.top;
    // px and py count from the pixel rectangle's top-left, since its left and top are not
    // subtracted.
    const float fx = w != 0 ? static_cast<float>(px) / static_cast<float>(w) : 0.0f;
    const float fy = h != 0 ? static_cast<float>(py) / static_cast<float>(h) : 0.0f;
    return {visible.Width() * fx + visible.left, visible.top - visible.Height() * fy};
}

void ViewMapping::ZoomBy(float delta)
{
    // Only the value before the step is checked: from 0.4 a step of −0.2 reaches 0.2, after which
    // stepping in stops.
    if ((delta < 0.0f && unitsPerPixel > kZoomInLimit) || (delta > 0.0f && unitsPerPixel < kZoomOutLimit)) {
        unitsPerPixel = unitsPerPixel + delta;
        SetPixelRect(pixelRect.left, pixelRect.top, pixelRect.right, pixelRect.bottom);
    }
}

void ViewMapping::SetZoom(float value)
{
    if (value > kSetZoomLow && value < kSetZoomHigh) {
        unitsPerPixel = value;
        SetPixelRect(pixelRect.left, pixelRect.top, pixelRect.right, pixelRect.bottom);
    }
}

void ViewMapping::ScrollHorizontal(uint32_t pos, uint32_t range)
{
    if (range == 0)
        return;
    const float cx = extent.left + extent.Width() * (static_cast<float>(pos) / static_cast<float>(range));
    const float half = visible.Width() * 0.5f;
    visible.left = cx - half;
    visible.right = cx + half;
}

void ViewMapping::ScrollVertical(uint32_t pos, uint32_t range)
{
    if (range == 0)
        return;
    // Scroll positions grow downwards while world y grows upwards, so pos 0 centres on extent.top.
    const float cy =
        extent.bottom + extent.Height() * (1.0f - static_cast<float>(pos) / static_cast<float>(range));
    const float half = visible.Height() * 0.5f;
    visible.top = cy + half;
    visible.bottom = cy - half;
}

int32_t ViewMapping::WorldToPixelX(float x) const
{
    return RoundToPixel((x - visible.left) / unitsPerPixel);
}

int32_t ViewMapping::WorldToPixelY(float y) const
{
    return RoundToPixel((visible.top - y) / unitsPerPixel);
}

int32_t ViewMapping::FractionToPixelX(float x, const WorldRect &area, int32_t pixelWidth)
{
    const float fx = (x - area.left) / area.Width();
    return RoundToPixel(fx * static_cast<float>(pixelWidth));
}

int32_t ViewMapping::FractionToPixelY(float y, const WorldRect &area, int32_t pixelHeight)
{
    const float fy = (y - area.bottom) / area.Height();
    return RoundToPixel((1.0f - fy) * static_cast<float>(pixelHeight));
}

} // namespace vormica::render
