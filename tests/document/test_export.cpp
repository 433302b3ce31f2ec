#include "base/LanguageSelection.h"
#include "base/UserSettings.h"
#include "catalogue/CaseModelGenerator.h"
#include "catalogue/Catalogue.h"
#include "catalogue/UserCatalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/ExportCommand.h"
#include "output/PrintCommand.h"
#include "output/SkinPage.h"
#include "render/ColorRef.h"
#include "tests/support/KnownDesign.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSvgRenderer>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vormica;
using namespace vormica::document;

namespace {

// Pages are rendered for the tests at a common printer's resolution,
// whatever resolution the PDF counts its device pixels in.
constexpr int kRenderDpi = 300;

using namespace vormica::testing;

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Renders page 1 of a PDF at `dpi` with poppler's pdftoppm; null without it.
QImage RenderPdfPage(const QString &pdf, int dpi)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (tool.isEmpty())
        return {};
    const QString base = pdf + QStringLiteral(".page");
    QProcess p;
    p.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, base});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Bounding box of the pixels that are clearly not white.
QRect InkBounds(const QImage &page)
{
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (qRed(row[x]) < 200 || qGreen(row[x]) < 200 || qBlue(row[x]) < 200) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// What differs between `page` and the known design's 400 × 200 skin raster
// stretched onto `skinRect` (page pixels): the picture red, the background
// blue, white outside the outline, no ink outside the rectangle. Empty when
// nothing does.
QString KnownSkinMismatch(const QImage &page, const QRectF &skinRect)
{
    auto pagePoint = [&](double rx, double ry) {
        return QPoint(int(skinRect.left() + rx * skinRect.width() / 400),
                      int(skinRect.top() + ry * skinRect.height() / 200));
    };
    const QRgb red = page.pixel(pagePoint(140.5, 80.5));
    const QRgb blue = page.pixel(pagePoint(250.5, 120.5));
    if (qRed(red) <= 200 || qBlue(red) >= 60)
        return QStringLiteral("the picture is not red");
    if (qBlue(blue) <= 200 || qRed(blue) >= 60)
        return QStringLiteral("the background is not blue");
    if (page.pixel(pagePoint(40.5, 80.5)) != qRgb(255, 255, 255))
        return QStringLiteral("outside the outline is not white");
    const QRect ink = InkBounds(page);
    if (ink.top() < skinRect.top() - 1 || ink.bottom() > skinRect.bottom() + 1 ||
        ink.left() < skinRect.left() - 1 || ink.right() > skinRect.right() + 1)
        return QStringLiteral("ink at %1,%2 %3 × %4")
            .arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height());
    return {};
}

QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

int PageCount(const QString &pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(
        QString::fromLatin1(file.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QString errors;
};

// The program itself in `folder`, without a display; with `fileSizeBlocks`
// the shell's file-size limit stands for a full disk.
ProgramRun RunProgram(const QStringList &arguments, const QString &folder, int fileSizeBlocks = -1)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vormica");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    if (fileSizeBlocks < 0) {
        p.start(program, arguments);
    } else {
        // SIGXFSZ ignored: a write past the limit then fails with EFBIG, as on a full disk.
        p.start(
            QStringLiteral("/bin/sh"),
            QStringList{QStringLiteral("-c"),
                        QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(fileSizeBlocks),
                        program} +
                arguments);
    }
    ProgramRun run;
    run.finished = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit;
    if (!run.finished)
        p.kill();
    run.exitCode = p.exitCode();
    run.errors = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

const QString kWaves = QStringLiteral(VORMICA_SOURCE_DIR "/examples/waves.vormica");

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pngIsTheSkinRaster();
    void pdfPageGeometry_data();
    void pdfPageGeometry();
    void pdfOfADesign();
    void pngAtPrintResolution_data();
    void pngAtPrintResolution();
    void cutLineOfADesign();
    void printToACalibratedPrinter();
    void failures_data();
    void failures();
    void paperFollowsTheLocale_data();
    void paperFollowsTheLocale();
    void programRunsHeadless_data();
    void programRunsHeadless();
    void printToAPdfFile();
    void printerNotFound();
    void outputIsWholeOrNothing_data();
    void outputIsWholeOrNothing();
    void undecodablePicture_data();
    void undecodablePicture();
    void ownModelPrintsAtRealSize();

private:
    QTemporaryDir dir_;
    QString design_;
    QString previousDir_;
};

