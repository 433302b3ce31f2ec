/*
 * Picks the paper size from a locale's territory. PaperLocale takes the first set variable among
 * LC_ALL, LC_PAPER and LANG, strips the codeset and modifier, and builds a QLocale from what is
 * left.
 */
#include "base/PaperLocale.h"

namespace vormica::base {

PaperKind PaperKindForLocale(const QLocale &locale)
{
    switch (locale.territory()) {
    // A locale with no territory, such as the C locale, falls to Letter.
    case QLocale::AnyTerritory:
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Panama:
    case QLocale::PuertoRico:
    case QLocale::DominicanRepublic:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
        return PaperKind::Letter;
    default:
        return PaperKind::A4;
    }
}

QLocale PaperLocale()
{
    for (const char *name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return QLocale(value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
    }
    return QLocale::c();
}

} // namespace vormica::base
