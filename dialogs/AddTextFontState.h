#pragma once

#include "render/LogFont.h"

#include <QFont>

#include <cstdint>

namespace vormica::dialogs {

// The font shared by every Add Text dialog of a run: each dialog starts from
// the description it is given, and a colour confirmed in one dialog's font
// dialog is remembered here. Its owner (the dialog seam of the main window)
// keeps it for the whole run.
struct AddTextFontState {
    // All zero with an empty face until the first Add Text sets it.
    render::LogFont description = ZeroLogFont();
    QFont font;
    bool fontMade = false;
    uint32_t textColour = 0; // the colour last confirmed, COLORREF

    static render::LogFont ZeroLogFont()
    {
        render::LogFont zero;
        zero.lfHeight = 0;
        zero.lfWeight = 0;
        zero.lfOutPrecision = 0;
        zero.lfClipPrecision = 0;
        zero.lfQuality = 0;
        zero.lfPitchAndFamily = 0;
        zero.lfFaceName = {};
        return zero;
    }
};

} // namespace vormica::dialogs
