/*
 * Qt Test cases check the raster helpers. They cover conversion between stored colours (red in the
 * low byte) and QRgb, keyed and clipped copies, winding-rule polygon fills, stretching, size
 * limits, transformed and rotated copies, reduced copies and grey copies. Rasters are 32-bit
 * QImages made by CreateRaster and filled with a stored colour through the small helpers below.
 * Reads go back through QRgbToColorRef, so the checks compare stored colours and ignore alpha.
 * Several tests fill pixels from a fixed linear congruential sequence, so the pictures are noisy
 * yet the same on every run.
 */
#include "render/BilinearSample.h"
#include "render/ColorRef.h"
#include "render/KeyColours.h"
#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/ReducedCopies.h"
#include "render/TurnMapping.h"
#include "render/WorldRect.h"

#include <QTest>

#include <algorithm>

using namespace vormica::render;

namespace {

// Makes a w × h raster filled with one stored colour, the usual starting state of a test.
QImage Raster(int w, int h, uint32_t colorRef)
{
    QImage image = CreateRaster(w, h);
    FillSolid(image, colorRef);
    return image;
}

// Reads a pixel as a stored colour with the alpha dropped, so results compare directly with
// constants such as kColourWhite.
uint32_t At(const QImage &image, int x, int y)
{
    return QRgbToColorRef(image.pixel(x, y));
}

// Pixels with the given colour, counted over the whole raster.
int Count(const QImage &image, uint32_t colorRef)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += At(image, x, y) == colorRef ? 1 : 0;
    return n;
}

} // namespace

class TestRasterOps : public QObject {
    Q_OBJECT
private slots:
    void colourConversion_data();
    void colourConversion();
    void keyedCopyIsExact_data();
    void keyedCopyIsExact();
    void windingFill_data();
    void windingFill();
    void fillAndCopyClip();
    void stretchMapsPixelCentres();
    void stretchClipsWithoutShifting();
    void stretchOfEmptyRectDrawsNothing_data();
    void stretchOfEmptyRectDrawsNothing();
    void rasterSizeLimit_data();
    void rasterSizeLimit();
    void transformedCopyIdentityAndShift();
    void quarterTurnsAreExact_data();
    void quarterTurnsAreExact();
    void turnBlendsBetweenPixels();
    void turnSharedAmongThreads_data();
    void turnSharedAmongThreads();
    void turnFollowsTheSamplingRule_data();
    void turnFollowsTheSamplingRule();
    void largeRastersShareAndDetach();
    void reducedCopyAveragesBlocks();
    void greyCopyFormula_data();
    void greyCopyFormula();
    void greyCopyOfEveryPixel();
    void lineIsAliased();
};

void TestRasterOps::colourConversion_data()
{
    QTest::addColumn<uint>("colorRef");
    QTest::addColumn<uint>("rgb");
    // Stored colours keep red in the low byte and blue in the third byte, while QRgb is the
    // reverse with alpha on top. So 0x123456 becomes 0xFF563412, and converting back drops the
    // alpha.
    QTest::newRow("red") << 0x0000FFu << 0xFFFF0000u;
    QTest::newRow("green") << 0x00FF00u << 0xFF00FF00u;
    QTest::newRow("blue") << 0xFF0000u << 0xFF0000FFu;
    QTest::newRow("inside key") << 0xFE00FFu << 0xFFFF00FEu;
    QTest::newRow("mixed") << 0x123456u << 0xFF563412u;
}

void TestRasterOps::colourConversion()
{
    QFETCH(uint, colorRef);
    QFETCH(uint, rgb);
    QCOMPARE(ColorRefToQRgb(colorRef), rgb);
    QCOMPARE(QRgbToColorRef(rgb), colorRef);
    // The route through QColor must also round-trip without loss.
    QCOMPARE(ColorRefFromQColor(QColorFromColorRef(colorRef)), colorRef);
    // The high byte of a stored value is not a colour.
    QCOMPARE(ColorRefToQRgb(colorRef | 0xAB000000u), rgb);
}

void TestRasterOps::keyedCopyIsExact_data()
{
    QTest::addColumn<uint>("key");
    QTest::addColumn<uint>("nearKey"); // differs from the key in one byte by one
    // Each key is paired with a colour one step away in a single byte, so the copy must compare
    // exactly rather than within a tolerance.
    QTest::newRow("magenta") << kOutsideKey << kInsideKey;
    QTest::newRow("inside key") << kInsideKey << kOutsideKey;
    QTest::newRow("white") << kColourWhite << 0xFFFFFEu;
    QTest::newRow("black") << kColourBlack << 0x010000u;
}

