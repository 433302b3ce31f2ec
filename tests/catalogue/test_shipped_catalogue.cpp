/*
 * Checks the catalogue shipped with the program rather than a fixture. It loads vmdata.dat from
 * the source tree once and confirms that the build tree's staged copy is byte-identical. It then
 * runs per-case and per-paper rows built from the loaded catalogue itself. The rows check each
 * model's completeness, its names in every language, its outline geometry and its paper
 * proportions. They also check that printing reproduces the real sizes kept in the widthmm,
 * heightmm and printwidthmm attributes. initTestCase runs before any _data function, which matters
 * because AddCaseRows and AddPaperRows read the loaded catalogue.
 */
#include "base/LanguageTable.h"
#include "catalogue/Catalogue.h"
#include "render/OutlineShape.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cmath>

using namespace vormica::catalogue;
using vormica::render::OutlinePoint;
using vormica::render::OutlineShape;
using vormica::render::Placement;
using vormica::render::WorldRect;

namespace {

// Path of the source tree's copy, whose contents these tests check.
const QString kShipped = QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");

// Printing stretches the skin raster to the printable width W and W * 0.566176 high.
constexpr double kPrintRatio = 0.566176;

// The languages of the string tables; the language table adds the rest.
QList<int> AllLcids()
{
    // Starts with the string tables' codes and appends each language table code not yet present,
    // so no code is tested twice.
    QList<int> lcids = {0x0405, 0x0406, 0x0407, 0x0408, 0x0409, 0x040A, 0x040B, 0x040C, 0x040E,
                        0x0410, 0x0411, 0x0413, 0x0414, 0x0415, 0x0419, 0x041D, 0x0816};
    for (const auto &row : vormica::base::kLanguageTable) {
        if (!lcids.contains(int(row.lcid)))
            lcids << int(row.lcid);
    }
    return lcids;
}

double Cross(const OutlinePoint &o, const OutlinePoint &a, const OutlinePoint &b)
{
    // Cross product of o->a and o->b in double; its sign tells which side of the line o-a the
    // point b lies on, and zero means collinear.
    return double(a.u - o.u) * double(b.v - o.v) - double(a.v - o.v) * double(b.u - o.u);
}

bool SegmentsCross(const OutlinePoint &a, const OutlinePoint &b, const OutlinePoint &c, const OutlinePoint &d)
{
    const double d1 = Cross(c, d, a);
    const double d2 = Cross(c, d, b);
    const double d3 = Cross(a, b, c);
    const double d4 = Cross(a, b, d);
    // Only a proper crossing counts: each segment's ends must lie strictly on opposite sides of
    // the other, so touching ends or collinear overlap, with a zero cross product, are not
    // reported.
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The attribute of the case's "product" element or of its paper: the real
// sizes written beside the data, which the reader itself ignores.
double ProductAttribute(const XmlDocument &doc, int caseIndex, const char *name)
{
    const QDomNode product = doc.ElementsByTagName(doc.Dom(), QStringLiteral("product"))->item(caseIndex);
    return XmlDocument::GetAttributeText(product, QLatin1String(name)).toDouble();
}

double PaperAttribute(const XmlDocument &doc, int caseIndex, int paperIndex, const char *name)
{
    const QDomNode product = doc.ElementsByTagName(doc.Dom(), QStringLiteral("product"))->item(caseIndex);
    // Papers are counted among all 'paper' descendants of that product, in document order.
    const QDomNode paper = doc.ElementsByTagName(product, QStringLiteral("paper"))->item(paperIndex);
    return XmlDocument::GetAttributeText(paper, QLatin1String(name)).toDouble();
}

// The outline box as the program places it: transformation 0 of the first model.
OutlineShape PlacedOutline(const Catalogue &catalogue, int caseIndex)
{
    OutlineShape outline;
    outline.SetPoints(catalogue.OutlinePoints(caseIndex));
    // The placement comes from case 0 whatever caseIndex is; only the points belong to the case
    // itself.
    outline.placement = catalogue.TransformationPlacement(0, 0, Catalogue::kOutlineTransformation);
    return outline;
}

bool Inside(const WorldRect &r, float x, float y)
{
    // Strict bounds with top above bottom: a point on the edge counts as outside.
    return x > r.left && x < r.right && y > r.bottom && y < r.top;
}

} // namespace

class TestShippedCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void stagedCopyMatchesSource();
    void everyModelIsComplete_data();
    void everyModelIsComplete();
    void namesInEveryLanguage_data();
    void namesInEveryLanguage();
    void outlinesArePlausible_data();
    void outlinesArePlausible();
    void papersKeepRatioAndHoldTheBox_data();
    void papersKeepRatioAndHoldTheBox();
    void printsAtRealSize_data();
    void printsAtRealSize();

private:
    void AddCaseRows();
    void AddPaperRows();
    Catalogue catalogue;
};

