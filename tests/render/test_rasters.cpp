/*
 * Qt Test suite for the picture and text rasters: it builds picture bytes by hand (PNGs that
 * declare any size, a run-length BMP cut short, a JPEG with an EXIF turn) or through Qt's writers,
 * then feeds them to PictureDecoder and PlacedRaster. It checks the status codes for refused
 * input, that a refused load clears all earlier state, and the sizes and contents after load,
 * rotation and composition. It also covers text tag rendering, the font record mapping and the
 * memory budget. Tests follow the order load, then set the placement or angle, then
 * PrepareForDrawing, then sample or draw. Each test builds its own PlacedRaster, so no state
 * passes between tests.
 */
#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/PictureDecoder.h"
#include "render/PictureSampler.h"
#include "render/PlacedRaster.h"
#include "render/RasterBudget.h"
#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/ReducedCopies.h"
#include "render/SkinCompositor.h"
#include "render/TextTag.h"
#include "tests/support/HostilePictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>

using namespace vormica::render;

using app_test::GifScreenBomb;

namespace {

// Writes the image into an in-memory buffer rather than a file. Quality is only set when it is
// non-negative, so the default of -1 leaves the writer's own default. A failed write returns an
// empty array, which callers then pass on as input.
QByteArray Encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        return {};
    return bytes;
}

// The tests' own comments treat colour refs as red in the low byte, so 0x0000FF is red and
// 0xFF0000 is blue.
QImage Solid(int w, int h, uint32_t colorRef)
{
    QImage image = CreateRaster(w, h);
    FillSolid(image, colorRef);
    return image;
}

// Bitwise CRC-32 with the reflected polynomial, as PNG chunks require. `0u - (crc & 1u)` is all
// ones when the low bit is set and zero otherwise, so the polynomial is XORed in without a branch.
// The preset of all ones and the final inversion are part of that standard CRC, whose check value
// for "123456789" is 0xCBF43926.
uint32_t Crc32(const QByteArray &data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<uint8_t>(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Four bytes, most significant first, the byte order PNG uses for lengths and sizes; 13 becomes 00
// 00 00 0D.
QByteArray Be32(uint32_t v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

QByteArray PngChunk(const char *type, const QByteArray &data)
{
    // The CRC covers the type and the data but not the length. The length counts only the data, so
    // IEND with empty data is written with length 0.
    const QByteArray typed = QByteArray(type, 4) + data;
    return Be32(static_cast<uint32_t>(data.size())) + typed + Be32(Crc32(typed));
}

// A PNG declaring w × h RGB pixels whose image data is `idat` (zlib stream).
QByteArray Png(uint32_t w, uint32_t h, const QByteArray &idat)
{
    // Thirteen IHDR bytes: width, height, then bit depth 8, colour type 2 (RGB), compression 0,
    // filter 0, interlace 0.
    QByteArray ihdr = Be32(w) + Be32(h);
    ihdr.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));
    // Nothing ties the IDAT to the declared size. A few kilobytes can therefore declare a 60000 ×
    // 60000 picture, which is how the bomb rows are built.
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", idat) +
           PngChunk("IEND", {});
}

// A zlib stream of `rawBytes` zero bytes.
QByteArray ZeroStream(qsizetype rawBytes)
{
    // PNG expects a bare zlib stream, and qCompress puts a four-byte big-endian size in front of
    // it. ZeroStream(8000) decompresses to less than a single 180001-byte row of a 60000-wide RGB
    // picture.
    return qCompress(QByteArray(rawBytes, '\0'), 1).mid(4); // drop Qt's length prefix
}

// An 8-bit run-length BMP, bottom-up: every row one run of palette index 1
// (red); palette index 0 is green. `keepRows` rows are stored before the data
// ends early.
QByteArray Rle8Bmp(int w, int h, int keepRows)
{
    QByteArray pixels;
    for (int row = 0; row < keepRows; ++row) {
        // A run holds at most 255 pixels, so a 300-wide row becomes runs of 255 and 45, each
        // written as a count byte followed by a palette index.
        for (int left = w; left > 0; left -= 255) {
            pixels.append(char(std::min(left, 255)));
            pixels.append(char(1));
        }
        pixels.append(char(0)).append(char(0)); // end of line
    }
    // When rows are missing, the data simply stops: no end-of-bitmap marker follows the last
    // stored row.
    if (keepRows == h)
        pixels.append(char(0)).append(char(1)); // end of bitmap
    const int paletteBytes = 256 * 4;
    // 14 bytes of file header, 40 of info header and 1024 of palette, so the pixel data starts at
    // byte 1078.
    const int offset = 14 + 40 + paletteBytes;
    QByteArray file(offset, '\0');
    char *d = file.data();
    d[0] = 'B';
    d[1] = 'M';
    // The file size field counts the headers, the palette and the run data.
    qToLittleEndian<uint32_t>(offset + pixels.size(), d + 2);
    qToLittleEndian<uint32_t>(offset, d + 10);
    // Header size 40 marks the classic info header. The positive height written next makes the
    // rows bottom-up.
    qToLittleEndian<uint32_t>(40, d + 14);
    qToLittleEndian<int32_t>(w, d + 18);
    qToLittleEndian<int32_t>(h, d + 22);
    // One plane, 8 bits per pixel.
    qToLittleEndian<uint16_t>(1, d + 26);
    qToLittleEndian<uint16_t>(8, d + 28);
    qToLittleEndian<uint32_t>(1, d + 30); // BI_RLE8
    // The size of the compressed pixel data, then 256 palette entries in use.
    qToLittleEndian<uint32_t>(pixels.size(), d + 34);
    qToLittleEndian<uint32_t>(256, d + 46);
    // Palette entries are blue, green, red, 0.
    d[54 + 1] = char(0xFF);     // index 0: green
    d[54 + 4 + 2] = char(0xFF); // index 1: red
    return file + pixels;
}

// A JPEG whose pixels are stored turned a quarter to the left, with the EXIF
// orientation 6 ("turn 90° clockwise to show") that puts them upright again.
QByteArray ExifRotatedJpeg(const QImage &upright)
{
    // rotate(-90) turns the picture counterclockwise, so an 80 × 40 picture is stored as 40 × 80.
    const QImage stored = upright.transformed(QTransform().rotate(-90));
    QByteArray jpeg = Encode(stored, "jpeg", 95);
    // A little-endian TIFF header with its first directory at offset 8, right after the header.
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\x00", 2);                                          // one entry
    // Tag 0x0112 with type 3 (short), count 1 and value 6.
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12); // Orientation = 6
    tiff += QByteArray(4, '\0');                                                // no next directory
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The APP1 length is big-endian and counts its own two bytes but not the marker. The payload
    // is 6 + 8 + 2 + 12 + 4 = 32 bytes, so the length is 34.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    segment += payload;
    // Inserting at offset 2 puts the segment right after the start-of-image marker, ahead of
    // everything the writer produced.
    return jpeg.insert(2, segment);
}

