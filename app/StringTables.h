#pragma once

#include "app/StringTable.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>

namespace vormica::app {

// The string tables of all languages, read from a folder that holds one file
// "strings_XXXX.txt" per language (XXXX: the LCID in four upper-case hex
// digits). Each table is read the first time it is asked for and kept.
class StringTables {
public:
    // The tables embedded in the program.
    static constexpr const char *kEmbeddedFolder = ":/strings";

    explicit StringTables(QString folder = QString::fromLatin1(kEmbeddedFolder));

    static QString FileName(uint32_t lcid);

    // The table of exactly that language; nullptr when there is none.
    const StringTable *Table(uint32_t lcid);

    // The string in that language; when that language has no table, lacks the
    // id or holds it empty, the US English string; empty when no table holds it.
    QString Lookup(int id, uint32_t lcid);

private:
    QString folder_;
    std::map<uint32_t, std::optional<StringTable>> cache_; // nullopt: no table
};

} // namespace vormica::app
