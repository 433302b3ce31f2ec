/*
 * Reads each language's string file the first time it is asked for and caches the result,
 * including the fact that a file is missing. Lookup then falls back to the US English table for
 * absent or empty strings.
 */
#include "app/StringTables.h"

#include "app/LanguageTable.h"

namespace vormica::app {

StringTables::StringTables(QString folder) : folder_(std::move(folder)) {}

QString StringTables::FileName(uint32_t lcid)
{
    // For example, LCID 0x409 gives "409", padded to "strings_0409.txt".
    return QStringLiteral("strings_") + QString::number(lcid, 16).toUpper().rightJustified(4, u'0') +
           QStringLiteral(".txt");
}

const StringTable *StringTables::Table(uint32_t lcid)
{
    auto it = cache_.find(lcid);
    if (it == cache_.end())
        it = cache_.emplace(lcid, StringTable::Load(folder_ + u'/' + FileName(lcid))).first;
    // A cached nullopt means the file was missing, so it is not tried again.
    return it->second ? &*it->second : nullptr;
}

QString StringTables::Lookup(int id, uint32_t lcid)
{
    if (const StringTable *table = Table(lcid)) {
        // An empty string in the table counts as missing and falls through to US English.
        if (std::optional<QString> text = table->Find(id); text && !text->isEmpty())
            return *text;
    }
    if (const StringTable *english = Table(kEnglishUsLcid))
        return english->Find(id).value_or(QString());
    return {};
}

} // namespace vormica::app
