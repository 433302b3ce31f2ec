/*
 * Exercises XmlDocument through Qt Test. Each test function gets a document freshly made by
 * Create() in init(). It then loads a fixture from the test data folder, or bytes written into a
 * temporary folder, and checks the DOM lookups and the error fields parseOk, errorLine,
 * errorSource and errorReason. Load fails on a document never created, and a successful Load
 * clears what a failed one recorded. The hostile rows build oversized or deeply nested input in
 * memory with Repeat and Nested; each must be refused. capsAllowTheirLimit checks that input
 * exactly at the depth cap still loads.
 */
#include "catalogue/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vormica::catalogue;

namespace {

// Builds a fixture path from VORMICA_TEST_DATA_DIR, a string literal the build must define;
// Fixture("tags.xml") ends in "/catalogue/tags.xml".
QString Fixture(const char *name)
{
    return QStringLiteral(VORMICA_TEST_DATA_DIR "/catalogue/") + QLatin1String(name);
}

// Returns the "id" attribute of each node in list order; a node without one adds an empty string,
// which is what lookupsOnMissingThings shows GetAttributeText returns for a missing attribute.
QStringList Ids(const QDomNodeList &list)
{
    QStringList ids;
    for (int i = 0; i < list.length(); ++i)
        ids << XmlDocument::GetAttributeText(list.item(i), QStringLiteral("id"));
    return ids;
}

// The reserve makes one allocation for the whole result, which matters for rows that repeat a
// piece hundreds of thousands of times; zero times yields an empty array.
QByteArray Repeat(const QByteArray &piece, int times)
{
    QByteArray out;
    out.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A well-formed document exactly depth levels deep: Nested(2) is the declaration line followed by
// "<a><a></a></a>".
QByteArray Nested(int depth)
{
    return "<?xml version=\"1.0\"?>\n" + Repeat("<a>", depth) + Repeat("</a>", depth);
}

} // namespace

class TestXmlDocument : public QObject {
    Q_OBJECT
private slots:
    void init();
    void tagListsFollowDocumentOrder_data();
    void tagListsFollowDocumentOrder();
    void lookupsOnMissingThings();
    void elementTextConcatenatesAndTrims();
    void malformedFileKeepsErrorRecord();
    void missingFileAndUncreatedDocumentFail();
    void goodLoadClearsEarlierError();
    void resetLeavesOnlyTheDeclaration();
    void hostileFilesAreRefused_data();
    void hostileFilesAreRefused();
    void capsAllowTheirLimit();

private:
    // Shared by all test functions; init() re-creates it before each one, so a document left by
    // one test or row never reaches the next.
    XmlDocument doc;
};

// Runs before each test function and each data row; the Create() is required, because
// missingFileAndUncreatedDocumentFail shows Load refuses a document never created.
void TestXmlDocument::init()
{
    QVERIFY(doc.Create());
}

// Rows pin down ElementsByTagName over tags.xml: matches come in document order with descendants
// before later siblings, the search reaches every depth below the parent, the tag comparison is
// case-sensitive, and the parent never matches itself.
void TestXmlDocument::tagListsFollowDocumentOrder_data()
{
    QTest::addColumn<QString>("parentId"); // empty: the document
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("ids");
    QTest::newRow("whole document, nested before later siblings")
        << QString() << "product" << QStringList{"outer", "inner", "deepest", "last"};
    QTest::newRow("below an element, every depth") << "outer" << "product" << QStringList{"inner", "deepest"};
    QTest::newRow("tag differing in case") << QString() << "Product" << QStringList{"capital"};
    QTest::newRow("tag in no element") << QString() << "PRODUCT" << QStringList{};
    QTest::newRow("the parent itself is not listed") << "deepest" << "product" << QStringList{};
}

void TestXmlDocument::tagListsFollowDocumentOrder()
{
    QFETCH(QString, parentId);
    QFETCH(QString, tag);
    QFETCH(QStringList, ids);
    QVERIFY2(doc.Load(Fixture("tags.xml")), qPrintable(doc.errorReason));
    QDomNode parent = doc.Dom();
    if (!parentId.isEmpty()) {
        // Finds the parent by scanning every product element for the row's id, the last match
        // winning; the isElement check catches an id missing from the fixture, which would
        // otherwise leave the document node as parent.
        const std::optional<QDomNodeList> all = doc.ElementsByTagName(doc.Dom(), QStringLiteral("product"));
        QVERIFY(all);
        for (int i = 0; i < all->length(); ++i) {
            if (XmlDocument::GetAttributeText(all->item(i), QStringLiteral("id")) == parentId)
                parent = all->item(i);
        }
        QVERIFY(parent.isElement());
    }
    const std::optional<QDomNodeList> list = doc.ElementsByTagName(parent, tag);
    QVERIFY(list);
    QCOMPARE(XmlDocument::ListLength(*list), ids.size());
    QCOMPARE(Ids(*list), ids);
}

void TestXmlDocument::lookupsOnMissingThings()
{
    QVERIFY(doc.Load(Fixture("tags.xml")));
    // No match gives a null element rather than failing; the first product in document order is
    // outer, the outermost one.
    QVERIFY(doc.FindFirstElement(QStringLiteral("nothing")).isNull());
    const QDomElement outer = doc.FindFirstElement(QStringLiteral("product"));
    QCOMPARE(XmlDocument::GetAttributeText(outer, QStringLiteral("id")), QStringLiteral("outer"));
    QCOMPARE(XmlDocument::GetAttributeText(outer, QStringLiteral("missing")), QString());

    // A text node is no element: no attributes and no list below it.
    const QDomNode text = doc.FindFirstElement(QStringLiteral("label")).firstChild();
    QVERIFY(text.isText());
    QCOMPARE(XmlDocument::GetAttributeText(text, QStringLiteral("kind")), QString());
    // For a text node or a null node ElementsByTagName returns an empty optional, not an empty
    // list, so callers must test the optional before using it.
    QVERIFY(!doc.ElementsByTagName(text, QStringLiteral("b")));
    QVERIFY(!doc.ElementsByTagName(QDomNode(), QStringLiteral("b")));
}

void TestXmlDocument::elementTextConcatenatesAndTrims()
{
    QVERIFY(doc.Load(Fixture("tags.xml")));
    const QDomElement label = doc.FindFirstElement(QStringLiteral("label"));
    // GetElementText joins the text below label into one string trimmed at both ends; a null node
    // gives an empty string.
    QCOMPARE(XmlDocument::GetElementText(label), QStringLiteral("Alpha Beta Gamma"));
    QCOMPARE(XmlDocument::GetElementText(QDomNode()), QString());
}

void TestXmlDocument::malformedFileKeepsErrorRecord()
{
    QVERIFY(!doc.Load(Fixture("malformed.xml")));
    QCOMPARE(doc.parseOk, 0);
    QCOMPARE(doc.errorLine, 4);
    QCOMPARE(doc.errorSource, QStringLiteral("  <b></a>"));
    QVERIFY(!doc.errorReason.isEmpty());
    // After a failed Load no root element is reachable, so no partly parsed tree is left behind.
    QVERIFY(doc.FindFirstElement(QStringLiteral("root")).isNull());
}

void TestXmlDocument::missingFileAndUncreatedDocumentFail()
{
    QVERIFY(!doc.Load(Fixture("no-such-file.xml")));
    QCOMPARE(doc.parseOk, 0);
    QVERIFY(!doc.errorReason.isEmpty());
    QVERIFY(!doc.Load(QString()));

    // Never given Create(), so Load refuses even the valid fixture.
    XmlDocument fresh;
    QVERIFY(!fresh.Load(Fixture("tags.xml")));
}

void TestXmlDocument::goodLoadClearsEarlierError()
{
    // The first Load fills the error fields; the second must reset all four, not only parseOk.
    QVERIFY(!doc.Load(Fixture("malformed.xml")));
    QVERIFY(doc.Load(Fixture("tags.xml")));
    QCOMPARE(doc.parseOk, 1);
    QCOMPARE(doc.errorLine, 0);
    QVERIFY(doc.errorSource.isEmpty());
    QVERIFY(doc.errorReason.isEmpty());
}

void TestXmlDocument::resetLeavesOnlyTheDeclaration()
{
    QVERIFY(doc.Load(Fixture("tags.xml")));
    // Reset drops the loaded tree and leaves one child, the declaration, whose data is exactly 30
    // characters: 13 for version="1.0", one space, 16 for encoding="UTF-8".
    QVERIFY(doc.Reset());
    const QDomNodeList children = doc.Dom().childNodes();
    QCOMPARE(children.length(), 1);
    const QDomProcessingInstruction pi = children.item(0).toProcessingInstruction();
    QVERIFY(!pi.isNull());
    QCOMPARE(pi.target(), QStringLiteral("xml"));
    QCOMPARE(pi.data(), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\""));
    QCOMPARE(pi.data().size(), 30);
    QVERIFY(doc.FindFirstElement(QStringLiteral("product")).isNull());
}

