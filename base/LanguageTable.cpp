#include "base/LanguageTable.h"

namespace vormica::base {

QString CodePageName(uint32_t codePage)
{
    // The "windows-" names select the code pages with their vendor extensions
    // (the euro sign at 0x80, the extended Hangul of 949), not the narrower
    // national standards.
    switch (codePage) {
    case 1252:
        return QStringLiteral("windows-1252");
    case 1251:
        return QStringLiteral("windows-1251");
    case 936:
        return QStringLiteral("windows-936");
    case 950:
        return QStringLiteral("windows-950");
    case 932:
        return QStringLiteral("windows-932");
    case 949:
        return QStringLiteral("windows-949");
    default:
        return {};
    }
}

} // namespace vormica::base
