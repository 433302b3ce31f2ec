#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vormica::render {

// A font description with the field layout of the 92-byte record that design
// files store byte for byte. `ToQFont`/`FromQFont` (FontMapping.h) are the one
// place that turns it into a Qt font and back.
struct LogFont {
    int32_t lfHeight = -32; // negative: character (em) height; positive: cell height
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 400;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 3;
    uint8_t lfClipPrecision = 2;
    uint8_t lfQuality = 1;
    uint8_t lfPitchAndFamily = 0x12;
    // UTF-16 code units. All 32 are kept, including whatever follows the
    // terminator, so a stored record survives a round trip unchanged.
    std::array<char16_t, 32> lfFaceName = DefaultFaceName();

    static constexpr int kFaceNameUnits = 32;
    static constexpr std::array<char16_t, 32> DefaultFaceName()
    {
        std::array<char16_t, 32> name{};
        const char16_t *face = u"Times New Roman";
        for (int i = 0; face[i] != 0; ++i)
            name[static_cast<std::size_t>(i)] = face[i];
        return name;
    }

    bool operator==(const LogFont &) const = default;
};

} // namespace vormica::render