// Compares red, green and blue each within the tolerance and ignores alpha. Lossy formats need a
// tolerance above zero.
bool Near(QRgb a, uint32_t colorRef, int tolerance)
{
    const QRgb b = ColorRefToQRgb(colorRef);
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Gives the raster a placement and size unlike the defaults, so a later load can be seen to reset
// them.
void PlaceSomewhere(PlacedRaster &raster)
{
    raster.placement.angle = 30;
    raster.placement.scaleX = 2;
    raster.placement.scaleY = 3;
    raster.placement.x = 40;
    raster.placement.y = -7;
    raster.width = 12;
    raster.height = 13;
}

} // namespace

// QTest runs the private slots in the order they are declared. Each slot ending in _data supplies
// the rows for the slot of the same name.
class TestRasters : public QObject {
    Q_OBJECT
private slots:
    void rejectedPictureLeavesRasterEmpty_data();
    void rejectedPictureLeavesRasterEmpty();
    void bombRefusedEvenWithoutQtLimit();
    void sizeLimits_data();
    void sizeLimits();
    void formatsRecognisedByContent_data();
    void formatsRecognisedByContent();
    void loadedPictureStartsUnrotated();
    void secondLoadReleasesFirst();
    void truncatedRunLengthBmpHasDefinedRows();
    void exifRotatedJpegLoadsUpright();
    void alphaKeepsStoredColours();
    void colourProfileConvertedToSrgb_data();
    void colourProfileConvertedToSrgb();
    void picture48MegapixelsLoads();
    void rotatedSizes_data();
    void rotatedSizes();
    void cornersFollowFillColour();
    void restorePendingRestoresPlacement();
    void preparationSkipsEmptyRaster();
    void textTagDefaults();
    void textExtentOfDefaultFont();
    void textBackgroundIsFillColour();
    void hugeTextKeepsItsPlace();
    void hostileFontsFitTheRaster_data();
    void hostileFontsFitTheRaster();
    void largePhotoFitsTheBudget_data();
    void largePhotoFitsTheBudget();
    void fontMapping_data();
    void fontMapping();
};

// Each row pairs input bytes with the status Decode must report for them.
void TestRasters::rejectedPictureLeavesRasterEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    using S = PictureDecoder::Status;
    QTest::newRow("empty") << QByteArray() << int(S::UnknownFormat);
    QTest::newRow("text") << QByteArray("not a picture at all") << int(S::UnknownFormat);
    // Formats Qt has plugins for but that are not on the allow-list.
    QTest::newRow("svg") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>")
                         << int(S::UnknownFormat);
    QTest::newRow("xpm") << QByteArray(
                                "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n")
                         << int(S::UnknownFormat);
    // The ico bytes come from Qt's own writer, yet are refused like the text above them.
    QTest::newRow("ico") << Encode(Solid(4, 4, 0x0000FF), "ico") << int(S::UnknownFormat);
    const QByteArray bmp = Encode(Solid(40, 30, 0x0000FF), "bmp");
    // Half a BMP keeps its headers intact, and the missing pixel data is reported as Truncated.
    QTest::newRow("truncated bmp") << bmp.left(bmp.size() / 2) << int(S::Truncated);
    // Twenty bytes are fewer than the 54 header bytes, but the "BM" signature still marks the
    // input as a BMP, so the status is Truncated rather than UnknownFormat.
    QTest::newRow("bmp header only") << bmp.left(20) << int(S::Truncated);
    // 3.6 billion pixels is far over the 100 MP limit from sizeLimits. The refusal comes from the
    // header alone, since the stream holds less than one row.
    QTest::newRow("png bomb") << Png(60000, 60000, ZeroStream(8000)) << int(S::TooLarge);
    // 30 MP is under the pixel limit, but (30000 + 1000)² × 2 ≈ 1.92 × 10⁹ bytes is over the 1 GiB
    // rotated-box limit.
    QTest::newRow("panorama over the rotation limit")
        << Png(30000, 1000, ZeroStream(4000)) << int(S::TooLarge);
    // A zero dimension gets its own status instead of passing as a small picture.
    QTest::newRow("png of zero width") << Png(0, 10, ZeroStream(100)) << int(S::NoSize);
    QTest::newRow("gif whose screen is a bomb") << GifScreenBomb() << int(S::TooLarge);
    const QByteArray png = Encode(Solid(40, 30, 0x0000FF), "png");
    // The IEND chunk is 12 bytes, so cutting 20 also cuts the end of the IDAT chunk. The header is
    // intact, so the failure is in the decoding.
    QTest::newRow("truncated png") << png.left(png.size() - 20) << int(S::DecodeFailed);
}

void TestRasters::rejectedPictureLeavesRasterEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    // Preset to Ok so that the comparison below proves Decode wrote a status.
    PictureDecoder::Status got = PictureDecoder::Status::Ok;
    QVERIFY(PictureDecoder::Decode(bytes, &got).isNull());
    QCOMPARE(int(got), status);

    PlacedRaster raster;
    // A good picture is loaded, placed and prepared first, so the failed load must clear real
    // state: placement, size, holder and reduced copies.
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(8, 8, 0xFF0000), "png")), 1);
    PlaceSomewhere(raster);
    raster.PrepareForDrawing();
    // LoadPictureFromBytes returns 1 on success and 0 on refusal.
    QCOMPARE(raster.LoadPictureFromBytes(bytes), 0);
    QVERIFY(!raster.hasContent);
    QCOMPARE(raster.placement, Placement());
    QCOMPARE(raster.width, 0);
    QCOMPARE(raster.height, 0);
    QVERIFY(raster.sourceBitmap.isNull());
    QVERIFY(raster.imageHolder.isNull());
    QVERIFY(!raster.reducedCopies);
    // Preparing an empty raster gives it no size.
    raster.PrepareForDrawing();
    QCOMPARE(raster.width, 0);
}

void TestRasters::bombRefusedEvenWithoutQtLimit()
{
    // Run a second time by ctest with QT_IMAGEIO_MAXALLOC=0, which turns Qt's
    // own limit off: ours must still refuse, from the header alone.
    using S = PictureDecoder::Status;
    // The second bomb is 10001 × 10000, just over the pixel limit, so the header check is
    // exercised at its edge as well as far beyond it.
    const QByteArray bombs[] = {Png(60000, 60000, ZeroStream(8000)), Png(10001, 10000, ZeroStream(8000))};
    QTemporaryDir dir;
    for (const QByteArray &bomb : bombs) {
        S status = S::Ok;
        QVERIFY(PictureDecoder::Decode(bomb, &status).isNull());
        QCOMPARE(int(status), int(S::TooLarge));
        const QString path = dir.filePath("bomb.png");
        QFile file(path);
        // Truncate lets the second bomb fully replace the first at the same path.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bomb);
        file.close();
        QVERIFY(PictureDecoder::DecodeFile(path, &status).isNull());
        QCOMPARE(int(status), int(S::TooLarge));
        PlacedRaster raster;
        QCOMPARE(raster.LoadPicture(path), 0);
    }
    S status = S::Ok;
    // A missing file is reported as Unreadable, apart from the format statuses.
    QVERIFY(PictureDecoder::DecodeFile(dir.filePath("missing.png"), &status).isNull());
    QCOMPARE(int(status), int(S::Unreadable));
}

void TestRasters::sizeLimits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("photo 48 MP") << QSize(8000, 6000) << true;
    QTest::newRow("100 MP square") << QSize(10000, 10000) << true;
    QTest::newRow("just over 100 MP") << QSize(10001, 10000) << false;
    // (w + h)² × 2 bytes for the 45° box: 23170 is the last sum inside 1 GiB.
    QTest::newRow("rotated box just inside") << QSize(22170, 1000) << true;
    QTest::newRow("rotated box just over") << QSize(22171, 1000) << false;
    // Zero and negative sizes are refused rather than treated as tiny pictures.
    QTest::newRow("empty") << QSize(0, 0) << false;
    QTest::newRow("negative") << QSize(-5, 10) << false;
}

void TestRasters::sizeLimits()
{
    QFETCH(QSize, size);
    QFETCH(bool, accepted);
    // Every size SizeAccepted lets through must also leave a 45° turn that RasterSizeAllowed
    // accepts, so an accepted picture can never fail later when it is rotated.
    QCOMPARE(PictureDecoder::SizeAccepted(size), accepted);
    if (accepted) {
        // What is accepted can also be rotated and held.
        const QSize turned = RotatedSize(size.width(), size.height(), 45 * kRadiansPerDegree);
        QVERIFY(RasterSizeAllowed(turned.width(), turned.height()));
    }
}

void TestRasters::formatsRecognisedByContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<uint>("colour");
    QTest::addColumn<int>("tolerance");
    const QImage picture = Solid(6, 4, 0x0000FF);
    QTest::newRow("bmp") << Encode(picture, "bmp") << QByteArray("bmp") << 0x0000FFu << 0;
    QTest::newRow("png") << Encode(picture, "png") << QByteArray("png") << 0x0000FFu << 0;
    // JPEG is lossy, so its colour gets a tolerance of 8 per channel.
    QTest::newRow("jpeg") << Encode(picture, "jpeg", 95) << QByteArray("jpeg") << 0x0000FFu << 8;
    // A 1 × 1 GIF whose one pixel is palette entry 0, red.
    QTest::newRow("gif") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00"
                                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                                       35)
                         << QByteArray("gif") << 0x0000FFu << 0;
    // WebP and TIFF rows are only added when the Qt plugin is present, so the suite still runs
    // without them.
    if (QImageWriter::supportedImageFormats().contains("webp"))
        QTest::newRow("webp") << Encode(picture, "webp", 100) << QByteArray("webp") << 0x0000FFu << 8;
    if (QImageWriter::supportedImageFormats().contains("tiff"))
        QTest::newRow("tiff") << Encode(picture, "tiff") << QByteArray("tiff") << 0x0000FFu << 0;
}

