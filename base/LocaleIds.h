#pragma once

#include <QLocale>
#include <QStringView>

#include <cstdint>

namespace vormica::base {

// Windows language identifiers (LCIDs with the default sort) for the locale
// names of a POSIX system, so that the language selection can compare the
// user's language with its table as the program always has.

// The LCID of a locale name such as "de_AT.UTF-8", "pt_BR", "zh_TW@x",
// "zh-Hant" or "en". "C", "POSIX" and an empty name give 0x0409; a language
// we have no identifier for gives 0 (neutral), which matches no table row.
uint16_t LcidFromLocaleName(QStringView name);

// The user's default language: the first of LC_ALL, LC_MESSAGES and LANG
// that is set (the POSIX order for message texts), else Qt's system locale.
uint16_t UserDefaultLanguage();

// The Qt locale for an LCID, for number and date formats and Qt's own texts;
// the C locale for an LCID we do not know.
QLocale LocaleForLcid(uint32_t lcid);

} // namespace vormica::base
