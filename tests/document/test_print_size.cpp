#include "base/UserSettings.h"
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/CutLine.h"
#include "output/ExportCommand.h"
#include "output/PrinterCorrection.h"
#include "output/SkinPage.h"
#include "render/ColorRef.h"
#include "render/Placement.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>
#include <utility>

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

// The case's line along one axis (`across` or down): the case's line is the
// inner border of the printed edge, which lies outside it, so from that border
// on one side to that on the other, in pixels of `grey`. None without any
// dark pixel.
std::optional<std::pair<double, double>> FindOutlineSpan(const QImage &grey, bool across)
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
        return std::nullopt;
    return std::pair<double, double>{double(first + firstRun), double(last + 1 - lastRun)};
}

// The outline's extent in pixels across or down; 0 without an outline.
double OutlineExtent(const QImage &grey, bool across)
{
    const std::optional<std::pair<double, double>> span = FindOutlineSpan(grey, across);
    return span ? span->second - span->first : 0.0;
}

// Where the case's line starts and ends along one axis; without an outline
// the whole length to 0.
std::pair<double, double> OutlineSpan(const QImage &grey, bool across)
{
    return FindOutlineSpan(grey, across)
        .value_or(std::pair<double, double>{double(across ? grey.width() : grey.height()), 0.0});
}

// A picture of smooth gradients with a little structure.
QImage Gradient(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h,
                                      128 + int(100 * std::sin(x / 15.0) * std::cos(y / 11.0))));
    return image;
}

} // namespace

class TestPrintSize : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pageOfEachPaper_data();
    void pageOfEachPaper();
    void flatColourReadsBackExactly_data();
    void flatColourReadsBackExactly();
    void reducedCompositionIsTheSkinRaster_data();
    void reducedCompositionIsTheSkinRaster();
    void checkerboardStaysACheckerboard();
    void cutLineMatchesThePrintedOutline_data();
    void cutLineMatchesThePrintedOutline();
    void calibrationUndoesThePrintersError_data();
    void calibrationUndoesThePrintersError();
    void calibrationIsKeptPerPrinter();
    void calibrationPageShowsItsLengths();
    void pictureResolutionFollowsScaleAndPaper();
    void composedSizeStaysWithinBounds_data();
    void composedSizeStaysWithinBounds();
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

void TestPrintSize::flatColourReadsBackExactly_data()
{
    QTest::addColumn<bool>("design");
    QTest::newRow("a raster") << false;
    QTest::newRow("a design composed for the page") << true;
}

// The PDF keeps the skin lossless: a flat colour comes back from the
// rendered page exactly.
void TestPrintSize::flatColourReadsBackExactly()
{
    QFETCH(bool, design);
    const QRgb colour = qRgb(37, 142, 201);
    QImage raster(1017, 576, QImage::Format_RGB32);
    raster.fill(colour);
    document::CVormicaDoc doc;
    output::SkinSource source(raster);
    double widthMm = 203.2;
    QRectF middle(50, 40, 40, 20); // well inside the skin, away from its smoothed border
    if (design) {
        doc.backgroundColour = render::QRgbToColorRef(colour);
        document::ApplyCaseAndPaper(doc, catalogue_, 0, 0);
        raster = document::ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
        source = output::SkinSource(raster, doc, catalogue_, {0, 0}, false);
        widthMm = output::PaperOf(doc, catalogue_).skinWidthMm;
        // Inside the case outline, about the skin's middle.
        const double heightMm = widthMm * output::kSkinHeightPerWidth;
        middle = QRectF(widthMm / 2 - 10, output::kSkinTopMm + heightMm / 2 - 10, 20, 20);
    }
    const QString pdf = dir_.filePath(QStringLiteral("flat-%1.pdf").arg(int(design)));
    const QPageLayout layout = output::PaperPageLayout({widthMm, QSizeF(215.9, 279.4)}, QLocale::c());
    QVERIFY(output::WriteSkinPdf(source, pdf, layout, output::kPdfDotsPerInch, widthMm));
    const double margin = layout.margins(QPageLayout::Millimeter).left();
    middle.translate(margin, margin);
    const QImage page = RenderPdfCrop(pdf, design ? output::kPdfDotsPerInch : 100, middle, false);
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
    const output::SkinSource source(raster, doc, catalogue_, {0, 0}, false);
    QVERIFY(output::WriteSkinPdf(source, pdf, layout, output::kPdfDotsPerInch, paper.skinWidthMm));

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
    // The page is composed at 600 dpi, its outline on the page's own pixels;
    // a coarser rendering of it is off by up to one of its pixels more.
    const double tolerance = 0.3 + (dpi < 600 ? mmPerPixel : 0.0);
    QVERIFY2(std::abs(width - realWidth) <= tolerance,
             qPrintable(QStringLiteral("width %1 mm, case %2 mm").arg(width).arg(realWidth)));
    QVERIFY2(std::abs(height - realHeight) <= tolerance,
             qPrintable(QStringLiteral("height %1 mm, case %2 mm").arg(height).arg(realHeight)));
}

