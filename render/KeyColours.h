#pragma once

#include "render/ColorRef.h"

#include <cstdint>

namespace vormica::render {

// Colours with a fixed meaning in the compositor's layers, as 0x00BBGGRR.
inline constexpr uint32_t kColourWhite = 0xFFFFFF;
inline constexpr uint32_t kColourBlack = 0x000000;
// Fills the outside of the outline in the key layer; never copied onto the grey layer.
inline constexpr uint32_t kOutsideKey = 0xFF00FF;
// The outside of the outline when the picture is shown inside the outline only.
inline constexpr uint32_t kOutsideKeyInsideOnly = 0xFFFFFF;
// Marks the inside of the outline; never copied onto the target. It differs
// from magenta only in its blue byte, and a grey pixel can never equal it.
inline constexpr uint32_t kInsideKey = 0xFE00FF;
// The pen of the outline edge.
inline constexpr uint32_t kOutlineColour = kColourBlack;

} // namespace vormica::render
