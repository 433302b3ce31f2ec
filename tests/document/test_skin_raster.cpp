/*
 * Checks how a design takes its case and paper from the skin catalogue, and how the skin raster is
 * sized and painted from them. ClampToCatalogue pulls the requested indices into the catalogue,
 * and ApplyCaseAndPaper copies the chosen case's outline onto the document. SkinRasterSize reads
 * the paper of the clamped case, and ComposeSkinRaster paints the picture, the background and the
 * outline around a world centre. One catalogue, loaded in initTestCase, is shared by every later
 * test, and each test that needs a document builds its own.
 */
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "render/ColorRef.h"
#include "tests/support/KnownDesign.h"

#include <QImage>
#include <QTest>

#include <limits>

using namespace vormica;
using namespace vormica::document;

namespace {

using namespace vormica::testing;

// The known design, opened and given its case and paper as the first paint does.
void MakeKnownDesign(CVormicaDoc &doc, const catalogue::Catalogue &catalogue)
{
    QCOMPARE(doc.LoadFromBytes(KnownDesignFile()), ArchiveError::None);
    QVERIFY(doc.picture.hasContent);
    // The indices come from the loaded file, so the design itself decides which case and paper the
    // raster uses.
    ApplyCaseAndPaper(doc, catalogue, doc.caseIndex, doc.paperIndex);
}

} // namespace

// Qt Test runs initTestCase once before the other slots, and feeds each slot the rows of the slot
// with the same name plus _data.
class TestSkinRaster : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void clamping_data();
    void clamping();
    void outlineFromTheFirstModelsWorkspace();
    void catalogueWithoutCases();
    void rasterSize();
    void knownDesignPixels_data();
    void knownDesignPixels();
    void outlineIsDrawn();
    void centreMovesTheView();

private:
    // Loaded once in initTestCase and only read by the tests after it.
    catalogue::Catalogue catalogue_;
};

void TestSkinRaster::initTestCase()
{
    QVERIFY(catalogue_.Load(kSkinCatalogue));
    // The rows below imply this layout: case 0 has two papers, case 1 has one paper, and case 2
    // has none.
    QCOMPARE(catalogue_.CaseCount(), 3);
}

void TestSkinRaster::clamping_data()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("paperIndex");
    QTest::addColumn<int>("usedCase");
    QTest::addColumn<int>("usedPaper");
    // The int32 limits show that clamping holds at both ends of the range.
    const int lo = std::numeric_limits<int32_t>::min();
    const int hi = std::numeric_limits<int32_t>::max();
    QTest::newRow("valid") << 0 << 1 << 0 << 1;
    QTest::newRow("paper past the end") << 0 << 2 << 0 << 1;
    QTest::newRow("negative paper") << 0 << -1 << 0 << 0;
    QTest::newRow("negative case") << -1 << 1 << 0 << 1;
    // Case 3 falls back to the last case, 2, which has no papers, so the paper becomes -1 whatever
    // was asked for.
    QTest::newRow("case past the end") << 3 << 0 << 2 << -1;
    QTest::newRow("extremes") << hi << lo << 2 << -1;
    // The lowest case clamps to 0, and the highest paper clamps to that case's last paper, 1.
    QTest::newRow("lowest case, highest paper") << lo << hi << 0 << 1;
    QTest::newRow("case without papers") << 2 << 0 << 2 << -1;
    QTest::newRow("one paper") << 1 << 5 << 1 << 0;
}

void TestSkinRaster::clamping()
{
    QFETCH(int, caseIndex);
    QFETCH(int, paperIndex);
    QFETCH(int, usedCase);
    QFETCH(int, usedPaper);
    const CatalogueEntry entry = ClampToCatalogue(catalogue_, caseIndex, paperIndex);
    QCOMPARE(entry.caseIndex, usedCase);
    QCOMPARE(entry.paperIndex, usedPaper);

    // Applying keeps the design's own values and reads only existing entries.
    CVormicaDoc doc;
    // The returned entry is clamped, but the document keeps the requested indices even when they
    // are out of range.
    const CatalogueEntry applied = ApplyCaseAndPaper(doc, catalogue_, caseIndex, paperIndex);
    QCOMPARE(applied.caseIndex, usedCase);
    QCOMPARE(doc.caseIndex, caseIndex);
    QCOMPARE(doc.paperIndex, paperIndex);
    // The outline points come from the clamped case, so an out-of-range request never reads a
    // missing entry.
    QCOMPARE(doc.outline.points.size(), catalogue_.OutlinePoints(usedCase).size());
    // The size is empty exactly when the clamped case has no paper.
    QCOMPARE(SkinRasterSize(doc, catalogue_).isEmpty(), usedPaper < 0);
}

void TestSkinRaster::outlineFromTheFirstModelsWorkspace()
{
    CVormicaDoc doc;
    doc.outline.boxWidth = 1.0f;
    ApplyCaseAndPaper(doc, catalogue_, 1, 0);
    // The box size is overwritten from the catalogue; the preset 1.0 does not survive.
    QCOMPARE(doc.outline.boxWidth, 795.0f);
    QCOMPARE(doc.outline.boxHeight, 463.0f);
    // The triangle of case 1, its first polygon only ...
    QCOMPARE(doc.outline.PointCount(), 3);
    QCOMPARE(doc.outline.points[1].u, 1.0f);
    QCOMPARE(doc.outline.points[2].v, 1.0f);
    // ... placed by transformation 0 of case 0, not of case 1.
    QCOMPARE(doc.outline.placement.scaleX, 0.4f);
    QCOMPARE(doc.outline.placement.scaleY, 0.4f);
    QCOMPARE(doc.outline.placement.x, 10.0f);
    QCOMPARE(doc.outline.placement.y, 20.0f);
    QCOMPARE(doc.outline.placement.angle, 45.0f);

    // A case without an outline leaves none from the previous case.
    ApplyCaseAndPaper(doc, catalogue_, 2, 0);
    QCOMPARE(doc.outline.PointCount(), 0);
}

