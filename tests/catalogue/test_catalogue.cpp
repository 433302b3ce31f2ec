/*
 * Unit tests for the catalogue reader. One shared Catalogue is loaded from a fixture under a
 * German locale. Data-driven slots then check the free parsers (ParseNumber, ParseLangcode,
 * ParseMask) and the index lookups of names, papers, placements and outlines. Other slots check
 * refused indices, load failures, size limits and the locator's folder search. Slots that need
 * their own input write XML into a QTemporaryDir with WriteFile and load a fresh Catalogue, so the
 * shared one is never changed. Qt runs initTestCase first, and every slot that reads records
 * depends on its Load having succeeded.
 */
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <limits>

using namespace vormica::catalogue;
using vormica::render::OutlinePoint;
using vormica::render::Placement;

namespace {

// Joins the catalogue fixture folder, taken from the VORMICA_TEST_DATA_DIR macro by literal
// concatenation, with the given file name.
QString Fixture(const char *name)
{
    return QStringLiteral(VORMICA_TEST_DATA_DIR "/catalogue/") + QLatin1String(name);
}

bool WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // Succeeds only if the file opens and every byte is written, so a short write fails the test
    // instead of leaving a truncated file to load.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Builds the expected Placement for a data row; any field not set here keeps Placement's default,
// and the == comparisons in placements() include those fields too.
Placement MakePlacement(float angle, float sx, float sy, float x, float y)
{
    Placement p;
    p.angle = angle;
    p.scaleX = sx;
    p.scaleY = sy;
    p.x = x;
    p.y = y;
    return p;
}

} // namespace

// Registers Placement as a metatype so it can be a QTest column and be read back with QFETCH.
Q_DECLARE_METATYPE(Placement)

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void numbers_data();
    void numbers();
    void langcodes_data();
    void langcodes();
    void masks_data();
    void masks();
    void names_data();
    void names();
    void papers();
    void placements_data();
    void placements();
    void outlineSkipsStrayCoord();
    void refusedIndices_data();
    void refusedIndices();
    void loadFailures_data();
    void loadFailures();
    void rootWithoutProducts();
    void multipliedListsAreRefused();
    void oversizedPapers_data();
    void oversizedPapers();
    void releaseKeepsRecords();
    void locatorOrder_data();
    void locatorOrder();
    void searchFoldersUseInstallPath();

private:
    // Loaded once in initTestCase and then only read by the slots that check the fixture's
    // records.
    Catalogue records;
};

void TestCatalogue::initTestCase()
{
    // Attribute numbers never follow the user's locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Both Qt's default locale and the C library locale are switched to one that writes decimals
    // with a comma, so a parse that followed the locale would misread text such as 12.25 and fail
    // the rows below.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // On failure the loader's error reason is printed, so a broken fixture explains itself.
    QVERIFY2(records.Load(Fixture("records.xml")), qPrintable(records.Document().errorReason));
}

void TestCatalogue::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");
    // Each row gives a text and the float ParseNumber must return: a prefix parse of ASCII
    // decimals with an optional exponent, where unreadable text, inf, nan and values beyond float
    // range give 0. Thus '7e+x' reads 7 and drops the dangling exponent, '0x10' stops before the
    // x, and '1e39' gives 0 rather than infinity.
    QTest::newRow("comma stops the number") << "105,5" << 105.0f;
    QTest::newRow("leading white space") << " \t\n12.25" << 12.25f;
    QTest::newRow("exponent") << "1.5e2" << 150.0f;
    QTest::newRow("exponent without digits stops") << "7e" << 7.0f;
    QTest::newRow("signed exponent without digits") << "7e+x" << 7.0f;
    QTest::newRow("negative") << "-0.5" << -0.5f;
    QTest::newRow("plus sign") << "+3" << 3.0f;
    QTest::newRow("leading point") << ".25" << 0.25f;
    QTest::newRow("trailing point") << "4." << 4.0f;
    QTest::newRow("trailing garbage") << "0.566176px" << 0.566176f;
    QTest::newRow("lone point") << "." << 0.0f;
    QTest::newRow("sign only") << "-" << 0.0f;
    QTest::newRow("letters") << "abc" << 0.0f;
    QTest::newRow("empty") << "" << 0.0f;
    QTest::newRow("space inside sign") << "- 5" << 0.0f;
    QTest::newRow("infinity text") << "inf" << 0.0f;
    QTest::newRow("nan text") << "nan" << 0.0f;
    QTest::newRow("hexadecimal stops at x") << "0x10" << 0.0f;
    QTest::newRow("too large for a float") << "1e39" << 0.0f;
    QTest::newRow("non-ASCII digits") << QString::fromUtf8("\u0661\u0662") << 0.0f;
}