void TestExport::initTestCase()
{
    QVERIFY(dir_.isValid());
    // Whole pages rendered at the PDF's 600 dpi pass Qt's default 128 MB.
    QImageReader::setAllocationLimit(1024);
    // The export looks for vmdata.dat in the current folder first.
    QVERIFY(QFile::copy(kSkinCatalogue, dir_.filePath(QStringLiteral("vmdata.dat"))));
    previousDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    design_ = dir_.filePath(QStringLiteral("known.vormica"));
    QVERIFY(WriteFile(design_, KnownDesignFile()));
}

void TestExport::cleanupTestCase()
{
    QDir::setCurrent(previousDir_);
}

void TestExport::pngIsTheSkinRaster()
{
    const QString out = dir_.filePath(QStringLiteral("known.png"));
    QString errors;
    QCOMPARE(output::ExportDesign(out, design_, &errors), output::ExportStatus::Ok);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    const QImage png = QImage(out).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.size(), QSize(400, 200));
    // Inside the outline the picture or the background, outside white, the
    // outline black (pixel positions: see test_skin_raster).
    QCOMPARE(ColourAt(png, 140, 80), kRed);
    QCOMPARE(ColourAt(png, 40, 80), kWhite);
    QCOMPARE(ColourAt(png, 250, 120), kBlue);
    QCOMPARE(ColourAt(png, 390, 190), kWhite);
    bool black = false;
    for (int x = 80; x <= 86; ++x)
        black = black || ColourAt(png, x, 120) == 0;
    QVERIFY(black);

    // Exactly what the view's skin raster holds.
    catalogue::Catalogue catalogue;
    QVERIFY(catalogue.Load(kSkinCatalogue));
    CVormicaDoc doc;
    QCOMPARE(doc.OnOpenDocument(design_), FileResult::Ok);
    ApplyCaseAndPaper(doc, catalogue, doc.caseIndex, doc.paperIndex);
    QCOMPARE(png, ComposeSkinRaster(doc, catalogue, {0, 0}, false));
}

void TestExport::pdfPageGeometry_data()
{
    QTest::addColumn<int>("pageSize");
    QTest::addColumn<QSize>("pagePixels");
    // At 300 dpi: letter 2550 × 3300, A4 2480 × 3508 device pixels.
    QTest::newRow("letter") << int(QPageSize::Letter) << QSize(2550, 3300);
    QTest::newRow("A4") << int(QPageSize::A4) << QSize(2480, 3508);
}

