#include "view/ViewPrinting.h"

#include "dialogs/DialogSeam.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "output/DesignOutput.h"
#include "output/SkinPage.h"
#include "view/CVormicaView.h"

#include <QPainter>
#include <QPrinter>

namespace vormica::view {

namespace {

double SkinWidthMm(const CVormicaView &view)
{
    return view.Document() && view.Catalogue()
               ? output::PaperOf(*view.Document(), *view.Catalogue()).skinWidthMm
               : 0.0;
}

} // namespace

void PrintDesign(CVormicaView &view)
{
    dialogs::PrinterSeam *printers = view.Services().printers;
    if (!printers)
        return;
    if (!view.SkinRasterValid())
        view.PrepareOffscreen();
    QPrinter printer(QPrinter::HighResolution);
    switch (printers->ChoosePrinter(printer, &view)) {
    case dialogs::PrinterSeam::Choice::Cancelled:
        return;
    case dialogs::PrinterSeam::Choice::NoPrinter:
        view.Commands().ShowMessage(QString::fromLatin1(output::kNoPrinterFound));
        return;
    case dialogs::PrinterSeam::Choice::Printer:
        if (view.SkinRasterValid())
            output::PrintSkinPage(printer, view.SkinRaster(), SkinWidthMm(view));
        return;
    }
}

void PreviewDesign(CVormicaView &view)
{
    dialogs::PrinterSeam *printers = view.Services().printers;
    if (!printers)
        return;
    if (!view.SkinRasterValid())
        view.PrepareOffscreen();
    printers->ShowPreview(&view, [&view](QPainter &painter, const render::PageGeometry &page) {
        if (!view.SkinRasterValid())
            return;
        render::PageGeometry onPaper = page;
        onPaper.skinWidthMm = SkinWidthMm(view);
        output::DrawSkinPage(painter, view.SkinRaster(), onPaper);
    });
}

} // namespace vormica::view