void TestCatalogue::numbers()
{
    QFETCH(QString, text);
    QFETCH(float, value);
    QCOMPARE(ParseNumber(text), value);
}

void TestCatalogue::langcodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // ParseLangcode reads an optional sign and decimal digits after white space and stops at the
    // first other character, so '1033.9' gives 1033. Values outside int clamp to INT_MAX or
    // INT_MIN instead of wrapping.
    QTest::newRow("digits then letters") << "1033abc" << 1033;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("white space and sign") << " -12" << -12;
    QTest::newRow("plus") << "+1031" << 1031;
    QTest::newRow("decimal point stops") << "1033.9" << 1033;
    QTest::newRow("hex is not read") << "0x409" << 0;
    QTest::newRow("saturates high") << "99999999999" << std::numeric_limits<int>::max();
    QTest::newRow("saturates low") << "-99999999999" << std::numeric_limits<int>::min();
    QTest::newRow("empty") << "" << 0;
}

void TestCatalogue::langcodes()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(ParseLangcode(text), value);
}

void TestCatalogue::masks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mask");
    // Only the exact lowercase text 'true' gives mask 1; other letter case, leading white space or
    // '1' all give 0.
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("True") << "True" << 0;
    QTest::newRow("padded") << " true" << 0;
    QTest::newRow("one") << "1" << 0;
    QTest::newRow("absent") << "" << 0;
}

void TestCatalogue::masks()
{
    QFETCH(QString, text);
    QFETCH(int, mask);
    QCOMPARE(ParseMask(text), mask);
}

void TestCatalogue::names_data()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("lcid");
    QTest::addColumn<QString>("name");
    // Rows give a case, a language code and the expected name. The first matching name wins, and a
    // code with no match gives an empty string rather than another language's name. Names placed
    // after the paper list still count.
    QTest::newRow("first of two names wins") << 0 << 1033 << "First case";
    QTest::newRow("langcode with trailing letters") << 0 << 1031 << "Erster Fall";
    QTest::newRow("langcode without digits is 0") << 0 << 0 << "No language";
    QTest::newRow("no name, no fallback") << 0 << 1036 << "";
    QTest::newRow("names after the paper list") << 1 << 1033 << "Paper of the late case";
    QTest::newRow("case without names") << 2 << 1033 << "";
}

void TestCatalogue::names()
{
    QFETCH(int, caseIndex);
    QFETCH(int, lcid);
    QFETCH(QString, name);
    QCOMPARE(records.CaseName(caseIndex, lcid), name);
}

void TestCatalogue::papers()
{
    // The paper of the inner list is an item of both paper lists.
    const CaseModel *model = records.Case(0);
    // PaperCount reports two papers while the inner list holds one, so the nested paper is reached
    // as index 1 through the case's paper accessors.
    QVERIFY(model);
    QCOMPARE(model->paperLists.Count(), 2);
    QCOMPARE(records.PaperCount(0), 2);
    QCOMPARE(model->paperLists.At(1)->papers.Count(), 1);
    QCOMPARE(records.PaperName(0, 0, 1033), QStringLiteral("Paper A"));
    QCOMPARE(records.PaperName(0, 1, 1033), QStringLiteral("Paper nested"));
    QCOMPARE(FindName(model->paperLists.At(1)->papers.At(0)->names, 1033), QStringLiteral("Paper nested"));
    // A code with no paper name gives an empty string; no other language's name is used in its
    // place.
    QCOMPARE(records.PaperName(0, 0, 1031), QString());
    QCOMPARE(records.PaperWidth(0, 0), 105.0f);
    QCOMPARE(records.PaperLength(0, 0), 59.75f);
    QCOMPARE(records.PaperWidth(0, 1), 200.0f);
    QCOMPARE(records.PaperLength(0, 1), 113.2f);
    QCOMPARE(records.PaperCount(1), 1);
    QCOMPARE(records.PaperCount(2), 0);

    // A product's names hold its papers' names too, after its own.
    QCOMPARE(model->names.Count(), 6);
    // With six names and Paper A at index 4, the product's own names fill indices 0 to 3 and the
    // paper names follow.
    QCOMPARE(model->names.At(4)->text, QStringLiteral("Paper A"));
}