void TestExport::pdfPageGeometry()
{
    QFETCH(int, pageSize);
    QFETCH(QSize, pagePixels);
    // A raster of another aspect than the page rectangle: it is stretched.
    QImage raster(300, 300, QImage::Format_RGB32);
    raster.fill(QColor(0, 0, 0));
    const QString pdf = dir_.filePath(QStringLiteral("geometry-%1.pdf").arg(pageSize));
    QVERIFY(output::WriteSkinPdf(raster, pdf, output::ExportPageLayout(QPageSize::PageSizeId(pageSize)),
                                 output::kPdfDotsPerInch, 0.0));
    const QImage page = RenderPdfPage(pdf, kRenderDpi);
    if (page.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    QCOMPARE(page.width(), pagePixels.width());
    QVERIFY(std::abs(page.height() - pagePixels.height()) <= 1); // A4 is 3507.9 pixels long
    const QRect ink = InkBounds(page);
    const int width = pagePixels.width();
    const int height = int(width * 0.566176 + 0.5);
    const int top = int(output::kSkinTopMm / 25.4 * kRenderDpi + 0.5);
    // Without a width from the paper: the full printable width, 3.68 mm from
    // the top, 0.566176 of the width high.
    QVERIFY2(std::abs(ink.left() - 0) <= 1, qPrintable(QString::number(ink.left())));
    QVERIFY2(std::abs(ink.right() - (width - 1)) <= 1, qPrintable(QString::number(ink.right())));
    QVERIFY2(std::abs(ink.top() - top) <= 1, qPrintable(QString::number(ink.top())));
    QVERIFY2(std::abs(ink.height() - height) <= 2, qPrintable(QString::number(ink.height())));
}

void TestExport::pdfOfADesign()
{
    const QString pdf = dir_.filePath(QStringLiteral("known.pdf"));
    QCOMPARE(output::ExportDesign(pdf, design_, nullptr), output::ExportStatus::Ok);
    const QImage page = RenderPdfPage(pdf, kRenderDpi);
    if (page.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    // The tests run under the C locale, and the test catalogue's paper gives
    // no sheet: letter.
    QCOMPARE(page.size(), QSize(2550, 3300));
    // Nor a printed width: the 400 × 200 raster is stretched to the whole
    // 2550 pixels' width, 1443.75 high, 3.68 mm (43.46 pixels) from the top.
    const QString mismatch = KnownSkinMismatch(page, QRectF(0, 43.46, 2550, 1443.75));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestExport::pngAtPrintResolution_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("72") << 72;
    QTest::newRow("300") << 300;
    QTest::newRow("1200") << 1200;
}

// --export OUT.png --dpi N: the skin as printed at N dots per inch, its
// physical size in the PNG. The test catalogue's paper gives no printed
// width: the whole width of a letter sheet, 215.9 mm.
void TestExport::pngAtPrintResolution()
{
    QFETCH(int, dpi);
    const QString png = dir_.filePath(QStringLiteral("print-%1.png").arg(dpi));
    output::OutputOptions options;
    options.dotsPerInch = dpi;
    QString errors;
    QCOMPARE(output::ExportDesign(png, design_, &errors, options), output::ExportStatus::Ok);
    const QImage image(png);
    const int width = int(std::lround(215.9 / 25.4 * dpi));
    QCOMPARE(image.width(), width);
    QCOMPARE(image.height(), int(std::lround(215.9 * 0.566176 / 25.4 * dpi)));
    QCOMPARE(image.dotsPerMeterX(), int(std::lround(dpi / 25.4 * 1000)));
    QCOMPARE(image.dotsPerMeterY(), image.dotsPerMeterX());
    // The same skin as the raster: the known design's colours where the raster has them.
    const QString raster = dir_.filePath(QStringLiteral("raster.png"));
    QCOMPARE(output::ExportDesign(raster, design_, &errors), output::ExportStatus::Ok);
    const QImage small(raster);
    const QImage reduced = image.scaled(small.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int close = 0;
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            if (qAbs(qGray(reduced.pixel(x, y)) - qGray(small.pixel(x, y))) < 48)
                ++close;
    QVERIFY2(close > small.width() * small.height() * 95 / 100, qPrintable(QString::number(close)));
}

// --export OUT.svg: the cut line, a drawing of the sheet, read back by Qt.
void TestExport::cutLineOfADesign()
{
    const QString svg = dir_.filePath(QStringLiteral("cut.svg"));
    output::OutputOptions options;
    options.registrationMarks = true;
    QString errors;
    QCOMPARE(output::ExportDesign(svg, design_, &errors, options), output::ExportStatus::Ok);
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF().size(), QSizeF(215.9, 279.4));
    QVERIFY(renderer.elementExists(QStringLiteral("cut-line")));
    QVERIFY(renderer.elementExists(QStringLiteral("registration-marks")));
    const QRectF outline = renderer.boundsOnElement(QStringLiteral("cut-line"));
    QVERIFY(QRectF(0, output::kSkinTopMm, 215.9, 215.9 * output::kSkinHeightPerWidth).contains(outline));
    QVERIFY(outline.width() > 10 && outline.height() > 10);
}

void TestExport::failures_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("design"); // empty: no such file
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QByteArray good = KnownDesignFile();
    const int failed = int(output::ExportStatus::Failed);
    QTest::newRow("truncated design") << QStringLiteral("a.png") << good.left(good.size() - 1) << failed
                                      << QStringLiteral("Unexpected file format.");
    QTest::newRow("missing design") << QStringLiteral("a.png") << QByteArray() << failed
                                    << QStringLiteral("Failed to open document.");
    QTest::newRow("huge string length")
        << QStringLiteral("a.pdf")
        << QByteArray::fromHex("00000000 01000000 01000000 fffeffffffffffffffff 0000008000000000") << failed
        << QStringLiteral("Failed to open document.");
    QTest::newRow("unknown output format")
        << QStringLiteral("a.gif") << good << int(output::ExportStatus::BadOutput)
        << QStringLiteral(".png, .pdf or .svg");
    QTest::newRow("output folder missing")
        << QStringLiteral("no/such/folder/a.png") << good << failed << QStringLiteral("Cannot write ");
}

void TestExport::failures()
{
    QFETCH(QString, output);
    QFETCH(QByteArray, design);
    QFETCH(int, status);
    QFETCH(QString, message);
    const QString designPath = dir_.filePath(QStringLiteral("failure.vormica"));
    QFile::remove(designPath);
    if (!design.isEmpty())
        QVERIFY(WriteFile(designPath, design));
    const QString out = dir_.filePath(output);
    QString errors;
    QCOMPARE(int(output::ExportDesign(out, designPath, &errors)), status);
    QVERIFY2(errors.contains(message), qPrintable(errors));
    QVERIFY(!QFile::exists(out));
}

void TestExport::paperFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("pageSize");
    QTest::newRow("C") << QStringLiteral("C") << int(QPageSize::Letter);
    QTest::newRow("en_US") << QStringLiteral("en_US") << int(QPageSize::Letter);
    QTest::newRow("fr_CA") << QStringLiteral("fr_CA") << int(QPageSize::Letter);
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << int(QPageSize::A4);
    QTest::newRow("en_GB") << QStringLiteral("en_GB") << int(QPageSize::A4);
    QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << int(QPageSize::A4);
}

