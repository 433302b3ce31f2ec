#include "base/StringTable.h"

#include <QFile>

namespace vormica::base {

namespace {

QString Unescape(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has nothing to escape and is kept.
        if (c != u'\\' || i + 1 == text.size()) {
            result.append(c);
            continue;
        }
        const QChar next = text[i + 1];
        if (next == u'n')
            result.append(u'\n');
        else if (next == u't')
            result.append(u'\t');
        else if (next == u'\\')
            result.append(u'\\');
        else {
            // Not an escape we know: keep it as written.
            result.append(c);
            result.append(next);
        }
        // Skips the escaped character, so the file text a\nb gives "a", a newline and "b", while
        // \q stays \q.
        ++i;
    }
    return result;
}

std::optional<uint16_t> ParseId(QByteArrayView digits)
{
    // More than five digits are rejected before the loop, so the sum cannot overflow; "65536"
    // still fails the range check below.
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<uint32_t>(c - '0');
    }
    if (value > 0xFFFF)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

} // namespace

StringTable StringTable::Parse(const QByteArray &utf8)
{
    StringTable table;
    QByteArrayView data(utf8);
    // A leading UTF-8 byte-order mark would otherwise become part of the first id.
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    while (!data.isEmpty()) {
        const qsizetype end = data.indexOf('\n');
        QByteArrayView line = end < 0 ? data : data.first(end);
        // A last line with no newline is still read.
        data = end < 0 ? QByteArrayView() : data.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        const std::optional<uint16_t> id = ParseId(line.first(tab));
        if (!id)
            continue;
        // The first line of an id counts; a later repeat is a slip in the table.
        if (table.strings_.contains(*id))
            continue;
        // Only the first tab splits the line; later tabs stay part of the text.
        table.strings_.insert(*id, Unescape(QString::fromUtf8(line.sliced(tab + 1))));
    }
    return table;
}

std::optional<StringTable> StringTable::Load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A file that opens but is empty gives an empty table, not nullopt.
    return Parse(file.readAll());
}

std::optional<QString> StringTable::Find(int id) const
{
    // Ids outside the 16-bit range are absent, so 65641 is not mistaken for 105.
    if (id < 0 || id > 0xFFFF)
        return std::nullopt;
    const auto it = strings_.constFind(static_cast<uint16_t>(id));
    if (it == strings_.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace vormica::base