void TestRasterOps::keyedCopyIsExact()
{
    QFETCH(uint, key);
    QFETCH(uint, nearKey);
    // Only two source pixels differ from the key, so 6 of the 8 destination pixels must keep this
    // colour.
    const uint32_t under = 0x336699;
    QImage dst = Raster(4, 2, under);
    QImage src = Raster(4, 2, key);
    src.setPixel(1, 0, ColorRefToQRgb(nearKey));
    src.setPixel(2, 1, ColorRefToQRgb(0x0A0B0C));
    // A key pixel whose unused fourth byte differs is still the key.
    reinterpret_cast<uint32_t *>(src.scanLine(1))[3] = ColorRefToQRgb(key) & 0x00FFFFFFu;

    KeyedCopy(dst, src, key);
    QCOMPARE(At(dst, 1, 0), uint32_t(nearKey));
    QCOMPARE(At(dst, 2, 1), 0x0A0B0Cu);
    QCOMPARE(Count(dst, under), 6);
    // (3, 1) holds the key's colour bytes with a zero fourth byte and is still skipped, so
    // KeyedCopy compares only the colour bytes.
    QCOMPARE(At(dst, 3, 1), under);
    // Every written pixel is opaque.
    QCOMPARE(qAlpha(dst.pixel(1, 0)), 255);
}

void TestRasterOps::windingFill_data()
{
    QTest::addColumn<QPolygon>("polygon");
    QTest::addColumn<QPoint>("insideProbe");
    QTest::addColumn<QPoint>("outsideProbe");
    QTest::addColumn<int>("filled"); // -1: not checked

    // The square covers x and y from 10 to 19: its corner (10, 10) is filled, (20, 20) is not, and
    // 10 × 10 = 100 pixels. Likewise (14, 9) lies on the excluded right edge of the doubled
    // square.
    QTest::newRow("square") << QPolygon({{10, 10}, {20, 10}, {20, 20}, {10, 20}}) << QPoint(10, 10)
                            << QPoint(20, 20) << 100;
    // A pentagram: its middle has winding number 2, empty under even-odd.
    QTest::newRow("pentagram") << QPolygon({{20, 2}, {32, 38}, {1, 15}, {39, 15}, {8, 38}}) << QPoint(20, 20)
                               << QPoint(2, 37) << -1;
    // The same square twice round: still filled, not cancelled.
    QTest::newRow("doubled square")
        << QPolygon({{4, 4}, {14, 4}, {14, 14}, {4, 14}, {4, 4}, {14, 4}, {14, 14}, {4, 14}}) << QPoint(9, 9)
        << QPoint(14, 9) << 100;
}

void TestRasterOps::windingFill()
{
    QFETCH(QPolygon, polygon);
    QFETCH(QPoint, insideProbe);
    QFETCH(QPoint, outsideProbe);
    QFETCH(int, filled);
    // The raster starts as kOutsideKey and only kInsideKey is painted, so every pixel must end as
    // one of the two.
    QImage image = Raster(40, 40, kOutsideKey);
    FillPolygonWinding(image, polygon, kInsideKey);
    QCOMPARE(At(image, insideProbe.x(), insideProbe.y()), kInsideKey);
    QCOMPARE(At(image, outsideProbe.x(), outsideProbe.y()), kOutsideKey);
    // No antialiasing: only the two keys exist afterwards.
    const int inside = Count(image, kInsideKey);
    QCOMPARE(inside + Count(image, kOutsideKey), 40 * 40);
    // Rows with -1 check only the probes and the two-colour rule.
    if (filled >= 0)
        QCOMPARE(inside, filled);
}