void TestExport::paperFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, pageSize);
    QCOMPARE(int(output::PageSizeForLocale(QLocale(locale))), pageSize);
}

void TestExport::programRunsHeadless_data()
{
    QTest::addColumn<QString>("sample");
    for (const QString &name : QDir(QStringLiteral(VORMICA_SOURCE_DIR "/examples"))
                                   .entryList({QStringLiteral("*.vormica")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << QStringLiteral(VORMICA_SOURCE_DIR "/examples/") + name;
}

// The program itself, as scripts/start runs it on a machine without a
// display: no DISPLAY, no platform chosen, the shipped catalogue.
void TestExport::programRunsHeadless()
{
    QFETCH(QString, sample);
    QTemporaryDir elsewhere;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const QString &suffix : {QStringLiteral("png"), QStringLiteral("pdf")}) {
        const QString out = elsewhere.filePath(QStringLiteral("skin.") + suffix);
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(elsewhere.path());
        p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vormica"),
                {QStringLiteral("--export"), out, sample});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                 p.readAllStandardError().constData());
        QVERIFY(QFileInfo(out).size() > 0);
    }
    // The shipped catalogue's papers are far larger than a thumbnail.
    const QImage png(elsewhere.filePath(QStringLiteral("skin.png")));
    QVERIFY(png.width() > 500 && png.height() > 300);
    // A sample design opens and its picture decodes.
    CVormicaDoc doc;
    QCOMPARE(doc.OnOpenDocument(sample), FileResult::Ok);
    QVERIFY(doc.picture.hasContent);
}