void TestSkinRaster::catalogueWithoutCases()
{
    catalogue::Catalogue empty;
    empty.Load(QStringLiteral(VORMICA_TEST_DATA_DIR "/catalogue/empty.xml"));
    QCOMPARE(empty.CaseCount(), 0);
    CVormicaDoc doc;
    doc.outline.SetPoints({{0, 0}, {1, 1}, {0, 1}});
    // With no cases, the case is absent, any earlier outline is cleared, and composing gives a
    // null image instead of an empty-sized one.
    const CatalogueEntry entry = ApplyCaseAndPaper(doc, empty, 0, 0);
    QVERIFY(!entry.HasCase());
    QCOMPARE(doc.outline.PointCount(), 0);
    QVERIFY(SkinRasterSize(doc, empty).isEmpty());
    QVERIFY(ComposeSkinRaster(doc, empty, {0, 0}, false).isNull());
}

void TestSkinRaster::rasterSize()
{
    CVormicaDoc doc;
    ApplyCaseAndPaper(doc, catalogue_, 0, 0);
    // Width and length are truncated, not rounded.
    QCOMPARE(SkinRasterSize(doc, catalogue_), QSize(400, 200));
    ApplyCaseAndPaper(doc, catalogue_, 0, 1);
    QCOMPARE(SkinRasterSize(doc, catalogue_), QSize(300, 150));
    // The paper comes from the design's own case, not from case 0.
    ApplyCaseAndPaper(doc, catalogue_, 1, 0);
    // Case 1's first paper is 200x100, while case 0's first paper is 400x200.
    QCOMPARE(SkinRasterSize(doc, catalogue_), QSize(200, 100));
}

// Pixel positions: see KnownDesign.h.
void TestSkinRaster::knownDesignPixels_data()
{
    QTest::addColumn<QPoint>("pixel");
    // Each row gives a pixel in the raster composed at centre (0, 0) and the value ColourAt must
    // return there.
    QTest::addColumn<uint>("colour");
    QTest::newRow("picture inside the outline") << QPoint(140, 80) << uint(kRed);
    QTest::newRow("picture outside the outline") << QPoint(40, 80) << uint(kWhite);
    QTest::newRow("background inside the outline") << QPoint(250, 120) << uint(kBlue);
    QTest::newRow("above the picture") << QPoint(150, 30) << uint(kBlue);
    QTest::newRow("outside, right") << QPoint(390, 190) << uint(kWhite);
    QTest::newRow("outside, top left") << QPoint(2, 2) << uint(kWhite);
}

void TestSkinRaster::knownDesignPixels()
{
    QFETCH(QPoint, pixel);
    QFETCH(uint, colour);
    CVormicaDoc doc;
    MakeKnownDesign(doc, catalogue_);
    const QImage raster = ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
    // Only case 0 with paper 0 gives 400x200, so the known design uses that pair.
    QCOMPARE(raster.size(), QSize(400, 200));
    QCOMPARE(ColourAt(raster, pixel.x(), pixel.y()), uint32_t(colour));
}

void TestSkinRaster::outlineIsDrawn()
{
    CVormicaDoc doc;
    MakeKnownDesign(doc, catalogue_);
    const QImage raster = ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
    // A black edge where each side of the rectangle lies.
    auto blackNear = [&](int x0, int y0, int dx, int dy) {
        // Scans seven pixels across the edge, from offset -3 to +3. For example, blackNear(83,
        // 120, 1, 0) checks x = 80 to 86 on row 120.
        for (int i = -3; i <= 3; ++i)
            if (ColourAt(raster, x0 + i * dx, y0 + i * dy) == 0)
                return true;
        return false;
    };
    QVERIFY(blackNear(83, 120, 1, 0));  // left
    QVERIFY(blackNear(337, 120, 1, 0)); // right
    QVERIFY(blackNear(250, 6, 0, 1));   // top
    QVERIFY(blackNear(250, 154, 0, 1)); // bottom
    // (250, 80) is inside the rectangle, and no black appears within three pixels of it.
    QVERIFY(!blackNear(250, 80, 1, 0)); // nothing inside
}

void TestSkinRaster::centreMovesTheView()
{
    CVormicaDoc doc;
    MakeKnownDesign(doc, catalogue_);
    // World (-60, 30) is on the picture, inside the outline; centred on world
    // (100, 0) it lands at pixel (40, 70).
    const QImage raster = ComposeSkinRaster(doc, catalogue_, {100.0f, 0.0f}, false);
    // The numbers fit pixel x = 200 + (wx - cx) and y = 100 - (wy - cy). For world (-60, 30): 200
    // - 160 = 40 and 100 - 30 = 70, so world y grows upward.
    QCOMPARE(ColourAt(raster, 40, 70), kRed);
    // By the same rule, pixel x 380 is world x 380 - 200 + 100 = 280.
    QCOMPARE(ColourAt(raster, 380, 70), kWhite); // world 280: right of the outline
}

QTEST_MAIN(TestSkinRaster)
#include "test_skin_raster.moc"
