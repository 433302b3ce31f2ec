#pragma once

namespace vormica::render {

// Position, rotation and scale of one object on the workspace. Nothing here
// clamps: the dialogs and mouse handlers keep to their own limits. A plain
// aggregate, so a placement is written Placement{.angle = 30, .x = 40}.
struct Placement {
    float angle = 0.0f; // degrees, counter-clockwise on screen
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float x = 0.0f; // centre, world units
    float y = 0.0f; // centre, world units (up)

    bool operator==(const Placement &) const = default;
};

} // namespace vormica::render