void TestRasterOps::fillAndCopyClip()
{
    QImage image = Raster(10, 10, kColourWhite);
    // The rectangle spans x -5..1 and y -5..14. Clipped to the 10 × 10 raster it leaves x 0..1 by
    // y 0..9, which is 20 pixels.
    FillSolid(image, QRect(-5, -5, 7, 20), 0x0000FF);
    QCOMPARE(Count(image, 0x0000FF), 20);
    QCOMPARE(At(image, 1, 9), 0x0000FFu);
    QCOMPARE(At(image, 2, 0), kColourWhite);

    QImage src = Raster(4, 4, 0x00FF00);
    src.setPixel(0, 0, ColorRefToQRgb(0xFF0000));
    QImage dst = Raster(10, 10, kColourWhite);
    // At (-1, 8), source columns 1..3 land on 0..2 and rows 0..1 land on 8..9. Source (0, 0) falls
    // off the left edge, so its colour never appears, and (0, 8) shows source pixel (1, 0).
    CopyRaster(dst, QPoint(-1, 8), src, src.rect());
    // Only the 3 × 2 part of the source that lands inside is copied, unshifted.
    QCOMPARE(Count(dst, 0x00FF00), 6);
    QCOMPARE(Count(dst, 0xFF0000), 0);
    QCOMPARE(At(dst, 0, 8), 0x00FF00u);
}

void TestRasterOps::stretchMapsPixelCentres()
{
    QImage src = CreateRaster(2, 2);
    src.setPixel(0, 0, ColorRefToQRgb(0x0000FF));
    src.setPixel(1, 0, ColorRefToQRgb(0x00FF00));
    src.setPixel(0, 1, ColorRefToQRgb(0xFF0000));
    src.setPixel(1, 1, ColorRefToQRgb(0x000000));
    QImage dst = Raster(8, 8, kColourWhite);
    // Stretching 2 × 2 to 4 × 4 at (2, 2) turns each source pixel into a 2 × 2 block, so (4, 3)
    // lies in the top-right block. The 48 pixels outside the target stay white.
    StretchOpaque(dst, QRect(2, 2, 4, 4), src, src.rect());
    QCOMPARE(At(dst, 2, 2), 0x0000FFu);
    QCOMPARE(At(dst, 3, 3), 0x0000FFu);
    QCOMPARE(At(dst, 4, 3), 0x00FF00u);
    QCOMPARE(At(dst, 3, 4), 0xFF0000u);
    QCOMPARE(At(dst, 5, 5), 0x000000u);
    QCOMPARE(Count(dst, kColourWhite), 64 - 16);

    // Shrinking picks one source pixel per destination pixel.
    QImage stripes = CreateRaster(8, 1);
    for (int x = 0; x < 8; ++x)
        stripes.setPixel(x, 0, ColorRefToQRgb(x % 2 ? 0xFFFFFF : 0x000000));
    QImage small = Raster(4, 1, 0x808080);
    // The result matches sampling at destination centres: centre 0.5 × 2 = 1.0 is source pixel 1,
    // which is white, and likewise 3, 5 and 7. So no black survives and nothing is averaged.
    StretchOpaque(small, QRect(0, 0, 4, 1), stripes, stripes.rect());
    for (int x = 0; x < 4; ++x)
        QCOMPARE(At(small, x, 0), 0xFFFFFFu);
}

void TestRasterOps::stretchClipsWithoutShifting()
{
    QImage src = CreateRaster(10, 1);
    for (int x = 0; x < 10; ++x)
        src.setPixel(x, 0, qRgb(x * 20, 0, 0));
    QImage whole = Raster(20, 1, kColourWhite);
    // This full-width stretch is the reference, with each source pixel covering two destination
    // pixels.
    StretchOpaque(whole, QRect(0, 0, 20, 1), src, src.rect());
    // The same stretch placed half outside the raster.
    QImage part = Raster(10, 1, kColourWhite);
    // Only the right half lands on the raster. Pixel x must equal the reference at x + 10, so
    // clipping does not restart the source mapping at the raster edge.
    StretchOpaque(part, QRect(-10, 0, 20, 1), src, src.rect());
    for (int x = 0; x < 10; ++x)
        QCOMPARE(part.pixel(x, 0), whole.pixel(x + 10, 0));
}

void TestRasterOps::stretchOfEmptyRectDrawsNothing_data()
{
    QTest::addColumn<QRect>("dstRect");
    QTest::addColumn<QRect>("srcRect");
    // A negative or zero size on either side, or a target wholly off the raster, must leave all 64
    // pixels white.
    QTest::newRow("negative width") << QRect(5, 0, -3, 4) << QRect(0, 0, 2, 2);
    QTest::newRow("zero height") << QRect(0, 0, 4, 0) << QRect(0, 0, 2, 2);
    QTest::newRow("empty source") << QRect(0, 0, 4, 4) << QRect(1, 1, 0, 1);
    QTest::newRow("entirely off the raster") << QRect(20, 20, 4, 4) << QRect(0, 0, 2, 2);
}