void TestRasters::formatsRecognisedByContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    QFETCH(uint, colour);
    QFETCH(int, tolerance);
    // DetectFormat names the format from the bytes alone.
    QCOMPARE(PictureDecoder::DetectFormat(bytes), format);
    // The file's name says nothing: a misnamed file still loads.
    QTemporaryDir dir;
    const QString path = dir.filePath("picture.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    PlacedRaster raster;
    QCOMPARE(raster.LoadPicture(path), 1);
    // Whatever the source format, an opaque loaded picture is held as RGB32.
    QCOMPARE(raster.sourceBitmap.format(), QImage::Format_RGB32);
    QVERIFY(Near(raster.sourceBitmap.pixel(0, 0), colour, tolerance));
}

void TestRasters::loadedPictureStartsUnrotated()
{
    PlacedRaster raster;
    // The placement is set before the load, so the checks below show that the load resets it.
    PlaceSomewhere(raster);
    // The fill colour is not part of the picture, so it survives the load.
    raster.fillColour = 0x123456;
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(200, 100, 0x00FF00), "png")), 1);
    QVERIFY(raster.hasContent);
    QVERIFY(raster.rotationDirty);
    QCOMPARE(raster.placement, Placement());
    QCOMPARE(raster.width, 200);
    QCOMPARE(raster.height, 100);
    QCOMPARE(raster.unrotatedWidth, 200);
    QCOMPARE(raster.unrotatedHeight, 100);
    QCOMPARE(raster.fillColour, 0x123456u);
    // The bounds are centred on the origin: a 200 × 100 picture spans ±100 across and ±50 up and
    // down.
    const WorldRect bounds = raster.WorldBounds();
    QCOMPARE(bounds.left, -100.0f);
    QCOMPARE(bounds.right, 100.0f);
    QCOMPARE(bounds.bottom, -50.0f);
    QCOMPARE(bounds.top, 50.0f);
    QCOMPARE(raster.pivot.x, 0.0f);
    QCOMPARE(raster.pivot.y, 0.0f);
    // The holder and the source share one decoded picture.
    QCOMPARE(raster.sourceBitmap.constBits(), raster.imageHolder.constBits());
}

void TestRasters::secondLoadReleasesFirst()
{
    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(30, 20, 0xFF0000), "png")), 1);
    // Set so that PrepareForDrawing restores the placement and builds the reduced copies.
    raster.restorePending = true;
    raster.PrepareForDrawing();
    // Copies that would share the first picture's pixels if the raster kept any.
    QImage first = raster.imageHolder;
    // Level 1 halves both sides: 30 × 20 becomes 15 × 10.
    QImage reduced = raster.reducedCopies->Level(1);
    QCOMPARE(reduced.size(), QSize(15, 10));
    // Not detached means another QImage still shares these pixels, here the raster itself.
    QVERIFY(!first.isDetached());
    QVERIFY(!reduced.isDetached());
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(10, 10, 0x00FF00), "png")), 1);
    // After the second load these copies are the only holders, so the raster let go of the first
    // picture and its reduced copies.
    QVERIFY(first.isDetached());
    QVERIFY(reduced.isDetached());
    QCOMPARE(raster.width, 10);
    QCOMPARE(raster.sourceBitmap.pixel(5, 5), ColorRefToQRgb(0x00FF00));
}

void TestRasters::truncatedRunLengthBmpHasDefinedRows()
{
    const int w = 300, h = 200;
    // Leave freed memory behind that a careless decoder would hand back.
    for (int i = 0; i < 4; ++i) {
        QImage poison(w, h, QImage::Format_Indexed8);
        poison.fill(0xAB);
    }
    PictureDecoder::Status status;
    // Only 50 of the 200 rows are stored. Unlike the halved BMP in the rejection rows, run-length
    // data that ends early still decodes with Ok.
    const QImage image = PictureDecoder::Decode(Rle8Bmp(w, h, 50), &status);
    QCOMPARE(int(status), int(PictureDecoder::Status::Ok));
    QCOMPARE(image.size(), QSize(w, h));
    const QRgb red = ColorRefToQRgb(0x0000FF);
    const QRgb green = ColorRefToQRgb(0x00FF00);
    int redPixels = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = image.pixel(x, y);
            // Only red or green may appear. Rows that were never stored show palette index 0, not
            // bytes left over from the poison images.
            QVERIFY2(p == red || p == green, qPrintable(QString::number(p, 16)));
            redPixels += p == red ? 1 : 0;
        }
    }
    // The 50 stored rows are the bottom ones.
    QCOMPARE(redPixels, w * 50);
    // The rows are bottom-up, so the stored red rows include the bottom one, y = h - 1.
    QCOMPARE(image.pixel(0, h - 1), red);

    // With every row stored, the top row is red too.
    const QImage whole = PictureDecoder::Decode(Rle8Bmp(w, h, h));
    QCOMPARE(whole.pixel(0, 0), red);
}

void TestRasters::exifRotatedJpegLoadsUpright()
{
    // Four quadrants, so a wrong turn or a mirror shows.
    QImage upright = CreateRaster(80, 40);
    FillSolid(upright, QRect(0, 0, 40, 20), 0x0000FF);  // red
    FillSolid(upright, QRect(40, 0, 40, 20), 0x00FF00); // green
    FillSolid(upright, QRect(0, 20, 40, 20), 0xFF0000); // blue
    FillSolid(upright, QRect(40, 20, 40, 20), 0xFFFFFF);
    const QByteArray bytes = ExifRotatedJpeg(upright);

    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(bytes), 1);
    // The stored pixels are 40 × 80, so an 80 × 40 result shows that the EXIF turn was applied.
    QCOMPARE(raster.sourceBitmap.size(), QSize(80, 40));
    QCOMPARE(raster.unrotatedWidth, 80);
    // Each sample point lies at least 5 pixels inside its quadrant. The tolerance of 24 allows for
    // JPEG loss near the colour edges.
    QVERIFY(Near(raster.sourceBitmap.pixel(10, 5), 0x0000FF, 24));
    QVERIFY(Near(raster.sourceBitmap.pixel(70, 5), 0x00FF00, 24));
    QVERIFY(Near(raster.sourceBitmap.pixel(10, 35), 0xFF0000, 24));
    QVERIFY(Near(raster.sourceBitmap.pixel(70, 35), 0xFFFFFF, 24));
}