// --print-to with a printer calibrated in the user settings (a PDF file by
// its name): the page is scaled and moved by the correction.
void TestExport::printToACalibratedPrinter()
{
    const base::PrinterCalibration correction{0.99, 0.995, 1.5, -1.0};
    base::UserSettings().SetCalibration(QStringLiteral("calibrated.pdf"), correction);
    const QString plain = dir_.filePath(QStringLiteral("plain.pdf"));
    const QString calibrated = dir_.filePath(QStringLiteral("calibrated.pdf"));
    QString errors;
    QCOMPARE(output::PrintDesign(design_, plain, &errors), output::ExportStatus::Ok);
    QCOMPARE(output::PrintDesign(design_, calibrated, &errors), output::ExportStatus::Ok);
    base::UserSettings().SetCalibration(QStringLiteral("calibrated.pdf"), {});
    const QImage before = RenderPdfPage(plain, kRenderDpi);
    const QImage after = RenderPdfPage(calibrated, kRenderDpi);
    if (before.isNull() || after.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");
    const QRect a = InkBounds(before), b = InkBounds(after);
    const double mm = kRenderDpi / 25.4;
    QVERIFY2(std::abs(double(b.width()) / a.width() - correction.scaleX) < 0.001,
             qPrintable(QStringLiteral("%1 / %2").arg(b.width()).arg(a.width())));
    QVERIFY2(std::abs(double(b.height()) / a.height() - correction.scaleY) < 0.002,
             qPrintable(QStringLiteral("%1 / %2").arg(b.height()).arg(a.height())));
    // Scaled about the skin's top-left corner (the sheet's left edge, 3.68 mm
    // down: the test paper has no margins), then moved.
    const double left = a.left() / mm * correction.scaleX + correction.offsetXMm;
    const double top = output::kSkinTopMm + (a.top() / mm - output::kSkinTopMm) * correction.scaleY +
                       correction.offsetYMm;
    QVERIFY2(std::abs(b.left() / mm - left) < 0.2, qPrintable(QString::number(b.left() / mm - left)));
    QVERIFY2(std::abs(b.top() / mm - top) < 0.2, qPrintable(QString::number(b.top() / mm - top)));
}

// --print-to FILE.pdf: the page a PDF printer gives, placed as the Print
// command places it, in a file written whole.
void TestExport::printToAPdfFile()
{
    const QString pdf = dir_.filePath(QStringLiteral("printed.pdf"));
    QString errors;
    QCOMPARE(output::PrintDesign(design_, pdf, &errors), output::ExportStatus::Ok);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QCOMPARE(PageCount(pdf), 1);
    const int dpi = 150;
    const QImage page = RenderPdfPage(pdf, dpi);
    if (page.isNull())
        QSKIP("pdftoppm (poppler-utils) is not installed");

    // A PDF printer loaded with the design's paper.
    QPrinter printer(QPrinter::HighResolution);
    QPdfWriter writer(dir_.filePath(QStringLiteral("unused.pdf")));
    writer.setResolution(printer.resolution());
    writer.setPageLayout(output::PaperPageLayout({}, QLocale::c()));
    const render::PageGeometry geometry = render::PageGeometryOf(writer);
    const double scale = double(dpi) / geometry.dotsPerInch;
    const QRectF onPaper = QRectF(output::SkinRectOnPage(geometry)).translated(-geometry.paperRect.topLeft());
    const QString mismatch =
        KnownSkinMismatch(page, QRectF(onPaper.topLeft() * scale, onPaper.size() * scale));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestExport::printerNotFound()
{
    QString errors;
    QCOMPARE(output::PrintDesign(design_, QStringLiteral("no-such-printer-here"), &errors),
             output::ExportStatus::Failed);
    QCOMPARE(errors, QStringLiteral("No printer found!\n"));
}

void TestExport::outputIsWholeOrNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    const QStringList targets{QStringLiteral("FIFO"), QStringLiteral("folder"), QStringLiteral("full disk")};
    const QStringList reasons{QStringLiteral("it is not a regular file"), QStringLiteral("it is a folder"),
                              QString()};
    for (const QString &command : {QStringLiteral("--export"), QStringLiteral("--print-to")}) {
        for (const QString &output : {QStringLiteral("skin.png"), QStringLiteral("skin.pdf")}) {
            if (command == QLatin1String("--print-to") && output.endsWith(QLatin1String(".png")))
                continue;
            for (qsizetype i = 0; i < targets.size(); ++i)
                QTest::addRow("%s %s, %s", qPrintable(command), qPrintable(output), qPrintable(targets[i]))
                    << command << output << targets[i] << reasons[i];
        }
    }
}

// A failed output leaves what was at the path as it was, leaves no temporary
// file, says why and ends with status 1; nothing is written through a FIFO or
// blocks on it.
void TestExport::outputIsWholeOrNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, output);
    QFETCH(QString, target);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString out = folder.filePath(output);
    const QByteArray oldBytes("the previous skin, kept");
    int fileSizeBlocks = -1;
    if (target == QLatin1String("FIFO")) {
        QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    } else if (target == QLatin1String("folder")) {
        QVERIFY(QDir(folder.path()).mkdir(output));
    } else {
        QVERIFY(WriteFile(out, oldBytes));
        fileSizeBlocks = 8; // far below the sample's output
    }
    const QStringList before = Entries(folder.path());

    const ProgramRun run = RunProgram({command, out, kWaves}, folder.path(), fileSizeBlocks);
    QVERIFY2(run.finished, "the output blocked or crashed");
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errors.contains(QStringLiteral("Cannot write %1: %2").arg(out, reason)),
             qPrintable(run.errors));
    QCOMPARE(Entries(folder.path()), before);
    const QFileInfo after(out);
    if (target == QLatin1String("FIFO")) {
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(out).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
    } else if (target == QLatin1String("folder")) {
        QVERIFY(after.isDir());
    } else {
        QFile kept(out);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), oldBytes);
        // Without the limit the same output replaces the old file.
        const ProgramRun free = RunProgram({command, out, kWaves}, folder.path());
        QCOMPARE(free.exitCode, 0);
        QVERIFY(QFileInfo(out).size() > 4096);
        QCOMPARE(Entries(folder.path()), before);
    }
}

