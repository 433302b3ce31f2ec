#pragma once

#include <array>

namespace vormica::render {

struct WorldPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// A rectangle in world units (y up). The field order is the stored order.
struct WorldRect {
    float bottom = 0.0f;
    float top = 0.0f;
    float left = 0.0f;
    float right = 0.0f;

    void Clear() { bottom = top = left = right = 0.0f; }
    void Set(float l, float b, float r, float t)
    {
        left = l;
        bottom = b;
        right = r;
        top = t;
    }
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    WorldPoint Centre() const { return {left + Width() * 0.5f, top - Height() * 0.5f}; }
    // True when the rectangle encloses no area (an empty intersection).
    bool IsInverted() const { return !(left < right && bottom < top); }

    // May be inverted; callers then draw nothing.
    static WorldRect Intersection(const WorldRect &a, const WorldRect &b);
    static WorldRect Union(const WorldRect &a, const WorldRect &b);
    // `a` expressed as fractions of `b` (0 at b's left/bottom, 1 at its right/top).
    static WorldRect Normalise(const WorldRect &a, const WorldRect &b);

    bool operator==(const WorldRect &) const = default;
};

// The eight selection handles in reading order: the four corners and the four
// edge middles; indices 1, 3, 4 and 6 are the edge middles.
std::array<WorldPoint, 8> HandlePoints(const WorldRect &rect);

// Direction of the vector from (x2, y2) to (x1, y1) in degrees, counter-clockwise
// with y up, in (0, 360]: straight right is 360, two equal points give 270.
float AngleBetween(float x1, float y1, float x2, float y2);

// Degrees to radians with the single-precision factor the workspace has always used.
inline constexpr float kRadiansPerDegree = 0.01745329238474369f;

} // namespace vormica::render