// The decoder keeps the alpha channel; the placed picture keeps the picture
// over white and its coverage apart, for the compositor to put it over the
// design's background.
void TestRasters::alphaKeepsStoredColours()
{
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 200, 30, 0));
    picture.setPixel(1, 1, qRgba(250, 5, 6, 128));
    picture.setPixel(2, 2, qRgba(1, 2, 3, 255));
    const QByteArray png = Encode(picture, "png");
    // Decode keeps straight (not premultiplied) ARGB32, so even a fully transparent pixel keeps
    // its stored colour.
    const QImage image = PictureDecoder::Decode(png);
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.pixel(0, 0), qRgba(10, 200, 30, 0));
    QCOMPARE(image.pixel(1, 1), qRgba(250, 5, 6, 128));

    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(png), 1);
    QCOMPARE(raster.sourceBitmap.format(), QImage::Format_RGB32);
    // The source is the picture blended over white. Transparent becomes white; for alpha 128,
    // green is (5 × 128 + 255 × 127)/255 ≈ 129.5, which gives 130.
    QCOMPARE(raster.sourceBitmap.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(raster.sourceBitmap.pixel(1, 1), qRgb(252, 130, 130));
    QCOMPARE(raster.sourceBitmap.pixel(2, 2), qRgb(1, 2, 3));
    // Coverage holds the alpha as grey: 0, 128 and 255.
    QCOMPARE(raster.coverageBitmap.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(raster.coverageBitmap.pixel(1, 1), qRgb(128, 128, 128));
    QCOMPARE(raster.coverageBitmap.pixel(2, 2), qRgb(255, 255, 255));

    // An opaque picture keeps no coverage.
    picture.fill(qRgba(10, 200, 30, 255));
    // A picture with every pixel opaque decodes straight to RGB32, and the raster then drops its
    // coverage.
    QCOMPARE(PictureDecoder::Decode(Encode(picture, "png")).format(), QImage::Format_RGB32);
    QCOMPARE(raster.LoadPictureFromBytes(Encode(picture, "png")), 1);
    QVERIFY(raster.coverageBitmap.isNull());
}

void TestRasters::colourProfileConvertedToSrgb_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("Display P3, PNG") << int(QColorSpace::DisplayP3) << QByteArray("png");
    QTest::newRow("Adobe RGB, PNG") << int(QColorSpace::AdobeRgb) << QByteArray("png");
    QTest::newRow("ProPhoto RGB, JPEG") << int(QColorSpace::ProPhotoRgb) << QByteArray("jpeg");
    // The sRGB row is the control: there the loaded pixels must equal the stored ones.
    QTest::newRow("sRGB, PNG: as stored") << int(QColorSpace::SRgb) << QByteArray("png");
}

// A picture with a wide-gamut profile embedded is converted to sRGB once at
// load; the file's bytes stay as they were.
void TestRasters::colourProfileConvertedToSrgb()
{
    QFETCH(int, space);
    QFETCH(QByteArray, format);
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(qRgb(60, 170, 90));
    // The right half gets a second colour, so the conversion is checked on two different colours.
    for (int x = 8; x < 16; ++x)
        for (int y = 0; y < 8; ++y)
            picture.setPixel(x, y, qRgb(200, 80, 40));
    // Tagging the image with the named space makes the writer embed that profile.
    picture.setColorSpace(QColorSpace(QColorSpace::NamedColorSpace(space)));
    const QByteArray bytes = Encode(picture, format.constData());
    // A copy of the input, to show after loading that the caller's bytes were left as they were.
    const QByteArray kept = bytes;
    QImage stored;
    QVERIFY(stored.loadFromData(bytes, format.constData()));
    // Proves the profile survived encoding; without it the conversion check would compare sRGB
    // with sRGB.
    QVERIFY(stored.colorSpace().isValid());
    // The expected pixels come from Qt's own conversion to sRGB, in the same RGB32 format the
    // raster holds.
    const QImage expected = stored.convertedToColorSpace(QColorSpace::SRgb).convertToFormat(QImage::Format_RGB32);

    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(bytes), 1);
    QCOMPARE(bytes, kept);
    for (const QPoint at : {QPoint(3, 4), QPoint(12, 4)}) {
        const QRgb got = raster.sourceBitmap.pixel(at);
        QCOMPARE(got, expected.pixel(at));
        // For a wide gamut, the converted pixel must differ from the stored value.
        if (space != int(QColorSpace::SRgb))
            QVERIFY2(got != stored.pixel(at), "the wide-gamut colour was not converted");
        else
            QCOMPARE(got, stored.pixel(at));
    }
}

void TestRasters::picture48MegapixelsLoads()
{
    // Qt's default limit of 128 MB would refuse the 183 MB this decodes to.
    const QByteArray rows(qsizetype(6000) * (1 + 8000 * 3), '\0');
    const QByteArray png = Png(8000, 6000, qCompress(rows, 1).mid(4));
    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(png), 1);
    QCOMPARE(raster.sourceBitmap.size(), QSize(8000, 6000));
    // Checking the last pixel shows that every row was decoded, not just a part.
    QCOMPARE(raster.sourceBitmap.pixel(7999, 5999), qRgb(0, 0, 0));
}

