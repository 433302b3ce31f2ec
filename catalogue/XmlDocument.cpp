/*
 * Loads one XML file into a QDomDocument only after two cheap passes over its raw bytes have
 * accepted it, then offers lookups by tag name and reads of attributes and text over the tree.
 * Load reads at most one byte past kMaxFileBytes. ScanMarkup then runs first, in linear time,
 * counting attributes per tag and refusing declarations. ScanBeforeParsing follows, enforcing the
 * depth, element, attribute and summed-depth caps, and only then does setContent build the tree.
 * Every failure goes through SetError into the public error record. Load refuses to run until
 * Create has, and each Load starts by clearing the record and emptying the tree.
 */
#include "catalogue/XmlDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstring>
#include <new>

namespace vormica::catalogue {

namespace {

// Longest piece of the offending line kept in the error record.
constexpr qsizetype kMaxSourceChars = 200;

struct ScanResult {
    bool ok = true;
    int line = 0;
    QString reason;
};

int LineAt(const QByteArray &bytes, qsizetype pos)
{
    return static_cast<int>(std::count(bytes.begin(), bytes.begin() + qMin(pos, bytes.size()), '\n')) + 1;
}

// A first pass over the raw bytes, linear in the file's size: Qt's stream
// reader takes quadratic time over the attributes of one tag, so a tag with
// tens of thousands of them would stall the next pass. Also refuses any
// declaration ("<!DOCTYPE", "<!ENTITY") before Qt reads it.
ScanResult ScanMarkup(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    const char *b = bytes.constData();
    // The length check keeps memcmp inside the buffer, so a marker cut off by the end of the file
    // does not match.
    auto startsWith = [&](qsizetype at, const char *text) {
        const qsizetype len = qsizetype(std::strlen(text));
        return at + len <= n && std::memcmp(b + at, text, size_t(len)) == 0;
    };
    // Returns n when the closing text never appears, so an unclosed comment or section ends the
    // scan without an error.
    auto skipPast = [&](qsizetype from, const char *end) -> qsizetype {
        const qsizetype at = bytes.indexOf(end, from);
        return at < 0 ? n : at + qsizetype(std::strlen(end));
    };
    qsizetype i = 0;
    while (i < n) {
        if (b[i] != '<') {
            ++i;
            continue;
        }
        // Comments, CDATA sections and processing instructions are skipped whole, so an '=' or
        // "<!" inside them is neither counted nor refused.
        if (startsWith(i, "<!--")) {
            i = skipPast(i + 4, "-->");
        } else if (startsWith(i, "<![CDATA[")) {
            i = skipPast(i + 9, "]]>");
        } else if (startsWith(i, "<?")) {
            i = skipPast(i + 2, "?>");
        } else if (startsWith(i, "<!")) {
            return {false, LineAt(bytes, i), QStringLiteral("Document type declarations are not accepted.")};
        } else {
            // A start or end tag: count the attributes outside quoted values.
            int attributes = 0;
            // Holds the opening quote character while inside a quoted value, so an '=' in a value
            // such as title="a=b" is not taken for an attribute.
            char quote = 0;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const char c = b[j];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    // Each '=' outside quotes counts as one attribute; with a cap of 64, the 65th
                    // '=' in one tag fails at the tag's own line.
                    if (++attributes > XmlDocument::kMaxAttributesPerElement)
                        return {false, LineAt(bytes, i),
                                QStringLiteral("An element has more than %1 attributes.")
                                    .arg(XmlDocument::kMaxAttributesPerElement)};
                } else if (c == '>' || c == '<') {
                    // A '<' also ends the count, so a tag without its '>' does not have the next
                    // tag's attributes added to its own.
                    break;
                }
            }
            // Resumes just past the character that ended the tag, or past the end of the file when
            // none did.
            i = j + 1;
        }
    }
    return {};
}

