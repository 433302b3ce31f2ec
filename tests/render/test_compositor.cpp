#include "render/ColorRef.h"
#include "render/FontMapping.h"
#include "render/KeyColours.h"
#include "render/PictureSampler.h"
#include "render/PixelRounding.h"
#include "render/PlacedRaster.h"
#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/SkinCompositor.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

using namespace vormica::render;

namespace {

constexpr uint32_t kBackground = 0x0080FF; // orange
constexpr int kW = 200;
constexpr int kH = 100;

uint32_t At(const QImage &image, int x, int y)
{
    return QRgbToColorRef(image.pixel(x, y));
}

QImage Solid(int w, int h, uint32_t colorRef)
{
    QImage image = CreateRaster(w, h);
    FillSolid(image, colorRef);
    return image;
}

// A 200 × 100 window at zoom 1 looking at (cx, cy).
ViewMapping Window(float cx = 0, float cy = 0, float unitsPerPixel = 1.0f)
{
    ViewMapping m;
    m.unitsPerPixel = unitsPerPixel;
    m.visible.Set(cx - 1, cy - 1, cx + 1, cy + 1);
    m.SetPixelRect(0, 0, kW, kH);
    return m;
}

// A rectangular outline filling its box, the box w × h world units at (x, y):
// at zoom 1 around (0, 0) its inside is the pixels
// [100 + x − w/2, 100 + x + w/2) × [50 − y − h/2, 50 − y + h/2).
OutlineShape Outline(float w, float h, float x = 0, float y = 0)
{
    OutlineShape o;
    o.SetPoints({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    o.placement.scaleX = w / o.boxWidth;
    o.placement.scaleY = h / o.boxHeight;
    o.placement.x = x;
    o.placement.y = y;
    return o;
}

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return bytes;
}

// Gives a loaded or rendered raster its place, turned about (x, y), and
// prepares it for drawing.
void PlaceAndPrepare(PlacedRaster &raster, float x, float y, float angle, float scale)
{
    Placement p;
    p.angle = angle;
    p.scaleX = p.scaleY = scale;
    p.x = x;
    p.y = y;
    raster.savedPlacement = p;
    raster.AssignPlacement(p);
    raster.pivot = {x, y};
    raster.rotationDirty = true;
    raster.PrepareForDrawing();
}

// A picture of one colour, prepared at the given place and angle.
void LoadPicture(PlacedRaster &picture, const QImage &image, float x, float y, float angle = 0,
                 float scale = 1)
{
    QVERIFY(picture.LoadPictureFromBytes(Png(image)) == 1);
    picture.restorePending = true;
    PlaceAndPrepare(picture, x, y, angle, scale);
}

void RenderText(PlacedRaster &raster, TextTag &tag, const QString &text, uint32_t colour, float x, float y,
                float angle = 0, float scale = 1)
{
    tag.shown = 1;
    tag.text = text;
    tag.colour = colour;
    raster.fillColour = kColourWhite;
    raster.RenderTextTag(tag);
    PlaceAndPrepare(raster, x, y, angle, scale);
}

// The picture as it used to be drawn, kept as the reference: the whole
// picture and its grey copy turned at full resolution, then the part in view
// of each stretched (nearest pixel) onto the layers.
void DrawTurnedCopies(QImage &target, QImage &grey, const ViewMapping &mapping, const PlacedRaster &picture)
{
    const float alpha = picture.placement.angle * kRadiansPerDegree;
    const QImage turned = RotateRaster(picture.sourceBitmap, alpha, picture.fillColour);
    // The grey layer's corners are white, as the outside is without a picture.
    const QImage turnedGrey = RotateRaster(MakeGreyCopy(picture.sourceBitmap), alpha, kColourWhite);
    const WorldRect P = picture.WorldBounds();
    const WorldRect I = WorldRect::Intersection(P, mapping.visible);
    const WorldRect D = WorldRect::Normalise(I, mapping.visible);
    const WorldRect S = WorldRect::Normalise(I, P);
    const float W = float(mapping.pixelRect.Width()), H = float(mapping.pixelRect.Height());
    const float w = float(picture.width), h = float(picture.height);
    const auto r = [](float v) { return RoundToPixel(v); };
    const QRect dst(r(W * D.left), r(H * (1 - D.top)), r(W * D.right) - r(W * D.left),
                    r(H * (1 - D.bottom)) - r(H * (1 - D.top)));
    const QRect src(r(w * S.left), r(h * (1 - S.top)), r(w * S.right) - r(w * S.left),
                    r(h * (1 - S.bottom)) - r(h * (1 - S.top)));
    StretchOpaque(target, dst, turned, src);
    StretchOpaque(grey, dst, turnedGrey, src);
}

struct Scene {
    ViewMapping mapping = Window();
    PlacedRaster picture;
    PlacedRaster textRaster;
    OutlineShape outline = Outline(100, 50);
    TextTag tag;
    bool insideOnly = false;
    bool textShown = false;
    bool drawOutline = true;
    uint32_t background = kBackground;
    bool turnedCopies = false; // ComposeByLayers draws the picture by DrawTurnedCopies

    QImage Compose(ComposeScratch *scratch = nullptr) const
    {
        QImage target = Solid(mapping.pixelRect.Width(), mapping.pixelRect.Height(), background);
        ComposeSkin(target, mapping, picture, textRaster, outline, insideOnly, textShown, tag, drawOutline,
                    scratch);
        return target;
    }

    // The composition step by step, each layer whole, as the raster operations
    // describe it.
    QImage ComposeByLayers() const
    {
        const int w = mapping.pixelRect.Width(), h = mapping.pixelRect.Height();
        QImage target = Solid(w, h, background);
        QImage grey = Solid(w, h, kColourWhite);
        QImage key = CreateRaster(w, h);
        if (turnedCopies)
            DrawTurnedCopies(target, grey, mapping, picture);
        else
            DrawPicture(target, grey, mapping, picture);
        DrawOutlineMask(key, mapping, insideOnly ? kOutsideKeyInsideOnly : kOutsideKey, kInsideKey,
                        drawOutline, outline);
        if (textShown) {
            const float alpha = textRaster.placement.angle * kRadiansPerDegree;
            DrawTextTag(grey, tag, mapping, textRaster, alpha);
            DrawTextTag(target, tag, mapping, textRaster, alpha);
        }
        if (insideOnly)
            CopyRaster(grey, QPoint(0, 0), key, key.rect());
        else
            KeyedCopy(grey, key, kOutsideKey);
        KeyedCopy(target, grey, kInsideKey);
        return target;
    }
};

// Bounding box of the pixels that differ from `colorRef` inside `area`.
QRect InkBox(const QImage &image, uint32_t colorRef, const QRect &area)
{
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (At(image, x, y) != colorRef)
                box = box.united(QRect(x, y, 1, 1));
    return box;
}

// A w × h picture: smooth gradients, with pixel noise of the given amplitude.
QImage Gradient(int w, int h, int noise)
{
    QImage image = CreateRaster(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int n = noise ? (x * 7 + y * 13 + (x * y) % 5) % (noise + 1) : 0;
            image.setPixel(x, y,
                           qRgb(std::min(255, x * 230 / w + n), std::min(255, y * 230 / h + n),
                                std::min(255, (x + y) * 230 / (w + h) + n)));
        }
    return image;
}

// The largest difference of one channel between two images of equal size.
int LargestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

} // namespace

class TestCompositor : public QObject {
    Q_OBJECT
private slots:
    void emptyDesign();
    void pictureOutsideViewDrawsNothing();
    void pictureInColourInsideGreyOutside_data();
    void pictureInColourInsideGreyOutside();
    void insideOnlyShowsWhiteOutside();
    void transparencyOverBackgroundAndWhite_data();
    void transparencyOverBackgroundAndWhite();
    void textShowsOutsideInNormalMode();
    void outlinePartlyOutsideViewFillsVisiblePart();
    void outlineWithoutPoints();
    void matchesLayerByLayerComposition_data();
    void matchesLayerByLayerComposition();
    void targetOfWrongSizeIsLeftAlone();
    void matchesTurnedCopies_data();
    void matchesTurnedCopies();
    void runsMatchPixelByPixel_data();
    void runsMatchPixelByPixel();
    void quarterTurnCopiesPixels();
    void turnedCornersOutsideOutline_data();
    void turnedCornersOutsideOutline();
    void keptSamplesChangeNothing_data();
    void keptSamplesChangeNothing();
    void quickFramesStayCloseToExact();
    void compositionSharedAmongThreads_data();
    void compositionSharedAmongThreads();
    void farPlacementsComposeSafely_data();
    void farPlacementsComposeSafely();
    void textPlacement_data();
    void textPlacement();
    void largeTextLooksAsQtDrawsIt_data();
    void largeTextLooksAsQtDrawsIt();
    void textLongOneWayKeepsItsLength_data();
    void textLongOneWayKeepsItsLength();
    void giantMissingGlyphsDrawOnlyWhatShows_data();
    void giantMissingGlyphsDrawOnlyWhatShows();
    void selectionFrameHandles_data();
    void selectionFrameHandles();
    void handlesNearTheEdgeAreNotDrawn();
    void printPageRect_data();
    void printPageRect();
    void printRasterFillsPageRect();
};

void TestCompositor::emptyDesign()
{
    Scene scene;
    const QImage out = scene.Compose();
    QCOMPARE(At(out, 100, 50), kBackground);
    QCOMPARE(At(out, 5, 5), kColourWhite);
    QCOMPARE(At(out, 195, 95), kColourWhite);
    // Across the left edge of the outline (x = 50): white, then black, then background.
    int x = 30;
    while (x < 100 && At(out, x, 50) == kColourWhite)
        ++x;
    const int firstBlack = x;
    while (x < 100 && At(out, x, 50) == kColourBlack)
        ++x;
    QVERIFY(x - firstBlack >= 1 && x - firstBlack <= 2);
    QVERIFY(firstBlack >= 48 && firstBlack <= 50);
    for (; x < 100; ++x)
        QCOMPARE(At(out, x, 50), kBackground);
    // Only the three colours exist.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t c = At(out, x, y);
            QVERIFY(c == kBackground || c == kColourWhite || c == kColourBlack);
        }
}