void TestRasters::rotatedSizes_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<float>("degrees");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("0") << 120 << 80 << 0.0f << QSize(120, 80);
    QTest::newRow("90 swaps") << 120 << 80 << 90.0f << QSize(80, 120);
    QTest::newRow("180") << 120 << 80 << 180.0f << QSize(120, 80);
    QTest::newRow("-90") << 120 << 80 << -90.0f << QSize(80, 120);
    // At 45°, both sides equal w·cos + h·sin = 200 × 0.7071 ≈ 141.4, which rounds to 141.
    const int diagonal = int((120 + 80) * 0.70710678f + 0.5f);
    QTest::newRow("45") << 120 << 80 << 45.0f << QSize(diagonal, diagonal);
    // 0.5235988 rad is 30°. Width 120 × 0.866 + 40 ≈ 143.9 rounds to 144; height 80 × 0.866 + 60 ≈
    // 129.3 rounds to 129.
    QTest::newRow("30") << 120 << 80 << 30.0f
                        << QSize(int(120 * std::cos(0.5235988f) + 80 * 0.5f + 0.5f),
                                 int(80 * std::cos(0.5235988f) + 120 * 0.5f + 0.5f));
}

void TestRasters::rotatedSizes()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(float, degrees);
    QFETCH(QSize, expected);
    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(w, h, 0x0000FF), "png")), 1);
    // A pending restore applies savedPlacement during PrepareForDrawing, as
    // restorePendingRestoresPlacement shows, so the saved angle is set to match the one being set.
    raster.restorePending = true;
    raster.savedPlacement.angle = degrees;
    raster.SetAngle(degrees);
    raster.PrepareForDrawing();
    QCOMPARE(QSize(raster.width, raster.height), expected);
    QCOMPARE(raster.WorldBounds().Width(), float(expected.width()));
    QCOMPARE(raster.WorldBounds().Height(), float(expected.height()));
    // PrepareForDrawing clears the dirty flag once the turned size is computed.
    QVERIFY(!raster.rotationDirty);
    // The turned picture, where printing needs it whole, has that size; its
    // middle is picture.
    const QImage turned = RotateRaster(raster.sourceBitmap, degrees * kRadiansPerDegree, raster.fillColour);
    QCOMPARE(turned.size(), expected);
    QCOMPARE(turned.pixel(expected.width() / 2, expected.height() / 2), ColorRefToQRgb(0x0000FF));
}

void TestRasters::cornersFollowFillColour()
{
    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(100, 60, 0x0000FF), "png")), 1);
    // A green fill, unlike both the red picture and the white layers, so the corners show where it
    // came from.
    raster.fillColour = 0x00FF00;
    raster.restorePending = true;
    raster.savedPlacement.angle = 45;
    raster.SetAngle(45);
    raster.PrepareForDrawing();
    // A window at one unit a pixel around the picture, larger than its turned box.
    ViewMapping mapping;
    // A 200 × 200 window around the 100 × 60 picture. Its 45° box of about 113 × 113 fits inside
    // with room on every side.
    mapping.SetPixelRect(0, 0, 200, 200);
    const auto corners = [&](uint32_t colour) {
        const PictureSampler box(mapping, raster);
        QVERIFY(box.Shows());
        QImage target = CreateRaster(200, 200), grey = CreateRaster(200, 200);
        FillSolid(target, 0xFFFFFF);
        FillSolid(grey, 0xFFFFFF);
        DrawPicture(target, grey, mapping, raster);
        // Right and Bottom are exclusive, hence the -1. At 45° the box's corners lie outside the
        // turned picture itself.
        const QPoint points[] = {{box.Left(), box.Top()},
                                 {box.Right() - 1, box.Top()},
                                 {box.Left(), box.Bottom() - 1},
                                 {box.Right() - 1, box.Bottom() - 1}};
        // In colour the corners take the fill colour; in grey, white, as
        // the outside of the outline shows where there is no picture.
        for (QPoint p : points) {
            QCOMPARE(target.pixel(p), ColorRefToQRgb(colour));
            QCOMPARE(grey.pixel(p), ColorRefToQRgb(0xFFFFFF));
        }
        // Just outside the box the layers keep what they held.
        QCOMPARE(target.pixel(box.Left() - 1, box.Top()), ColorRefToQRgb(0xFFFFFF));
        // The centre pixel is picture: red in colour and mid-grey in the grey layer.
        QCOMPARE(target.pixel(100, 100), ColorRefToQRgb(0x0000FF));
        QCOMPARE(grey.pixel(100, 100), qRgb(85, 85, 85));
    };
    corners(0x00FF00);
    // A new background colour shows at the next composition.
    raster.fillColour = 0xFF0000;
    corners(0xFF0000);
}

void TestRasters::restorePendingRestoresPlacement()
{
    PlacedRaster raster;
    QCOMPARE(raster.LoadPictureFromBytes(Encode(Solid(40, 20, 0x0000FF), "png")), 1);
    Placement saved;
    saved.angle = 90;
    saved.scaleX = 0.5f;
    saved.scaleY = 2.5f;
    saved.x = -12.25f;
    saved.y = 99.5f;
    raster.savedPlacement = saved;
    // AssignPlacement sets the current placement to the saved one, so the restore below is checked
    // against a matching start.
    raster.AssignPlacement(saved);
    raster.pivot = {3, 4};
    raster.restorePending = true;
    raster.rotationDirty = true;
    raster.PrepareForDrawing();
    QCOMPARE(raster.placement, saved);
    QVERIFY(!raster.restorePending);
    // The 90° angle in the saved placement swaps 40 × 20 to 20 × 40.
    QCOMPARE(QSize(raster.width, raster.height), QSize(20, 40));

    // Re-rotating alone brings the centre back to the pivot.
    raster.SetAngle(0);
    raster.PrepareForDrawing();
    QCOMPARE(raster.placement.x, 3.0f);
    QCOMPARE(raster.placement.y, 4.0f);
    // The scale from the restored placement is kept when only the angle changes.
    QCOMPARE(raster.placement.scaleY, 2.5f);
}

