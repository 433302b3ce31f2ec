#pragma once

namespace vormica::render {

// Position, rotation and scale of one object on the workspace. Nothing here
// clamps: the dialogs and mouse handlers keep to their own limits.
class Placement {
public:
    virtual ~Placement() = default;

    float angle = 0.0f; // degrees, counter-clockwise on screen
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float x = 0.0f; // centre, world units
    float y = 0.0f; // centre, world units (up)

    bool operator==(const Placement &o) const
    {
        return angle == o.angle && scaleX == o.scaleX && scaleY == o.scaleY && x == o.x && y == o.y;
    }
};

} // namespace vormica::render