void TestShippedCatalogue::initTestCase()
{
    // Fails with the loader's reason if the shipped file is refused; at least six models are
    // expected.
    QVERIFY2(catalogue.Load(kShipped), qPrintable(catalogue.Document().errorReason));
    QVERIFY(catalogue.CaseCount() >= 6);
}

void TestShippedCatalogue::AddCaseRows()
{
    QTest::addColumn<int>("caseIndex");
    for (int i = 0; i < catalogue.CaseCount(); ++i)
        QTest::addRow("%s", qPrintable(catalogue.CaseName(i, 1033))) << i;
}

void TestShippedCatalogue::AddPaperRows()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("paperIndex");
    for (int i = 0; i < catalogue.CaseCount(); ++i) {
        for (int j = 0; j < catalogue.PaperCount(i); ++j)
            QTest::addRow("%s / %s", qPrintable(catalogue.CaseName(i, 1033)),
                          qPrintable(catalogue.PaperName(i, j, 1033)))
                << i << j;
    }
}

// The program finds the build tree's copy; it must be the file checked here.
void TestShippedCatalogue::stagedCopyMatchesSource()
{
    QFile source(kShipped);
    QFile staged(QStringLiteral(VORMICA_STAGED_DATA_DIR "/vmdata.dat"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(staged.open(QIODevice::ReadOnly));
    // A byte comparison, so an edit to the source copy that is not staged again fails here.
    QCOMPARE(staged.readAll(), source.readAll());
}

void TestShippedCatalogue::everyModelIsComplete_data()
{
    AddCaseRows();
}

void TestShippedCatalogue::everyModelIsComplete()
{
    QFETCH(int, caseIndex);
    const CaseModel *model = catalogue.Case(caseIndex);
    QVERIFY(model);
    // Each shipped model has one paper list with 2 to 4 papers and one workspace with three
    // transformations, each holding at least one scale, rotate and translate.
    QCOMPARE(model->paperLists.Count(), 1);
    QVERIFY(catalogue.PaperCount(caseIndex) >= 2 && catalogue.PaperCount(caseIndex) <= 4);
    QCOMPARE(model->workspaces.Count(), 1);
    const Workspace *workspace = catalogue.WorkspaceAt(caseIndex, 0);
    QCOMPARE(workspace->transformations.Count(), 3);
    for (int t = 0; t < 3; ++t) {
        const Transformation *transformation = workspace->transformations.At(t);
        QVERIFY(transformation->scales.Count() >= 1);
        QVERIFY(transformation->rotates.Count() >= 1);
        QVERIFY(transformation->translates.Count() >= 1);
    }
    // Every model is placed by the first model's outline transformation, so
    // each must agree with it.
    QVERIFY(catalogue.TransformationPlacement(caseIndex, 0, 0) == catalogue.TransformationPlacement(0, 0, 0));

    // The picture and the text start on the case.
    const OutlineShape outline = PlacedOutline(catalogue, caseIndex);
    const WorldRect box = outline.WorldBounds();
    // The picture and text anchors must lie strictly inside the placed outline's world box and
    // must scale by a positive amount on both axes.
    for (int t : {Catalogue::kPictureTransformation, Catalogue::kTextTransformation}) {
        const Placement p = catalogue.TransformationPlacement(caseIndex, 0, t);
        QVERIFY2(Inside(box, p.x, p.y), qPrintable(QStringLiteral("transformation %1").arg(t)));
        QVERIFY(p.scaleX > 0 && p.scaleY > 0);
    }
}

void TestShippedCatalogue::namesInEveryLanguage_data()
{
    AddCaseRows();
}

void TestShippedCatalogue::namesInEveryLanguage()
{
    QFETCH(int, caseIndex);
    for (int lcid : AllLcids()) {
        const QString name = catalogue.CaseName(caseIndex, lcid);
        // arg(lcid, 4, 16) prints the code as four hex digits in the failure message.
        QVERIFY2(!name.isEmpty(), qPrintable(QStringLiteral("case name for %1").arg(lcid, 4, 16)));
        QCOMPARE(name, name.trimmed());
        // A paper's name found first would mean the model's own names came too late.
        QSet<QString> paperNames;
        for (int j = 0; j < catalogue.PaperCount(caseIndex); ++j) {
            const QString paperName = catalogue.PaperName(caseIndex, j, lcid);
            QVERIFY2(!paperName.isEmpty(), qPrintable(QStringLiteral("paper %1 for %2").arg(j).arg(lcid, 4, 16)));
            QVERIFY(paperName != name);
            paperNames.insert(paperName);
        }
        // Equal sizes mean no two papers of the case share a name in this language.
        QCOMPARE(paperNames.size(), catalogue.PaperCount(caseIndex));
        // The wizard lists models by name: no two may look alike.
        for (int other = 0; other < catalogue.CaseCount(); ++other) {
            if (other != caseIndex)
                QVERIFY(catalogue.CaseName(other, lcid) != name);
        }
    }
}

void TestShippedCatalogue::outlinesArePlausible_data()
{
    AddCaseRows();
}

void TestShippedCatalogue::outlinesArePlausible()
{
    QFETCH(int, caseIndex);
    const std::vector<OutlinePoint> points = catalogue.OutlinePoints(caseIndex);
    // Points are normalised: 20 to 200 of them, each within 0..1 in u and v, with no point equal
    // to the next, including the last to the first.
    QVERIFY(points.size() >= 20 && points.size() <= 200);
    double area = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const OutlinePoint &a = points[i];
        const OutlinePoint &b = points[(i + 1) % points.size()];
        QVERIFY(a.u >= 0 && a.u <= 1 && a.v >= 0 && a.v <= 1);
        QVERIFY2(a.u != b.u || a.v != b.v, "repeated point");
        // Shoelace sum: half its absolute value is the enclosed area in box units, whatever the
        // winding; a full unit square gives 1, so 0.3 asks for 30% of the box.
        area += double(a.u) * b.v - double(b.u) * a.v;
    }
    // A real case fills a good part of its box.
    QVERIFY(std::abs(area) / 2 > 0.3);

    // The outline never crosses itself.
    const size_t n = points.size();
    // Every pair of edges that do not share a point is checked. j starts at i + 2 to skip
    // neighbours, and the first edge with the last is skipped because both touch point 0.
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            QVERIFY2(!SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n]),
                     qPrintable(QStringLiteral("edges %1 and %2").arg(i).arg(j)));
        }
    }

    // Each model has its own outline.
    for (int other = 0; other < caseIndex; ++other) {
        const std::vector<OutlinePoint> otherPoints = catalogue.OutlinePoints(other);
        // Two outlines count as the same only when every point matches exactly and in order.
        const bool same = otherPoints.size() == points.size() &&
                          std::equal(points.begin(), points.end(), otherPoints.begin(),
                                     [](const OutlinePoint &a, const OutlinePoint &b) {
                                         return a.u == b.u && a.v == b.v;
                                     });
        QVERIFY(!same);
    }
}

