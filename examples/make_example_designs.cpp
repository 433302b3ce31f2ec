// Draws the pictures of the sample designs and saves the designs, placed as
// the new skin wizard would place them. Everything is drawn here: no image
// comes from elsewhere.
//
//   vormica_make_examples OUTPUT_FOLDER [CATALOGUE]
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace vormica;

namespace {

// Paints the sky over the top 62% of the height, then the sun centred on that horizon with radius
// h*0.2, then the sea, which covers the sun's lower half because it is filled afterwards; the sky
// fill takes int(h*0.62)+1 rows, 249 for h=400, so no unpainted row is left where the sea begins.
QImage Sunset(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h * 0.62);
    sky.setColorAt(0.0, QColor(38, 28, 92));
    sky.setColorAt(0.45, QColor(200, 70, 110));
    sky.setColorAt(0.8, QColor(250, 150, 70));
    sky.setColorAt(1.0, QColor(255, 205, 120));
    p.fillRect(0, 0, w, int(h * 0.62) + 1, sky);
    QRadialGradient sun(w * 0.5, h * 0.62, h * 0.2);
    sun.setColorAt(0.0, QColor(255, 250, 210));
    sun.setColorAt(0.7, QColor(255, 210, 110));
    sun.setColorAt(1.0, QColor(255, 170, 80, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.5, h * 0.62), h * 0.2, h * 0.2);
    QLinearGradient sea(0, h * 0.62, 0, h);
    sea.setColorAt(0.0, QColor(120, 60, 110));
    sea.setColorAt(1.0, QColor(20, 24, 70));
    p.fillRect(QRectF(0, h * 0.62, w, h * 0.38 + 1), sea);
    // Glints of the sun on the water.
    p.setPen(QPen(QColor(255, 200, 120), 3));
    // Fourteen glints start at 64% of the height and step down by 2.5% of it, each narrower than
    // the last: the half-length falls from 12% of the width by 0.7% a line, so for w=640 it goes
    // from 76.8 down to 18.56 pixels.
    for (int i = 0; i < 14; ++i) {
        const double y = h * 0.64 + i * h * 0.025;
        const double half = w * (0.12 - i * 0.007);
        p.drawLine(QPointF(w * 0.5 - half, y), QPointF(w * 0.5 + half, y));
    }
    // Two distant islands.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 50));
    QPainterPath islands;
    // Two subpaths, one rising from the left edge and one reaching the right edge, filled with the
    // brush alone because the pen was turned off above.
    islands.moveTo(0, h * 0.62);
    islands.cubicTo(w * 0.08, h * 0.5, w * 0.2, h * 0.52, w * 0.3, h * 0.62);
    islands.moveTo(w * 0.72, h * 0.62);
    islands.cubicTo(w * 0.8, h * 0.56, w * 0.9, h * 0.55, w, h * 0.6);
    islands.lineTo(w, h * 0.62);
    p.drawPath(islands);
    return image;
}

// Twelve bands, each filled from its sine-shaped top down to the bottom edge, so every later band
// covers the lower part of the earlier ones; band b has its mean line at h*(b+1)/12, so the last
// band's line lies on the bottom edge.
QImage Waves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, w, h, QColor(230, 244, 250));
    for (int band = 0; band < 12; ++band) {
        QPainterPath wave;
        const double base = h * (band + 1) / 12.0;
        wave.moveTo(0, h);
        for (int x = 0; x <= w; x += 4)
            wave.lineTo(x, base + std::sin((x + band * 37) * 0.025) * h * 0.035);
        wave.lineTo(w, h);
        wave.closeSubpath();
        // Green rises to at most 214 and blue to at most 230 over the twelve bands, so the
        // min(255) clamps never take effect.
        const int shade = 60 + band * 14;
        p.fillPath(wave, QColor(10, std::min(255, shade), std::min(255, 120 + band * 10)));
    }
    return image;
}

// Colours 10-pixel cells with an index mixed from the cell's column and row, taken mod 6; for
// column 1, row 2 that is 7+6+2 = 15, and 15 % 6 = 3 gives QColor(69, 123, 157). Cells crossing
// the right or bottom edge are clipped by the image.
QImage Tiles(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor colours[] = {QColor(230, 57, 70),  QColor(241, 250, 238), QColor(168, 218, 220),
                              QColor(69, 123, 157), QColor(29, 53, 87),    QColor(244, 162, 97)};
    const int cell = 10;
    for (int y = 0; y < h; y += cell)
        for (int x = 0; x < w; x += cell)
            p.fillRect(x, y, cell, cell,
                       colours[((x / cell) * 7 + (y / cell) * 3 + (x / cell) * (y / cell)) % 6]);
    return image;
}