void TestCatalogue::placements_data()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("workspace");
    QTest::addColumn<int>("transformation");
    QTest::addColumn<Placement>("placement");
    QTest::addColumn<bool>("present");
    // The first row takes angle -30, scale 2 by 0.5 and offset (10, -20) from the first value of
    // each rotate, scale and translate list. The second shows a transformation without scale or
    // rotate keeping angle 0 and scale 1. Indices that are out of range or negative give a default
    // Placement, and HasTransformation gives false for them.
    QTest::newRow("first value of each list")
        << 0 << 0 << 0 << MakePlacement(-30.0f, 2.0f, 0.5f, 10.0f, -20.0f) << true;
    QTest::newRow("missing scale and rotate keep defaults")
        << 0 << 0 << 1 << MakePlacement(0.0f, 1.0f, 1.0f, 5.0f, 6.0f) << true;
    QTest::newRow("transformation beyond the list") << 0 << 0 << 2 << Placement() << false;
    QTest::newRow("negative transformation") << 0 << 0 << -1 << Placement() << false;
    QTest::newRow("workspace beyond the list") << 0 << 1 << 0 << Placement() << false;
    QTest::newRow("case without workspace") << 2 << 0 << 0 << Placement() << false;
}

void TestCatalogue::placements()
{
    QFETCH(int, caseIndex);
    QFETCH(int, workspace);
    QFETCH(int, transformation);
    QFETCH(Placement, placement);
    QFETCH(bool, present);
    // An absent transformation must equal a default Placement, so callers get a neutral placement
    // instead of a neighbour's.
    QVERIFY(records.TransformationPlacement(caseIndex, workspace, transformation) == placement);
    QCOMPARE(records.HasTransformation(caseIndex, workspace, transformation), present);
}

void TestCatalogue::outlineSkipsStrayCoord()
{
    // Three points remain. An unreadable coordinate text is kept as 0, as ParseNumber would give,
    // rather than removing the point.
    const std::vector<OutlinePoint> points = records.OutlinePoints(0);
    QCOMPARE(points.size(), size_t(3));
    QCOMPARE(points[0].u, 0.1f);
    QCOMPARE(points[0].v, 0.2f);
    QCOMPARE(points[1].v, 0.0f); // "abc"
    QCOMPARE(points[2].u, 0.0f); // beyond a float
    QCOMPARE(points[2].v, -0.5f);

    const Polygon *first = records.FirstPolygon(0);
    QVERIFY(first);
    // The first polygon's mask text 'True' reads 0 and the second polygon's reads 1, following
    // ParseMask's case-sensitive rule.
    QCOMPARE(first->mask, 0); // "True"
    QCOMPARE(records.Case(0)->polygonLists.At(0)->polygons.At(1)->mask, 1);
    // A case without polygons yields an empty outline rather than an error.
    QVERIFY(records.OutlinePoints(2).empty());
}

void TestCatalogue::refusedIndices_data()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("paperIndex");
    // The fixture has three cases, two papers in case 0 and none in case 2, so 3 and 2 are the
    // first indices past the end; INT_MAX checks the bounds test with the largest possible index.
    QTest::newRow("negative case") << -1 << 0;
    QTest::newRow("case past the end") << 3 << 0;
    QTest::newRow("largest case index") << std::numeric_limits<int>::max() << 0;
    QTest::newRow("negative paper") << 0 << -1;
    QTest::newRow("paper past the end") << 0 << 2;
    QTest::newRow("case without papers") << 2 << 0;
}

// Refused indices give neutral values and are never clamped to a neighbour.
void TestCatalogue::refusedIndices()
{
    QFETCH(int, caseIndex);
    QFETCH(int, paperIndex);
    // Every paper accessor must refuse the pair, whether the case or only the paper is out of
    // range.
    QVERIFY(!records.HasPaper(caseIndex, paperIndex));
    QVERIFY(records.Paper(caseIndex, paperIndex) == nullptr);
    QCOMPARE(records.PaperName(caseIndex, paperIndex, 1033), QString());
    QCOMPARE(records.PaperWidth(caseIndex, paperIndex), 0.0f);
    QCOMPARE(records.PaperLength(caseIndex, paperIndex), 0.0f);
    // Case-level accessors are checked only when the case itself is refused; a valid case with a
    // bad paper index still has real names and counts.
    if (!records.HasCase(caseIndex)) {
        QCOMPARE(records.CaseName(caseIndex, 1033), QString());
        QCOMPARE(records.PaperCount(caseIndex), 0);
        QVERIFY(records.OutlinePoints(caseIndex).empty());
        QVERIFY(!records.HasTransformation(caseIndex, 0, 0));
        QVERIFY(records.TransformationPlacement(caseIndex, 0, 0) == Placement());
    }
}

