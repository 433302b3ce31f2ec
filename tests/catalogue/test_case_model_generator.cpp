/*
 * Tests the generator that turns a case's width, height, corner radius, cut-outs or traced outline
 * into a catalogue model, and the user file that stores those measures. The first test recomputes,
 * from each shipped product's size, the paper sizes and the picture and text positions the shipped
 * data file holds. The other tests save measures through UserCatalogue, load them into a Catalogue
 * after the shipped file, and check printed size, refusals from Check, the single outline with
 * holes, and round trips. Catalogue::Load runs before LoadUserModels, and user models follow the
 * shipped cases. A refused user file leaves both the shipped models and the file untouched.
 */
#include "catalogue/CaseModelGenerator.h"
#include "catalogue/Catalogue.h"
#include "catalogue/UserCatalogue.h"
#include "render/OutlineShape.h"

#include <QDir>
#include <QFile>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

using namespace vormica::catalogue;
using vormica::render::OutlinePoint;
using vormica::render::OutlineShape;
using vormica::render::WorldRect;

namespace {

// The shipped data file is read from the source tree through the build's source directory macro.
const QString kShipped = QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");
// Every paper's printable length over its printable width must equal this ratio to within 0.1%.
// printsAtRealSize also uses it to turn a paper length back into millimetres.
constexpr double kPrintRatio = 0.566176;
// Printed size may miss the real one by this much (mm).
constexpr double kSizeTolerance = 0.3;

double Attr(const QDomNode &node, const char *name)
{
    return XmlDocument::GetAttributeText(node, QLatin1String(name)).toDouble();
}

// The defaults make a valid 150 x 72 mm case with 8 mm corners. Refusal rows change one value to
// hit one rule.
CaseModelMeasures Phone(double w = 150, double h = 72, double r = 8)
{
    CaseModelMeasures measures;
    measures.name = QStringLiteral("Desk phone");
    measures.widthMm = w;
    measures.heightMm = h;
    measures.cornerRadiusMm = r;
    return measures;
}

// Width and height both equal the diameter d. x and y are the top-left corner of the bounding box,
// so Circle(10, 10, 12) is centred at (16, 16).
CutOut Circle(double x, double y, double d)
{
    CutOut c;
    c.shape = CutOut::Shape::Circle;
    c.x = x;
    c.y = y;
    c.width = c.height = d;
    return c;
}

CutOut Slot(double x, double y, double w, double h, double r)
{
    CutOut c;
    c.shape = CutOut::Shape::RoundedRect;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.cornerRadius = r;
    return c;
}

// Returns the z component of (a - o) x (b - o). Its sign tells which side of the line through o
// and a the point b lies on, and 0 means b is on that line.
double Cross(QPointF o, QPointF a, QPointF b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// True only for a proper crossing: a and b strictly on opposite sides of cd, and c and d strictly
// on opposite sides of ab. Touching or collinear segments give a zero product and do not count, so
// edges that share an endpoint pass.
bool SegmentsCross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Registers the struct with QMetaType so QTest data columns can carry it.
Q_DECLARE_METATYPE(CaseModelMeasures)

class TestCaseModelGenerator : public QObject {
    Q_OBJECT
private slots:
    void agreesWithTheCatalogueScript_data();
    void agreesWithTheCatalogueScript();
    void printsAtRealSize_data();
    void printsAtRealSize();
    void refusesWhatMakesNoCase_data();
    void refusesWhatMakesNoCase();
    void cutOutsAreHolesInOnePolygon();
    void userFileRoundTrips();
    void refusedUserFileLeavesShippedModels_data();
    void refusedUserFileLeavesShippedModels();
};

// The shipped models' parameters in make_catalogue.py; the file it wrote must
// hold the numbers the program works out for them.
void TestCaseModelGenerator::agreesWithTheCatalogueScript_data()
{
    // caseIndex picks the n-th product element in document order, fill is the third argument of
    // OutlineBoxMm, textMm is the text anchor in case millimetres, and papers lists the product's
    // ShippedPapers entries in order.
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<double>("fill");
    QTest::addColumn<QPointF>("textMm");
    QTest::addColumn<QList<int>>("papers"); // indices into ShippedPapers
    QTest::newRow("Talvo S6") << 0 << 0.92 << QPointF(112, 58) << QList<int>{0, 1, 2, 3};
    QTest::newRow("Lumo Pod 3") << 1 << 0.92 << QPointF(96, 86) << QList<int>{0, 1, 2};
    QTest::newRow("Pixvane Duo") << 2 << 0.93 << QPointF(140, 62) << QList<int>{0, 1, 2};
    QTest::newRow("Brio R8") << 3 << 0.92 << QPointF(130, 44) << QList<int>{0, 1, 2};
    QTest::newRow("Quill Reader 6") << 4 << 0.94 << QPointF(112, 86) << QList<int>{0, 1, 2};
    QTest::newRow("Trekko G5") << 5 << 0.92 << QPointF(96, 44) << QList<int>{0, 1, 3};
    QTest::newRow("Orrin Flip 2") << 6 << 0.92 << QPointF(70, 40) << QList<int>{0, 1, 3, 4};
}

void TestCaseModelGenerator::agreesWithTheCatalogueScript()
{
    QFETCH(int, caseIndex);
    QFETCH(double, fill);
    QFETCH(QPointF, textMm);
    QFETCH(QList<int>, papers);
    Catalogue catalogue;
    QVERIFY(catalogue.Load(kShipped));
    // Products are taken by position among all product elements, so each row's index must follow
    // their order in the shipped file.
    const QDomNode product = catalogue.Document()
                                 .ElementsByTagName(catalogue.Document().Dom(), QStringLiteral("product"))
                                 ->item(caseIndex);
    const double w = Attr(product, "widthmm");
    const double h = Attr(product, "heightmm");
    const QSizeF box = CaseModelGenerator::OutlineBoxMm(w, h, fill);
    // k is the box width over OutlineShape::kBoxWidth. PaperPixels combines it with each paper's
    // printable width.
    const double k = box.width() / OutlineShape::kBoxWidth;

    QCOMPARE(catalogue.PaperCount(caseIndex), papers.size());
    for (int j = 0; j < papers.size(); ++j) {
        const PaperStock &stock = CaseModelGenerator::ShippedPapers().at(size_t(papers[j]));
        // PaperPixels may return nothing. Every paper listed for a shipped product must get a
        // size, and the catalogue must hold exactly that size as float.
        const std::optional<QSize> pixels = CaseModelGenerator::PaperPixels(stock.printWidthMm, k);
        QVERIFY(pixels);
        QCOMPARE(catalogue.PaperWidth(caseIndex, j), float(pixels->width()));
        QCOMPARE(catalogue.PaperLength(caseIndex, j), float(pixels->height()));
        // Each language name in the stock must appear unchanged under the same language code.
        for (const auto &[lcid, name] : stock.names)
            QCOMPARE(catalogue.PaperName(caseIndex, j, lcid), name);
    }
    // Each point is formatted through Number with 1 as its second argument and parsed back, so the
    // expected value has the same text form the file stores and the float comparisons below can be
    // exact.
    const auto placed = [&](QPointF mm) {
        const QPointF p = CaseModelGenerator::WorldPoint(mm, w, h, box);
        return QPointF(CaseModelGenerator::Number(p.x(), 1).toDouble(),
                       CaseModelGenerator::Number(p.y(), 1).toDouble());
    };
    const vormica::render::Placement picture =
        catalogue.TransformationPlacement(caseIndex, 0, Catalogue::kPictureTransformation);
    const vormica::render::Placement text =
        catalogue.TransformationPlacement(caseIndex, 0, Catalogue::kTextTransformation);
    // The picture starts at the case centre and the text at the row's textMm, both mapped to world
    // coordinates by WorldPoint.
    const QPointF centre = placed({w / 2, h / 2});
    const QPointF textAt = placed(textMm);
    QCOMPARE(picture.x, float(centre.x()));
    QCOMPARE(picture.y, float(centre.y()));
    QCOMPARE(text.x, float(textAt.x()));
    QCOMPARE(text.y, float(textAt.y()));
}

void TestCaseModelGenerator::printsAtRealSize_data()
{
    QTest::addColumn<CaseModelMeasures>("measures");
    // paperCount is how many papers the generated model must list. printsAtRealSize reads them as
    // ShippedPapers entries from index 0 upward.
    QTest::addColumn<int>("paperCount");
    QTest::newRow("150 x 72, 8 mm corners") << Phone() << 4;
    QTest::newRow("96 x 52, sharp") << Phone(96, 52, 0) << 5;
    QTest::newRow("60 x 100, upright") << Phone(60, 100, 6) << 3;
    CaseModelMeasures camera = Phone(146, 70, 9);
    camera.cutOuts = {Circle(10, 8, 12), Slot(30, 6, 20, 10, 3)};
    QTest::newRow("146 x 70 with holes") << camera << 4;
}

// Through the catalogue file, as a design on the model would print it: the
// outline's extent, stretched onto each paper's printable width.
void TestCaseModelGenerator::printsAtRealSize()
{
    QFETCH(CaseModelMeasures, measures);
    QFETCH(int, paperCount);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    UserCatalogue user;
    user.models = {measures};
    // Save reports failure through errorReason, which becomes the test's message.
    QVERIFY2(user.Save(path), qPrintable(user.errorReason));

    Catalogue catalogue;
    QVERIFY(catalogue.Load(kShipped));
    QVERIFY2(catalogue.LoadUserModels(path), qPrintable(catalogue.UserDocument().errorReason));
    // User models follow the shipped cases, so the saved model is at ShippedCaseCount and the one
    // before it is shipped.
    const int c = catalogue.ShippedCaseCount();
    QCOMPARE(catalogue.CaseCount(), c + 1);
    QVERIFY(catalogue.IsUserModel(c) && !catalogue.IsUserModel(c - 1));
    QCOMPARE(catalogue.PaperCount(c), paperCount);

    OutlineShape outline;
    outline.SetPoints(catalogue.OutlinePoints(c));
    // The placement comes from the first shipped case's outline transformation on paper 0 and is
    // applied to the user model's points.
    outline.placement = catalogue.TransformationPlacement(0, 0, Catalogue::kOutlineTransformation);
    // The generated outline must have between 20 and 200 points. Check refuses more than 200, as
    // the TooManyPoints row shows.
    QVERIFY(outline.PointCount() >= 20 && outline.PointCount() <= 200);
    // left and top start at 1 and right and bottom at 0, so the first point in the 0..1 range sets
    // all four.
    float left = 1, right = 0, top = 1, bottom = 0;
    for (const OutlinePoint &p : outline.points) {
        QVERIFY(p.u >= 0 && p.u <= 1 && p.v >= 0 && p.v <= 1);
        left = std::min(left, p.u);
        right = std::max(right, p.u);
        top = std::min(top, p.v);
        bottom = std::max(bottom, p.v);
    }
    // box.top lies above box.bottom in world units, which the anchor check at the end relies on.
    const WorldRect box = outline.WorldBounds();
    for (int j = 0; j < paperCount; ++j) {
        const double printWidth = CaseModelGenerator::ShippedPapers().at(size_t(j)).printWidthMm;
        const float width = catalogue.PaperWidth(c, j);
        const float length = catalogue.PaperLength(c, j);
        QVERIFY(std::abs(length / width / kPrintRatio - 1) <= 0.001);
        // Printed width is the share of the u range the outline spans, times the world width,
        // times printable millimetres per paper unit. With u from 0.1 to 0.9, a box 100 wide, a
        // paper 1000 wide and 200 mm printable, the result is 0.8 x 100 x 200 / 1000 = 16 mm.
        const double printedWidth = double(right - left) * box.Width() * printWidth / width;
        // Height works the same way with v, using printable length printWidth x kPrintRatio over
        // the paper's length.
        const double printedHeight = double(bottom - top) * box.Height() * printWidth * kPrintRatio / length;
        QVERIFY2(std::abs(printedWidth - measures.widthMm) <= kSizeTolerance,
                 qPrintable(QStringLiteral("paper %1: width %2 mm").arg(j).arg(printedWidth)));
        QVERIFY2(std::abs(printedHeight - measures.heightMm) <= kSizeTolerance,
                 qPrintable(QStringLiteral("paper %1: height %2 mm").arg(j).arg(printedHeight)));
        // The outline must fit in the printable width and stay within half the paper width on each
        // side of zero.
        QVERIFY(box.Width() * printWidth / width <= printWidth);
        QVERIFY(box.left >= -width / 2 && box.right <= width / 2);
    }
    // The picture and the text start on the case.
    for (int t : {Catalogue::kPictureTransformation, Catalogue::kTextTransformation}) {
        const vormica::render::Placement p = catalogue.TransformationPlacement(c, 0, t);
        // Both anchors must lie strictly inside the outline's bounds, with y increasing upward.
        QVERIFY(p.x > box.left && p.x < box.right && p.y > box.bottom && p.y < box.top);
    }
}

void TestCaseModelGenerator::refusesWhatMakesNoCase_data()
{
    using F = MeasuresProblem::Field;
    using R = MeasuresProblem::Reason;
    // Each row breaks one rule and names the field and reason Check must report. The enums are
    // stored as int in the columns.
    QTest::addColumn<CaseModelMeasures>("measures");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("reason");
    const double nan = std::nan("");
    CaseModelMeasures noName = Phone();
    noName.name = QStringLiteral("  ");
    QTest::newRow("no name") << noName << int(F::Name) << int(R::NameEmpty);
    QTest::newRow("width 0") << Phone(0, 72) << int(F::Width) << int(R::SizeNotPositive);
    QTest::newRow("height negative") << Phone(150, -3) << int(F::Height) << int(R::SizeNotPositive);
    QTest::newRow("width not a number") << Phone(nan, 72) << int(F::Width) << int(R::SizeNotANumber);
    QTest::newRow("width infinite") << Phone(INFINITY, 72) << int(F::Width) << int(R::SizeNotANumber);
    // 501 mm is over the 500 mm limit, and SizeTooLarge is reported rather than NoPaperHolds. 190
    // mm is under the limit but fits no shipped paper.
    QTest::newRow("over 500 mm") << Phone(501, 72) << int(F::Width) << int(R::SizeTooLarge);
    QTest::newRow("wider than any paper") << Phone(190, 72) << int(F::Width) << int(R::NoPaperHolds);
    QTest::newRow("upright, taller than any paper")
        << Phone(62, 130) << int(F::Height) << int(R::NoPaperHolds);
    // Half of the 72 mm side is 36, so a radius of 36.5 is refused.
    QTest::newRow("radius over half a side")
        << Phone(150, 72, 36.5) << int(F::CornerRadius) << int(R::RadiusTooLarge);
    QTest::newRow("radius negative") << Phone(150, 72, -1) << int(F::CornerRadius) << int(R::RadiusNegative);
    CaseModelMeasures outside = Phone();
    // Cut-outs are placed by top-left corner, so 140 + 12 = 152 passes the 150 mm width.
    outside.cutOuts = {Circle(140, 10, 12)};
    QTest::newRow("cut-out past the edge") << outside << int(F::CutOuts) << int(R::CutOutOutside);
    CaseModelMeasures inCorner = Phone(150, 72, 20);
    // This circle is inside the 150 x 72 box but within the 20 mm rounded corner, where there is
    // no case, so it counts as outside.
    inCorner.cutOuts = {Circle(0.5, 0.5, 6)};
    QTest::newRow("cut-out in the rounded corner") << inCorner << int(F::CutOuts) << int(R::CutOutOutside);
    CaseModelMeasures overlap = Phone();
    // The circle spans 20..30 on both axes and the slot starts at 25, so they share a 5 mm square.
    overlap.cutOuts = {Circle(20, 20, 10), Slot(25, 25, 10, 10, 2)};
    QTest::newRow("cut-outs overlap") << overlap << int(F::CutOuts) << int(R::CutOutsOverlap);
    CaseModelMeasures empty = Phone();
    empty.cutOuts = {Circle(20, 20, 0)};
    QTest::newRow("cut-out of no size") << empty << int(F::CutOuts) << int(R::CutOutTooSmall);
    CaseModelMeasures slotRadius = Phone();
    // A radius of 3 is more than half the slot's 4 mm height.
    slotRadius.cutOuts = {Slot(20, 20, 10, 4, 3)};
    QTest::newRow("cut-out radius too large") << slotRadius << int(F::CutOuts) << int(R::RadiusTooLarge);
    CaseModelMeasures many = Phone();
    // Twelve 10 mm circles 11 mm apart span x from 10 to 141, so each fits and none overlap. Only
    // their point total goes over 200.
    for (int i = 0; i < 12; ++i)
        many.cutOuts.push_back(Circle(10 + i * 11, 30, 10));
    QTest::newRow("more than 200 points") << many << int(F::CutOuts) << int(R::TooManyPoints);
    CaseModelMeasures flat = Phone(150, 72);
    // A 150 x 0.1 mm strip has four points but almost no area.
    flat.tracedOutlineMm = {{0, 0}, {150, 0}, {150, 0.1}, {0, 0.1}};
    QTest::newRow("traced outline of no area") << flat << int(F::Outline) << int(R::OutlineDegenerate);
}

void TestCaseModelGenerator::refusesWhatMakesNoCase()
{
    QFETCH(CaseModelMeasures, measures);
    QFETCH(int, field);
    QFETCH(int, reason);
    // Check, Generate and ToXml must agree. A refused model generates nothing, and one bad model
    // makes ToXml return empty even with a valid model before it.
    const MeasuresProblem problem = CaseModelGenerator::Check(measures);
    QCOMPARE(int(problem.field), field);
    QCOMPARE(int(problem.reason), reason);
    QVERIFY(!CaseModelGenerator::Generate(measures));
    QVERIFY(UserCatalogue::ToXml({Phone(), measures}).isEmpty());
}

// Holes stay empty under the winding fill the compositor uses, the case
// around them stays filled, and the joining cuts cross no edge.
void TestCaseModelGenerator::cutOutsAreHolesInOnePolygon()
{
    CaseModelMeasures measures = Phone();
    measures.cutOuts = {Circle(10, 10, 12), Slot(12, 30, 20, 8, 2), Circle(100, 40, 6)};
    // OutlineMm returns one point list, which the test closes into a single polygon.
    const std::vector<QPointF> ring = CaseModelGenerator::OutlineMm(measures);
    QVERIFY(ring.size() >= 20 && ring.size() <= 200);
    QPainterPath path;
    // Under winding fill a hole is empty only if it runs opposite to the case outline. Odd-even
    // fill would hide a wrongly oriented hole.
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(QPolygonF(QList<QPointF>(ring.begin(), ring.end())));
    path.closeSubpath();
    // These points are the centres of the two circles and of the slot, since cut-outs are placed
    // by top-left corner.
    for (QPointF hole : {QPointF(16, 16), QPointF(22, 34), QPointF(103, 43)})
        QVERIFY2(!path.contains(hole), qPrintable(QStringLiteral("%1, %2").arg(hole.x()).arg(hole.y())));
    // (16, 24.5) lies between the first circle, which ends at y 22, and the slot, which starts at
    // y 30. The other points lie near the case's edges and centre.
    for (QPointF solid :
         {QPointF(75, 36), QPointF(16, 24.5), QPointF(3, 60), QPointF(146, 36), QPointF(16, 2)})
        QVERIFY2(path.contains(solid), qPrintable(QStringLiteral("%1, %2").arg(solid.x()).arg(solid.y())));
    const size_t n = ring.size();
    for (size_t i = 0; i < n; ++i) {
        // j starts at i + 2 to skip adjacent edges, which share a point. The first and last edges
        // also share a point and are skipped next.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1)
                continue;
            QVERIFY2(!SegmentsCross(ring[i], ring[(i + 1) % n], ring[j], ring[(j + 1) % n]),
                     qPrintable(QStringLiteral("edges %1 and %2").arg(i).arg(j)));
        }
    }
}

void TestCaseModelGenerator::userFileRoundTrips()
{
    QTemporaryDir dir;
    // The sub folder does not exist yet, so Save must create it.
    const QString path = dir.filePath(QStringLiteral("sub/case-models.xml"));
    UserCatalogue saved;
    // Fractional sizes and a name with XML special characters check that numbers and text survive
    // escaping.
    CaseModelMeasures a = Phone(146.5, 70.25, 9);
    a.name = QStringLiteral("Mein Telefon <S> & \"Co\"");
    a.cutOuts = {Circle(10, 8, 12), Slot(30, 6, 20, 10, 3)};
    CaseModelMeasures b = Phone(96, 52, 0);
    b.tracedOutlineMm = {{0, 0}, {96, 0}, {96, 52}, {48, 40}, {0, 52}};
    saved.models = {a, b};
    QVERIFY2(saved.Save(path), qPrintable(saved.errorReason));

    UserCatalogue read;
    QVERIFY2(read.Load(path), qPrintable(read.errorReason));
    QCOMPARE(read.models.size(), size_t(2));
    QCOMPARE(read.models[0].name, a.name);
    QCOMPARE(read.models[0].widthMm, a.widthMm);
    QCOMPARE(read.models[0].heightMm, a.heightMm);
    QCOMPARE(read.models[0].cornerRadiusMm, a.cornerRadiusMm);
    QCOMPARE(read.models[0].cutOuts.size(), size_t(2));
    QCOMPARE(read.models[0].cutOuts[1].shape, CutOut::Shape::RoundedRect);
    QCOMPARE(read.models[0].cutOuts[1].cornerRadius, 3.0);
    QCOMPARE(read.models[1].tracedOutlineMm.size(), size_t(5));
    QCOMPARE(read.models[1].tracedOutlineMm[3], QPointF(48, 40));
    // Written again, the same bytes: nothing drifts between saves.
    QCOMPARE(UserCatalogue::ToXml(read.models), UserCatalogue::ToXml(saved.models));

    Catalogue catalogue;
    QVERIFY(catalogue.Load(kShipped));
    QVERIFY(catalogue.LoadUserModels(path));
    const int first = catalogue.ShippedCaseCount();
    // A user model has one name, returned for every language code asked.
    for (int lcid : {1033, 1031, 1041, 2052})
        QCOMPARE(catalogue.CaseName(first, lcid), a.name);
    // Paper names still come from the shipped stock in the requested language.
    QCOMPARE(catalogue.PaperName(first, 0, 1031), QStringLiteral("US Letter (8,5 × 11 Zoll)"));

    // No file yet: no models of one's own, and no complaint.
    UserCatalogue none;
    QVERIFY(none.Load(dir.filePath(QStringLiteral("missing.xml"))));
    QVERIFY(none.models.empty());
    // Loading the missing file also drops the two models loaded above, so the count falls back to
    // the shipped cases.
    QVERIFY(catalogue.LoadUserModels(dir.filePath(QStringLiteral("missing.xml"))));
    QCOMPARE(catalogue.CaseCount(), first);
}

void TestCaseModelGenerator::refusedUserFileLeavesShippedModels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows below edit this valid one-model file by text replacement. The replaced attribute
    // text must match ToXml's output exactly, or the row would stay valid.
    const QByteArray good = UserCatalogue::ToXml({Phone()});
    QTest::newRow("not XML") << QByteArray("\x89PNG\r\n\x1a\n rubbish");
    // Entities defined in terms of other entities must be refused, not expanded.
    QTest::newRow("entity expansion") << QByteArray(
        "<?xml version=\"1.0\"?><!DOCTYPE b [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
        "<brevantskins><product><name langcode=\"1033\">&b;</name></product></brevantskins>");
    QTest::newRow("other root") << QByteArray("<?xml version=\"1.0\"?><skins><product/></skins>");
    QByteArray deep = "<brevantskins>";
    for (int i = 0; i < 100; ++i)
        deep += "<product>";
    QTest::newRow("deep nesting") << deep;
    QByteArray badSize = good;
    badSize.replace("widthmm=\"150\"", "widthmm=\"-150\"");
    QTest::newRow("negative width") << badSize;
    QByteArray noMeasures = good;
    noMeasures.replace("cornerradiusmm=\"8\"", "");
    QTest::newRow("measurements missing") << noMeasures;
    QByteArray huge = "<?xml version=\"1.0\"?><brevantskins>";
    // kMaxFileBytes spaces plus the surrounding tags push the file just past the size limit.
    huge += QByteArray(int(XmlDocument::kMaxFileBytes), ' ');
    huge += "</brevantskins>";
    QTest::newRow("oversized") << huge;
    QByteArray many = "<?xml version=\"1.0\"?><brevantskins>";
    // A single product element cut from the valid file, repeated kMaxModels + 1 times to go one
    // over the limit.
    const QByteArray one =
        good.mid(good.indexOf("<product"), good.indexOf("</brevantskins>") - good.indexOf("<product"));
    for (int i = 0; i <= UserCatalogue::kMaxModels; ++i)
        many += one;
    many += "</brevantskins>";
    QTest::newRow("too many models") << many;
}

void TestCaseModelGenerator::refusedUserFileLeavesShippedModels()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    QVERIFY(WriteFile(path, bytes));
    UserCatalogue user;
    // A refused load must leave no partial list of models and must give a reason.
    QVERIFY(!user.Load(path));
    QVERIFY(!user.errorReason.isEmpty());
    QVERIFY(user.models.empty());

    Catalogue catalogue;
    QVERIFY(catalogue.Load(kShipped));
    const int shipped = catalogue.CaseCount();
    // The catalogue refuses the same file, keeps the reason in UserDocument, and its shipped cases
    // still answer.
    QVERIFY(!catalogue.LoadUserModels(path));
    QVERIFY(!catalogue.UserDocument().errorReason.isEmpty());
    QCOMPARE(catalogue.CaseCount(), shipped);
    QVERIFY(catalogue.OutlinePoints(shipped - 1).size() >= 20);
    QVERIFY(catalogue.PaperWidth(0, 0) > 0);
    // Refused, not replaced.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
}

QTEST_GUILESS_MAIN(TestCaseModelGenerator)
#include "test_case_model_generator.moc"