// reasonPart is matched case-insensitively inside errorReason; an empty reasonPart is contained in
// any string, so those rows only demand that some reason is given.
void TestXmlDocument::hostileFilesAreRefused_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reasonPart");

    // Nine entity levels, each referencing the one below ten times: lol9 expands to 10^9 copies of
    // "lol", three billion characters from a file under a kilobyte.
    QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        laughs += "<!ENTITY lol" + QByteArray::number(i) + " \"";
        laughs += Repeat("&lol" + (i > 1 ? QByteArray::number(i - 1) : QByteArray()) + ";", 10);
        laughs += "\">\n";
    }
    laughs += "]>\n<lolz>&lol9;</lolz>\n";
    QTest::newRow("billion laughs") << laughs << "Document type";

    // One 4000-character entity referenced 300000 times would expand to 1.2 billion characters,
    // while each reference costs the file three bytes.
    QByteArray linear = "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"" + QByteArray(4000, 'x') + "\">]>\n<r>";
    linear += Repeat("&a;", 300000) + "</r>\n";
    QTest::newRow("linear blow-up") << linear << "Document type";

    QTest::newRow("external entity")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<r>&x;</r>\n")
        << "Document type";
    QTest::newRow("external DTD")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE r SYSTEM \"http://example.invalid/r.dtd\">\n<r/>\n")
        << "Document type";
    QTest::newRow("undeclared entity") << QByteArray("<?xml version=\"1.0\"?>\n<r>&x;</r>\n") << "";
    // Opening tags alone stay under the size cap, so the depth check must act.
    QTest::newRow("200000 levels") << "<?xml version=\"1.0\"?>\n" + Repeat("<a>", 200000) << "nested";
    // The same depth closed again; any reason is accepted, so whichever check fires first
    // satisfies the row.
    QTest::newRow("200000 levels, closed") << Nested(200000) << "";
    QTest::newRow("element flood")
        << "<?xml version=\"1.0\"?>\n<r>" + Repeat("<a/>", XmlDocument::kMaxElements + 10) + "</r>" << "elements";
    // Integer division loses at most two attributes, so three attributes on each of
    // kMaxAttributes/3 + 10 elements total at least kMaxAttributes + 28.
    QTest::newRow("attribute flood")
        << "<?xml version=\"1.0\"?>\n<r>" + Repeat("<a x='1' y='2' z='3'/>", XmlDocument::kMaxAttributes / 3 + 10) +
               "</r>"
        << "attributes";
    QByteArray wideTag = "<?xml version=\"1.0\"?>\n<r";
    for (int i = 0; i < 100000; ++i)
        wideTag += " a" + QByteArray::number(i) + "=\"\"";
    QTest::newRow("100000 attributes on one element") << wideTag + "/>\n" << "attributes";
    // kMaxDepth - 1 nested p elements put each empty a at level kMaxDepth, which the depth cap
    // allows; kMaxTotalDepth / kMaxDepth + 10 of them sum to at least kMaxTotalDepth + 9 ×
    // kMaxDepth by their own depths.
    QTest::newRow("deep and wide")
        << "<?xml version=\"1.0\"?>\n" + Repeat("<p>", XmlDocument::kMaxDepth - 1) +
               Repeat("<a/>", int(XmlDocument::kMaxTotalDepth / XmlDocument::kMaxDepth) + 10) +
               Repeat("</p>", XmlDocument::kMaxDepth - 1)
        << "depths add up";
    QTest::newRow("invalid UTF-8")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><name>ab\xff\xfe cd</name></r>\n") << "";
    QTest::newRow("invalid UTF-8, no declaration") << QByteArray("<r><name>\xc3\x28</name></r>\n") << "";
    // kMaxFileBytes spaces inside a comment, plus the markup around them, exceed the cap by the
    // length of that markup.
    QTest::newRow("over the size cap")
        << "<?xml version=\"1.0\"?>\n<r><!--" + QByteArray(XmlDocument::kMaxFileBytes, ' ') + "--></r>\n"
        << "larger";
    QTest::newRow("empty file") << QByteArray() << "";
}