void TestCatalogue::loadFailures_data()
{
    QTest::addColumn<QString>("path");
    // Each path must fail to load: a root element whose name differs only in letter case, XML that
    // does not parse, a missing file and an empty path.
    QTest::newRow("root differing in case") << Fixture("wrongroot.xml");
    QTest::newRow("not well-formed") << Fixture("malformed.xml");
    QTest::newRow("missing file") << Fixture("no-such-catalogue.dat");
    QTest::newRow("no path") << QString();
}

void TestCatalogue::loadFailures()
{
    QFETCH(QString, path);
    Catalogue catalogue;
    // A failed load must leave a non-empty reason and no cases, so later lookups give neutral
    // values.
    QVERIFY(!catalogue.Load(path));
    QVERIFY(!catalogue.Document().errorReason.isEmpty());
    QCOMPARE(catalogue.CaseCount(), 0);
    QCOMPARE(catalogue.CaseName(0, 1033), QString());
}

void TestCatalogue::rootWithoutProducts()
{
    Catalogue catalogue;
    // A root that holds no product loads successfully with zero cases; an empty catalogue is not
    // an error.
    QVERIFY(catalogue.Load(Fixture("empty.xml")));
    QCOMPARE(catalogue.CaseCount(), 0);
    QVERIFY(!catalogue.HasCase(0));
}

// Products nested in products each read every coordinate below them, so a
// small file can ask for millions of records; the load gives up instead.
void TestCatalogue::multipliedListsAreRefused()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nested.dat"));
    // About 5000 coordinates are written under 26 levels of product, in a file with a .dat name,
    // which the load must still read as XML.
    const int depth = 26;
    QByteArray xml = "<?xml version=\"1.0\"?>\n<brevantskins>";
    for (int i = 0; i < depth; ++i)
        xml += "<product>";
    xml += "<polygonlist><polygon>";
    for (int i = 0; i < 5000; ++i)
        xml += "<coord x=\"0\" y=\"0\"/>";
    xml += "</polygon></polygonlist>";
    for (int i = 0; i < depth; ++i)
        xml += "</product>";
    xml += "</brevantskins>\n";
    QVERIFY(WriteFile(path, xml));

    Catalogue catalogue;
    // The load must fail, keep no case, and give a reason that mentions 'entries'.
    QVERIFY(!catalogue.Load(path));
    QCOMPARE(catalogue.CaseCount(), 0);
    // Only one word of the reason is matched, so the rest of its wording can change.
    QVERIFY(catalogue.Document().errorReason.contains(QStringLiteral("entries")));
}

// The skin raster of a paper is made whole; a paper it could not be made
// for refuses the catalogue as it is read.
void TestCatalogue::oversizedPapers_data()
{
    QTest::addColumn<QByteArray>("width");
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<bool>("loads");
    // Together the rows bound a paper at 100,000,000 pixels and 65,000 pixels a side: 10000 x
    // 10000 loads but 10000 x 10001 does not, and 65000 loads but 65001 does not. Fractions are
    // truncated before the check, so 10000.9 counts as 10000. Sizes of 0 or below are not refused.
    QTest::newRow("a4 at 150 dpi") << QByteArray("1240") << QByteArray("1754") << true;
    QTest::newRow("100 megapixels") << QByteArray("10000") << QByteArray("10000") << true;
    QTest::newRow("65,000 a side") << QByteArray("65000") << QByteArray("1000") << true;
    QTest::newRow("a fraction is truncated") << QByteArray("10000") << QByteArray("10000.9") << true;
    QTest::newRow("one row more") << QByteArray("10000") << QByteArray("10001") << false;
    QTest::newRow("one pixel wide, very long") << QByteArray("1") << QByteArray("268435456") << false;
    QTest::newRow("65,001 a side") << QByteArray("65001") << QByteArray("2") << false;
    QTest::newRow("beyond 32 bits") << QByteArray("1e30") << QByteArray("1e30") << false;
    QTest::newRow("no size") << QByteArray("0") << QByteArray("-5") << true;
}

void TestCatalogue::oversizedPapers()
{
    QFETCH(QByteArray, width);
    QFETCH(QByteArray, length);
    QFETCH(bool, loads);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("papers.dat"));
    // The tested paper is the second paper of the only case, which gives the one-based 'Paper 2 of
    // case model 1' expected in the reason.
    const QByteArray xml =
        "<?xml version=\"1.0\"?>\n<brevantskins><product><name langcode=\"1033\">Case</name>"
        "<paperlist><paper width=\"100\" length=\"100\"/><paper width=\"" +
        width + "\" length=\"" + length + "\"/></paperlist></product></brevantskins>\n";
    QVERIFY(WriteFile(path, xml));
    Catalogue catalogue;
    QCOMPARE(catalogue.Load(path), loads);
    // One refused paper refuses the whole file, not just its case.
    QCOMPARE(catalogue.CaseCount(), loads ? 1 : 0);
    if (!loads) {
        const QString reason = catalogue.Document().errorReason;
        QVERIFY2(reason.contains(QStringLiteral("Paper 2 of case model 1")), qPrintable(reason));
    }
}

