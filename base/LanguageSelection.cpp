/*
 * Keeps the chosen user-interface language as a row index into kLanguageTable and derives the
 * LCID, code page and locale from that row. SelectLanguage picks the row, stores it and sets
 * QLocale's default. The getters only read the stored row, so until SelectLanguage has run they
 * report row 0.
 */
#include "base/LanguageSelection.h"

#include "base/LanguageTable.h"
#include "base/LocaleIds.h"
#include "base/MachineSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <atomic>

namespace vormica::base {

namespace {

// Written during start-up before anything reads it; atomic only so that a
// stray reader on another thread never sees a torn value.
std::atomic<int> g_selectedRow{0};

// Matches the exact LCID only. A nullopt result lets callers keep their current row.
std::optional<int> RowOfLcid(uint32_t lcid)
{
    for (size_t row = 0; row < kLanguageTable.size(); ++row) {
        if (kLanguageTable[row].lcid == lcid)
            return static_cast<int>(row);
    }
    return std::nullopt;
}

// Searches in two passes: first the full 16-bit LCID, then the primary language in the low 10
// bits. For 0x0C07 the first pass fails, and 0x0C07 & 0x3FF = 0x007 matches 0x0407, which is row
// 1. A 0 from an unknown locale name matches neither pass and gives row 0.
int RowForUserLanguage(uint16_t userLanguage)
{
    for (size_t row = 0; row < kLanguageTable.size(); ++row) {
        if ((kLanguageTable[row].lcid & 0xFFFF) == userLanguage)
            return static_cast<int>(row);
    }
    for (size_t row = 0; row < kLanguageTable.size(); ++row) {
        if ((kLanguageTable[row].lcid & 0x3FF) == (userLanguage & 0x3FF))
            return static_cast<int>(row);
    }
    return 0;
}

} // namespace

int SelectLanguage(int32_t forcedLcid, uint16_t userLanguage, const LangCodeReader &readLangCode,
                   QTranslator *qtTranslator)
{
    // Starting from the stored row means that a forced LCID found in no row leaves the previous
    // choice in place.
    int row = g_selectedRow.load();
    if (forcedLcid != kNoForcedLanguage) {
        row = RowOfLcid(static_cast<uint32_t>(forcedLcid)).value_or(row);
    } else {
        row = RowForUserLanguage(userLanguage);
        // A "LangCode" value whose LCID is in no row is ignored, and the user-language row stays.
        if (readLangCode) {
            if (const std::optional<uint32_t> langCode = readLangCode())
                row = RowOfLcid(*langCode).value_or(row);
        }
    }
    g_selectedRow.store(row);

    const uint32_t lcid = kLanguageTable[static_cast<size_t>(row)].lcid;
    QLocale::setDefault(LocaleForLcid(lcid));
    // The translator is installed only when loading succeeded and an application object exists.
    // Without one, the default locale is still set.
    if (qtTranslator && LoadQtTranslations(lcid, *qtTranslator) && QCoreApplication::instance())
        QCoreApplication::installTranslator(qtTranslator);
    return row;
}

int SelectLanguage(int32_t forcedLcid, QTranslator *qtTranslator)
{
    return SelectLanguage(
        forcedLcid, UserDefaultLanguage(), [] { return MachineSettings().LangCode(); }, qtTranslator);
}

int SelectedLanguageRow()
{
    return g_selectedRow.load();
}

uint32_t GetSelectedLcid()
{
    return kLanguageTable[static_cast<size_t>(g_selectedRow.load())].lcid;
}

uint32_t SelectedCodePage()
{
    return kLanguageTable[static_cast<size_t>(g_selectedRow.load())].codePage;
}

QString SelectedCodePageName()
{
    return CodePageName(SelectedCodePage());
}

bool LoadQtTranslations(uint32_t lcid, QTranslator &translator)
{
    return translator.load(LocaleForLcid(lcid), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void ResetLanguageSelection()
{
    g_selectedRow.store(0);
}

} // namespace vormica::base