void TestRasterOps::stretchOfEmptyRectDrawsNothing()
{
    QFETCH(QRect, dstRect);
    QFETCH(QRect, srcRect);
    const QImage src = Raster(2, 2, 0x0000FF);
    QImage dst = Raster(8, 8, kColourWhite);
    StretchOpaque(dst, dstRect, src, srcRect);
    QCOMPARE(Count(dst, kColourWhite), 64);
}

void TestRasterOps::rasterSizeLimit_data()
{
    QTest::addColumn<qint64>("width");
    QTest::addColumn<qint64>("height");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("small") << qint64(10) << qint64(10) << true;
    // 16384 × 16384 pixels at 4 bytes each is exactly 1 GiB, the largest size allowed; one more
    // row goes over.
    QTest::newRow("exactly 1 GiB") << qint64(16384) << qint64(16384) << true;
    QTest::newRow("one row over") << qint64(16384) << qint64(16385) << false;
    QTest::newRow("zero") << qint64(0) << qint64(10) << false;
    QTest::newRow("negative") << qint64(-4) << qint64(-4) << false;
    // 70000 × 70000 is about 4.9e9 pixels, which does not fit a 32-bit product. A 600000000-pixel
    // row takes 2.4e9 bytes, above the largest 32-bit signed count.
    QTest::newRow("product overflows 32 bits") << qint64(70000) << qint64(70000) << false;
    QTest::newRow("row too long") << qint64(600000000) << qint64(1) << false;
}

void TestRasterOps::rasterSizeLimit()
{
    QFETCH(qint64, width);
    QFETCH(qint64, height);
    QFETCH(bool, allowed);
    QCOMPARE(RasterSizeAllowed(width, height), allowed);
    // CreateRaster takes int, so refused sizes are also passed to it whenever they fit in 32 bits,
    // and it must return a null image.
    if (!allowed && width <= INT32_MAX && height <= INT32_MAX && width >= INT32_MIN && height >= INT32_MIN)
        QVERIFY(CreateRaster(static_cast<int>(width), static_cast<int>(height)).isNull());
}

void TestRasterOps::transformedCopyIdentityAndShift()
{
    QImage src = CreateRaster(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, qRgb(x * 50, y * 60, 7));
    QImage dst = Raster(5, 4, kColourWhite);
    // An identity transform must reproduce the source exactly.
    TransformedCopy(dst, src, QTransform());
    QCOMPARE(dst, src);

    QImage shifted = Raster(8, 8, kColourWhite);
    // Translating by (2, 3) puts the 5 × 4 source at x 2..6 and y 3..6, which is 20 pixels; the
    // other 44 stay white.
    TransformedCopy(shifted, src, QTransform::fromTranslate(2, 3));
    QCOMPARE(shifted.pixel(2, 3), src.pixel(0, 0));
    QCOMPARE(shifted.pixel(6, 6), src.pixel(4, 3));
    QCOMPARE(At(shifted, 1, 3), kColourWhite);
    QCOMPARE(At(shifted, 7, 7), kColourWhite);
    QCOMPARE(Count(shifted, kColourWhite), 64 - 20);
}

void TestRasterOps::quarterTurnsAreExact_data()
{
    QTest::addColumn<float>("degrees");
    QTest::addColumn<int>("qtDegrees"); // Qt turns clockwise on the screen
    QTest::newRow("0") << 0.0f << 0;
    // A positive angle here matches a negative Qt angle, so 90 pairs with -90 and 270 with 90,
    // while 180 is the same either way.
    QTest::newRow("90 counter-clockwise") << 90.0f << -90;
    QTest::newRow("180") << 180.0f << 180;
    QTest::newRow("270") << 270.0f << 90;
    QTest::newRow("-90") << -90.0f << 90;
}

