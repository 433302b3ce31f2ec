#pragma once

#include "render/WorldRect.h"

#include <cstdint>

namespace vormica::render {

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
};

struct PixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One view's mapping between world units (y up) and window pixels (y down).
// Every conversion between the two lives here.
class ViewMapping {
public:
    static constexpr float kZoomStep = 0.2f;
    static constexpr float kZoomInLimit = 0.3f;  // steps in only while above this
    static constexpr float kZoomOutLimit = 2.8f; // steps out only while below this
    static constexpr float kSetZoomLow = 0.29f;  // SetZoom accepts strictly between these
    static constexpr float kSetZoomHigh = 2.81f;

    WorldRect extent;
    WorldRect visible;
    PixelRect pixelRect;
    float unitsPerPixel = 1.0f;
    float savedUnitsPerPixel = 1.0f;

    // Stores the window's client rectangle and recomputes `visible` about its centre.
    void SetPixelRect(int32_t l, int32_t t, int32_t r, int32_t b);
    // For a window of zero width or height the point is `visible`'s top-left.
    WorldPoint PixelToWorld(int32_t px, int32_t py) const;
    void ZoomBy(float delta);
    // Ignored unless kSetZoomLow < value < kSetZoomHigh.
    void SetZoom(float value);
    // A zero range leaves `visible` where it is.
    void ScrollHorizontal(uint32_t pos, uint32_t range);
    void ScrollVertical(uint32_t pos, uint32_t range);

    // World to window pixels through the zoom.
    int32_t WorldToPixelX(float x) const;
    int32_t WorldToPixelY(float y) const;
    PixelPoint WorldToPixel(WorldPoint p) const { return {WorldToPixelX(p.x), WorldToPixelY(p.y)}; }
    // World to pixels of a raster of the given size showing `area`, by fractions.
    static int32_t FractionToPixelX(float x, const WorldRect &area, int32_t pixelWidth);
    static int32_t FractionToPixelY(float y, const WorldRect &area, int32_t pixelHeight);

    WorldRect Extent() const { return extent; }
    WorldRect Visible() const { return visible; }
};

} // namespace vormica::render