void TestPrintSize::reducedCompositionIsTheSkinRaster_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("text");
    QTest::newRow("upright") << 0.0f << false;
    QTest::newRow("45 degrees, with text") << 45.0f << true;
}

// The page's composition, brought back to the skin raster's size, is the
// skin raster: exactly at its own size, within resampling at three times it.
void TestPrintSize::reducedCompositionIsTheSkinRaster()
{
    QFETCH(float, angle);
    QFETCH(bool, text);
    document::CVormicaDoc doc;
    doc.backgroundColour = 0x3060A0;
    document::ApplyCaseAndPaper(doc, catalogue_, 0, 0);
    QVERIFY(doc.picture.LoadDecodedPicture(Gradient(900, 700)) == 1);
    doc.picture.AssignPlacement(render::Placement{.angle = angle, .scaleX = 0.9f, .scaleY = 0.9f, .x = 20, .y = -10});
    doc.picture.rotationDirty = 1;
    if (text) {
        doc.textTag.text = QStringLiteral("Fits");
        doc.textTag.font.lfHeight = 40;
        doc.textTag.colour = 0x00FFFF;
        doc.textRaster.RenderTextTag(doc.textTag);
        doc.textRaster.AssignPlacement(render::Placement{.x = -150, .y = 60});
        doc.hasTextTag = true;
    }
    const QImage raster = document::ComposeSkinRaster(doc, catalogue_, {0, 0}, text);
    QVERIFY(!raster.isNull());
    QCOMPARE(document::ComposeSkinAt(doc, catalogue_, {0, 0}, text, raster.size()), raster);

    constexpr int k = 3;
    const QImage page = document::ComposeSkinAt(doc, catalogue_, {0, 0}, text, raster.size() * k);
    QCOMPARE(page.size(), raster.size() * k);
    // Each raster pixel against the mean of the k × k page pixels it covers.
    int64_t total = 0;
    int far = 0;
    // The outline's edge is drawn anew on the page's pixels: within a pixel
    // of the raster's, so its neighbourhood is left out of the comparison.
    const auto nearEdge = [&raster](int x, int y) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const QPoint p(x + dx, y + dy);
                if (raster.rect().contains(p) && (raster.pixel(p) & 0xFFFFFF) == 0)
                    return true;
            }
        return false;
    };
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            if (nearEdge(x, y))
                continue;
            int sum[3] = {0, 0, 0};
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const QRgb p = page.pixel(x * k + dx, y * k + dy);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p);
                }
            const QRgb r = raster.pixel(x, y);
            const int d = std::max({std::abs(sum[0] / (k * k) - qRed(r)), std::abs(sum[1] / (k * k) - qGreen(r)),
                                    std::abs(sum[2] / (k * k) - qBlue(r))});
            total += d;
            if (d > 32)
                ++far;
        }
    }
    const double pixels = double(raster.width()) * raster.height();
    // Apart from the outline's and the text's edges, which fall on other pixels.
    QVERIFY2(total / pixels < 2.0, qPrintable(QStringLiteral("mean difference %1").arg(total / pixels)));
    QVERIFY2(far / pixels < 0.01, qPrintable(QStringLiteral("%1 pixels far off").arg(far)));
}