void TestRasterOps::quarterTurnsAreExact()
{
    QFETCH(float, degrees);
    QFETCH(int, qtDegrees);
    // Unequal odd sides show whether width and height swap correctly.
    QImage src = CreateRaster(37, 23);
    uint32_t seed = 7;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            // Alpha is forced to 255 on every pixel so that only the colour bytes vary.
            seed = seed * 1664525u + 1013904223u;
            src.setPixel(x, y, seed | 0xFF000000u);
        }
    const QImage turned = RotateRaster(src, degrees * 0.01745329238474369f, kOutsideKey);
    const QImage expected = src.transformed(QTransform().rotate(qtDegrees));
    QCOMPARE(turned.size(), expected.size());
    // At quarter turns every pixel must come through unblended, equal to Qt's exact rotation once
    // that result is in the same RGB32 format.
    QCOMPARE(turned, expected.convertToFormat(QImage::Format_RGB32));
}

void TestRasterOps::turnBlendsBetweenPixels()
{
    // Black and white columns turned slightly: the pixels in between are
    // blends, the corners outside the picture the fill colour exactly.
    QImage src = CreateRaster(40, 40);
    // The left 20 columns are black and the right 20 white.
    for (int x = 0; x < 40; ++x)
        FillSolid(src, QRect(x, 0, 1, 40), x < 20 ? kColourBlack : kColourWhite);
    const QImage turned = RotateRaster(src, 10 * 0.01745329238474369f, kOutsideKey);
    // Both corners of the turned raster lie outside the picture, so they must hold the fill colour
    // unmixed.
    QCOMPARE(At(turned, 0, 0), kOutsideKey);
    QCOMPARE(At(turned, turned.width() - 1, turned.height() - 1), kOutsideKey);
    int between = 0;
    for (int x = 0; x < turned.width(); ++x) {
        const QRgb p = turned.pixel(x, turned.height() / 2);
        if (QRgbToColorRef(p) == kOutsideKey)
            continue;
        // A blend of black and white keeps red equal to green. A mix with kOutsideKey, the magenta
        // row in keyedCopyIsExact_data, would pull the two apart.
        const int grey = qRed(p);
        QCOMPARE(qGreen(p), grey); // the fill colour never bleeds into the picture
        between += grey > 10 && grey < 245 ? 1 : 0;
    }
    // The black-white edge crosses the middle row once, so only one to three blended pixels may
    // sit between the solid runs.
    QVERIFY(between >= 1 && between <= 3);
}

void TestRasterOps::turnSharedAmongThreads_data()
{
    QTest::addColumn<float>("degrees");
    for (float degrees : {30.0f, 45.0f, -135.0f, 90.0f, 7.5f})
        QTest::newRow(QByteArray::number(degrees)) << degrees;
}

void TestRasterOps::turnSharedAmongThreads()
{
    // Large enough that the rows are really shared out; an odd height so the
    // shares are uneven.
    QFETCH(float, degrees);
    QImage src = CreateRaster(701, 457);
    uint32_t seed = 11;
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            src.setPixel(x, y, seed | 0xFF000000u);
        }
    const float alpha = degrees * 0.01745329238474369f;
    // The result with 1 as the last argument is the reference. Running with 2 and 3, where the
    // test name has the rows shared among threads, must give identical images.
    const QImage one = RotateRaster(src, alpha, kOutsideKey, 1);
    QVERIFY(int64_t(one.width()) * one.height() >= 300000);
    QCOMPARE(RotateRaster(src, alpha, kOutsideKey, 2), one);
    QCOMPARE(RotateRaster(src, alpha, kOutsideKey, 3), one);
}

void TestRasterOps::turnFollowsTheSamplingRule_data()
{
    QTest::addColumn<float>("degrees");
    QTest::addColumn<QSize>("size");
    for (float degrees : {0.0f, 90.0f, 45.0f, 30.0f, -135.0f, 7.5f, 179.0f}) {
        const QByteArray name = QByteArray::number(degrees);
        // Each angle runs on a small picture and on a large one, so both ways of sampling rows are
        // held to the same rule.
        QTest::newRow(name + "°, small") << degrees << QSize(61, 19);
        QTest::newRow(name + "°, shared among threads") << degrees << QSize(701, 457);
    }
    // A picture 3 pixels wide puts most samples next to a clamped border.
    QTest::newRow("3 pixels wide") << 30.0f << QSize(3, 40);
}

