#include "view/CVormicaView.h"

#include "dialogs/DialogSeam.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "output/DesignOutput.h"
#include "output/SkinPage.h"

#include <QPainter>
#include <QPrinter>

namespace vormica::view {

namespace {

double SkinWidthMm(const document::CVormicaDoc *doc, const catalogue::Catalogue *catalogue)
{
    return doc && catalogue ? output::PaperOf(*doc, *catalogue).skinWidthMm : 0.0;
}

} // namespace

void CVormicaView::OnFilePrint()
{
    if (!services.printers)
        return;
    if (!skinRasterValid)
        PrepareOffscreen();
    QPrinter printer(QPrinter::HighResolution);
    switch (services.printers->ChoosePrinter(printer, this)) {
    case dialogs::PrinterSeam::Choice::Cancelled:
        return;
    case dialogs::PrinterSeam::Choice::NoPrinter:
        if (services.dialogs)
            services.dialogs->ShowMessage(QString::fromLatin1(output::kNoPrinterFound), QString(),
                                          dialogs::MessageButtons::Ok);
        return;
    case dialogs::PrinterSeam::Choice::Printer:
        if (skinRasterValid)
            output::PrintSkinPage(printer, skinRaster, SkinWidthMm(document_, catalogue_));
        return;
    }
}

void CVormicaView::OnFilePrintPreview()
{
    if (!services.printers)
        return;
    if (!skinRasterValid)
        PrepareOffscreen();
    services.printers->ShowPreview(this, [this](QPainter &painter, const render::PageGeometry &page) {
        if (!skinRasterValid)
            return;
        render::PageGeometry onPaper = page;
        onPaper.skinWidthMm = SkinWidthMm(document_, catalogue_);
        output::DrawSkinPage(painter, skinRaster, onPaper);
    });
}

} // namespace vormica::view