void TestCompositor::pictureOutsideViewDrawsNothing()
{
    Scene empty;
    Scene scene;
    LoadPicture(scene.picture, Solid(60, 40, 0x0000FF), 500, 0);
    QCOMPARE(scene.Compose(), empty.Compose());
    scene.picture.Clear();
    QCOMPARE(scene.Compose(), empty.Compose());
}

void TestCompositor::pictureInColourInsideGreyOutside_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    QTest::newRow("upright") << 0.0f << 1.0f;
    QTest::newRow("turned") << 30.0f << 1.0f;
    QTest::newRow("enlarged") << 0.0f << 3.0f;
}

void TestCompositor::pictureInColourInsideGreyOutside()
{
    QFETCH(float, angle);
    QFETCH(float, scale);
    Scene scene;
    // Larger than the window at every angle, so it covers all of it.
    LoadPicture(scene.picture, Solid(260, 260, 0x0000FF), 0, 0, angle, scale);
    const QImage out = scene.Compose();
    QCOMPARE(At(out, 100, 50), 0x0000FFu);
    QCOMPARE(At(out, 60, 30), 0x0000FFu);
    QCOMPARE(At(out, 10, 10), 0x555555u); // (255 + 0 + 0) / 3
    QCOMPARE(At(out, 190, 90), 0x555555u);
}