void TestExport::undecodablePicture_data()
{
    QTest::addColumn<QStringList>("arguments"); // OUT and DESIGN stand for the paths
    QTest::newRow("export png") << QStringList{"--export", "OUT.png", "DESIGN"};
    QTest::newRow("export pdf") << QStringList{"--export", "OUT.pdf", "DESIGN"};
    QTest::newRow("print-to pdf") << QStringList{"--print-to", "OUT.pdf", "DESIGN"};
}

// Picture bytes that decode to nothing are not left out in silence; the flag
// leaves them out on purpose.
void TestExport::undecodablePicture()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir folder;
    CVormicaDoc doc;
    doc.pictureBytes = QByteArray("these bytes are no picture of any format");
    doc.hasPictureBytes = 1;
    doc.backgroundColour = kBlue;
    const QString designPath = folder.filePath(QStringLiteral("broken.vormica"));
    QVERIFY(WriteFile(designPath, doc.SaveToBytes()));
    QString out;
    for (QString &argument : arguments) {
        if (argument.startsWith(QLatin1String("OUT")))
            argument = out = folder.filePath(QStringLiteral("skin") + argument.mid(3));
        else if (argument == QLatin1String("DESIGN"))
            argument = designPath;
    }

    const ProgramRun refused = RunProgram(arguments, folder.path());
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.errors.contains(designPath + QStringLiteral(": The picture")),
             qPrintable(refused.errors));
    // The reason the design gave when it was read.
    QVERIFY2(refused.errors.contains(QStringLiteral("is not a BMP, JPEG, PNG")), qPrintable(refused.errors));
    QVERIFY2(refused.errors.contains(QStringLiteral("--skip-unreadable-picture")),
             qPrintable(refused.errors));
    QVERIFY(!QFile::exists(out));

    const ProgramRun skipped =
        RunProgram(QStringList{QStringLiteral("--skip-unreadable-picture")} + arguments, folder.path());
    QVERIFY2(skipped.exitCode == 0, qPrintable(skipped.errors));
    QVERIFY(QFileInfo(out).size() > 0);
}