void TestShippedCatalogue::papersKeepRatioAndHoldTheBox_data()
{
    AddPaperRows();
}

void TestShippedCatalogue::papersKeepRatioAndHoldTheBox()
{
    QFETCH(int, caseIndex);
    QFETCH(int, paperIndex);
    const float width = catalogue.PaperWidth(caseIndex, paperIndex);
    const float length = catalogue.PaperLength(caseIndex, paperIndex);
    QVERIFY(width > 0 && length > 0);
    // Sizes must be whole numbers, and length over width must lie within 0.1% of the print ratio;
    // a width of 1240 calls for a length of about 702.
    QCOMPARE(width, std::round(width));
    QCOMPARE(length, std::round(length));
    QVERIFY2(std::abs(length / width / kPrintRatio - 1) <= 0.001,
             qPrintable(QStringLiteral("%1 x %2").arg(width).arg(length)));

    // The skin raster covers the paper's size around world (0, 0).
    const WorldRect box = PlacedOutline(catalogue, caseIndex).WorldBounds();
    // The box must fit inside a paper-sized rectangle centred on world (0, 0).
    QVERIFY(box.left >= -width / 2 && box.right <= width / 2);
    QVERIFY(box.bottom >= -length / 2 && box.top <= length / 2);
}

void TestShippedCatalogue::printsAtRealSize_data()
{
    AddPaperRows();
}