void TestRasterOps::turnFollowsTheSamplingRule()
{
    // Every turned pixel, whichever way its row is sampled, is the bilinear
    // sample under its centre (the neighbours clamped into the picture along
    // its border), or the fill colour where the centre misses the picture.
    using namespace sampling;
    QFETCH(float, degrees);
    QFETCH(QSize, size);
    const int w = size.width(), h = size.height();
    QImage src = CreateRaster(w, h);
    uint32_t seed = 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            src.setPixel(x, y, seed | 0xFF000000u);
        }
    const float alpha = degrees * kRadiansPerDegree;
    const QImage turned = RotateRaster(src, alpha, kOutsideKey);
    // TurnMapping gives the output size and, for each output row, the source position under each
    // pixel centre.
    const TurnMapping turn(w, h, alpha);
    QCOMPARE(turned.size(), QSize(turn.Width(), turn.Height()));
    const uint32_t fill = ColorRefToQRgb(kOutsideKey);
    const auto *bits = reinterpret_cast<const uint32_t *>(src.constBits());
    // The stride is counted in 32-bit pixels from bytesPerLine, so any padding at the end of a
    // scan line is respected.
    const qsizetype stride = src.bytesPerLine() / 4;
    int mismatches = 0, sampled = 0;
    for (int y = 0; y < turned.height(); ++y) {
        const TurnMapping::Row row = turn.RowAt(y);
        const auto *out = reinterpret_cast<const uint32_t *>(turned.constScanLine(y));
        for (int x = 0; x < turned.width(); ++x) {
            // s and t carry 32 fraction bits, as the shifts by 32 below show, with kOne being one
            // pixel and kHalf half of one.
            const int64_t s = row.S(x), t = row.T(x);
            uint32_t expected = fill;
            // A centre is inside when it lies from -0.5 up to, but not including, size - 0.5. For
            // w = 3, s = 2.4 is sampled and s = 2.5 gets the fill.
            if (s >= -kHalf && s < int64_t(w) * kOne - kHalf && t >= -kHalf &&
                t < int64_t(h) * kOne - kHalf) {
                const auto clampX = [w](int64_t v) { return std::clamp<int64_t>(v, 0, w - 1); };
                const auto clampY = [h](int64_t v) { return std::clamp<int64_t>(v, 0, h - 1); };
                // The integer part picks the upper-left neighbour. For s between -0.5 and 0 it
                // floors to -1, and clamping turns that into 0 so the border pixel is repeated.
                const uint32_t *r0 = bits + stride * clampY(t >> 32);
                const uint32_t *r1 = bits + stride * clampY((t >> 32) + 1);
                const int64_t x0 = clampX(s >> 32), x1 = clampX((s >> 32) + 1);
                // Weight takes the fraction bits of each coordinate, and alpha is forced opaque to
                // match the output.
                expected = Bilinear(r0[x0], r0[x1], r1[x0], r1[x1], Weight(s), Weight(t)) | kAlphaOpaque;
                ++sampled;
            }
            // Every mismatch is counted, but only the first three are printed.
            if (out[x] != expected && mismatches++ < 3)
                qWarning("pixel (%d, %d): %08x, expected %08x", x, y, out[x], expected);
        }
    }
    QCOMPARE(mismatches, 0);
    // At least 90% of the source area must really be sampled, so an output made mostly of fill
    // cannot pass.
    QVERIFY(sampled >= w * h * 9 / 10);
}

void TestRasterOps::largeRastersShareAndDetach()
{
    // A raster of many megabytes lives in memory of its own: its copies
    // share it until one is written, and the last one to go releases it.
    QImage big = Raster(2100, 1500, 0x336699);
    // 2100 × 1500 pixels at 4 bytes each is about 12.6 MB.
    QVERIFY(!big.isNull());
    QImage copy = big;
    // Writing one pixel of copy detaches it, so big keeps its colour.
    copy.setPixel(7, 9, qRgb(1, 2, 3));
    QCOMPARE(At(big, 7, 9), 0x336699u);
    QCOMPARE(copy.pixel(7, 9), qRgb(1, 2, 3));
    QImage keeper = big;
    // Releasing big leaves the data held by keeper intact.
    big = QImage();
    QCOMPARE(At(keeper, 2099, 1499), 0x336699u);
    // Filling keeper does not touch copy, which detached earlier.
    FillSolid(keeper, 0x000080);
    QCOMPARE(At(keeper, 1000, 700), 0x000080u);
    QCOMPARE(At(copy, 1000, 700), 0x336699u);
}

