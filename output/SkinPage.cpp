#include "output/SkinPage.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "output/AtomicFile.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace vormica::output {

namespace {

constexpr char kCreator[] = "Brevant Duzev";
constexpr double kMmPerInch = 25.4;

QString PrintDocumentName()
{
    return base::LoadLocalizedString(base::str::kPrintDocName);
}

} // namespace

QRectF SkinRectOnPage(const render::PageGeometry &page)
{
    const double pixelsPerMm = page.dotsPerInch / kMmPerInch;
    const double width =
        page.skinWidthMm > 0.0 ? page.skinWidthMm * pixelsPerMm : double(page.paintRect.width());
    return QRectF(page.paintRect.left(), page.paintRect.top() + kSkinTopMm * pixelsPerMm, width,
                  width * kSkinHeightPerWidth);
}

void DrawSkinPage(QPainter &painter, const QImage &skinRaster, const render::PageGeometry &page)
{
    const QRectF onPage = SkinRectOnPage(page);
    if (skinRaster.isNull() || onPage.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // A PDF would keep the picture as a JPEG otherwise: blocks, and flat
    // colours that are not the design's.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.drawImage(onPage, skinRaster);
    painter.restore();
}

bool PrintSkinPage(QPrinter &printer, const QImage &skinRaster, double skinWidthMm)
{
    printer.setDocName(PrintDocumentName());
    printer.setCreator(QString::fromLatin1(kCreator));
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    render::PageGeometry page = render::PageGeometryOf(printer);
    page.skinWidthMm = skinWidthMm;
    DrawSkinPage(painter, skinRaster, page);
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        return false;
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

bool WriteSkinPdf(const QImage &skinRaster, const QString &path, const QPageLayout &layout, int dotsPerInch,
                  double skinWidthMm, QString *reason)
{
    return WriteFileAtomically(
        path,
        [&](QIODevice &out) {
            QPdfWriter writer(&out);
            writer.setResolution(dotsPerInch);
            writer.setPageLayout(layout);
            writer.setTitle(PrintDocumentName());
            writer.setCreator(QString::fromLatin1(kCreator));
            QPainter painter;
            if (!painter.begin(&writer))
                return false;
            render::PageGeometry page = render::PageGeometryOf(writer);
            page.skinWidthMm = skinWidthMm;
            DrawSkinPage(painter, skinRaster, page);
            return painter.end();
        },
        reason);
}

} // namespace vormica::output