// A picture of one-pixel squares placed at one picture pixel a printed pixel
// comes out of the 600 dpi page as the same squares, on the composed page and
// on the PDF rendered at 600 dpi.
void TestPrintSize::checkerboardStaysACheckerboard()
{
    document::CVormicaDoc doc;
    document::ApplyCaseAndPaper(doc, catalogue_, 0, 0);
    QImage board(240, 160, QImage::Format_RGB32);
    for (int y = 0; y < board.height(); ++y)
        for (int x = 0; x < board.width(); ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    QVERIFY(doc.picture.LoadDecodedPicture(board) == 1);
    const output::OutputPaper paper = output::PaperOf(doc, catalogue_);
    const QImage raster = document::ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
    const QPageLayout layout = output::PaperPageLayout(paper, QLocale::c());
    render::PageGeometry geometry;
    geometry.dotsPerInch = 600;
    geometry.skinWidthMm = paper.skinWidthMm;
    geometry.paintRect = layout.paintRectPixels(600).translated(-layout.paintRectPixels(600).topLeft());
    const QSize pixels = output::ComposedSkinSize(output::SkinRectOnPage(geometry), 600);
    const float scale = float(raster.width()) / float(pixels.width());
    doc.picture.AssignPlacement(render::Placement{.scaleX = scale, .scaleY = scale});
    doc.picture.rotationDirty = 1;

    // Every pixel black or white, each unlike its neighbours.
    const auto isBoard = [](const QImage &image, const QRect &area) {
        const bool phase = (qGray(image.pixel(area.topLeft())) < 128) != ((area.left() + area.top()) % 2 != 0);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const int v = qGray(image.pixel(x, y));
                if ((v < 128) != (((x + y) % 2 != 0) != phase) || (v > 8 && v < 247))
                    return false;
            }
        return true;
    };
    const QImage page = document::ComposeSkinAt(doc, catalogue_, {0, 0}, false, pixels);
    const QRect middle(pixels.width() / 2 - 100, pixels.height() / 2 - 60, 200, 120);
    QVERIFY(isBoard(page, middle));

    const QString pdf = dir_.filePath(QStringLiteral("board.pdf"));
    QVERIFY(output::WriteSkinPdf(output::SkinSource(raster, doc, catalogue_, {0, 0}, false), pdf, layout, 600,
                                 paper.skinWidthMm));
    // The page's picture as the PDF holds it: the composed pixels, lossless.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (tool.isEmpty())
        QSKIP("pdfimages (poppler-utils) is not installed");
    QProcess p;
    p.start(tool, {QStringLiteral("-png"), pdf, dir_.filePath(QStringLiteral("board"))});
    QVERIFY(p.waitForFinished(120000) && p.exitCode() == 0);
    const QImage embedded(dir_.filePath(QStringLiteral("board-000.png")));
    QCOMPARE(embedded.size(), pixels);
    QVERIFY(isBoard(embedded, middle));
}

void TestPrintSize::cutLineMatchesThePrintedOutline_data()
{
    QTest::addColumn<int>("caseIndex");
    QTest::addColumn<int>("paperIndex");
    for (int c = 0; c < catalogue_.CaseCount(); c += std::max(1, catalogue_.CaseCount() / 3)) {
        const int p = catalogue_.PaperCount(c) - 1;
        QTest::addRow("%s on %s", qPrintable(catalogue_.CaseName(c, 0x0409)),
                      qPrintable(catalogue_.PaperName(c, p, 0x0409)))
            << c << p;
    }
}

