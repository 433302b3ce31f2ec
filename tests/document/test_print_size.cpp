#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/ExportCommand.h"
#include "output/SkinPage.h"
#include "render/ColorRef.h"

#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vormica;

namespace {

const QString kShippedCatalogue = QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");
constexpr double kMmPerInch = 25.4;
constexpr uint32_t kWhite = 0x00FFFFFF;

// Renders the part `crop` (in mm from the sheet's top-left) of page 1 of a PDF
// at `dpi` with poppler's pdftoppm, in grey or in colour; null without it.
QImage RenderPdfCrop(const QString &pdf, int dpi, const QRectF &crop, bool grey = true)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    const double pixelsPerMm = dpi / kMmPerInch;
    const QRect pixels(QPoint(int(crop.left() * pixelsPerMm), int(crop.top() * pixelsPerMm)),
                       QPoint(int(crop.right() * pixelsPerMm), int(crop.bottom() * pixelsPerMm)));
    const QString base = pdf + QStringLiteral(".crop");
    QStringList arguments{QStringLiteral("-r"),         QString::number(dpi),
                          QStringLiteral("-x"),         QString::number(pixels.x()),
                          QStringLiteral("-y"),         QString::number(pixels.y()),
                          QStringLiteral("-W"),         QString::number(pixels.width()),
                          QStringLiteral("-H"),         QString::number(pixels.height()),
                          QStringLiteral("-singlefile")};
    if (grey)
        arguments << QStringLiteral("-gray");
    QProcess p;
    p.start(tool, arguments << pdf << base);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    const QImage page(base + (grey ? QStringLiteral(".pgm") : QStringLiteral(".ppm")));
    return page.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
}

// Bounding box of the dark pixels: the outline's black edge on white.
QRect DarkBounds(const QImage &grey)
{
    int left = grey.width(), top = grey.height(), right = -1, bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

double ProductAttribute(const catalogue::Catalogue &catalogue, int caseIndex, const char *name)
{
    const catalogue::XmlDocument &doc = catalogue.Document();
    const QDomNode product = doc.ElementsByTagName(doc.Dom(), QStringLiteral("product"))->item(caseIndex);
    return catalogue::XmlDocument::GetAttributeText(product, QLatin1String(name)).toDouble();
}

// The outline's extent in pixels across (`across`) or down: the case's line
// is the inner border of the printed edge, which lies outside it, so the dark
// extent less the edge's width on both sides.
double OutlineExtent(const QImage &grey, bool across)
{
    const int lines = across ? grey.height() : grey.width();
    const int length = across ? grey.width() : grey.height();
    auto dark = [&](int line, int at) {
        return (across ? grey.constScanLine(line)[at] : grey.constScanLine(at)[line]) < 128;
    };
    auto run = [&](int line, int from, int step) {
        int n = 0;
        for (int at = from; at >= 0 && at < length && dark(line, at); at += step)
            ++n;
        return n;
    };
    // The outermost dark pixel on each side and the edge's width there.
    int first = length, last = -1, firstRun = 0, lastRun = 0;
    for (int line = 0; line < lines; ++line) {
        int a = 0;
        while (a < length && !dark(line, a))
            ++a;
        if (a == length)
            continue;
        int b = length - 1;
        while (!dark(line, b))
            --b;
        if (a < first || (a == first && run(line, a, 1) < firstRun)) {
            first = a;
            firstRun = run(line, a, 1);
        }
        if (b > last || (b == last && run(line, b, -1) < lastRun)) {
            last = b;
            lastRun = run(line, b, -1);
        }
    }
    if (last < 0)
        return 0.0;
    return double(last + 1 - lastRun) - double(first + firstRun);
}

} // namespace

class TestPrintSize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pageOfEachPaper_data();
    void pageOfEachPaper();
    void flatColourReadsBackExactly();
    void shippedModelsPrintAtRealSize_data();
    void shippedModelsPrintAtRealSize();

private:
    catalogue::Catalogue catalogue_;
    QTemporaryDir dir_;
};