void TestCompositor::insideOnlyShowsWhiteOutside()
{
    Scene scene;
    scene.insideOnly = true;
    LoadPicture(scene.picture, Solid(300, 300, 0x0000FF), 0, 0);
    // Text outside the outline, top left.
    RenderText(scene.textRaster, scene.tag, "Wg", 0x00FF00, -80, 40, 0, 0.5f);
    scene.textShown = true;
    const QImage out = scene.Compose();
    const QRect inner(52, 27, 96, 46);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (QRect(47, 22, 106, 56).contains(x, y))
                continue;
            QCOMPARE(At(out, x, y), kColourWhite);
        }
    QCOMPARE(InkBox(out, 0x0000FF, inner), QRect());
}

void TestCompositor::transparencyOverBackgroundAndWhite_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("insideOnly");
    QTest::newRow("upright") << 0.0f << 1.0f << false;
    QTest::newRow("turned, reduced") << 30.0f << 0.25f << false;
    QTest::newRow("skin raster") << 0.0f << 1.0f << true;
}

// A picture whose pixels are clear, half and fully covered in blue: inside
// the outline over the background colour, outside over white, never black.
void TestCompositor::transparencyOverBackgroundAndWhite()
{
    QFETCH(float, angle);
    QFETCH(float, scale);
    QFETCH(bool, insideOnly);
    QImage picture(int(400 / scale), int(400 / scale), QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 0)); // clear, and black where it is not
    const int half = picture.height() / 2;
    for (int y = half; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x < picture.width() / 2 ? qRgba(0, 0, 255, 128) : qRgba(0, 0, 255, 255));
    Scene scene;
    scene.insideOnly = insideOnly;
    scene.background = 0x0000C0; // COLORREF: a dark red
    LoadPicture(scene.picture, picture, 0, 0, 0, scale);
    QVERIFY(!scene.picture.coverageBitmap.isNull());
    // Turned about its centre, its upper half stays clear over the upper window.
    PlaceAndPrepare(scene.picture, 0, 0, angle, scale);
    const QImage out = scene.Compose();
    const auto near = [](uint32_t got, uint32_t want) {
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > 3)
                return false;
        return true;
    };
    // Clear: the background inside, white (or its grey) outside.
    QCOMPARE(At(out, 100, 35), 0x0000C0u);
    QCOMPARE(At(out, 100, 5), kColourWhite);
    if (angle == 0.0f) {
        // Half covered in blue over dark red: (0, 0, 255)/2 + (192, 0, 0)/2.
        QVERIFY2(near(At(out, 80, 60), 0x80005F), qPrintable(QString::number(At(out, 80, 60), 16)));
        QCOMPARE(At(out, 120, 60), 0xFF0000u);
        // Outside, half covered over white: the grey of (127, 127, 255), never black.
        if (!insideOnly)
            QVERIFY2(near(At(out, 10, 95), 0xAAAAAA), qPrintable(QString::number(At(out, 10, 95), 16)));
    }
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (QRect(47, 22, 106, 56).contains(x, y) && !QRect(52, 27, 96, 46).contains(x, y))
                continue; // the outline's black edge
            else if (At(out, x, y) == 0)
                QFAIL(qPrintable(QStringLiteral("black at %1,%2").arg(x).arg(y)));
}

void TestCompositor::textShowsOutsideInNormalMode()
{
    Scene scene;
    RenderText(scene.textRaster, scene.tag, "Wg", 0x00FF00, -80, 40, 0, 0.5f);
    const QImage hidden = scene.Compose();
    QCOMPARE(InkBox(hidden, kColourWhite, QRect(0, 0, 45, 20)), QRect());
    scene.textShown = true;
    const QImage shown = scene.Compose();
    const QRect ink = InkBox(shown, kColourWhite, QRect(0, 0, 45, 20));
    QVERIFY(!ink.isEmpty());
    // Pure text colour where the glyphs are solid.
    bool solid = false;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            solid = solid || At(shown, x, y) == 0x00FF00u;
    QVERIFY(solid);
}

void TestCompositor::outlinePartlyOutsideViewFillsVisiblePart()
{
    Scene scene;
    // The box spans x −180 to −40, its left part beyond the window's left edge (−100).
    scene.outline = Outline(140, 60, -110, 0);
    const QImage out = scene.Compose();
    QCOMPARE(At(out, 0, 50), kBackground);
    QCOMPARE(At(out, 30, 50), kBackground);
    QCOMPARE(At(out, 30, 10), kColourWhite);
    QCOMPARE(At(out, 100, 50), kColourWhite);
    // An outline beyond every edge fills the whole window.
    scene.outline = Outline(1000, 1000);
    const QImage all = scene.Compose();
    QCOMPARE(At(all, 100, 50), kBackground);
    QCOMPARE(At(all, 100, 2), kBackground);
}

void TestCompositor::outlineWithoutPoints()
{
    Scene scene;
    scene.outline.ClearPoints();
    LoadPicture(scene.picture, Solid(40, 40, 0x0000FF), 0, 0);
    QImage out = scene.Compose();
    QCOMPARE(At(out, 100, 50), 0x555555u);
    QCOMPARE(At(out, 10, 10), kColourWhite);
    scene.insideOnly = true;
    out = scene.Compose();
    QCOMPARE(At(out, 100, 50), kColourWhite);
}