// Encodes through Qt's image writer into an in-memory buffer; `quality` is passed on as given, so
// -1 leaves the writer's default.
QByteArray Encode(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The default placement of a new picture or text, fitted to the outline for
// the picture, as the view's default position command sets it.
void PlaceAtDefault(render::PlacedRaster &raster, const catalogue::Catalogue &catalogue, int caseIndex,
                    int transformation, const render::OutlineShape *fitTo)
{
    // Starts from the catalogue's placement for this case and transformation, then, when an
    // outline is given and the raster has a size, replaces both scales with the larger of the two
    // ratios, so the aspect ratio is kept and the picture covers the outline's bounds; for bounds
    // 300x200 and a 640x400 picture, 300/1280 = 0.234 and 200/800 = 0.25, so 0.25 is used.
    const render::Placement t = catalogue.TransformationPlacement(caseIndex, 0, transformation);
    float sx = t.scaleX;
    float sy = t.scaleY;
    if (fitTo && raster.unrotatedWidth > 0 && raster.unrotatedHeight > 0) {
        const render::WorldRect b = fitTo->WorldBounds();
        const float byWidth = b.Width() / (2.0f * float(raster.unrotatedWidth));
        const float byHeight = b.Height() / (2.0f * float(raster.unrotatedHeight));
        sx = sy = byWidth > byHeight ? byWidth : byHeight;
    }
    // Scale and position come first, then the pivot derived from them, then the angle;
    // savedPlacement records the catalogue placement with the fitted scales, and restorePending is
    // set with it.
    raster.SetScaleAndPosition(t.x, t.y, sx, sy);
    raster.UpdatePivot();
    raster.SetAngle(t.angle);
    render::Placement p = t;
    p.scaleX = sx;
    p.scaleY = sy;
    raster.restorePending = true;
    raster.savedPlacement = p;
}

// One example design: the output file name, the drawn picture and the format it is encoded in, the
// case and paper indices, the background colour, an angle and a scale factor applied after the
// default placement, and an optional text tag.
struct Sample {
    const char *file;
    QImage picture;
    const char *format;
    int caseIndex;
    int paperIndex;
    uint32_t background;
    float extraAngle;
    float extraScale; // as if the user scaled the picture after placing it
    QString text;     // empty: no text tag
    uint32_t textColour;
};

// The picture reaches the document through a file, because LoadPicture and ImportPictureBytes take
// a path; the file is written beside the output and removed right after the import. Returns false
// when the write, decode, import or save fails.
bool MakeDesign(const Sample &s, const catalogue::Catalogue &catalogue, const QString &folder)
{
    const QString picturePath =
        QDir(folder).filePath(QStringLiteral(".picture-for-") + QLatin1String(s.file));
    {
        QFile f(picturePath);
        const QByteArray bytes = Encode(s.picture, s.format, 88);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return false;
    }
    document::CVormicaDoc doc;
    // The document starts from a new document's state before the case and paper are applied to it.
    doc.OnNewDocument();
    document::ApplyCaseAndPaper(doc, catalogue, s.caseIndex, s.paperIndex);
    const bool decoded = doc.picture.LoadPicture(picturePath) == 1;
    // The bytes are imported only when LoadPicture returned 1.
    const bool kept = decoded && doc.ImportPictureBytes(picturePath);
    QFile::remove(picturePath);
    if (!kept)
        return false;
    PlaceAtDefault(doc.picture, catalogue, s.caseIndex, catalogue::Catalogue::kPictureTransformation,
                   &doc.outline);
    // The extras act on top of the fitted placement: 2.0 doubles the fitted scale of the sunset,
    // and the waves are turned 12 degrees more and scaled by 1.6. The same scale, pivot and angle
    // order is kept, and savedPlacement is updated to match.
    render::Placement p = doc.picture.savedPlacement;
    p.angle += s.extraAngle;
    p.scaleX *= s.extraScale;
    p.scaleY *= s.extraScale;
    doc.picture.SetScaleAndPosition(p.x, p.y, p.scaleX, p.scaleY);
    doc.picture.UpdatePivot();
    doc.picture.SetAngle(p.angle);
    doc.picture.savedPlacement = p;
    doc.backgroundColour = s.background;
    doc.picture.fillColour = s.background;

    // A bold text tag on a white fill, rendered first and then placed at the text transformation
    // without fitting, so it keeps the catalogue's scale.
    if (!s.text.isEmpty()) {
        doc.textTag.shown = 1;
        doc.textTag.text = s.text;
        doc.textTag.colour = s.textColour;
        doc.textTag.font.lfWeight = 700;
        doc.textRaster.fillColour = 0xFFFFFF;
        doc.textRaster.RenderTextTag(doc.textTag);
        doc.hasTextTag = 1;
        PlaceAtDefault(doc.textRaster, catalogue, s.caseIndex, catalogue::Catalogue::kTextTransformation,
                       nullptr);
    }
    return doc.OnSaveDocument(QDir(folder).filePath(QLatin1String(s.file))) == document::FileResult::Ok;
}

} // namespace

// Uses the offscreen platform unless one is already set, so the tool runs without a display. Exits
// with 2 on a wrong argument count, 1 when the catalogue cannot be loaded or any design is not
// written, and 0 otherwise.
int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: vormica_make_examples OUTPUT_FOLDER [CATALOGUE]\n");
        return 2;
    }
    const QString folder = args[1];
    // Without a second argument the catalogue is searched for, and an empty path means none was
    // found.
    const QString cataloguePath = args.size() == 3 ? args[2] : catalogue::FindCatalogueFile();
    catalogue::Catalogue catalogue;
    if (cataloguePath.isEmpty() || !catalogue.Load(cataloguePath)) {
        std::fprintf(stderr, "cannot load the catalogue\n");
        return 1;
    }
    QDir().mkpath(folder);

    const Sample samples[] = {
        {"sunset-with-name.vormica", Sunset(640, 400), "png", 0, 0, 0xFFFFFF, 0.0f, 2.0f,
         QStringLiteral("Ana"), 0xFFFFFF},
        {"waves.vormica", Waves(480, 320), "jpeg", 2, 1, 0x00F0D8A8, 12.0f, 1.6f, QString(), 0},
        {"tiles.vormica", Tiles(160, 100), "bmp", 4, 0, 0x002F1F1F, 0.0f, 1.0f, QString(), 0},
    };
    int failures = 0;
    // A failed design does not stop the others; each one is counted and named on stderr.
    for (const Sample &s : samples) {
        if (!MakeDesign(s, catalogue, folder)) {
            std::fprintf(stderr, "%s: not written\n", s.file);
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