// The outline's extent in world units, stretched onto the printable width as
// printing does, comes out at the size of the real case.
void TestShippedCatalogue::printsAtRealSize()
{
    QFETCH(int, caseIndex);
    QFETCH(int, paperIndex);
    const XmlDocument &doc = catalogue.Document();
    // Real case size and printable width are read from attributes beside the data; the reader does
    // not use them.
    const double realWidth = ProductAttribute(doc, caseIndex, "widthmm");
    const double realHeight = ProductAttribute(doc, caseIndex, "heightmm");
    const double printWidth = PaperAttribute(doc, caseIndex, paperIndex, "printwidthmm");
    QVERIFY(realWidth > 0 && realHeight > 0 && printWidth > 0);

    const OutlineShape outline = PlacedOutline(catalogue, caseIndex);
    // The ranges start inverted so the first point sets all four bounds; top takes the smallest v
    // and bottom the largest.
    float left = 1, right = 0, top = 1, bottom = 0;
    for (const OutlinePoint &p : outline.points) {
        left = std::min(left, p.u);
        right = std::max(right, p.u);
        top = std::min(top, p.v);
        bottom = std::max(bottom, p.v);
    }
    const WorldRect box = outline.WorldBounds();
    // The outline's share of the box times the box size gives its extent in world units.
    const double worldWidth = double(right - left) * box.Width();
    const double worldHeight = double(bottom - top) * box.Height();
    // The raster, paper width units wide, is stretched to printWidth, so one unit across is
    // printWidth / width mm. Down it is printWidth * 0.566176 / length. A paper 1240 wide printed
    // at 190 mm gives about 0.153 mm per unit.
    const double mmPerUnitAcross = printWidth / catalogue.PaperWidth(caseIndex, paperIndex);
    const double mmPerUnitDown = printWidth * kPrintRatio / catalogue.PaperLength(caseIndex, paperIndex);
    const double printedWidth = worldWidth * mmPerUnitAcross;
    const double printedHeight = worldHeight * mmPerUnitDown;
    // Both printed sizes must come within 0.3 mm of the real case.
    QVERIFY2(std::abs(printedWidth - realWidth) <= 0.3,
             qPrintable(QStringLiteral("width %1 mm, case %2 mm").arg(printedWidth).arg(realWidth)));
    QVERIFY2(std::abs(printedHeight - realHeight) <= 0.3,
             qPrintable(QStringLiteral("height %1 mm, case %2 mm").arg(printedHeight).arg(realHeight)));
    // The printed outline fits on the printable width.
    QVERIFY(box.Width() * mmPerUnitAcross <= printWidth);
}

// Runs with a non-GUI application object.
QTEST_GUILESS_MAIN(TestShippedCatalogue)
#include "test_shipped_catalogue.moc"
