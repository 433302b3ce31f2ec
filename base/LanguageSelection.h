#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QTranslator;

namespace vormica::base {

// The user-interface language, chosen once at start-up before any window
// exists and read-only afterwards. The selected row of kLanguageTable is the
// one process-wide value; everything else is derived from it.

inline constexpr int32_t kNoForcedLanguage = -1;

// Reads the "LangCode" setting; nullopt when it is absent.
using LangCodeReader = std::function<std::optional<uint32_t>()>;

// Chooses the row and sets the thread locale for it:
//  - forcedLcid other than kNoForcedLanguage: the row with that LCID, or the
//    current selection when no row has it;
//  - otherwise the row whose LCID equals the user's language, else the first
//    row of the same primary language (low 10 bits), else row 0; then a
//    "LangCode" equal to a row's LCID overrides that choice.
// The thread locale is QLocale's default; with a translator given, Qt's own
// texts for the language are loaded into it and it is installed in the
// application (the caller keeps it alive). Returns the selected row.
int SelectLanguage(int32_t forcedLcid, uint16_t userLanguage, const LangCodeReader &readLangCode,
                   QTranslator *qtTranslator = nullptr);
// Start-up form: the user's language from the POSIX locale and "LangCode"
// from the machine settings.
int SelectLanguage(int32_t forcedLcid = kNoForcedLanguage, QTranslator *qtTranslator = nullptr);

int SelectedLanguageRow();
// The LCID of the selected row, e.g. 0x0407.
uint32_t GetSelectedLcid();
// The ANSI code page of the selected row and its QStringDecoder name, for
// one-byte strings of design files.
uint32_t SelectedCodePage();
QString SelectedCodePageName();

// Loads Qt's own translations for the language into the translator; false
// when none are installed for it.
bool LoadQtTranslations(uint32_t lcid, QTranslator &translator);

// Back to row 0 without touching the locale; for tests only.
void ResetLanguageSelection();

} // namespace vormica::base
