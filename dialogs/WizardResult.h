#pragma once

#include "render/LogFont.h"

#include <QString>

#include <cstdint>

namespace vormica::dialogs {

// What the new skin wizard hands the view after Finish.
struct WizardResult {
    int32_t caseIndex = 0;
    int32_t paperIndex = 0;
    QString picturePath; // not checked; the view reports a missing file
    bool textTagShown = false;
    QString text; // at most 75 characters
    render::LogFont font;
    uint32_t textColour = 0; // COLORREF 0x00BBGGRR

    bool operator==(const WizardResult &) const = default;
};

} // namespace vormica::dialogs
