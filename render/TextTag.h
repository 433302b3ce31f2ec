#pragma once

#include "render/LogFont.h"

#include <QString>

#include <cstdint>

namespace vormica::render {

// The optional line of text on the skin.
struct TextTag {
    static constexpr int kMaxLength = 75; // what the Add Text command keeps

    bool shown = false;
    QString text;
    LogFont font;
    int32_t width = 0;          // measured by RenderTextTag
    int32_t height = 0;         // measured by RenderTextTag
    uint32_t colour = 0x000000; // COLORREF 0x00BBGGRR

    QString Text() const { return text; }
    bool operator==(const TextTag &) const = default;
};

} // namespace vormica::render
