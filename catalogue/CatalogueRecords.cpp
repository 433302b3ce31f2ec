/*
 * Converts attribute text to numbers without regard to the user's locale, and fills the
 * catalogue's record tree from a parsed XML document. Each record's Read takes its scalar fields
 * from attributes and passes each nested list to ReadFrom, so the tree fills depth first. ReadList
 * sizes a list to every element `doc` finds for its tag under the parent, then calls ReadItem on
 * each one. A single ReadBudget runs through every call: a count the budget refuses leaves that
 * list unsized, and once the budget is exhausted no later list is looked up or filled.
 */
#include "catalogue/CatalogueRecords.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vormica::catalogue {

namespace {

// The white space the C library's wide conversions skip in the C locale.
bool IsCSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Index of the first character that is not C white space; text.size() when the text is empty or
// all space.
qsizetype SkipSpace(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && IsCSpace(text.at(i)))
        ++i;
    return i;
}

QString Attribute(const QDomNode &element, const char *name)
{
    return XmlDocument::GetAttributeText(element, QString::fromLatin1(name));
}

} // namespace

// Scans the longest decimal prefix by hand, so only ASCII digits, '.' and 'e' count whatever the
// locale, then converts just that prefix with from_chars. Example: "  -1.5e3px" scans "-1.5e3" and
// gives -1500, while "." and "abc" give 0.
float ParseNumber(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = SkipSpace(text);
    const qsizetype start = i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    const qsizetype mantissa = i;
    while (i < n && IsDigit(text.at(i)))
        ++i;
    qsizetype digits = i - mantissa;
    if (i < n && text.at(i) == u'.') {
        const qsizetype afterPoint = i + 1;
        qsizetype j = afterPoint;
        while (j < n && IsDigit(text.at(j)))
            ++j;
        digits += j - afterPoint;
        // A lone point belongs to the number only when a digit stands beside it.
        if (digits > 0)
            i = j;
    }
    // No digit in the mantissa (as in "-", "+." or "e5") gives 0 without reading an exponent.
    if (digits == 0)
        return 0.0f;
    // An exponent joins the prefix only when at least one digit follows the 'e' and its sign, so
    // "2e" and "2e+" both stop before the 'e' and give 2.
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text.at(j) == u'+' || text.at(j) == u'-'))
            ++j;
        const qsizetype expDigits = j;
        while (j < n && IsDigit(text.at(j)))
            ++j;
        if (j > expDigits)
            i = j;
    }
    // The prefix is plain ASCII by construction; from_chars ignores the locale.
    std::string ascii = text.mid(start, i - start).toStdString();
    // from_chars accepts no leading '+', so both signs are stripped here and a minus is put back
    // on the converted value.
    const bool negative = !ascii.empty() && ascii.front() == '-';
    if (!ascii.empty() && (ascii.front() == '+' || ascii.front() == '-'))
        ascii.erase(0, 1);
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Too large or too small for a float: 0, so no infinity reaches the geometry.
    if (ec != std::errc() || !std::isfinite(value))
        return 0.0f;
    (void)end;
    return negative ? -value : value;
}

// Accumulates digits in 64 bits and caps at 2^31, so any number of digits cannot overflow.
// "-2147483648" keeps its exact value. Larger magnitudes saturate: "99999999999" gives 2147483647
// and "-99999999999" gives -2147483648. Text after the digits is ignored.
qint32 ParseLangcode(const QString &text)
{
    const qsizetype n = text.size();
    qsizetype i = SkipSpace(text);
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    qint64 value = 0;
    constexpr qint64 kLimit = qint64(std::numeric_limits<qint32>::max()) + 1;
    for (; i < n && IsDigit(text.at(i)); ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > kLimit)
            value = kLimit;
    }
    if (negative)
        return static_cast<qint32>(-value);
    return static_cast<qint32>(qMin<qint64>(value, std::numeric_limits<qint32>::max()));
}