// A model of the user's own, made from a ruler's 150 x 72 mm, comes out of the
// printed page at that size (the page's full width standing for the printable
// width the paper assumes), and a design whose own model is gone says which
// model it is shown on.
void TestExport::ownModelPrintsAtRealSize()
{
    const QString userFile = catalogue::UserCatalogue::DefaultPath();
    catalogue::UserCatalogue user;
    catalogue::CaseModelMeasures measures;
    measures.name = QStringLiteral("Ruler phone");
    measures.widthMm = 150;
    measures.heightMm = 72;
    measures.cornerRadiusMm = 8;
    user.models = {measures};
    QVERIFY2(user.Save(userFile), qPrintable(user.errorReason));
    // Real size holds with the shipped catalogue's outline box, so this test
    // exports with it in place of the small test catalogue.
    const QString shippedFile = QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");
    const QString here = dir_.filePath(QStringLiteral("vmdata.dat"));
    QVERIFY(QFile::remove(here) && QFile::copy(shippedFile, here));
    auto restore = qScopeGuard([&] {
        QFile::remove(here);
        QFile::copy(kSkinCatalogue, here);
        QFile::remove(userFile);
    });
    catalogue::Catalogue shipped;
    QVERIFY(shipped.Load(shippedFile));
    QVERIFY(shipped.LoadUserModels(userFile));

    document::CVormicaDoc doc;
    doc.pictureBytes = SolidPng(2400, 1600, kRed);
    doc.hasPictureBytes = 1;
    doc.backgroundColour = kRed;
    doc.caseIndex = shipped.ShippedCaseCount();
    doc.paperIndex = 0; // letter
    const QString design = dir_.filePath(QStringLiteral("own.vormica"));
    QVERIFY(WriteFile(design, doc.SaveToBytes()));
    const QString pdf = dir_.filePath(QStringLiteral("own.pdf"));
    QString errors;
    QCOMPARE(output::ExportDesign(pdf, design, &errors), output::ExportStatus::Ok);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    const QImage page = RenderPdfPage(pdf, kRenderDpi);
    if (!page.isNull()) {
        QRect red;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb c = page.pixel(x, y);
                // Half red or more: the edge lies where the coverage is half.
                if (qRed(c) > 200 && qGreen(c) < 128)
                    red |= QRect(x, y, 1, 1);
            }
        }
        const double mmPerPixel = 25.4 / kRenderDpi;
        // The page is printed at true size: millimetres on the page are millimetres of the case.
        const double letterPrintWidth = catalogue::CaseModelGenerator::ShippedPapers().front().printWidthMm;
        const double width = red.width() * mmPerPixel;
        const double height = red.height() * mmPerPixel;
        // The skin raster cuts the outline at whole pixels of its own (about
        // 0.2 mm here), so the page may miss by one of them besides.
        const double rasterPixel = letterPrintWidth / shipped.PaperWidth(shipped.ShippedCaseCount(), 0);
        const double tolerance = 0.3 + rasterPixel;
        QVERIFY2(std::abs(width - 150) <= tolerance && std::abs(height - 72) <= tolerance,
                 qPrintable(QStringLiteral("%1 x %2 mm").arg(width).arg(height)));
    }

    // The own model deleted: the design still exports, on the last model, and says so.
    user.models.clear();
    QVERIFY(user.Save(userFile));
    QCOMPARE(output::ExportDesign(pdf, design, &errors), output::ExportStatus::Ok);
    QVERIFY2(errors.contains(shipped.CaseName(shipped.ShippedCaseCount() - 1, 1033)), qPrintable(errors));
}

QTEST_MAIN(TestExport)
#include "test_export.moc"
