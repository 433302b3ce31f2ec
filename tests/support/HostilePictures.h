#pragma once

#include <QByteArray>

namespace app_test {

// A GIF whose one frame lies at (10659, 185) with no size, so a reader reports
// 10659 × 185, while its logical screen, which the decoder allocates, is
// 23130 × 8192: 190 megapixels from 25 bytes.
inline QByteArray GifScreenBomb()
{
    return QByteArray("GIF87aZZ\x00\x20\x60\x60\x00,\xa3\x29\xb9\x00\x00\x00\x00\x00\x00\x00\x00", 25);
}

} // namespace app_test
