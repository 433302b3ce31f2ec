/*
 * Places a skin on a printed or PDF page and draws it there, with the options PageOptions names.
 * SkinRectOnPage fixes the skin's rectangle in device pixels. DrawSkinPage applies the printer
 * correction, then draws either the cut line or the skin, then the registration marks if asked.
 * The skin is composed at the size ComposedSkinSize derives from the resolution and a byte budget,
 * and the raster is drawn instead when composing would be no sharper or fails. PrintOnePage and
 * WriteOnePagePdf wrap any one-page painter in a print job or an atomically written PDF, and the
 * skin and calibration pages both go through them.
 */
#include "output/SkinPage.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "output/AtomicFile.h"
#include "output/PrinterCorrection.h"
#include "render/RasterBudget.h"

#include <QIODevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>

#include <cmath>

namespace vormica::output {

namespace {

constexpr char kCreator[] = "Brevant Duzev";
constexpr double kMmPerInch = 25.4;
// The cut line of an outline test print.
constexpr double kCutLineMm = 0.25;

QString PrintDocumentName()
{
    return base::LoadLocalizedString(base::str::kPrintDocName);
}

// The outline (fractions of the skin) on the page.
QPolygonF OutlineOnPage(const QPolygonF &fractions, const QRectF &onPage)
{
    QPolygonF polygon;
    polygon.reserve(fractions.size());
    // Example: fraction (0.5, 1.0) on a rectangle at (100, 200) sized 1000 × 566 lands at (600,
    // 766).
    for (const QPointF &f : fractions)
        polygon << QPointF(onPage.left() + f.x() * onPage.width(), onPage.top() + f.y() * onPage.height());
    return polygon;
}

void DrawCutLine(QPainter &painter, const SkinSource &skin, const QRectF &onPage, double pixelsPerMm)
{
    const QPolygonF outline = OutlineOnPage(skin.Outline(), onPage);
    // A raster alone has no outline, and fewer than three points enclose nothing, so no line is
    // drawn.
    if (outline.size() < 3)
        return;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The pen width is in device pixels, so the line is 0.25 mm on any resolution.
    painter.setPen(QPen(Qt::black, kCutLineMm * pixelsPerMm, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(outline);
}

void DrawSkin(QPainter &painter, const SkinSource &skin, const QRectF &onPage, int dotsPerInch)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A PDF would keep the picture as a JPEG otherwise: blocks, and flat
    // colours that are not the design's.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    // A raster alone is stretched into place, smoothly because of the hint above.
    if (!skin.Composes()) {
        painter.drawImage(onPage, skin.Raster());
        return;
    }
    const QSize pixels = ComposedSkinSize(onPage, dotsPerInch, skin.MostComposedBytes());
    // Where the design leaves too little of its memory budget for a page
    // sharper than the skin raster, the raster itself goes on the page.
    const bool cut = pixels != ComposedSkinSize(onPage, dotsPerInch);
    // The raster is drawn when no pixel fits, or when the budget-cut size is no wider than the
    // raster. Example: a 2000 px raster against a cut size of 1800 px draws the raster.
    const QImage composed =
        pixels.isEmpty() || (cut && pixels.width() <= skin.Raster().width()) ? QImage() : skin.ComposeAt(pixels);
    // ComposeAt gives a null image when it cannot allocate; the raster stands in.
    if (composed.isNull()) {
        painter.drawImage(onPage, skin.Raster());
        return;
    }
    const QRectF whole(onPage.topLeft(), QSizeF(pixels));
    // Within a pixel of onPage means the skin was composed at the device's own resolution, neither
    // capped nor cut.
    if (std::abs(whole.width() - onPage.width()) < 1.0 && std::abs(whole.height() - onPage.height()) < 1.0) {
        // One composed pixel a device pixel: placed on whole pixels, unscaled,
        // and marked so that no viewer smooths it.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // Rounding puts each composed pixel on one device pixel, with no resampling.
        painter.drawImage(QPointF(std::round(onPage.left()), std::round(onPage.top())), composed);
    } else {
        painter.drawImage(onPage, composed);
    }
}

void DrawRegistrationMarks(QPainter &painter, const QRectF &onPage, double pixelsPerMm)
{
    // The marks are built in mm from the skin's corner and mapped onto the page. They are drawn
    // under any correction already set, so they move with the skin.
    const double widthMm = onPage.width() / pixelsPerMm;
    QTransform toPage;
    toPage.translate(onPage.left(), onPage.top());
    toPage.scale(pixelsPerMm, pixelsPerMm);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Filled with no pen, so each shape is exactly its stated size.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(toPage.map(RegistrationMarks(widthMm)));
}

} // namespace

QPainterPath RegistrationMarks(double skinWidthMm)
{
    constexpr double size = 5.0, thick = 0.5;
    const double width = skinWidthMm, height = skinWidthMm * kSkinHeightPerWidth;
    QPainterPath marks;
    // Below 20 mm wide the corner marks would crowd each other, and no marks are made.
    if (width < 4 * size)
        return marks;
    marks.addRect(0, 0, size, size);
    // Top right: along the top edge and down the right edge.
    marks.addRect(width - size, 0, size, thick);
    marks.addRect(width - thick, thick, thick, size - thick);
    // Bottom left: up the left edge and along the bottom edge.
    marks.addRect(0, height - size, thick, size - thick);
    marks.addRect(0, height - thick, size, thick);
    return marks;
}

QRectF SkinRectOnPage(const render::PageGeometry &page)
{
    const double pixelsPerMm = page.dotsPerInch / kMmPerInch;
    // Example at 600 dpi with 80 mm: about 1889.8 px wide and 1069.9 high, starting about 86.9 px
    // below the printable top.
    const double width =
        page.skinWidthMm > 0.0 ? page.skinWidthMm * pixelsPerMm : double(page.paintRect.width());
    return QRectF(page.paintRect.left(), page.paintRect.top() + kSkinTopMm * pixelsPerMm, width,
                  width * kSkinHeightPerWidth);
}

QSize ComposedSkinSize(const QRectF &onPage, int dotsPerInch, int64_t maxBytes)
{
    maxBytes = std::min(maxBytes, kMaxPageBytes);
    // An empty size when not even a single pixel fits the budget.
    if (onPage.isEmpty() || dotsPerInch <= 0 || maxBytes < render::RasterBytes(1, 1))
        return QSize(0, 0);
    // Never more pixels than the device has. Example: a 1200 dpi device gives scale 0.5, that is
    // 600 dpi.
    double scale = std::min(1.0, double(kMaxPrintDotsPerInch) / dotsPerInch);
    const double bytes = onPage.width() * scale * onPage.height() * scale * 4.0;
    if (bytes > double(maxBytes))
        scale *= std::sqrt(double(maxBytes) / bytes);
    int w = std::max(1, int(std::floor(onPage.width() * scale + 0.5)));
    int h = std::max(1, int(std::floor(onPage.height() * scale + 0.5)));
    // Trims both sides a pixel at a time until RasterBytes fits; 1 × 1 always fits, by the check
    // above.
    while (render::RasterBytes(w, h) > maxBytes && (w > 1 || h > 1)) {
        w = std::max(1, w - 1);
        h = std::max(1, h - 1);
    }
    return {w, h};
}

void DrawSkinPage(QPainter &painter, const SkinSource &skin, const render::PageGeometry &page,
                  const PageOptions &options)
{
    const QRectF onPage = SkinRectOnPage(page);
    if (skin.IsNull() || onPage.isEmpty())
        return;
    const double pixelsPerMm = page.dotsPerInch / kMmPerInch;
    // save/restore confines the correction transform and the render hints the draw calls set to
    // this page.
    painter.save();
    if (!options.calibration.IsIdentity())
        painter.setTransform(CalibrationTransform(options.calibration, onPage, page.dotsPerInch), true);
    if (options.outlineOnly)
        DrawCutLine(painter, skin, onPage, pixelsPerMm);
    else
        DrawSkin(painter, skin, onPage, page.dotsPerInch);
    if (options.registrationMarks)
        DrawRegistrationMarks(painter, onPage, pixelsPerMm);
    painter.restore();
}

bool PrintOnePage(QPrinter &printer, const QString &title, double skinWidthMm, const OnePagePainter &paint)
{
    printer.setDocName(title);
    printer.setCreator(QString::fromLatin1(kCreator));
    // Asks for the first page only: the job is always one page.
    printer.setFromTo(1, 1);
    QPainter painter;
    // A job that cannot begin is left before any page is started.
    if (!painter.begin(&printer))
        return false;
    // Read after begin(), from the printer as it will print.
    render::PageGeometry page = render::PageGeometryOf(printer);
    page.skinWidthMm = skinWidthMm;
    paint(painter, page);
    // An error during painting aborts the job instead of finishing it.
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        return false;
    }
    // Printed only when end() succeeds and the printer still reports no error.
    return painter.end() && printer.printerState() != QPrinter::Error;
}

bool WriteOnePagePdf(const QString &path, const QPageLayout &layout, int dotsPerInch, const QString &title,
                     double skinWidthMm, const OnePagePainter &paint, QString *reason)
{
    return WriteFileAtomically(
        path,
        [&](QIODevice &out) {
            // Writes into the device WriteFileAtomically supplies. Returning false from this
            // lambda leaves no file at `path`.
            QPdfWriter writer(&out);
            // Set before begin(), so the geometry read below counts in these device pixels.
            writer.setResolution(dotsPerInch);
            writer.setPageLayout(layout);
            writer.setTitle(title);
            writer.setCreator(QString::fromLatin1(kCreator));
            QPainter painter;
            if (!painter.begin(&writer))
                return false;
            render::PageGeometry page = render::PageGeometryOf(writer);
            page.skinWidthMm = skinWidthMm;
            paint(painter, page);
            return painter.end();
        },
        reason);
}

bool PrintSkinPage(QPrinter &printer, const SkinSource &skin, double skinWidthMm, const PageOptions &options)
{
    // The document name is looked up in the current language on each call.
    return PrintOnePage(printer, PrintDocumentName(), skinWidthMm,
                        [&](QPainter &painter, const render::PageGeometry &page) {
                            DrawSkinPage(painter, skin, page, options);
                        });
}

bool WriteSkinPdf(const SkinSource &skin, const QString &path, const QPageLayout &layout, int dotsPerInch,
                  double skinWidthMm, QString *reason, const PageOptions &options)
{
    return WriteOnePagePdf(path, layout, dotsPerInch, PrintDocumentName(), skinWidthMm,
                           [&](QPainter &painter, const render::PageGeometry &page) {
                               DrawSkinPage(painter, skin, page, options);
                           },
                           reason);
}

} // namespace vormica::output