void TestRasters::preparationSkipsEmptyRaster()
{
    PlacedRaster raster;
    raster.restorePending = true;
    raster.savedPlacement.x = 5;
    // With no content, preparation does nothing: the restore flag stays set and the saved x of 5
    // is not applied.
    raster.PrepareForDrawing();
    QVERIFY(raster.restorePending);
    QCOMPARE(raster.placement.x, 0.0f);
    QCOMPARE(raster.width, 0);
}

void TestRasters::textTagDefaults()
{
    const TextTag tag;
    QCOMPARE(tag.shown, 0);
    QVERIFY(tag.text.isEmpty());
    // A negative height is a character height in pixels, as the -32 becoming pixel size 32 in the
    // next test shows.
    QCOMPARE(tag.font.lfHeight, -32);
    QCOMPARE(tag.font.lfWeight, 400);
    QCOMPARE(tag.font.lfQuality, uint8_t(1));
    QCOMPARE(tag.font.lfPitchAndFamily, uint8_t(0x12));
    // The default record names a face, checked through FaceName.
    QCOMPARE(FaceName(tag.font), QString("Times New Roman"));
}

void TestRasters::textExtentOfDefaultFont()
{
    TextTag tag;
    tag.text = "abc";
    PlacedRaster raster;
    raster.RenderTextTag(tag);
    const QFont font = ToQFont(tag.font);
    QCOMPARE(font.pixelSize(), 32);
    // The cell height of a 32-pixel character height, 36 with the stand-in face.
    const QFontMetrics metrics(font);
    // The tag's height is the cell height, ascent plus descent, not the 32-pixel character height.
    QCOMPARE(tag.height, metrics.ascent() + metrics.descent());
    if (QFontInfo(font).family() == "Liberation Serif")
        QCOMPARE(tag.height, 36);
    QCOMPARE(tag.width, metrics.horizontalAdvance("abc"));
    // The raster takes the tag's measured size exactly.
    QCOMPARE(raster.unrotatedWidth, tag.width);
    QCOMPARE(raster.unrotatedHeight, tag.height);
    QCOMPARE(raster.sourceBitmap.size(), QSize(tag.width, tag.height));
    QVERIFY(raster.hasContent);
    // Rendering text marks the raster for a placement restore and a rotation, like a loaded
    // picture.
    QVERIFY(raster.restorePending);
    QVERIFY(raster.rotationDirty);

    // A positive height asks for that cell height, and gets it.
    LogFont cell = tag.font;
    cell.lfHeight = tag.height;
    const QFontMetrics byCell(ToQFont(cell));
    QCOMPARE(byCell.ascent() + byCell.descent(), tag.height);
    // The cell height maps back to within one pixel of the original character height.
    QVERIFY(std::abs(ToQFont(cell).pixelSize() - 32) <= 1);
}

void TestRasters::textBackgroundIsFillColour()
{
    TextTag tag;
    tag.text = "H H";
    tag.colour = 0x000000;
    PlacedRaster raster;
    // A yellow fill, distinct from the black text colour.
    raster.fillColour = 0x00FFFF; // yellow
    raster.RenderTextTag(tag);
    const QImage &bitmap = raster.sourceBitmap;
    QVERIFY(!bitmap.isNull());
    // The corners and the gap between the letters are background; the glyphs are dark.
    const QRgb yellow = ColorRefToQRgb(0x00FFFF);
    QCOMPARE(bitmap.pixel(0, 0), yellow);
    QCOMPARE(bitmap.pixel(bitmap.width() - 1, bitmap.height() - 1), yellow);
    QCOMPARE(bitmap.pixel(bitmap.width() / 2, bitmap.height() / 2), yellow);
    int dark = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            dark += qGray(bitmap.pixel(x, y)) < 64 ? 1 : 0;
    // Pixels with grey under 64 count as glyph. More than 50 of them shows the text was drawn, not
    // just the fill.
    QVERIFY(dark > 50);
}

void TestRasters::hostileFontsFitTheRaster_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("width");
    // 64 letters at a 16384-pixel height with width 1, an extreme condensed font.
    QTest::newRow("giant condensed") << QString(64, QChar('A')) << -16384 << 1;
    QTest::newRow("giant stretched") << QStringLiteral("abc") << -16384 << 100000;
    // INT32_MAX is a positive height, so it asks for a cell height.
    QTest::newRow("giant cell height") << QStringLiteral("abc") << INT32_MAX << 0;
    // 65535 characters, the longest text these rows use.
    QTest::newRow("longest text, tiny and condensed") << QString(65535, QChar('W')) << -1 << 1;
    QTest::newRow("longest text, giant") << QString(65535, QChar('W')) << -16384 << 0;
    QTest::newRow("longest text of wide glyphs") << QString(65535, QChar(0x2E3B)) << -32 << 0;
}

void TestRasters::hostileFontsFitTheRaster()
{
    QFETCH(QString, text);
    QFETCH(int, height);
    QFETCH(int, width);
    TextTag tag;
    tag.text = text;
    tag.font.lfHeight = height;
    tag.font.lfWidth = width;
    // A copy of the record as it came in, to show that clamping during rendering leaves the record
    // untouched.
    const LogFont stored = tag.font;
    PlacedRaster raster;
    raster.RenderTextTag(tag);
    QVERIFY(tag.width > 0);
    QVERIFY(tag.height > 0);
    // A turned box is never wider or higher than w·|cos| + h·|sin| ≤ w + h, so bounding the sum
    // bounds the raster at any angle.
    QVERIFY(tag.width + tag.height <= kMaxTextRasterSpan);
    QCOMPARE(raster.sourceBitmap.size(), QSize(tag.width, tag.height));
    // The record is saved as it was read.
    QCOMPARE(tag.font, stored);
    // The text stays a small part of the budget.
    QVERIFY(RasterBytes(tag.width, tag.height) < kDesignMemoryBudget / 4);
}