void TestCompositor::matchesLayerByLayerComposition_data()
{
    QTest::addColumn<bool>("insideOnly");
    QTest::addColumn<bool>("drawOutline");
    QTest::addColumn<uint>("textColour");
    QTest::newRow("normal") << false << true << 0x00FF00u;
    QTest::newRow("inside only") << true << true << 0x00FF00u;
    QTest::newRow("no outline edge") << false << false << 0x00FF00u;
    QTest::newRow("inside only, no edge") << true << false << 0x00FF00u;
    // Text in a key colour passes through the layers like anything else.
    QTest::newRow("text in the inside key") << false << true << kInsideKey;
    QTest::newRow("text in magenta") << false << true << kOutsideKey;
    QTest::newRow("text in magenta, inside only") << true << true << kOutsideKey;
}

void TestCompositor::matchesLayerByLayerComposition()
{
    QFETCH(bool, insideOnly);
    QFETCH(bool, drawOutline);
    QFETCH(uint, textColour);
    Scene scene;
    scene.insideOnly = insideOnly;
    scene.drawOutline = drawOutline;
    scene.outline.SetPoints({{0, 0}, {1, 0.2f}, {0.6f, 1}, {0.5f, 0.3f}, {0.1f, 0.9f}});
    QImage picture = CreateRaster(90, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 90; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    LoadPicture(scene.picture, picture, 20, -5, 33, 1.4f);
    scene.picture.fillColour = 0x00FFFF;
    RenderText(scene.textRaster, scene.tag, "Tag text", textColour, -20, 10, 20, 0.8f);
    scene.textShown = true;

    // One scratch for every composition: reusing it changes nothing.
    ComposeScratch scratch;
    const QImage reference = scene.ComposeByLayers();
    QCOMPARE(scene.Compose(&scratch), reference);
    QCOMPARE(scene.Compose(), reference);
    scene.mapping = Window(30, -10, 0.6f);
    QCOMPARE(scene.Compose(&scratch), scene.ComposeByLayers());
    scene.textShown = false;
    QCOMPARE(scene.Compose(&scratch), scene.ComposeByLayers());
}

void TestCompositor::targetOfWrongSizeIsLeftAlone()
{
    Scene scene;
    QImage target = Solid(kW + 1, kH, kBackground);
    const QImage before = target;
    ComposeSkin(target, scene.mapping, scene.picture, scene.textRaster, scene.outline, false, false,
                scene.tag, true);
    QCOMPARE(target, before);
}

void TestCompositor::matchesTurnedCopies_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("insideOnly");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<float>("unitsPerPixel");
    // Largest channel difference allowed: none while the picture shows at
    // half its size or more; a reduced copy averages what each pixel covers.
    QTest::addColumn<int>("tolerance");
    const QSize window(kW, kH), skinRaster(520, 300);
    for (float angle : {0.0f, 90.0f, 45.0f, 30.0f, -135.0f}) {
        const QByteArray name = QByteArray::number(angle);
        QTest::newRow(name + "°, window") << angle << 1.0f << false << window << 1.0f << 0;
        QTest::newRow(name + "°, enlarged, inside only") << angle << 2.3f << true << window << 1.0f << 0;
        QTest::newRow(name + "°, skin raster") << angle << 0.7f << false << skinRaster << 1.0f << 0;
        QTest::newRow(name + "°, skin raster, inside only")
            << angle << 1.6f << true << skinRaster << 1.0f << 0;
        QTest::newRow(name + "°, zoomed in") << angle << 1.0f << false << window << 0.45f << 0;
        QTest::newRow(name + "°, a third of its size") << angle << 0.33f << false << window << 1.0f << 12;
        QTest::newRow(name + "°, zoomed out, skin raster")
            << angle << 1.0f << false << skinRaster << 4.5f << 12;
    }
}

void TestCompositor::matchesTurnedCopies()
{
    QFETCH(float, angle);
    QFETCH(float, scale);
    QFETCH(bool, insideOnly);
    QFETCH(QSize, target);
    QFETCH(float, unitsPerPixel);
    QFETCH(int, tolerance);
    Scene scene;
    scene.mapping.unitsPerPixel = unitsPerPixel;
    scene.mapping.visible.Set(5, -3, 5, -3);
    scene.mapping.SetPixelRect(0, 0, target.width(), target.height());
    scene.outline = Outline(target.width() * unitsPerPixel * 0.6f, target.height() * unitsPerPixel * 0.5f);
    scene.outline.SetPoints({{0, 0}, {1, 0.2f}, {0.6f, 1}, {0.5f, 0.3f}, {0.1f, 0.9f}});
    scene.insideOnly = insideOnly;
    // Fine detail where the pixels must agree exactly; a smooth picture where
    // averaging may change them a little.
    LoadPicture(scene.picture, Gradient(330, 210, tolerance ? 0 : 40), 12.5f, 4, angle, scale);
    scene.picture.fillColour = 0x00FFFF;

    const QImage composed = scene.Compose();
    QCOMPARE(composed, scene.ComposeByLayers());
    scene.turnedCopies = true;
    const QImage reference = scene.ComposeByLayers();
    if (tolerance == 0) {
        QCOMPARE(composed, reference);
    } else {
        QVERIFY(PictureSampler(scene.mapping, scene.picture).Level() > 0);
        QVERIFY2(LargestDifference(composed, reference) <= tolerance,
                 qPrintable(QString::number(LargestDifference(composed, reference))));
    }
}

void TestCompositor::runsMatchPixelByPixel_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    for (float angle : {0.0f, 90.0f, 45.0f, 30.0f, -135.0f}) {
        const QByteArray name = QByteArray::number(angle);
        QTest::newRow(name + "°, the picture") << angle << 1.3f;
        QTest::newRow(name + "°, a reduced copy") << angle << 0.3f;
    }
}

