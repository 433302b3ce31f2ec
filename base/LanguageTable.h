#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace vormica::base {

// One selectable user-interface language: its LCID (default sort) and the ANSI
// code page its one-byte strings are written in.
struct LanguageRow {
    uint32_t lcid;
    uint32_t codePage;
};

// The languages the user interface can be switched to, in the order the
// selection searches them. Row 0 is also the fallback.
inline constexpr std::array<LanguageRow, 12> kLanguageTable = {{
    {0x0409, 1252}, // English (United States)
    {0x0407, 1252}, // German (Germany)
    {0x040A, 1252}, // Spanish (traditional sort)
    {0x040B, 1252}, // Finnish
    {0x040C, 1252}, // French (France)
    {0x0410, 1252}, // Italian (Italy)
    {0x0413, 1252}, // Dutch (Netherlands)
    {0x0419, 1251}, // Russian
    {0x0804, 936},  // Chinese (Simplified, PRC)
    {0x0404, 950},  // Chinese (Traditional, Taiwan)
    {0x0411, 932},  // Japanese
    {0x0412, 949},  // Korean
}};

inline constexpr uint32_t kEnglishUsLcid = 0x0409;

// Name of an ANSI code page as QStringDecoder knows it ("windows-1252",
// "windows-936", ...); empty for a code page we do not carry.
QString CodePageName(uint32_t codePage);

} // namespace vormica::base
