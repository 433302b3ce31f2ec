#pragma once

#include "render/Placement.h"
#include "render/WorldRect.h"

#include <QString>

#include <vector>

namespace vormica::render {

struct OutlinePoint {
    float u = 0.0f; // 0 at the box's left, 1 at its right
    float v = 0.0f; // 0 at the box's top, 1 at its bottom
};

// The document's working copy of the chosen case outline: a polygon in box
// fractions and where the box sits on the workspace. Only the placement's
// scale and centre are used; its angle is kept but ignored.
class OutlineShape {
public:
    static constexpr float kBoxWidth = 795.0f;
    static constexpr float kBoxHeight = 463.0f;

    QString name;
    float boxWidth = kBoxWidth;
    float boxHeight = kBoxHeight;
    std::vector<OutlinePoint> points;
    Placement placement;

    int PointCount() const { return static_cast<int>(points.size()); }
    void SetPoints(const std::vector<OutlinePoint> &newPoints) { points = newPoints; }
    void ClearPoints() { points.clear(); }

    WorldRect WorldBounds() const;
    // The world point of an outline point (u, v).
    WorldPoint MapPoint(const OutlinePoint &p) const;
};

} // namespace vormica::render
