#include "render/ColorRef.h"
#include "render/KeyColours.h"
#include "render/PlacedRaster.h"
#include "render/RasterOps.h"
#include "render/SkinCompositor.h"

#include <QBuffer>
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
    raster.rotationDirty = 1;
    raster.PrepareForDrawing();
}

// A picture of one colour, prepared at the given place and angle.
void LoadPicture(PlacedRaster &picture, const QImage &image, float x, float y, float angle = 0,
                 float scale = 1)
{
    QVERIFY(picture.LoadPictureFromBytes(Png(image)) == 1);
    picture.restorePending = 1;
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

} // namespace

class TestCompositor : public QObject {
    Q_OBJECT
private slots:
    void emptyDesign();
    void pictureOutsideViewDrawsNothing();
    void pictureInColourInsideGreyOutside_data();
    void pictureInColourInsideGreyOutside();
    void insideOnlyShowsWhiteOutside();
    void textShowsOutsideInNormalMode();
    void outlinePartlyOutsideViewFillsVisiblePart();
    void outlineWithoutPoints();
    void matchesLayerByLayerComposition_data();
    void matchesLayerByLayerComposition();
    void targetOfWrongSizeIsLeftAlone();
    void textPlacement_data();
    void textPlacement();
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

void TestCompositor::textPlacement_data()
{
    QTest::addColumn<float>("angle");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("upright");
    QTest::newRow("level") << 0.0f << 1.0f << true;
    QTest::newRow("enlarged") << 0.0f << 2.0f << true;
    QTest::newRow("quarter turn") << 90.0f << 1.0f << false;
    QTest::newRow("three quarters") << 270.0f << 1.0f << false;
}

void TestCompositor::textPlacement()
{
    QFETCH(float, angle);
    QFETCH(float, scale);
    QFETCH(bool, upright);
    PlacedRaster raster;
    TextTag tag;
    RenderText(raster, tag, "HHHH", 0x000000, 0, 0, angle, scale);
    ViewMapping mapping;
    mapping.SetPixelRect(0, 0, 400, 400);
    QImage image = Solid(400, 400, kColourWhite);
    DrawTextTag(image, tag, mapping, raster, angle * kRadiansPerDegree);
    const QRect ink = InkBox(image, kColourWhite, image.rect());
    QVERIFY(!ink.isEmpty());
    // The text is centred on the text tag's place (pixel 200, 200), give or take
    // the space between the cell and the glyphs.
    const QPointF centre = QRectF(ink).center();
    const float slack = 6 * scale;
    QVERIFY2(std::abs(centre.x() - 200) <= slack && std::abs(centre.y() - 200) <= slack,
             qPrintable(QString("ink %1,%2").arg(centre.x()).arg(centre.y())));
    QCOMPARE(ink.width() > ink.height(), upright);
    const int length = std::max(ink.width(), ink.height());
    QVERIFY(std::abs(length - tag.width * scale) <= 4 * scale);
    // The world bounds of the raster take the turned size.
    QCOMPARE(raster.width > raster.height, upright);
    // The font record is left as it was.
    QCOMPARE(tag.font.lfHeight, -32);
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
