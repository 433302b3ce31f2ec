#include "base/StringTables.h"

#include "base/LanguageTable.h"

namespace vormica::base {

namespace {

QString LcidSuffix(uint32_t lcid)
{
    return QString::number(lcid, 16).toUpper().rightJustified(4, u'0') + QStringLiteral(".txt");
}

} // namespace

StringTables::StringTables(QString folder) : folder_(std::move(folder)) {}

QString StringTables::FileName(uint32_t lcid)
{
    return QStringLiteral("strings_") + LcidSuffix(lcid);
}

QString StringTables::FrameworkFileName(uint32_t lcid)
{
    return QStringLiteral("framework_") + LcidSuffix(lcid);
}

const StringTable *StringTables::Load(const QString &fileName)
{
    auto it = cache_.find(fileName);
    if (it == cache_.end())
        it = cache_.emplace(fileName, StringTable::Load(folder_ + u'/' + fileName)).first;
    return it->second ? &*it->second : nullptr;
}

const StringTable *StringTables::Table(uint32_t lcid)
{
    return Load(FileName(lcid));
}

const StringTable *StringTables::FrameworkTable(uint32_t lcid)
{
    return Load(FrameworkFileName(lcid));
}

QString StringTables::Lookup(int id, uint32_t lcid)
{
    if (const StringTable *table = Table(lcid)) {
        if (std::optional<QString> text = table->Find(id); text && !text->isEmpty())
            return *text;
    }
    // What the program table leaves out comes the way the platform finds its
    // own resources: in the thread's language where it has them, else US
    // English. Only framework ids are taken from there, so a program string
    // never bypasses its own table's fallback.
    if (id >= kFirstFrameworkId) {
        if (const StringTable *framework = FrameworkTable(lcid)) {
            if (std::optional<QString> text = framework->Find(id); text && !text->isEmpty())
                return *text;
        }
    }
    if (const StringTable *english = Table(kEnglishUsLcid))
        return english->Find(id).value_or(QString());
    return {};
}

} // namespace vormica::base