void TestCatalogue::releaseKeepsRecords()
{
    Catalogue catalogue;
    QVERIFY(catalogue.Load(Fixture("records.xml")));
    // Release leaves the document with a single child node, yet the case count and names still
    // come from the records built during Load.
    catalogue.Release();
    QCOMPARE(catalogue.Document().Dom().childNodes().length(), 1);
    QCOMPARE(catalogue.CaseCount(), 3);
    QCOMPARE(catalogue.CaseName(0, 1033), QStringLiteral("First case"));
}

void TestCatalogue::locatorOrder_data()
{
    QTest::addColumn<QStringList>("folders"); // a, b, c below a temporary folder; "" stays empty
    QTest::addColumn<QStringList>("holding"); // folders that hold the file
    QTest::addColumn<QString>("expected");    // folder whose file is found; empty: none
    // Folders are searched in order and the first one that holds the file wins. Empty entries are
    // passed over, and d holds a folder named vmdata.dat, which must not count as the file.
    QTest::newRow("first folder wins") << QStringList{"a", "b"} << QStringList{"a", "b"} << "a";
    QTest::newRow("falls through to a later folder") << QStringList{"a", "b", "c"} << QStringList{"c"} << "c";
    QTest::newRow("empty entries are skipped") << QStringList{"", "b"} << QStringList{"b"} << "b";
    QTest::newRow("none holds it") << QStringList{"a", "b"} << QStringList{} << "";
    QTest::newRow("a folder named like the file is skipped")
        << QStringList{"d", "b"} << QStringList{"b"} << "b";
}

void TestCatalogue::locatorOrder()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, holding);
    QFETCH(QString, expected);
    QTemporaryDir root;
    QDir base(root.path());
    for (const char *name : {"a", "b", "c", "d"})
        QVERIFY(base.mkdir(QLatin1String(name)));
    // d gets a directory with the file's name, so a check for existence alone would wrongly accept
    // d.
    QVERIFY(base.mkdir(QStringLiteral("d/vmdata.dat")));
    for (const QString &name : holding)
        QVERIFY(WriteFile(base.filePath(name + QStringLiteral("/vmdata.dat")), "<brevantskins/>"));
    QStringList paths;
    for (const QString &name : folders)
        paths << (name.isEmpty() ? QString() : base.filePath(name));
    const QString found = FindCatalogueFileIn(paths);
    if (expected.isEmpty())
        QVERIFY(found.isEmpty());
    else
        QCOMPARE(QFileInfo(found).canonicalFilePath(),
                 QFileInfo(base.filePath(expected + QStringLiteral("/vmdata.dat"))).canonicalFilePath());
}

void TestCatalogue::searchFoldersUseInstallPath()
{
    QTemporaryDir root;
    const QString install = root.filePath(QStringLiteral("install"));
    QVERIFY(QDir().mkpath(install));
    const QString ini = root.filePath(QStringLiteral("machine.ini"));
    // The settings file names an install path ending in a slash; the search list keeps it as
    // written.
    QVERIFY(WriteFile(ini, "[CurrentVersion]\nInstallPath=" + install.toUtf8() + "/\n"));
    // The variable is restored right after the call, so the check without the setting and any
    // later slot see its former value.
    const QByteArray saved = qgetenv("VORMICA_SETTINGS_FILE");
    qputenv("VORMICA_SETTINGS_FILE", ini.toUtf8());
    const QStringList folders = CatalogueSearchFolders();
    qputenv("VORMICA_SETTINGS_FILE", saved);

    // There are three folders in order: the current directory, the install path from the settings
    // file, and a data folder ending in share/brevant-duzev/.
    QCOMPARE(folders.size(), 3);
    QCOMPARE(folders.at(0), QDir::currentPath());
    QCOMPARE(folders.at(1), install + u'/');
    QVERIFY(folders.at(2).endsWith(QStringLiteral("share/brevant-duzev/")));

    // Without the setting only the current and the data folder are searched.
    QCOMPARE(CatalogueSearchFolders().size(), 2);
}

// Runs with a non-GUI application object; nothing here draws.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "test_catalogue.moc"
