/*
 * Edge-by-edge rectangle arithmetic in world units, plus the selection handle positions and a
 * direction angle in degrees.
 */
#include "render/WorldRect.h"

#include <algorithm>
#include <cmath>

namespace vormica::render {

WorldRect WorldRect::Intersection(const WorldRect &a, const WorldRect &b)
{
    WorldRect r;
    // Disjoint inputs leave the result inverted: left-to-right spans 0 to 1 and 2 to 3 give left 2
    // and right 1.
    r.bottom = std::max(a.bottom, b.bottom);
    r.top = std::min(a.top, b.top);
    r.left = std::max(a.left, b.left);
    r.right = std::min(a.right, b.right);
    return r;
}

WorldRect WorldRect::Union(const WorldRect &a, const WorldRect &b)
{
    WorldRect r;
    r.bottom = std::min(a.bottom, b.bottom);
    r.top = std::max(a.top, b.top);
    r.left = std::min(a.left, b.left);
    r.right = std::max(a.right, b.right);
    return r;
}

WorldRect WorldRect::Normalise(const WorldRect &a, const WorldRect &b)
{
    const float h = b.Height();
    const float w = b.Width();
    WorldRect r;
    // Divides by b's height and width, so a b with zero height or width gives infinite or NaN
    // fractions.
    r.bottom = (a.bottom - b.bottom) / h;
    r.top = (a.top - b.bottom) / h;
    r.left = (a.left - b.left) / w;
    r.right = (a.right - b.left) / w;
    return r;
}

std::array<WorldPoint, 8> HandlePoints(const WorldRect &rect)
{
    const float cx = rect.left + rect.Width() * 0.5f;
    const float cy = rect.top - rect.Height() * 0.5f;
    return {{{rect.left, rect.top},
             {cx, rect.top},
             {rect.right, rect.top},
             {rect.left, cy},
             {rect.right, cy},
             {rect.left, rect.bottom},
             {cx, rect.bottom},
             {rect.right, rect.bottom}}};
}

float AngleBetween(float x1, float y1, float x2, float y2)
{
    constexpr float kDegreesPerRadian = 57.29578f;
    constexpr float kPi = 3.1415927f;
    constexpr float kTwoPi = 6.2831855f;
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kThreeHalfPi = 4.712389f;

    const float dx = x1 - x2;
    const float dy = y1 - y2;
    float radians;
    // atan alone covers only −90° to 90°, so the sign of dx picks the half-plane; dx 1 and dy 0
    // give 0 + 2π, which is 360.
    if (dx > 0.0f) {
        radians = std::atan(dy / dx);
        if (dy <= 0.0f)
            radians += kTwoPi;
    } else if (dx < 0.0f) {
        radians = std::atan(dy / dx) + kPi;
    } else {
        // With dx zero, straight up is 90, and straight down or two equal points fall to 270.
        radians = dy > 0.0f ? kHalfPi : kThreeHalfPi;
    }
    return radians * kDegreesPerRadian;
}

} // namespace vormica::render