void TestCompositor::runsMatchPixelByPixel()
{
    // A long run is sampled many pixels at a time; the same pixels asked for
    // one by one must come out the same, in colour, in grey and packed.
    QFETCH(float, angle);
    QFETCH(float, scale);
    Scene scene;
    scene.mapping.SetPixelRect(0, 0, 301, 211);
    LoadPicture(scene.picture, Gradient(517, 333, 40), 6, -3, angle, scale);
    const PictureSampler sampler(scene.mapping, scene.picture);
    QVERIFY(sampler.Shows());
    QCOMPARE(sampler.Level() > 0, scale < 0.5f);
    const int n = sampler.Right() - sampler.Left();
    QVERIFY(n >= 64);
    std::vector<uint32_t> run(size_t(n), 0), one(size_t(n), 0);
    const auto check = [&](void (PictureSampler::*sample)(int, int, int, uint32_t *) const,
                           const char *what) {
        for (int y = sampler.Top(); y < sampler.Bottom(); ++y) {
            (sampler.*sample)(y, sampler.Left(), sampler.Right(), run.data());
            for (int i = 0; i < n; ++i)
                (sampler.*sample)(y, sampler.Left() + i, sampler.Left() + i + 1, one.data() + i);
            if (run != one)
                QFAIL(qPrintable(QStringLiteral("%1, row %2").arg(QLatin1String(what)).arg(y)));
        }
    };
    check(&PictureSampler::ColourRun, "colour");
    check(&PictureSampler::GreyRun, "grey");
    check(&PictureSampler::PackedRun, "packed");
}

void TestCompositor::quarterTurnCopiesPixels()
{
    // Turned a quarter counter-clockwise, turned pixel (u, v) is picture
    // pixel (w − 1 − v, u), exactly, with no blend of neighbours.
    Scene scene;
    scene.outline = Outline(1000, 1000);
    const QImage picture = Gradient(90, 70, 40);
    LoadPicture(scene.picture, picture, 0, 0, 90);
    const QImage out = scene.Compose();
    const PictureSampler box(scene.mapping, scene.picture);
    QCOMPARE(QRect(box.Left(), box.Top(), box.Right() - box.Left(), box.Bottom() - box.Top()),
             QRect(65, 5, 70, 90));
    for (int v = 0; v < 90; ++v)
        for (int u = 0; u < 70; ++u)
            QCOMPARE(out.pixel(65 + u, 5 + v), picture.pixel(89 - v, u));
}

void TestCompositor::turnedCornersOutsideOutline_data()
{
    QTest::addColumn<bool>("insideOnly");
    QTest::addColumn<QSize>("target");
    QTest::newRow("window") << false << QSize(300, 200);
    QTest::newRow("skin raster") << true << QSize(520, 300);
}

void TestCompositor::turnedCornersOutsideOutline()
{
    // The background colour set, the picture turned: the turned box's
    // corners beyond the picture show white outside the outline, as the
    // rest of the outside does, and the background inside it.
    QFETCH(bool, insideOnly);
    QFETCH(QSize, target);
    Scene scene;
    scene.insideOnly = insideOnly;
    scene.mapping.SetPixelRect(0, 0, target.width(), target.height());
    scene.outline = Outline(40, 30);
    LoadPicture(scene.picture, Solid(80, 80, 0x0000FF), 0, 0, 45);
    scene.picture.fillColour = kBackground;
    const QImage out = scene.Compose();
    const int cx = target.width() / 2, cy = target.height() / 2;
    // The turned box spans about 113 pixels; its corners lie beyond the
    // picture's diamond, most of them outside the outline.
    for (const QPoint corner : {QPoint(-52, -52), QPoint(52, -52), QPoint(-52, 52), QPoint(52, 52)})
        QCOMPARE(At(out, cx + corner.x(), cy + corner.y()), kColourWhite);
    QCOMPARE(At(out, cx + 28, cy), insideOnly ? kColourWhite : 0x555555u);
    // Inside the outline the picture shows in colour.
    QCOMPARE(At(out, cx, cy), 0x0000FFu);
    // With the outline around the whole box, the corners show the background.
    scene.outline = Outline(130, 130);
    scene.mapping.SetPixelRect(0, 0, target.width(), target.height());
    const QImage inside = scene.Compose();
    QCOMPARE(At(inside, cx - 52, cy - 52), kBackground);
}

void TestCompositor::keptSamplesChangeNothing_data()
{
    QTest::addColumn<bool>("quick");
    QTest::addColumn<float>("scale");
    QTest::newRow("exact, in view") << false << 0.8f;
    QTest::newRow("exact, cut by the window") << false << 2.2f;
    QTest::newRow("quick, in view") << true << 0.8f;
    QTest::newRow("quick, cut by the window") << true << 2.2f;
}

void TestCompositor::keptSamplesChangeNothing()
{
    // One scratch kept through a series of changes gives, at every step, what
    // a composition that keeps nothing gives.
    QFETCH(bool, quick);
    QFETCH(float, scale);
    Scene scene;
    scene.mapping.SetPixelRect(0, 0, 400, 260);
    scene.outline = Outline(160, 120);
    LoadPicture(scene.picture, Gradient(330, 210, 40), 10, 5, 30, scale);
    scene.picture.fillColour = 0x00FFFF;
    RenderText(scene.textRaster, scene.tag, "Tag", 0x00FF00, -40, 20, 0, 0.8f);
    ComposeScratch kept;
    kept.quick = quick;
    const auto check = [&](const char *step) {
        ComposeScratch fresh;
        fresh.quick = quick;
        const QImage expected = scene.Compose(&fresh);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(scene.Compose(&kept) == expected, step);
    };
    check("first");
    scene.textShown = true;
    check("text shown");
    for (int dx : {7, 7, -30}) {
        scene.mapping.visible.left += dx;
        scene.mapping.visible.right += dx;
        check("scrolled");
    }
    for (int i = 0; i < 4; ++i) {
        Placement p = scene.picture.placement;
        scene.picture.SetScaleAndPosition(p.x + 9 * i, p.y - 4, p.scaleX, p.scaleY);
        check("moved");
    }
    scene.picture.SetAngle(31);
    scene.picture.PrepareForDrawing();
    check("turned");
    scene.insideOnly = true;
    check("inside only");
    scene.picture.fillColour = 0xFF00FF;
    check("fill colour");
    scene.mapping.unitsPerPixel = 0.7f;
    scene.mapping.SetPixelRect(0, 0, 400, 260);
    check("zoomed");
}

