#include "output/SkinPage.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "output/AtomicFile.h"
#include "render/SkinCompositor.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace vormica::output {

namespace {

constexpr char kCreator[] = "Brevant Duzev";

QString PrintDocumentName()
{
    return base::LoadLocalizedString(base::str::kPrintDocName);
}

} // namespace

QRect SkinRectOnPage(const render::PageGeometry &page)
{
    return render::PrintPageRect(page.paintRect.width());
}

void DrawSkinPage(QPainter &painter, const QImage &skinRaster, const render::PageGeometry &page)
{
    render::PrintRaster(painter, skinRaster, SkinRectOnPage(page));
}

bool PrintSkinPage(QPrinter &printer, const QImage &skinRaster)
{
    printer.setDocName(PrintDocumentName());
    printer.setCreator(QString::fromLatin1(kCreator));
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    DrawSkinPage(painter, skinRaster, render::PageGeometryOf(printer));
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        return false;
    }
    return painter.end() && printer.printerState() != QPrinter::Error;
}

bool WriteSkinPdf(const QImage &skinRaster, const QString &path, const QPageLayout &layout, int dotsPerInch,
                  QString *reason)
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
            DrawSkinPage(painter, skinRaster, render::PageGeometryOf(writer));
            return painter.end();
        },
        reason);
}

} // namespace vormica::output
