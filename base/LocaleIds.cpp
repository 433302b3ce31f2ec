/*
 * Converts between POSIX or Qt locale names, 16-bit LCIDs and QLocale objects through one table of
 * language and territory codes. LcidFromLocaleName and UserDefaultLanguage give the user's
 * language for the selection in LanguageSelection. LocaleForLcid turns a chosen LCID back into a
 * QLocale. When no exact entry exists, both lookups fall back to the first table entry of the same
 * language.
 */
#include "base/LocaleIds.h"

#include "base/LanguageTable.h"

#include <QString>
#include <QStringList>

namespace vormica::base {

namespace {

struct LocaleEntry {
    uint16_t lcid;
    const char *language;  // ISO 639 code as POSIX names write it
    const char *territory; // ISO 3166 code; the first entry of a language is its default
};

// clang-format off
constexpr LocaleEntry kLocaleEntries[] = {
    {0x0409, "en", "US"}, {0x0809, "en", "GB"}, {0x0C09, "en", "AU"}, {0x1009, "en", "CA"},
    {0x1409, "en", "NZ"}, {0x1809, "en", "IE"}, {0x1C09, "en", "ZA"}, {0x4009, "en", "IN"},
    {0x4809, "en", "SG"},
    {0x0407, "de", "DE"}, {0x0807, "de", "CH"}, {0x0C07, "de", "AT"}, {0x1007, "de", "LU"},
    {0x1407, "de", "LI"},
    {0x0C0A, "es", "ES"}, {0x080A, "es", "MX"}, {0x100A, "es", "GT"}, {0x140A, "es", "CR"},
    {0x180A, "es", "PA"}, {0x1C0A, "es", "DO"}, {0x200A, "es", "VE"}, {0x240A, "es", "CO"},
    {0x280A, "es", "PE"}, {0x2C0A, "es", "AR"}, {0x300A, "es", "EC"}, {0x340A, "es", "CL"},
    {0x380A, "es", "UY"}, {0x3C0A, "es", "PY"}, {0x400A, "es", "BO"}, {0x440A, "es", "SV"},
    {0x480A, "es", "HN"}, {0x4C0A, "es", "NI"}, {0x500A, "es", "PR"}, {0x540A, "es", "US"},
    {0x040B, "fi", "FI"},
    {0x040C, "fr", "FR"}, {0x080C, "fr", "BE"}, {0x0C0C, "fr", "CA"}, {0x100C, "fr", "CH"},
    {0x140C, "fr", "LU"}, {0x180C, "fr", "MC"},
    {0x0410, "it", "IT"}, {0x0810, "it", "CH"},
    {0x0413, "nl", "NL"}, {0x0813, "nl", "BE"},
    {0x0419, "ru", "RU"}, {0x0819, "ru", "MD"},
    {0x0804, "zh", "CN"}, {0x0404, "zh", "TW"}, {0x0C04, "zh", "HK"}, {0x1004, "zh", "SG"},
    {0x1404, "zh", "MO"},
    {0x0411, "ja", "JP"},
    {0x0412, "ko", "KR"},
    {0x0405, "cs", "CZ"},
    {0x0406, "da", "DK"},
    {0x0408, "el", "GR"},
    {0x040E, "hu", "HU"},
    {0x0414, "nb", "NO"}, {0x0414, "no", "NO"}, {0x0814, "nn", "NO"},
    {0x0415, "pl", "PL"},
    {0x041D, "sv", "SE"}, {0x081D, "sv", "FI"},
    {0x0416, "pt", "BR"}, {0x0816, "pt", "PT"},
    {0x0401, "ar", "SA"}, {0x0402, "bg", "BG"}, {0x0403, "ca", "ES"}, {0x040D, "he", "IL"},
    {0x0418, "ro", "RO"}, {0x041A, "hr", "HR"}, {0x041B, "sk", "SK"}, {0x041E, "th", "TH"},
    {0x041F, "tr", "TR"}, {0x0421, "id", "ID"}, {0x0422, "uk", "UA"}, {0x0424, "sl", "SI"},
    {0x0425, "et", "EE"}, {0x0426, "lv", "LV"}, {0x0427, "lt", "LT"}, {0x042A, "vi", "VN"},
};
// clang-format on

constexpr uint16_t kTraditionalChineseTaiwan = 0x0404;

} // namespace

uint16_t LcidFromLocaleName(QStringView name)
{
    // Drop "@modifier" and ".codeset": neither changes the language.
    if (const qsizetype at = name.indexOf(u'@'); at >= 0)
        name = name.left(at);
    // Example: "de_AT.UTF-8@euro" is cut down to "de_AT", which gives 0x0C07.
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0)
        name = name.left(dot);
    // An empty name, "C" and "POSIX" all count as English (United States).
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return kEnglishUsLcid;

    // POSIX writes "zh_TW", Qt and BCP 47 write "zh-Hant-TW".
    const QStringList parts = name.toString().replace(u'-', u'_').split(u'_');
    const QString language = parts.value(0).toLower();
    QString territory;
    QString script;
    // After the language, a four-letter part is the script and the first other part is the
    // territory. "zh-Hant-HK" gives script "hant" and territory "HK", hence 0x0C04. "es_419" gives
    // territory "419", which matches no entry.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].size() == 4)
            script = parts[i].toLower();
        else if (territory.isEmpty())
            territory = parts[i].toUpper();
    }

    const LocaleEntry *languageDefault = nullptr;
    // An exact language and territory pair wins. Otherwise the language's first entry is
    // remembered, so "es_419" falls back to 0x0C0A (Spain).
    for (const LocaleEntry &entry : kLocaleEntries) {
        if (language != QLatin1String(entry.language))
            continue;
        if (territory == QLatin1String(entry.territory))
            return entry.lcid;
        if (!languageDefault)
            languageDefault = &entry;
    }
    // A language with no entry at all gives 0. In LanguageSelection that matches no row and so
    // selects row 0.
    if (!languageDefault)
        return 0;
    // Traditional script without a known territory is the Taiwan variant.
    if (language == u"zh" && script == u"hant")
        return kTraditionalChineseTaiwan;
    return languageDefault->lcid;
}

uint16_t UserDefaultLanguage()
{
    // The first non-empty variable among LC_ALL, LC_MESSAGES and LANG decides, in that order, so
    // LC_ALL=C gives 0x0409 even when LANG=de_DE. Qt's system locale name is used only when all
    // three are empty.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return LcidFromLocaleName(value);
    }
    return LcidFromLocaleName(QLocale::system().name());
}

QLocale LocaleForLcid(uint32_t lcid)
{
    // The exact LCID is tried first. 0x0414 is listed for both "nb" and "no", and the first entry,
    // nb_NO, is the one returned.
    for (const LocaleEntry &entry : kLocaleEntries) {
        if (entry.lcid == lcid)
            return QLocale(QLatin1String(entry.language) + u'_' + QLatin1String(entry.territory));
    }
    // Same language, other variant: Spanish with the traditional sort is Spain.
    for (const LocaleEntry &entry : kLocaleEntries) {
        // The low 10 bits are the primary language: 0x040A & 0x3FF = 0x00A, whose first entry is
        // 0x0C0A, es_ES.
        if ((entry.lcid & 0x3FF) == (lcid & 0x3FF))
            return QLocale(QLatin1String(entry.language) + u'_' + QLatin1String(entry.territory));
    }
    // An LCID whose language is in no entry gets the C locale.
    return QLocale::c();
}

} // namespace vormica::base