void TestPrintSize::initTestCase()
{
    QVERIFY(dir_.isValid());
    QVERIFY(catalogue_.Load(kShippedCatalogue));
}

void TestPrintSize::pageOfEachPaper_data()
{
    QTest::addColumn<double>("skinWidthMm");
    QTest::addColumn<QSizeF>("pageSizeMm"); // the paper's; empty: none
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSizeF>("sheetMm");
    QTest::addColumn<double>("marginMm");
    QTest::newRow("letter") << 203.2 << QSizeF(215.9, 279.4) << "de_DE" << QSizeF(215.9, 279.4) << 6.35;
    QTest::newRow("A4") << 201.6 << QSizeF(210, 297) << "en_US" << QSizeF(210, 297) << 4.2;
    QTest::newRow("photo, landscape") << 146.0 << QSizeF(152, 102) << "C" << QSizeF(152, 102) << 3.0;
    QTest::newRow("no sheet: the locale's") << 200.0 << QSizeF() << "de_DE" << QSizeF(210, 297) << 5.0;
    QTest::newRow("nothing: the whole width") << 0.0 << QSizeF() << "en_US" << QSizeF(215.9, 279.4) << 0.0;
}

// The PDF's sheet and the skin on it in mm, read back from the rendered page.
void TestPrintSize::pageOfEachPaper()
{
    QFETCH(double, skinWidthMm);
    QFETCH(QSizeF, pageSizeMm);
    QFETCH(QString, locale);
    QFETCH(QSizeF, sheetMm);
    QFETCH(double, marginMm);
    const QPageLayout layout = output::PaperPageLayout({skinWidthMm, pageSizeMm}, QLocale(locale));
    const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
    QVERIFY2(std::abs(sheet.width() - sheetMm.width()) < 0.05 &&
                 std::abs(sheet.height() - sheetMm.height()) < 0.05,
             qPrintable(QStringLiteral("%1 × %2 mm").arg(sheet.width()).arg(sheet.height())));

    QImage black(40, 20, QImage::Format_RGB32);
    black.fill(Qt::black);
    const QString pdf = dir_.filePath(QStringLiteral("page-%1.pdf").arg(QTest::currentDataTag()));
    QVERIFY(output::WriteSkinPdf(black, pdf, layout, output::kPdfDotsPerInch, skinWidthMm));
    const int dpi = 300;
    const QImage page = RenderPdfCrop(pdf, dpi, QRectF(QPointF(0, 0), sheetMm));
    if (page.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const double mmPerPixel = kMmPerInch / dpi;
    QVERIFY(std::abs(page.width() * mmPerPixel - sheetMm.width()) <= 2 * mmPerPixel);
    const QRect ink = DarkBounds(page);
    const double width = skinWidthMm > 0 ? skinWidthMm : sheetMm.width();
    // A partly covered pixel on each side.
    const double tolerance = 2 * mmPerPixel;
    // The margins are whole points.
    const double placeTolerance = tolerance + 0.5 * kMmPerInch / 72.0;
    QVERIFY2(std::abs(ink.left() * mmPerPixel - marginMm) <= placeTolerance,
             qPrintable(QString::number(ink.left())));
    QVERIFY2(std::abs(ink.top() * mmPerPixel - (marginMm + output::kSkinTopMm)) <= placeTolerance,
             qPrintable(QString::number(ink.top())));
    QVERIFY2(std::abs(ink.width() * mmPerPixel - width) <= tolerance,
             qPrintable(QString::number(ink.width())));
    QVERIFY2(std::abs(ink.height() * mmPerPixel - width * output::kSkinHeightPerWidth) <= tolerance,
             qPrintable(QString::number(ink.height())));
}

// The PDF keeps the skin lossless: a flat colour comes back from the
// rendered page exactly.
void TestPrintSize::flatColourReadsBackExactly()
{
    const QRgb colour = qRgb(37, 142, 201);
    QImage raster(1017, 576, QImage::Format_RGB32);
    raster.fill(colour);
    const QString pdf = dir_.filePath(QStringLiteral("flat.pdf"));
    const double widthMm = 203.2;
    const QPageLayout layout = output::PaperPageLayout({widthMm, QSizeF(215.9, 279.4)}, QLocale::c());
    QVERIFY(output::WriteSkinPdf(raster, pdf, layout, output::kPdfDotsPerInch, widthMm));
    const double margin = layout.margins(QPageLayout::Millimeter).left();
    // Well inside the skin, away from its smoothed border.
    const QRectF middle(margin + 50, margin + 40, 40, 20);
    const QImage page = RenderPdfCrop(pdf, 100, middle, false);
    if (page.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (page.pixel(x, y) != colour)
                QFAIL(qPrintable(
                    QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(page.pixel(x, y), 0, 16)));
        }
    }
}

