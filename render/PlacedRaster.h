#pragma once

#include "render/Placement.h"
#include "render/WorldRect.h"

#include <QImage>
#include <cstdint>

namespace vormica::render {

// The picture or the text tag as a raster placed on the workspace. This header
// holds its fields and geometry; the raster operations that fill the bitmaps
// live beside it in the render layer.
class PlacedRaster {
public:
    int32_t hasContent = 0;
    int32_t rotationDirty = 1;
    int32_t width = 0;  // current raster: rotated once prepared, source right after loading
    int32_t height = 0;
    Placement placement;
    int32_t restorePending = 0;
    Placement savedPlacement;

    QImage imageHolder;   // the decoded picture; unused for the text tag
    QImage sourceBitmap;  // unrotated raster
    QImage rotatedBitmap; // source rotated by placement.angle
    QImage greyBitmap;    // grey copy of the source
    QImage rotatedGreyBitmap;

    WorldPoint pivot;
    uint32_t fillColour = 0xFFFFFF; // COLORREF 0x00BBGGRR
    int32_t unrotatedWidth = 0;
    int32_t unrotatedHeight = 0;

    Placement GetPlacement() const { return placement; }
    void AssignPlacement(const Placement &p) { placement = p; }
    void SetAngle(float degrees)
    {
        placement.angle = degrees;
        rotationDirty = 1;
    }
    void SetScaleAndPosition(float x, float y, float scaleX, float scaleY)
    {
        placement.x = x;
        placement.y = y;
        placement.scaleX = scaleX;
        placement.scaleY = scaleY;
    }

    WorldRect WorldBounds() const;
    WorldRect UnrotatedBounds() const;
    WorldPoint Centre() const { return WorldBounds().Centre(); }
    void UpdatePivot() { pivot = Centre(); }
    WorldPoint RotationHandlePoint() const;
};

} // namespace vormica::render