// The exported cut line, read back by Qt's SVG renderer, lies on the printed
// page's outline within 0.2 mm on every side; both carry the registration marks.
void TestPrintSize::cutLineMatchesThePrintedOutline()
{
    QFETCH(int, caseIndex);
    QFETCH(int, paperIndex);
    document::CVormicaDoc doc;
    document::ApplyCaseAndPaper(doc, catalogue_, caseIndex, paperIndex);
    const QImage raster = document::ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
    const output::SkinSource source(raster, doc, catalogue_, {0, 0}, false);
    const output::OutputPaper paper = output::PaperOf(doc, catalogue_);
    const QPageLayout layout = output::PaperPageLayout(paper, QLocale::c());
    const QString tag = QStringLiteral("%1-%2").arg(caseIndex).arg(paperIndex);
    const QString svg = dir_.filePath(QStringLiteral("cut-%1.svg").arg(tag));
    const QString pdf = dir_.filePath(QStringLiteral("page-%1.pdf").arg(tag));
    QVERIFY(output::WriteCutLineSvg(source, svg, layout, paper.skinWidthMm, true));
    output::PageOptions marks;
    marks.registrationMarks = true;
    QVERIFY(output::WriteSkinPdf(source, pdf, layout, output::kPdfDotsPerInch, paper.skinWidthMm, nullptr, marks));

    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
    QCOMPARE(renderer.viewBoxF(), QRectF(QPointF(0, 0), sheet));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QCOMPARE(text.count("<path id=\"cut-line\""), 1);
    QCOMPARE(text.count(" Z"), 1 + 5); // one closed outline, the marks' five rectangles
    QVERIFY(text.contains("id=\"registration-marks\""));

    // The skin's part of the sheet, the margin around it included, at 600 dpi.
    const int dpi = 600;
    const double mm = kMmPerInch / dpi;
    const double margin = layout.margins(QPageLayout::Millimeter).left();
    const QRectF skinMm(margin, margin + output::kSkinTopMm, paper.skinWidthMm,
                        paper.skinWidthMm * output::kSkinHeightPerWidth);
    const QRectF crop = skinMm.adjusted(-2, -2, 2, 2);
    const QImage printed = RenderPdfCrop(pdf, dpi, crop);
    if (printed.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QImage drawn(printed.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        const double scale = 1.0 / mm;
        const QPointF origin(int(crop.left() * scale), int(crop.top() * scale));
        renderer.render(&painter, QRectF(-origin, sheet * scale));
    }
    const QImage cut = drawn.convertToFormat(QImage::Format_Grayscale8);
    // The marks sit inside the skin's corners on both; only the outline is measured.
    const QRect inner = QRect(QPoint(0, 0), printed.size()).adjusted(int(9 / mm), int(9 / mm), -int(9 / mm), -int(9 / mm));
    const auto inside = [&inner](const QImage &grey) {
        QImage copy = grey.copy();
        for (int y = 0; y < copy.height(); ++y)
            for (int x = 0; x < copy.width(); ++x)
                if (!inner.contains(x, y))
                    copy.scanLine(y)[x] = 255;
        return copy;
    };
    const QImage printedOutline = inside(printed), cutOutline = inside(cut);
    for (const bool across : {true, false}) {
        const auto [pa, pb] = OutlineSpan(printedOutline, across);
        // The cut line's stroke is centred on the path: its inner border lies half a stroke inside.
        const auto [ca, cb] = OutlineSpan(cutOutline, across);
        const double halfStroke = 0.125 / mm;
        const double cutFrom = ca - halfStroke, cutTo = cb + halfStroke;
        QVERIFY2(std::abs(cutFrom - pa) * mm <= 0.2 && std::abs(cutTo - pb) * mm <= 0.2,
                 qPrintable(QStringLiteral("%1: printed %2..%3 mm, cut %4..%5 mm")
                                .arg(across ? "across" : "down")
                                .arg(pa * mm).arg(pb * mm).arg(cutFrom * mm).arg(cutTo * mm)));
    }
    // The top-left mark: the square 2 mm into the skin's corner, dark on both.
    const QPoint mark(int(4.0 / mm), int(4.0 / mm));
    QVERIFY(qGray(printed.pixel(mark)) < 64);
    QVERIFY(qGray(cut.pixel(mark)) < 64);
}

void TestPrintSize::calibrationUndoesThePrintersError_data()
{
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::addColumn<double>("shiftX");
    QTest::addColumn<double>("shiftY");
    QTest::newRow("exact") << 1.0 << 1.0 << 0.0 << 0.0;
    QTest::newRow("1 % too wide, 2 mm too low") << 1.01 << 1.0 << 0.0 << 2.0;
    QTest::newRow("short and shifted left") << 0.985 << 0.993 << -1.5 << 0.7;
}

// A printer that scales about the sheet's corner and shifts: the measured
// calibration page gives a correction that puts every point where it was
// meant, and a PDF page with it is scaled by that much within 0.1 %.
void TestPrintSize::calibrationUndoesThePrintersError()
{
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    QFETCH(double, shiftX);
    QFETCH(double, shiftY);
    const double dpi = 600, mm = dpi / kMmPerInch;
    render::PageGeometry page;
    page.dotsPerInch = int(dpi);
    page.skinWidthMm = 203.2;
    page.paintRect = QRect(0, 0, int(203.2 * mm), int(266.7 * mm));
    page.paperRect = QRect(-150, -150, 5100, 6600); // 6.35 mm margins
    const output::CalibrationLengths meant = output::CalibrationPageLengths(page);
    QCOMPARE(meant.horizontalMm, 100.0);
    QCOMPARE(meant.verticalMm, 100.0);
    QVERIFY(std::abs(meant.leftMm - 6.35) < 1e-9);
    QVERIFY(std::abs(meant.topMm - (6.35 + output::kSkinTopMm)) < 1e-9);
    // What the printer makes of a point in mm from the sheet's corner.
    const auto printer = [&](QPointF p) { return QPointF(p.x() * scaleX + shiftX, p.y() * scaleY + shiftY); };
    const QPointF cross = printer(QPointF(meant.leftMm, meant.topMm));
    const output::CalibrationLengths measured{100.0 * scaleX, 100.0 * scaleY, cross.x(), cross.y()};
    base::PrinterCalibration correction;
    QVERIFY(output::CalibrationFromMeasures(meant, measured, correction));
    QCOMPARE(correction.IsIdentity(), scaleX == 1.0 && shiftY == 0.0);

    const QRectF skin = output::SkinRectOnPage(page);
    const QTransform t = output::CalibrationTransform(correction, skin, int(dpi));
    const QPointF sheet = -QPointF(page.paperRect.topLeft()); // painter origin on the sheet, pixels
    for (const QPointF q : {skin.topLeft(), skin.bottomRight(), QPointF(1000, 2000)}) {
        const QPointF onSheet = (t.map(q) + sheet) / mm;
        const QPointF wanted = (q + sheet) / mm;
        const QPointF got = printer(onSheet);
        QVERIFY2(std::abs(got.x() - wanted.x()) < 1e-6 && std::abs(got.y() - wanted.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2 for %3,%4").arg(got.x()).arg(got.y()).arg(wanted.x()).arg(wanted.y())));
    }

    // A page printed with the correction: its outline is that much smaller.
    document::CVormicaDoc doc;
    document::ApplyCaseAndPaper(doc, catalogue_, 0, 0);
    const QImage raster = document::ComposeSkinRaster(doc, catalogue_, {0, 0}, false);
    const output::SkinSource source(raster, doc, catalogue_, {0, 0}, false);
    const output::OutputPaper paper = output::PaperOf(doc, catalogue_);
    const QPageLayout layout = output::PaperPageLayout(paper, QLocale::c());
    const double margin = layout.margins(QPageLayout::Millimeter).left();
    const QRectF crop(margin - 8, margin - 8, paper.skinWidthMm + 16,
                      paper.skinWidthMm * output::kSkinHeightPerWidth + 20);
    double extent[2][2];
    for (int corrected = 0; corrected < 2; ++corrected) {
        output::PageOptions options;
        if (corrected)
            options.calibration = correction;
        const QString pdf = dir_.filePath(QStringLiteral("calibrated-%1-%2.pdf").arg(QTest::currentDataTag()).arg(corrected));
        QVERIFY(output::WriteSkinPdf(source, pdf, layout, int(dpi), paper.skinWidthMm, nullptr, options));
        const QImage page600 = RenderPdfCrop(pdf, int(dpi), crop);
        if (page600.isNull())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        extent[corrected][0] = OutlineExtent(page600, true);
        extent[corrected][1] = OutlineExtent(page600, false);
    }
    QVERIFY(std::abs(extent[1][0] / extent[0][0] - correction.scaleX) < 0.001);
    QVERIFY(std::abs(extent[1][1] / extent[0][1] - correction.scaleY) < 0.001);
}

void TestPrintSize::calibrationIsKeptPerPrinter()
{
    const base::UserSettings settings(QStringLiteral("vormica-calibration-test"));
    const QString office = QStringLiteral("Office Laser/2nd floor [A4]");
    const base::PrinterCalibration c{0.99, 1.004, -1.25, 2.0};
    settings.SetCalibration(office, c);
    settings.SetCalibration(QStringLiteral("Photo"), {1.01, 1.0, 0.0, 0.0});
    QCOMPARE(settings.CalibrationOf(office), c);
    QCOMPARE(settings.CalibrationOf(QStringLiteral("Photo")).scaleX, 1.01);
    QVERIFY(settings.CalibrationOf(QStringLiteral("Office Laser")).IsIdentity());
    // A value no printer can be off by is not applied.
    settings.SetCalibration(QStringLiteral("Typo"), {10.0, 1.0, 0.0, 0.0});
    QVERIFY(settings.CalibrationOf(QStringLiteral("Typo")).IsIdentity());
    // Reset: the identity removes the entry.
    settings.SetCalibration(office, {});
    QVERIFY(settings.CalibrationOf(office).IsIdentity());
    QCOMPARE(settings.CalibrationOf(QStringLiteral("Photo")).scaleX, 1.01);
    base::PrinterCalibration untouched = c;
    QVERIFY(!output::CalibrationFromMeasures({100, 100, 6, 10}, {0, 100, 6, 10}, untouched));
    QVERIFY(!output::CalibrationFromMeasures({100, 100, 6, 10}, {150, 100, 6, 10}, untouched));
    QCOMPARE(untouched, c);
}

// Pixels per printed inch: the raster's pixels over the printed width, per
// picture pixel at its scale; the lower direction; none without a picture.
void TestPrintSize::pictureResolutionFollowsScaleAndPaper()
{
    document::CVormicaDoc doc;
    document::ApplyCaseAndPaper(doc, catalogue_, 0, 0);
    QCOMPARE(output::PicturePrintResolution(doc, catalogue_), 0.0);
    QVERIFY(doc.picture.LoadDecodedPicture(Gradient(400, 300)) == 1);
    const QSize raster = document::SkinRasterSize(doc, catalogue_);
    const double widthMm = output::PaperOf(doc, catalogue_).skinWidthMm;
    const double across = 25.4 * raster.width() / widthMm;
    const double down = 25.4 * raster.height() / (widthMm * output::kSkinHeightPerWidth);
    doc.picture.AssignPlacement(render::Placement{.scaleX = 1, .scaleY = 1});
    QVERIFY(std::abs(output::PicturePrintResolution(doc, catalogue_) - std::min(across, down)) < 1e-6);
    doc.picture.AssignPlacement(render::Placement{.scaleX = 2, .scaleY = 0.5f});
    QVERIFY(std::abs(output::PicturePrintResolution(doc, catalogue_) - std::min(across / 2, down * 2)) < 1e-6);
    // Every paper of the model gives a figure.
    const int papers = catalogue_.PaperCount(0);
    for (int p = 1; p < papers; ++p) {
        document::CVormicaDoc other;
        document::ApplyCaseAndPaper(other, catalogue_, 0, p);
        QVERIFY(other.picture.LoadDecodedPicture(Gradient(400, 300)) == 1);
        other.picture.AssignPlacement(render::Placement{.scaleX = 1, .scaleY = 1});
        QVERIFY(output::PicturePrintResolution(other, catalogue_) > 0.0);
    }
}

// The calibration page as a PDF of the letter paper: its scales measure
// 100 mm on the rendered page, the cross sits on the skin's top-left corner.
void TestPrintSize::calibrationPageShowsItsLengths()
{
    const double widthMm = 203.2;
    const QPageLayout layout = output::PaperPageLayout({widthMm, QSizeF(215.9, 279.4)}, QLocale::c());
    const QString pdf = dir_.filePath(QStringLiteral("calibration.pdf"));
    QVERIFY(output::WriteCalibrationPdf(pdf, layout, widthMm, QStringLiteral("Printer Calibration")));
    const int dpi = 600;
    const double mm = kMmPerInch / dpi;
    const QImage page = RenderPdfCrop(pdf, dpi, QRectF(0, 0, 150, 150));
    if (page.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const double margin = layout.margins(QPageLayout::Millimeter).left();
    const QPointF corner(margin, margin + output::kSkinTopMm); // mm on the sheet
    // Dark pixels along a row or a column through `at` (mm), within `from`..`to` mm.
    const auto darkExtent = [&](bool across, double at, double from, double to) {
        int first = -1, last = -1;
        const int fixed = int(at / mm);
        for (int i = int(from / mm); i <= int(to / mm); ++i) {
            const bool dark = qGray(across ? page.pixel(i, fixed) : page.pixel(fixed, i)) < 128;
            if (dark && first < 0)
                first = i;
            if (dark)
                last = i;
        }
        return first < 0 ? 0.0 : (last + 1 - first) * mm;
    };
    // The horizontal scale 15 mm below the top edge, the vertical one 15 mm
    // right of the left edge: 100 mm between the end ticks, each 0.15 mm wide.
    const double across = darkExtent(true, corner.y() + 15.0, corner.x() - 1, corner.x() + 120);
    const double down = darkExtent(false, corner.x() + 15.0, corner.y() - 1, corner.y() + 120);
    QVERIFY2(std::abs(across - 100.15) < 0.1, qPrintable(QString::number(across)));
    QVERIFY2(std::abs(down - 100.15) < 0.1, qPrintable(QString::number(down)));
    // The cross: dark on the corner, arms 8 mm each way.
    QVERIFY(qGray(page.pixel(int(corner.x() / mm), int(corner.y() / mm))) < 128);
    const double arm = darkExtent(false, corner.x(), corner.y() - 10, corner.y() + 10);
    QVERIFY2(std::abs(arm - 16.0) < 0.2, qPrintable(QString::number(arm)));
}

void TestPrintSize::composedSizeStaysWithinBounds_data()
{
    QTest::addColumn<double>("widthMm");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QSize>("expected");
    const qint64 page = output::kMaxPageBytes;
    QTest::newRow("letter at 600") << 203.2 << 600 << page << QSize(4800, 2718);
    QTest::newRow("letter at 1200: 600") << 203.2 << 1200 << page << QSize(4800, 2718);
    QTest::newRow("photo at 300") << 146.0 << 300 << page << QSize(1724, 976);
    QTest::newRow("a metre wide: within 512 MB") << 1000.0 << 600 << page << QSize();
    // What a large design leaves of its memory budget caps the page too.
    QTest::newRow("letter, 10 MB left") << 203.2 << 600 << qint64(10'000'000) << QSize();
    QTest::newRow("more than the page cap left") << 1000.0 << 600 << 4 * page << QSize();
    QTest::newRow("nothing left") << 203.2 << 600 << qint64(0) << QSize(0, 0);
}

void TestPrintSize::composedSizeStaysWithinBounds()
{
    QFETCH(double, widthMm);
    QFETCH(int, dpi);
    QFETCH(qint64, maxBytes);
    QFETCH(QSize, expected);
    render::PageGeometry page;
    page.dotsPerInch = dpi;
    page.skinWidthMm = widthMm;
    page.paintRect = QRect(0, 0, 100000, 100000);
    const QSize size = output::ComposedSkinSize(output::SkinRectOnPage(page), dpi, maxBytes);
    const qint64 cap = std::min<qint64>(maxBytes, output::kMaxPageBytes);
    QVERIFY(int64_t(size.width()) * size.height() * 4 <= cap);
    if (expected.isValid()) {
        QCOMPARE(size, expected);
    } else {
        QVERIFY(int64_t(size.width()) * size.height() * 4 > cap * 0.98);
        QVERIFY(std::abs(double(size.height()) / size.width() - output::kSkinHeightPerWidth) < 0.001);
    }
}

QTEST_MAIN(TestPrintSize)
#include "test_print_size.moc"