void TestPrintSize::shippedModelsPrintAtRealSize_data()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("paperIndex");
    QTest::addColumn<int>("dpi");
    for (int c = 0; c < catalogue_.CaseCount(); ++c) {
        for (int p = 0; p < catalogue_.PaperCount(c); ++p) {
            // One page at a printer's full 600 dpi; the others
            // at 300, with the tolerance grown by the coarser pixel.
            const int dpi = c == 0 && p == 0 ? 600 : 300;
            QTest::addRow("%s on %s", qPrintable(catalogue_.CaseName(c, 0x0409)),
                          qPrintable(catalogue_.PaperName(c, p, 0x0409)))
                << c << p << dpi;
        }
    }
}

// A design of each shipped model and paper exported as a PDF: the outline's
// extent measured on the rendered page is the case's real width and height.
void TestPrintSize::shippedModelsPrintAtRealSize()
{
    QFETCH(int, caseIndex);
    QFETCH(int, paperIndex);
    QFETCH(int, dpi);
    document::CVormicaDoc doc;
    doc.backgroundColour = kWhite;
    document::ApplyCaseAndPaper(doc, catalogue_, caseIndex, paperIndex);
    const QImage raster = document::ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
    QVERIFY(!raster.isNull());
    const output::OutputPaper paper = output::PaperOf(doc, catalogue_);
    QVERIFY(paper.skinWidthMm > 0 && !paper.pageSizeMm.isEmpty());
    const QPageLayout layout = output::PaperPageLayout(paper, QLocale::c());
    const QString pdf = dir_.filePath(QStringLiteral("model-%1-%2.pdf").arg(caseIndex).arg(paperIndex));
    QVERIFY(output::WriteSkinPdf(raster, pdf, layout, output::kPdfDotsPerInch, paper.skinWidthMm));

    // Only the skin's part of the sheet is rendered.
    const double margin = layout.margins(QPageLayout::Millimeter).left();
    const QRectF skinMm(margin, margin + output::kSkinTopMm, paper.skinWidthMm,
                        paper.skinWidthMm * output::kSkinHeightPerWidth);
    const QImage crop = RenderPdfCrop(pdf, dpi, skinMm);
    if (crop.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const double mmPerPixel = kMmPerInch / dpi;
    const double width = OutlineExtent(crop, true) * mmPerPixel;
    const double height = OutlineExtent(crop, false) * mmPerPixel;
    const double realWidth = ProductAttribute(catalogue_, caseIndex, "widthmm");
    const double realHeight = ProductAttribute(catalogue_, caseIndex, "heightmm");
    // The page is stretched from the skin raster, whose outline lies on its
    // own pixels: one of them more.
    const double rasterPixelMm = paper.skinWidthMm / raster.width();
    const double tolerance = 0.3 + rasterPixelMm + (dpi < 600 ? mmPerPixel : 0.0);
    QVERIFY2(std::abs(width - realWidth) <= tolerance,
             qPrintable(QStringLiteral("width %1 mm, case %2 mm").arg(width).arg(realWidth)));
    QVERIFY2(std::abs(height - realHeight) <= tolerance,
             qPrintable(QStringLiteral("height %1 mm, case %2 mm").arg(height).arg(realHeight)));
}

QTEST_MAIN(TestPrintSize)
#include "test_print_size.moc"