void TestXmlDocument::hostileFilesAreRefused()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reasonPart);
    // Each row writes to a fresh temporary folder, removed when dir leaves scope; comparing the
    // write count ensures the bytes on disk are the row's.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("hostile.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();

    QVERIFY(!doc.Load(path));
    QCOMPARE(doc.parseOk, 0);
    QVERIFY(!doc.errorReason.isEmpty());
    QVERIFY2(doc.errorReason.contains(reasonPart, Qt::CaseInsensitive), qPrintable(doc.errorReason));
    // A refused file leaves no r element reachable through the document.
    QVERIFY(doc.FindFirstElement(QStringLiteral("r")).isNull());
}

// The caps refuse only what lies beyond them.
void TestXmlDocument::capsAllowTheirLimit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deep.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A document exactly kMaxDepth levels deep must load and list kMaxDepth a elements; one level
    // more must be refused.
    file.write(Nested(XmlDocument::kMaxDepth));
    file.close();
    QVERIFY2(doc.Load(path), qPrintable(doc.errorReason));
    QCOMPARE(XmlDocument::ListLength(*doc.ElementsByTagName(doc.Dom(), QStringLiteral("a"))), XmlDocument::kMaxDepth);

    // Truncate makes the reopened file hold only the new, deeper document.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(Nested(XmlDocument::kMaxDepth + 1));
    file.close();
    QVERIFY(!doc.Load(path));

    // A directory is no file to parse.
    QVERIFY(!doc.Load(dir.path()));
}

// QTEST_GUILESS_MAIN gives a core application without widgets, enough for DOM parsing; the moc
// include is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestXmlDocument)
#include "test_xmldocument.moc"