// Streams through the bytes before any tree is built, so that nothing Qt's DOM
// is weak against (entities, deep nesting, floods of elements, broken text)
// reaches it. Stops at the first offence.
ScanResult ScanBeforeParsing(const QByteArray &bytes)
{
    ScanResult result;
    QXmlStreamReader reader(bytes);
    int depth = 0;
    // Each start tag counts once, whatever its depth.
    qint64 elements = 0;
    // Sum of every element's depth; 20,000 elements nested 8 deep each reach the cap of 160,000
    // exactly.
    qint64 totalDepth = 0;
    qint64 attributes = 0;
    // readNext stops at the end or at the first error, after which atEnd is true and hasError
    // reports it below.
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            // Stops before any entity declared in it could be expanded.
            return {false, static_cast<int>(reader.lineNumber()),
                    QStringLiteral("Document type declarations are not accepted.")};
        case QXmlStreamReader::StartElement:
            // Depth rises before the check, so the root counts as 1 and a 33rd nested level is
            // refused with kMaxDepth at 32.
            if (++depth > XmlDocument::kMaxDepth)
                return {false, static_cast<int>(reader.lineNumber()),
                        QStringLiteral("Elements are nested more than %1 deep.").arg(XmlDocument::kMaxDepth)};
            if (++elements > XmlDocument::kMaxElements)
                return {false, static_cast<int>(reader.lineNumber()),
                        QStringLiteral("The file has more than %1 elements.").arg(XmlDocument::kMaxElements)};
            // Attributes are summed over the whole file, not per element; the per-element cap was
            // applied by ScanMarkup.
            attributes += reader.attributes().size();
            if (attributes > XmlDocument::kMaxAttributes)
                return {
                    false, static_cast<int>(reader.lineNumber()),
                    QStringLiteral("The file has more than %1 attributes.").arg(XmlDocument::kMaxAttributes)};
            // A chain of 32 nested elements alone adds 1+2+...+32 = 528 here.
            totalDepth += depth;
            if (totalDepth > XmlDocument::kMaxTotalDepth)
                return {false, static_cast<int>(reader.lineNumber()),
                        QStringLiteral("Elements are nested too deep for their number (depths add up to more "
                                       "than %1).")
                            .arg(XmlDocument::kMaxTotalDepth)};
            break;
        case QXmlStreamReader::EndElement:
            // Depth falls at each end tag; mismatched tags are left for the reader to report.
            --depth;
            break;
        default:
            break;
        }
    }
    // Malformed markup or invalid encoding surfaces here as the reader's own message, with its
    // line number.
    if (reader.hasError())
        return {false, static_cast<int>(reader.lineNumber()), reader.errorString()};
    return result;
}

// The text of line `line` (1-based) of the file, for the error record.
QString SourceLine(const QByteArray &bytes, int line)
{
    if (line < 1)
        return {};
    qsizetype start = 0;
    // Steps past line-1 newlines; asking for a line beyond the last one gives empty text.
    for (int i = 1; i < line; ++i) {
        const qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0)
            return {};
        start = nl + 1;
    }
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    // Keeps at most four bytes per allowed character; 800 bytes of UTF-8 decode to at least 200
    // UTF-16 units, so the truncate below sets the final length.
    QByteArray piece = bytes.mid(start, qMin<qsizetype>(end - start, kMaxSourceChars * 4));
    // Drops the carriage return of a CRLF line ending.
    if (piece.endsWith('\r'))
        piece.chop(1);
    QString text = QString::fromUtf8(piece);
    if (text.size() > kMaxSourceChars)
        text.truncate(kMaxSourceChars);
    return text;
}

// Only these four characters count as white space, so other Unicode spaces at the edges survive
// GetElementText.
bool IsXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

void XmlDocument::ClearErrorRecord()
{
    parseOk = 0;
    errorLine = 0;
    errorSource.clear();
    errorReason.clear();
}

void XmlDocument::SetError(int line, const QString &source, const QString &reason)
{
    parseOk = 0;
    errorLine = line;
    errorSource = source;
    errorReason = reason;
}

bool XmlDocument::Create()
{
    // Create only replaces the tree; Load refuses to run until it has.
    dom = QDomDocument();
    created = true;
    ClearErrorRecord();
    return true;
}