void TestCompositor::quickFramesStayCloseToExact()
{
    // A drag frame samples a coarser copy's nearest pixels and may place the
    // picture a pixel off; away from the picture's edges it shows the same.
    Scene scene;
    scene.mapping.SetPixelRect(0, 0, 400, 260);
    scene.outline = Outline(160, 120);
    LoadPicture(scene.picture, Gradient(660, 420, 0), 10, 5, 30, 0.45f);
    ComposeScratch quick;
    quick.quick = true;
    const QImage frame = scene.Compose(&quick);
    const QImage exact = scene.Compose();
    QVERIFY(PictureSampler(scene.mapping, scene.picture, true).Level() >
            PictureSampler(scene.mapping, scene.picture).Level());
    int far = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y), q = exact.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            far += d > 12;
        }
    QVERIFY2(far < frame.width() * frame.height() / 50, qPrintable(QString::number(far)));
}

void TestCompositor::compositionSharedAmongThreads_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    QTest::newRow("turned") << 30.0f << 1.3f;
    QTest::newRow("reduced copy") << -135.0f << 0.3f;
}

void TestCompositor::compositionSharedAmongThreads()
{
    // Large enough that the rows are really shared out, with an odd number
    // of bands.
    QFETCH(float, angle);
    QFETCH(float, scale);
    Scene scene;
    scene.mapping.SetPixelRect(0, 0, 700, 420);
    scene.outline = Outline(400, 250);
    LoadPicture(scene.picture, Gradient(800, 500, 40), 10, 5, angle, scale);
    ComposeScratch one, two, three;
    one.threads = 1;
    two.threads = 2;
    three.threads = 3;
    const QImage single = scene.Compose(&one);
    QCOMPARE(scene.Compose(&two), single);
    QCOMPARE(scene.Compose(&three), single);
    QCOMPARE(scene.ComposeByLayers(), single);
}

void TestCompositor::farPlacementsComposeSafely_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("hidden"); // the picture cannot show at all
    QTest::newRow("far right") << 3e9f << 1.0f << 0.0f << true;
    QTest::newRow("far left, turned") << -3e9f << 1.0f << 45.0f << true;
    QTest::newRow("mirrored giant") << 0.0f << -1e10f << 0.0f << true;
    QTest::newRow("speck off centre") << 50.0f << 1e-30f << 0.0f << true;
    QTest::newRow("speck at centre, turned") << 0.0f << 1e-30f << 30.0f << true;
    QTest::newRow("giant") << 0.0f << 1e10f << 0.0f << false;
    QTest::newRow("giant far off") << 1e38f << 1e30f << 0.0f << false;
    QTest::newRow("largest floats") << 3.4e38f << 3.4e38f << 10.0f << false;
    QTest::newRow("giant beside the view") << 2.1e9f << 1e6f << 0.0f << false;
}

void TestCompositor::farPlacementsComposeSafely()
{
    QFETCH(float, x);
    QFETCH(float, scale);
    QFETCH(float, angle);
    QFETCH(bool, hidden);
    const uint32_t red = 0x0000FF, fill = 0x00FFFF;
    for (const QSize size : {QSize(kW, kH), QSize(700, 400)}) {
        Scene empty;
        empty.mapping.SetPixelRect(0, 0, size.width(), size.height());
        Scene scene = empty;
        LoadPicture(scene.picture, Solid(60, 40, red), x, 0, angle, scale);
        scene.picture.fillColour = fill;
        for (bool insideOnly : {false, true}) {
            scene.insideOnly = empty.insideOnly = insideOnly;
            const QImage out = scene.Compose();
            QCOMPARE(out, scene.ComposeByLayers());
            if (hidden) {
                QCOMPARE(out, empty.Compose());
                continue;
            }
            for (int py = 0; py < out.height(); ++py)
                for (int px = 0; px < out.width(); ++px) {
                    const uint32_t c = At(out, px, py);
                    QVERIFY2(c == kBackground || c == kColourWhite || c == kColourBlack || c == red ||
                                 c == fill || c == 0x555555u,
                             qPrintable(QString::number(c, 16)));
                }
        }
    }
}

void TestCompositor::textPlacement_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("zoom"); // window pixels per world unit
    QTest::addColumn<int>("lfWidth");
    QTest::addColumn<bool>("upright");
    QTest::newRow("level") << 0.0f << 1.0f << 1.0f << 0 << true;
    QTest::newRow("enlarged") << 0.0f << 2.0f << 1.0f << 0 << true;
    QTest::newRow("quarter turn") << 90.0f << 1.0f << 1.0f << 0 << false;
    QTest::newRow("three quarters") << 270.0f << 1.0f << 1.0f << 0 << false;
    // A font of a set width keeps its proportions at every zoom and scale.
    QTest::newRow("stretched") << 0.0f << 1.0f << 1.0f << 40 << true;
    QTest::newRow("stretched, zoomed in") << 0.0f << 1.0f << 2.0f << 24 << true;
    QTest::newRow("stretched, zoomed out") << 0.0f << 1.0f << 0.5f << 40 << true;
    QTest::newRow("condensed, enlarged") << 0.0f << 2.5f << 1.0f << 12 << true;
}

