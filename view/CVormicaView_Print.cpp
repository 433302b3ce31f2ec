#include "view/CVormicaView.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogSeam.h"
#include "render/SkinCompositor.h"
#include "view/PrinterSeam.h"

#include <QPainter>
#include <QPrinter>

namespace vormica::view {

namespace {

// The same text in every language.
constexpr char kNoPrinterFound[] = "No printer found!";

} // namespace

void CVormicaView::DrawPrintPage(QPainter &painter, int printableWidth)
{
    if (!skinRasterValid || skinRaster.isNull() || printableWidth <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    render::PrintRaster(painter, skinRaster, printableWidth);
    painter.restore();
}

bool CVormicaView::PrintDirect(QPrinter &printer)
{
    if (!skinRasterValid)
        PrepareOffscreen();
    if (!skinRasterValid)
        return false;
    printer.setDocName(base::LoadLocalizedString(base::str::kPrintDocName));
    printer.setFromTo(1, 1);
    QPainter painter;
    // A job that cannot begin is abandoned before any page.
    if (!painter.begin(&printer))
        return false;
    DrawPrintPage(painter, printer.width());
    if (printer.printerState() == QPrinter::Error) {
        printer.abort();
        painter.end();
        return false;
    }
    return painter.end();
}

void CVormicaView::OnFilePrint()
{
    if (!services.printers)
        return;
    if (!skinRasterValid)
        PrepareOffscreen();
    QPrinter printer(QPrinter::HighResolution);
    switch (services.printers->ChoosePrinter(printer, this)) {
    case PrinterSeam::Choice::Cancelled:
        return;
    case PrinterSeam::Choice::NoPrinter:
        if (services.dialogs)
            services.dialogs->ShowMessage(QString::fromLatin1(kNoPrinterFound), QString(),
                                          dialogs::MessageButtons::Ok);
        return;
    case PrinterSeam::Choice::Printer:
        PrintDirect(printer);
        return;
    }
}

void CVormicaView::OnFilePrintPreview()
{
    if (!services.printers)
        return;
    if (!skinRasterValid)
        PrepareOffscreen();
    services.printers->ShowPreview(this, [this](QPainter &painter, int printableWidth) {
        DrawPrintPage(painter, printableWidth);
    });
}

} // namespace vormica::view