bool XmlDocument::Load(const QString &path)
{
    ClearErrorRecord();
    if (!created) {
        SetError(0, {}, QStringLiteral("The document was not created."));
        return false;
    }
    // The tree is emptied first, so a failed Load never leaves an earlier file's content behind.
    dom = QDomDocument();
    try {
        const QFileInfo info(path);
        if (path.isEmpty() || !info.exists()) {
            SetError(0, {}, QStringLiteral("The file does not exist."));
            return false;
        }
        // Devices and pipes could feed endless data or block.
        if (!info.isFile()) {
            SetError(0, {}, QStringLiteral("The path does not name a regular file."));
            return false;
        }
        // Checked before opening, from the file's reported size, so an oversized file is refused
        // without being read.
        if (info.size() > kMaxFileBytes) {
            SetError(0, {}, QStringLiteral("The file is larger than %1 bytes.").arg(kMaxFileBytes));
            return false;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            SetError(0, {}, file.errorString());
            return false;
        }
        // Reads one byte more than allowed, so a file that grew after the size check shows up as
        // too large instead of being silently cut short.
        const QByteArray bytes = file.read(kMaxFileBytes + 1);
        if (file.error() != QFileDevice::NoError) {
            SetError(0, {}, file.errorString());
            return false;
        }
        if (bytes.size() > kMaxFileBytes) {
            SetError(0, {}, QStringLiteral("The file is larger than %1 bytes.").arg(kMaxFileBytes));
            return false;
        }

        // The linear scan runs first, so a tag with thousands of attributes is refused before the
        // streaming reader spends quadratic time on it.
        ScanResult scan = ScanMarkup(bytes);
        if (scan.ok)
            scan = ScanBeforeParsing(bytes);
        if (!scan.ok) {
            SetError(scan.line, SourceLine(bytes, scan.line), scan.reason);
            return false;
        }

        QString message;
        int line = 0;
        int column = 0;
        // Namespace processing is off, so tags keep their names as written and lookups match those
        // exact names.
        if (!dom.setContent(bytes, false, &message, &line, &column)) {
            // A partly built tree is discarded so a failed parse leaves the document empty.
            dom = QDomDocument();
            SetError(line, SourceLine(bytes, line), message);
            return false;
        }
        // parseOk becomes 1 only here, after both scans and the parse have succeeded.
        parseOk = 1;
        return true;
    } catch (const std::bad_alloc &) {
        dom = QDomDocument();
        SetError(0, {}, QStringLiteral("Out of memory."));
        return false;
    } catch (...) {
        dom = QDomDocument();
        SetError(0, {}, QStringLiteral("The file could not be read."));
        return false;
    }
}

QDomElement XmlDocument::FindFirstElement(const QString &tag) const
{
    // Searches the whole tree; no list, or an empty one, gives a null element.
    const std::optional<QDomNodeList> list = ElementsByTagName(dom, tag);
    if (!list || list->isEmpty())
        return {};
    return list->item(0).toElement();
}

// Only the document or an element can hold descendant elements; any other node gives no value.
std::optional<QDomNodeList> XmlDocument::ElementsByTagName(const QDomNode &parent, const QString &tag) const
{
    if (parent.isDocument())
        return parent.toDocument().elementsByTagName(tag);
    if (parent.isElement())
        return parent.toElement().elementsByTagName(tag);
    return std::nullopt;
}

int XmlDocument::ListLength(const QDomNodeList &list)
{
    return list.length();
}

QString XmlDocument::GetAttributeText(const QDomNode &node, const QString &name)
{
    if (!node.isElement())
        return {};
    // A missing attribute yields attribute()'s empty default.
    return node.toElement().attribute(name);
}

QString XmlDocument::GetElementText(const QDomNode &node)
{
    QString text;
    // An element gives the text of all its descendants; character data covers text, CDATA and
    // comment nodes alone.
    if (node.isElement())
        text = node.toElement().text();
    else if (node.isCharacterData())
        text = node.toCharacterData().data();
    else
        return {};
    // Trims only at both ends, so inner spaces stay: "\n  Oak case \t" gives "Oak case".
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsXmlSpace(text.at(begin)))
        ++begin;
    while (end > begin && IsXmlSpace(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool XmlDocument::Reset()
{
    // Always takes the current first child until none is left; if a removal fails it stops with
    // false and the tree only partly emptied.
    for (QDomNode child = dom.firstChild(); !child.isNull(); child = dom.firstChild()) {
        if (dom.removeChild(child).isNull())
            return false;
    }
    // The declaration is added as an "xml" processing instruction, leaving it as the tree's only
    // child.
    dom.appendChild(dom.createProcessingInstruction(QStringLiteral("xml"),
                                                    QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    return true;
}

} // namespace vormica::catalogue