// The comparison is exact and case-sensitive, so "True" or " true" give 0.
qint32 ParseMask(const QString &text)
{
    return text == u"true" ? 1 : 0;
}

// The whole count is taken from the budget before the list is resized, so a refused count leaves
// the list as it was. A null node leaves its slot as Resize made it, and a budget that runs out
// partway stops filling the remaining slots.
void ReadList(const XmlDocument &doc, const QDomNode &parent, XmlListBase &list, const QString &tag,
              ReadBudget &budget)
{
    // Once any earlier read has used up the budget, no later list in the tree is even looked up.
    if (budget.exhausted)
        return;
    const std::optional<QDomNodeList> nodes = doc.ElementsByTagName(parent, tag);
    // When doc yields no element list for the tag, the list is left untouched.
    if (!nodes)
        return;
    const int n = XmlDocument::ListLength(*nodes);
    if (!budget.Take(n))
        return;
    list.Resize(n);
    for (int i = 0; i < n && !budget.exhausted; ++i) {
        const QDomNode node = nodes->item(i);
        if (!node.isNull())
            list.ReadItem(doc, node, i, budget);
    }
}

void LocalizedName::Read(const XmlDocument &, const QDomNode &element, ReadBudget &)
{
    langcode = ParseLangcode(Attribute(element, "langcode"));
    text = XmlDocument::GetElementText(element);
}

void ScaleValue::Read(const XmlDocument &, const QDomNode &element, ReadBudget &)
{
    xval = ParseNumber(Attribute(element, "xval"));
    yval = ParseNumber(Attribute(element, "yval"));
}

void RotateValue::Read(const XmlDocument &, const QDomNode &element, ReadBudget &)
{
    value = ParseNumber(Attribute(element, "value"));
}

void TranslateValue::Read(const XmlDocument &, const QDomNode &element, ReadBudget &)
{
    xval = ParseNumber(Attribute(element, "xval"));
    yval = ParseNumber(Attribute(element, "yval"));
}

void Transformation::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    scales.ReadFrom(doc, element, budget);
    rotates.ReadFrom(doc, element, budget);
    translates.ReadFrom(doc, element, budget);
    type = Attribute(element, "type");
}

void PaperSize::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    width = ParseNumber(Attribute(element, "width"));
    length = ParseNumber(Attribute(element, "length"));
    printWidthMm = ParseNumber(Attribute(element, "printwidthmm"));
    pageWidthMm = ParseNumber(Attribute(element, "pagewidthmm"));
    pageHeightMm = ParseNumber(Attribute(element, "pageheightmm"));
    names.ReadFrom(doc, element, budget);
    transformations.ReadFrom(doc, element, budget);
}

void PaperList::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    papers.ReadFrom(doc, element, budget);
}

void Workspace::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    transformations.ReadFrom(doc, element, budget);
}

void Coord::Read(const XmlDocument &, const QDomNode &element, ReadBudget &)
{
    x = ParseNumber(Attribute(element, "x"));
    y = ParseNumber(Attribute(element, "y"));
}

void Polygon::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    coords.ReadFrom(doc, element, budget);
    mask = ParseMask(Attribute(element, "mask"));
}

void PolygonList::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    polygons.ReadFrom(doc, element, budget);
}

// The lists are read in this order, so under a tight budget the names are charged first and the
// polygon lists last.
void CaseModel::Read(const XmlDocument &doc, const QDomNode &element, ReadBudget &budget)
{
    names.ReadFrom(doc, element, budget);
    paperLists.ReadFrom(doc, element, budget);
    workspaces.ReadFrom(doc, element, budget);
    polygonLists.ReadFrom(doc, element, budget);
}

// A linear scan in list order: with duplicate langcodes the first entry wins.
QString FindName(const NameList &names, qint32 langcode)
{
    for (int i = 0; i < names.Count(); ++i) {
        if (names.At(i)->langcode == langcode)
            return names.At(i)->text;
    }
    return {};
}

} // namespace vormica::catalogue
