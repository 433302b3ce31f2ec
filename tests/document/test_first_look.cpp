#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "document/FullPicture.h"
#include "document/RecoveryFile.h"
#include "document/SkinRaster.h"
#include "output/DesignOutput.h"
#include "output/ExportCommand.h"
#include "render/RasterOps.h"
#include "render/SkinCompositor.h"
#include "tests/support/KnownDesign.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <memory>

using namespace vormica;
using namespace vormica::document;
using namespace vormica::testing;

namespace {

// A w × h photo-like picture: smooth colours crossed every 16 pixels by a
// dark line one pixel wide, which only the whole picture shows sharp.
QImage Photo(int w, int h, QRgb tint)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (x % 16 == 0 || y % 16 == 0)
                row[x] = qRgb(20, 20, 20);
            else
                row[x] = qRgb((qRed(tint) + x * 160 / w) % 256, (qGreen(tint) + y * 160 / h) % 256,
                              (qBlue(tint) + (x + y) * 100 / (w + h)) % 256);
        }
    }
    return image;
}

QByteArray Jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(image);
    return bytes;
}

// The picture stored turned a quarter to the left, with the EXIF orientation
// 6 that shows it upright again.
QByteArray ExifTurnedJpeg(const QImage &upright)
{
    QByteArray jpeg = Jpeg(upright.transformed(QTransform().rotate(-90)));
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\x00", 2);
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12);
    tiff += QByteArray(4, '\0');
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    segment += payload;
    return jpeg.insert(2, segment);
}

QByteArray Design(const QByteArray &picture)
{
    CVormicaDoc doc;
    doc.pictureBytes = picture;
    doc.hasPictureBytes = true;
    doc.backgroundColour = 0x0080FF;
    return doc.SaveToBytes();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The window, 400 × 300 pixels at `unitsPerPixel` world units a pixel,
// centred on the picture.
QImage Window(SkinDesign &design, float unitsPerPixel)
{
    render::ViewMapping mapping;
    mapping.unitsPerPixel = unitsPerPixel;
    mapping.visible.Set(-1, -1, 1, 1);
    mapping.SetPixelRect(0, 0, 400, 300);
    QImage target = render::CreateRaster(400, 300);
    render::FillSolid(target, design.backgroundColour);
    design.picture.PrepareForDrawing();
    design.textRaster.PrepareForDrawing();
    render::ComposeSkin(target, mapping, design.picture, design.textRaster, design.outline, false, false,
                        design.textTag, true);
    return target;
}

// The largest difference of one channel between two images, and the mean.
struct Difference {
    int largest = 0;
    double mean = 0.0;
};
Difference Compare(const QImage &a, const QImage &b)
{
    Difference d;
    int64_t sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int c : {std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))}) {
                d.largest = std::max(d.largest, c);
                sum += c;
            }
        }
    d.mean = double(sum) / (3.0 * a.width() * a.height());
    return d;
}

} // namespace

class TestFirstLook : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void firstLookMatchesTheWholePicture_data();
    void firstLookMatchesTheWholePicture();
    void decodedAtOnce_data();
    void decodedAtOnce();
    void outputWaitsForTheWholePicture_data();
    void outputWaitsForTheWholePicture();
    void replacedOrClosedWhileDecoding();
    void savedBytesAreTheOriginal();

private:
    catalogue::Catalogue catalogue_;
    QImage photo_;
    QByteArray jpeg_;
};

void TestFirstLook::initTestCase()
{
    QVERIFY(catalogue_.Load(kSkinCatalogue));
    photo_ = Photo(3000, 2000, qRgb(30, 60, 90));
    jpeg_ = Jpeg(photo_);
}

void TestFirstLook::cleanup()
{
    FullPicture::WaitForAll();
}

void TestFirstLook::firstLookMatchesTheWholePicture_data()
{
    QTest::addColumn<bool>("turned");
    QTest::addColumn<float>("unitsPerPixel");
    QTest::addColumn<float>("angle");
    // 8 units a pixel shows the whole picture, as a window does after Open.
    QTest::newRow("whole picture") << false << 8.0f << 0.0f;
    QTest::newRow("half of it") << false << 4.0f << 0.0f;
    QTest::newRow("whole picture turned 30°") << false << 8.0f << 30.0f;
    QTest::newRow("EXIF-turned photo") << true << 8.0f << 0.0f;
}