void TestCompositor::textPlacement()
{
    QFETCH(float, angle);
    QFETCH(float, scale);
    QFETCH(float, zoom);
    QFETCH(int, lfWidth);
    QFETCH(bool, upright);
    PlacedRaster raster;
    TextTag tag;
    tag.font.lfWidth = lfWidth;
    RenderText(raster, tag, "HHHH", 0x000000, 0, 0, angle, scale);
    ViewMapping mapping;
    mapping.unitsPerPixel = 1.0f / zoom;
    mapping.SetPixelRect(0, 0, 400, 400);
    QImage image = Solid(400, 400, kColourWhite);
    DrawTextTag(image, tag, mapping, raster, angle * kRadiansPerDegree);
    const QRect ink = InkBox(image, kColourWhite, image.rect());
    QVERIFY(!ink.isEmpty());
    // The text is centred on the text tag's place (pixel 200, 200), give or take
    // the space between the cell and the glyphs.
    const float k = scale * zoom;
    const QPointF centre = QRectF(ink).center();
    const float slack = 6 * k;
    QVERIFY2(std::abs(centre.x() - 200) <= slack && std::abs(centre.y() - 200) <= slack,
             qPrintable(QString("ink %1,%2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(ink.width() > ink.height(), upright);
    // The drawn text spans its tag's box.
    const int length = std::max(ink.width(), ink.height());
    QVERIFY2(std::abs(length - tag.width * k) <= 4 * k + 2,
             qPrintable(QString("ink %1 long, box %2").arg(length).arg(tag.width * k)));
    // The world bounds of the raster take the turned size.
    QCOMPARE(raster.width > raster.height, upright);
    // The font record is left as it was.
    QCOMPARE(tag.font.lfHeight, -32);
    QCOMPARE(tag.font.lfWidth, lfWidth);
}

void TestCompositor::largeTextLooksAsQtDrawsIt_data()
{
    QTest::addColumn<int>("em");
    QTest::addColumn<float>("angle");
    QTest::addColumn<bool>("underline");
    QTest::newRow("just above the glyph cache") << 65 << 0.0f << false;
    QTest::newRow("large, turned") << 150 << 30.0f << false;
    QTest::newRow("large, underlined") << 120 << 0.0f << true;
}

// Above Qt's glyph cache, the text is drawn from its outlines as Qt draws it,
// only glyph by glyph: the same pixels as Qt's own drawing.
void TestCompositor::largeTextLooksAsQtDrawsIt()
{
    QFETCH(int, em);
    QFETCH(float, angle);
    QFETCH(bool, underline);
    LogFont record;
    record.lfHeight = -em;
    record.lfUnderline = underline ? 1 : 0;
    const QFont font = ToQFont(record);
    const QString text = QStringLiteral("Wag Ji");
    const float a = angle * kRadiansPerDegree;
    const QTransform world(std::cos(a), -std::sin(a), std::sin(a), std::cos(a), -40, 120);
    QImage ours = Solid(500, 300, kColourWhite);
    QRect touched;
    {
        QPainter painter(&ours);
        touched = DrawText(painter, world, text, font, 0x203040);
    }
    QImage qts = Solid(500, 300, kColourWhite);
    {
        QPainter painter(&qts);
        painter.setTransform(world);
        painter.setFont(font);
        painter.setPen(QColorFromColorRef(0x203040));
        painter.drawText(QPointF(0, QFontMetrics(font).ascent()), text);
    }
    const QRect ink = InkBox(qts, kColourWhite, qts.rect());
    QVERIFY(!ink.isEmpty());
    QVERIFY(touched.contains(ink));
    if (underline) {
        // Qt draws its underline a little differently; the glyphs are the same.
        QVERIFY(InkBox(ours, kColourWhite, ours.rect()).intersects(ink));
        return;
    }
    QCOMPARE(ours, qts);
}

// Glyphs far longer one way than the other, from a stretched face or a
// one-way scale, pass Qt's test for its glyph cache by their area; drawn from
// there, they crashed in Qt when FreeType could not render them. They are
// drawn from their outlines, as long as their advance says.
void TestCompositor::textLongOneWayKeepsItsLength_data()
{
    QTest::addColumn<int>("em");
    QTest::addColumn<int>("lfWidth");
    QTest::addColumn<double>("scaleX");
    QTest::addColumn<double>("scaleY");
    QTest::newRow("scaled 30 times one way, 1/30 the other") << 40 << 0 << 30.0 << 1.0 / 30.0;
    QTest::newRow("stretched face, small em") << 20 << 400 << 1.0 << 1.0;
    QTest::newRow("stretched face, scaled down the other way") << 48 << 800 << 1.0 << 0.05;
}

void TestCompositor::textLongOneWayKeepsItsLength()
{
    QFETCH(int, em);
    QFETCH(int, lfWidth);
    QFETCH(double, scaleX);
    QFETCH(double, scaleY);
    LogFont record;
    record.lfHeight = -em;
    record.lfWidth = lfWidth;
    const QFont font = ToQFont(record);
    const QString text = QStringLiteral("Wag Ji");
    const double length = QFontMetricsF(font).horizontalAdvance(text) * scaleX;
    QImage image = Solid(static_cast<int>(length) + 200, 200, kColourWhite);
    {
        QPainter painter(&image);
        DrawText(painter, QTransform(scaleX, 0, 0, scaleY, 100, 50), text, font, 0x000000);
    }
    const QRect ink = InkBox(image, kColourWhite, image.rect());
    QVERIFY(!ink.isEmpty());
    QVERIFY2(std::abs(ink.width() - length) < 0.15 * length,
             qPrintable(QString("ink %1 long, advance %2").arg(ink.width()).arg(length)));
    QVERIFY(ink.height() <= em * scaleY * 1.5 + 2);
}

// A glyph that no installed face has is drawn by Qt as an em square; at a
// giant size it stays a thin square, never an em-sized image of one.
void TestCompositor::giantMissingGlyphsDrawOnlyWhatShows_data()
{
    QTest::addColumn<int>("lfWidth");
    QTest::newRow("giant") << 0;
    QTest::newRow("giant, stretched as far as it goes") << 100000;
}

void TestCompositor::giantMissingGlyphsDrawOnlyWhatShows()
{
    QFETCH(int, lfWidth);
    LogFont record;
    record.lfHeight = -16384;
    record.lfWidth = lfWidth;
    // Syriac, Gurmukhi, Bengali and a private-use letter, then Latin.
    const QString text = QString::fromUtf16(u"\u0710\u0A15\u0995\uE000ww").repeated(40);
    QImage image = Solid(96, 64, kColourWhite);
    QRect touched;
    {
        QPainter painter(&image);
        touched = DrawText(painter, QTransform::fromTranslate(-30000, -200), text, record, 0x000000);
    }
    QVERIFY(image.rect().contains(touched));
    // Far off the device, nothing is drawn and nothing touched.
    QImage far = Solid(96, 64, kColourWhite);
    QPainter painter(&far);
    QVERIFY(
        DrawText(painter, QTransform::fromTranslate(2147483647.0, -2147483648.0), text, record, 0).isEmpty());
    painter.end();
    QCOMPARE(far, Solid(96, 64, kColourWhite));
}

void TestCompositor::selectionFrameHandles_data()
{
    QTest::addColumn<bool>("cornersOnly");
    QTest::newRow("picture") << false;
    QTest::newRow("text tag") << true;
}

void TestCompositor::selectionFrameHandles()
{
    QFETCH(bool, cornersOnly);
    const uint32_t grey = 0x808080;
    QImage image = Solid(kW, kH, grey);
    WorldRect bounds;
    bounds.Set(-50, -25, 50, 25); // pixels 50..150 × 25..75
    {
        QPainter painter(&image);
        DrawSelectionFrame(painter, Window(), bounds, 5.0f, {25, 0}, cornersOnly);
    }
    const QPoint handles[] = {{50, 25},  {100, 25}, {150, 25}, {50, 50},
                              {150, 50}, {50, 75},  {100, 75}, {150, 75}};
    for (int i = 0; i < 8; ++i) {
        const bool edgeMiddle = i == 1 || i == 3 || i == 4 || i == 6;
        const QPoint c = handles[i];
        const uint32_t inside = At(image, c.x() - 3, c.y() - 3);
        QCOMPARE(inside, (cornersOnly && edgeMiddle) ? grey : kColourWhite);
    }
    // A handle is a 10 × 10 square from (X − 5, Y − 5): black outline, white inside.
    QCOMPARE(At(image, 45, 20), kColourBlack);
    QCOMPARE(At(image, 54, 20), kColourBlack);
    QCOMPARE(At(image, 45, 29), kColourBlack);
    QCOMPARE(At(image, 44, 20), grey);
    QCOMPARE(At(image, 55, 20), grey);
    QCOMPARE(At(image, 45, 19), grey);
    QCOMPARE(At(image, 45, 30), grey);
    // The frame's edges and the line to the rotation handle at (125, 50).
    QCOMPARE(At(image, 75, 25), kColourBlack);
    QCOMPARE(At(image, 50, 40), kColourBlack);
    QCOMPARE(At(image, 110, 50), kColourBlack);
    QCOMPARE(At(image, 122, 47), kColourWhite);
    QCOMPARE(At(image, 100, 60), grey);
}

void TestCompositor::handlesNearTheEdgeAreNotDrawn()
{
    const uint32_t grey = 0x808080;
    QImage image = Solid(kW, kH, grey);
    WorldRect bounds;
    bounds.Set(-97, -25, 50, 48); // top-left corner within 5 units of the window's edges
    {
        QPainter painter(&image);
        DrawSelectionFrame(painter, Window(), bounds, 5.0f, {0, 0}, false);
    }
    QCOMPARE(At(image, 0, 0), grey);
    QCOMPARE(At(image, 147, 72), kColourWhite); // the bottom-right handle is drawn
    // The left edge is still drawn, pressed onto the window's border at x = 3.
    QCOMPARE(At(image, 3, 60), kColourBlack);
}

void TestCompositor::printPageRect_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("A4 at 600 dpi") << 4760 << QRect(0, 87, 4760, 2695);  // 2695.0
    QTest::newRow("rounds up") << 1000 << QRect(0, 87, 1000, 566);       // 566.176
    QTest::newRow("rounds half up") << 4800 << QRect(0, 87, 4800, 2718); // 2717.64
    QTest::newRow("zero") << 0 << QRect(0, 87, 0, 0);
}

void TestCompositor::printPageRect()
{
    QFETCH(int, width);
    QFETCH(QRect, expected);
    QCOMPARE(PrintPageRect(width), expected);
}

void TestCompositor::printRasterFillsPageRect()
{
    QImage page = Solid(1000, 800, kColourWhite);
    {
        QPainter painter(&page);
        PrintRaster(painter, Solid(300, 100, 0x0000FF), PrintPageRect(1000));
    }
    QCOMPARE(At(page, 500, 86), kColourWhite);
    QCOMPARE(At(page, 500, 87), 0x0000FFu);
    QCOMPARE(At(page, 0, 652), 0x0000FFu);
    QCOMPARE(At(page, 999, 400), 0x0000FFu);
    QCOMPARE(At(page, 500, 653), kColourWhite);
}

QTEST_MAIN(TestCompositor)
#include "test_compositor.moc"