void TestRasters::largePhotoFitsTheBudget_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<bool>("fits");
    // The angle costs nothing: the picture is sampled through its placement.
    QTest::newRow("100 MP") << 12240 << 8160 << true;
    QTest::newRow("100 MP square") << 10000 << 10000 << true;
    QTest::newRow("250 MP") << 20000 << 12500 << false;
    // A billion pixels even at one pixel high; the width alone sinks it.
    QTest::newRow("one pixel high, a billion wide") << 1'000'000'000 << 1 << false;
}

void TestRasters::largePhotoFitsTheBudget()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(bool, fits);
    // With a 40 MB file, the largest text and a 4000 × 3000 skin raster.
    const int64_t rest =
        40'000'000 + RasterBytes(kMaxTextRasterSpan / 2, kMaxTextRasterSpan / 2) + RasterBytes(4000, 3000);
    // PreparedRasterBytes plus the other holders must stay within the budget exactly for the rows
    // marked as fitting.
    QCOMPARE(PreparedRasterBytes(w, h) + rest <= kDesignMemoryBudget, fits);
    // The reduced copies come on top of the picture, never more than a third of it.
    QVERIFY(PreparedRasterBytes(w, h) >= RasterBytes(w, h));
    // Each reduced copy halves both sides and so quarters the bytes: 1/4 + 1/16 + … stays under
    // 1/3 of the picture. The +4 leaves room for rounding.
    QVERIFY(PreparedRasterBytes(w, h) <= RasterBytes(w, h) / 3 * 4 + 4);
}

void TestRasters::hugeTextKeepsItsPlace()
{
    TextTag tag;
    tag.text = QString(75, QChar('W'));
    tag.font.lfHeight = INT32_MIN; // as a damaged file might hold
    PlacedRaster raster;
    raster.RenderTextTag(tag);
    // The damaged height is clamped to kMaxTextPixelHeight for drawing.
    QCOMPARE(ToQFont(tag.font).pixelSize(), kMaxTextPixelHeight);
    // Drawn as large as a raster turned by any angle can hold, still a line
    // of text: far wider than high.
    QVERIFY(tag.width + tag.height <= kMaxTextRasterSpan);
    // More than half the span shows the text was drawn large, not shrunk to something small.
    QVERIFY(tag.width + tag.height > kMaxTextRasterSpan / 2);
    // 75 W's at full height must still be one line: far wider than high.
    QVERIFY(tag.width > 10 * tag.height);
    QCOMPARE(raster.sourceBitmap.size(), QSize(tag.width, tag.height));
    // Rotating the largest text must also work, with the same box RotatedSize gives.
    raster.savedPlacement.angle = 30;
    raster.SetAngle(30);
    raster.PrepareForDrawing();
    const QSize turned = RotatedSize(tag.width, tag.height, 30 * kRadiansPerDegree);
    QCOMPARE(QSize(raster.width, raster.height), turned);
}

void TestRasters::fontMapping_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("italic");
    QTest::addColumn<int>("underline");
    QTest::addColumn<int>("strikeOut");
    QTest::addColumn<int>("expectedWeight");
    QTest::newRow("normal") << 400 << 0 << 0 << 0 << 400;
    QTest::newRow("bold italic") << 700 << 1 << 0 << 0 << 700;
    QTest::newRow("underline strike") << 400 << 0 << 1 << 1 << 400;
    // A weight of 0 maps to the normal weight, 400.
    QTest::newRow("don't care weight") << 0 << 0 << 0 << 0 << 400;
    // Weights above 1000 are clamped to 1000.
    QTest::newRow("weight out of range") << 5000 << 0 << 0 << 0 << 1000;
}

void TestRasters::fontMapping()
{
    QFETCH(int, weight);
    QFETCH(int, italic);
    QFETCH(int, underline);
    QFETCH(int, strikeOut);
    QFETCH(int, expectedWeight);
    LogFont record;
    record.lfWeight = weight;
    record.lfItalic = uint8_t(italic);
    record.lfUnderline = uint8_t(underline);
    record.lfStrikeOut = uint8_t(strikeOut);
    SetFaceName(record, "Liberation Sans");
    const QFont font = ToQFont(record);
    // QFont uses the same 100-to-1000 weight scale as the record, so the numbers compare directly.
    QCOMPARE(int(font.weight()), expectedWeight);
    QCOMPARE(font.italic(), italic != 0);
    QCOMPARE(font.underline(), underline != 0);
    QCOMPARE(font.strikeOut(), strikeOut != 0);
    QCOMPARE(font.families().value(0), QString("Liberation Sans"));

    // Back to a record: the fields Qt knows come back, the others are kept.
    record.lfCharSet = 204;
    const LogFont back = FromQFont(font, record);
    // The record's default height of -32 comes back from the 32-pixel font.
    QCOMPARE(back.lfHeight, -32);
    QCOMPARE(back.lfWeight, expectedWeight);
    QCOMPARE(back.lfItalic, uint8_t(italic));
    QCOMPARE(back.lfUnderline, uint8_t(underline));
    QCOMPARE(back.lfStrikeOut, uint8_t(strikeOut));
    QCOMPARE(back.lfCharSet, uint8_t(204));
    QCOMPARE(FaceName(back), QString("Liberation Sans"));

    // A size in points at 96 dots per inch: 12 pt is a 16-pixel character height.
    QFont points("Liberation Serif");
    points.setPointSize(12);
    // 12 pt × 96 / 72 = 16 pixels, stored as a negative height, which means character height.
    QCOMPARE(FromQFont(points).lfHeight, -16);
}

// Creates the application object that the font and image tests need and runs the slots.
QTEST_MAIN(TestRasters)
#include "test_rasters.moc"