void TestFirstLook::firstLookMatchesTheWholePicture()
{
    // Where the window shows the picture at a quarter of its size or less,
    // the first look and the whole picture sample the same level: libjpeg's
    // scaled decode against our block means of the decoded pixels, which
    // differ by the resampling alone.
    QFETCH(bool, turned);
    QFETCH(float, unitsPerPixel);
    QFETCH(float, angle);
    const QByteArray bytes = turned ? ExifTurnedJpeg(photo_) : jpeg_;
    CVormicaDoc doc;
    QCOMPARE(doc.LoadFromBytes(Design(bytes)), ArchiveError::None);
    QVERIFY(doc.picture.IsPreview());
    QVERIFY(ShowsFirstLook(doc));
    QCOMPARE(QSize(doc.picture.unrotatedWidth, doc.picture.unrotatedHeight), QSize(3000, 2000));
    // Turned once the opened placement is in place.
    doc.picture.PrepareForDrawing();
    doc.picture.SetAngle(angle);
    const QImage first = Window(doc, unitsPerPixel);

    QVERIFY(CompleteDesignPicture(doc, true));
    QVERIFY(!doc.picture.IsPreview());
    QVERIFY(!ShowsFirstLook(doc));
    QCOMPARE(doc.picture.sourceBitmap.size(), QSize(3000, 2000));
    const QImage whole = Window(doc, unitsPerPixel);
    const Difference d = Compare(first, whole);
    QVERIFY2(d.largest <= 8 && d.mean <= 1.0,
             qPrintable(QStringLiteral("largest %1, mean %2").arg(d.largest).arg(d.mean)));
    // The picture is in both, upright: its top-left is dark and its bottom-right tint shows.
    QVERIFY(first.pixel(200, 150) != first.pixel(0, 0));

    // Exactly the window of the same picture decoded at once.
    SkinDesign atOnce;
    atOnce.picture.LoadDecodedPicture(render::PictureDecoder::Decode(bytes));
    atOnce.picture.fillColour = doc.picture.fillColour;
    atOnce.backgroundColour = doc.backgroundColour;
    atOnce.picture.SetAngle(angle);
    QCOMPARE(Window(atOnce, unitsPerPixel), whole);
}

void TestFirstLook::decodedAtOnce_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QSize>("size");
    QTest::newRow("small JPEG") << Jpeg(Photo(400, 300, qRgb(0, 0, 0))) << QSize(400, 300);
    QTest::newRow("large PNG") << SolidPng(2600, 2000, kRed) << QSize(2600, 2000);
}

void TestFirstLook::decodedAtOnce()
{
    QFETCH(QByteArray, picture);
    QFETCH(QSize, size);
    CVormicaDoc doc;
    QCOMPARE(doc.LoadFromBytes(Design(picture)), ArchiveError::None);
    QVERIFY(!doc.picture.IsPreview());
    QVERIFY(!doc.fullPicture);
    QCOMPARE(doc.picture.sourceBitmap.size(), size);
}

void TestFirstLook::outputWaitsForTheWholePicture_data()
{
    QTest::addColumn<bool>("exported");
    QTest::newRow("printed") << false;
    QTest::newRow("exported") << true;
}

void TestFirstLook::outputWaitsForTheWholePicture()
{
    // The skin raster samples the picture at one unit a pixel: from the
    // first look its thin lines would be half as dark.
    QFETCH(bool, exported);
    QTemporaryDir dir;
    const QString design = dir.filePath(QStringLiteral("big.vormica"));
    QVERIFY(WriteFile(design, Design(jpeg_)));

    CVormicaDoc reference;
    QCOMPARE(reference.OnOpenDocument(design), FileResult::Ok);
    QVERIFY(CompleteDesignPicture(reference, true));
    output::OutputState referenceState;
    const QImage expected = output::PrepareForOutput(reference, catalogue_, {0, 0}, referenceState);
    QVERIFY(!expected.isNull());

    QImage out;
    if (exported) {
        const QString png = dir.filePath(QStringLiteral("skin.png"));
        // The export looks for vmdata.dat in the current folder first.
        QVERIFY(QFile::copy(kSkinCatalogue, dir.filePath(QStringLiteral("vmdata.dat"))));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QString errors;
        const output::ExportStatus status = output::ExportDesign(png, design, &errors);
        QDir::setCurrent(previous);
        QCOMPARE(status, output::ExportStatus::Ok);
        out = QImage(png).convertToFormat(QImage::Format_RGB32);
    } else {
        CVormicaDoc doc;
        QCOMPARE(doc.OnOpenDocument(design), FileResult::Ok);
        QVERIFY(ShowsFirstLook(doc));
        output::OutputState state;
        out = output::PrepareForOutput(doc, catalogue_, {0, 0}, state);
        QVERIFY(!ShowsFirstLook(doc));
    }
    QCOMPARE(out, expected);

    // What the first look would have given is told apart by this comparison.
    CVormicaDoc preview;
    QCOMPARE(preview.OnOpenDocument(design), FileResult::Ok);
    QVERIFY(ApplyPendingCaseAndPaper(preview, &catalogue_));
    QVERIFY(ComposeSkinRaster(preview, catalogue_, {0, 0}, false) != expected);
}

