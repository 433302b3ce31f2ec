#pragma once

#include <QColor>
#include <QRgb>

#include <cstdint>

namespace vormica::render {

// Colours are stored and exchanged as 0x00BBGGRR (red in the low byte), the
// value design files and dialogs keep. These are the only conversions between
// that value and Qt's 0xAARRGGBB; drawing code uses nothing else.

inline QRgb ColorRefToQRgb(uint32_t colorRef)
{
    const uint32_t r = colorRef & 0xFFu;
    const uint32_t g = (colorRef >> 8) & 0xFFu;
    const uint32_t b = (colorRef >> 16) & 0xFFu;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

// The alpha byte of the Qt value is ignored.
inline uint32_t QRgbToColorRef(QRgb rgb)
{
    return static_cast<uint32_t>(qRed(rgb)) | (static_cast<uint32_t>(qGreen(rgb)) << 8) |
           (static_cast<uint32_t>(qBlue(rgb)) << 16);
}

inline QColor QColorFromColorRef(uint32_t colorRef)
{
    return QColor::fromRgb(ColorRefToQRgb(colorRef));
}

inline uint32_t ColorRefFromQColor(const QColor &colour)
{
    return QRgbToColorRef(colour.rgb());
}

} // namespace vormica::render
