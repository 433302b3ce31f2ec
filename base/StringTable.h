#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace vormica::base {

// The user-interface strings of one language, by 16-bit id.
//
// Text form (UTF-8): one string per line, "<decimal id><TAB><text>"; in the
// text "\n" is a line break, "\t" a tab and "\\" a backslash. Lines starting
// with '#' and blank lines are ignored, and so is any line that is not of that
// form, so a damaged table loses only its damaged lines.
class StringTable {
public:
    static StringTable Parse(const QByteArray &utf8);
    // Reads a table file; nullopt when it cannot be read.
    static std::optional<StringTable> Load(const QString &filePath);

    // The string with that id; nullopt when the table has none (an empty
    // string is present, and callers decide what empty means).
    std::optional<QString> Find(int id) const;
    qsizetype Size() const { return strings_.size(); }

private:
    QHash<uint16_t, QString> strings_;
};

} // namespace vormica::base