void TestFirstLook::replacedOrClosedWhileDecoding()
{
    // Another design opened while the first one's picture decodes: the
    // first one's picture never shows.
    const QByteArray other = Jpeg(Photo(2600, 2400, qRgb(200, 10, 10)));
    CVormicaDoc doc;
    doc.LoadFromBytes(Design(jpeg_));
    doc.LoadFromBytes(Design(other));
    QCOMPARE(QSize(doc.picture.unrotatedWidth, doc.picture.unrotatedHeight), QSize(2600, 2400));
    FullPicture::WaitForAll();
    QVERIFY(CompleteDesignPicture(doc, false));
    QCOMPARE(doc.picture.sourceBitmap.size(), QSize(2600, 2400));
    QVERIFY(qRed(doc.picture.sourceBitmap.pixel(10, 10)) > 180);

    // Designs closed at once, their decodes cancelled.
    for (int i = 0; i < 4; ++i) {
        auto closed = std::make_unique<CVormicaDoc>();
        closed->LoadFromBytes(Design(i % 2 ? other : jpeg_));
        QVERIFY(ShowsFirstLook(*closed));
        closed.reset();
    }
    // A small picture imported over a first look: the whole decode is dropped.
    CVormicaDoc imported;
    imported.LoadFromBytes(Design(jpeg_));
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    QVERIFY(WriteFile(small, Jpeg(Photo(300, 200, qRgb(0, 200, 0)))));
    QVERIFY(imported.ImportPicture(small));
    QVERIFY(!imported.fullPicture);
    FullPicture::WaitForAll();
    QVERIFY(!CompleteDesignPicture(imported, true));
    QCOMPARE(imported.picture.sourceBitmap.size(), QSize(300, 200));

    // A large one imported shows its first look at once, then the whole.
    const QString large = dir.filePath(QStringLiteral("large.jpg"));
    QVERIFY(WriteFile(large, other));
    QVERIFY(imported.ImportPicture(large));
    QVERIFY(ShowsFirstLook(imported));
    QCOMPARE(imported.pictureBytes, other);
    QVERIFY(CompleteDesignPicture(imported, true));
    QCOMPARE(imported.picture.sourceBitmap.size(), QSize(2600, 2400));
}

void TestFirstLook::savedBytesAreTheOriginal()
{
    // Saved and autosaved while only the first look exists, the design keeps
    // the picture file byte for byte, never the pixels shown.
    QTemporaryDir dir;
    CVormicaDoc doc;
    doc.LoadFromBytes(Design(jpeg_));
    QVERIFY(ShowsFirstLook(doc));
    const QString saved = dir.filePath(QStringLiteral("saved.vormica"));
    QCOMPARE(doc.OnSaveDocument(saved), FileResult::Ok);
    RecoveryFile recovery(dir.filePath(QStringLiteral("state")));
    QVERIFY(recovery.Claim());
    QVERIFY(recovery.Write(doc));
    CVormicaDoc reopened, recovered;
    QCOMPARE(reopened.OnOpenDocument(saved), FileResult::Ok);
    QCOMPARE(recovery.Restore(recovered), FileResult::Ok);
    for (const CVormicaDoc *d : {&reopened, &recovered}) {
        QVERIFY(d->hasPictureBytes);
        QCOMPARE(d->pictureBytes, jpeg_);
    }
}

QTEST_MAIN(TestFirstLook)
#include "test_first_look.moc"