void TestRasterOps::reducedCopyAveragesBlocks()
{
    // 5 × 3 reduced by 2: blocks of 2 × 2, then the odd column and row alone.
    QImage src = CreateRaster(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, qRgb(x * 10 + y, 200 - x * 20, y * 50));
    // Level 1 halves each side, rounding up, so 5 × 3 becomes 3 × 2. Averages round by adding half
    // the count before dividing: red of block (0, 0) is (0 + 1 + 10 + 11 + 2) / 4 = 6. A lone
    // column averages two pixels, and corner pixel (4, 2) is copied as is.
    const QImage half = ReducePicture(src, 1);
    QCOMPARE(half.size(), QSize(3, 2));
    QCOMPARE(half.pixel(0, 0), qRgb((0 + 1 + 10 + 11 + 2) / 4, 190, (0 + 50 + 50 + 2) / 4));
    QCOMPARE(half.pixel(2, 0), qRgb((40 + 41 + 1) / 2, 120, (50 + 1) / 2));
    QCOMPARE(half.pixel(1, 1), qRgb((22 + 32 + 1) / 2, 150, 100));
    QCOMPARE(half.pixel(2, 1), qRgb(42, 120, 100));
    // Each level straight from the picture.
    ReducedCopies copies(src);
    // Level 0 is the picture itself, and level 2 quarters it, 5 × 3 down to 2 × 1.
    QCOMPARE(copies.Level(0), src);
    QCOMPARE(copies.Level(1), half);
    QCOMPARE(copies.Level(2), ReducePicture(src, 2));
    QCOMPARE(copies.Level(2).size(), QSize(2, 1));
}

void TestRasterOps::greyCopyFormula_data()
{
    QTest::addColumn<uint>("colorRef");
    QTest::addColumn<uint>("grey");
    // Grey is the truncated mean of the three colour bytes. For 0xFFFFFE that is 764 / 3 = 254.67,
    // giving 254 with the largest possible remainder of 2.
    QTest::newRow("white") << 0xFFFFFFu << 255u;
    QTest::newRow("inside key") << kInsideKey << 169u; // (254 + 0 + 255) / 3
    QTest::newRow("rounds down") << 0x000002u << 0u;
    QTest::newRow("mixed") << 0x102030u << 32u; // (48 + 32 + 16) / 3
    QTest::newRow("largest remainder") << 0xFFFFFEu << 254u;
}

void TestRasterOps::greyCopyFormula()
{
    QFETCH(uint, colorRef);
    QFETCH(uint, grey);
    // Wide enough for whole groups of pixels and a remainder.
    const QImage src = Raster(19, 2, colorRef);
    const QImage out = MakeGreyCopy(src);
    QCOMPARE(out.size(), src.size());
    // Each pixel of row 1 must hold the same grey in all three colour bytes.
    for (int x = 0; x < 19; ++x)
        QCOMPARE(At(out, x, 1), grey | (grey << 8) | (grey << 16));
}

void TestRasterOps::greyCopyOfEveryPixel()
{
    QImage src = CreateRaster(29, 3);
    uint32_t seed = 99;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 29; ++x) {
            seed = seed * 1664525u + 1013904223u;
            src.setPixel(x, y, seed | 0xFF000000u);
        }
    // On random colours the truncated mean must hold pixel by pixel, across rows whose width of 29
    // is not a multiple of small group sizes.
    const QImage out = MakeGreyCopy(src);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 29; ++x) {
            const QRgb p = src.pixel(x, y);
            const int g = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
            QCOMPARE(out.pixel(x, y), qRgb(g, g, g));
        }
}

void TestRasterOps::lineIsAliased()
{
    QImage image = Raster(20, 20, kInsideKey);
    // A 2-pixel-wide line spanning 15 columns needs more than 26 black pixels. With no
    // antialiasing every pixel stays black or kInsideKey, 400 in all.
    DrawLine(image, QPoint(2, 2), QPoint(17, 11), 2, kColourBlack);
    const int black = Count(image, kColourBlack);
    QVERIFY(black > 15 * 2 - 4);
    QCOMPARE(black + Count(image, kInsideKey), 400);
}

// QTEST_MAIN creates an application object before running the slots.
QTEST_MAIN(TestRasterOps)
#include "test_raster_ops.moc"
