#pragma once

#include "base/StringTable.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace vormica::base {

// The string tables of all languages, read from a folder that holds one file
// "strings_XXXX.txt" per language (XXXX: the LCID in four upper-case hex
// digits) with the program's strings, and for languages other than US English
// a "framework_XXXX.txt" with the framework's own titles and messages that the
// program table leaves out. Each table is read the first time it is asked for
// and kept.
class StringTables {
public:
    // The tables embedded in the program.
    static constexpr const char *kEmbeddedFolder = ":/strings";
    // The framework's strings start here; lower ids are the program's own.
    static constexpr int kFirstFrameworkId = 57344;

    explicit StringTables(QString folder = QString::fromLatin1(kEmbeddedFolder));

    static QString FileName(uint32_t lcid);
    static QString FrameworkFileName(uint32_t lcid);

    // The program table of exactly that language; nullptr when there is none.
    const StringTable *Table(uint32_t lcid);
    // The framework table of exactly that language; nullptr when there is none.
    const StringTable *FrameworkTable(uint32_t lcid);

    // The string in that language's program table; when that language has no
    // table, lacks the id or holds it empty, the platform's lookup: a framework
    // id from that language's framework table, otherwise the US English
    // string; empty when no table holds it.
    QString Lookup(int id, uint32_t lcid);

private:
    const StringTable *Load(const QString &fileName);

    QString folder_;
    std::map<QString, std::optional<StringTable>> cache_; // by file name; nullopt: no table
};

} // namespace vormica::base
