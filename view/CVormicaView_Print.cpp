#include "view/CVormicaView.h"

#include "dialogs/DialogSeam.h"
#include "dialogs/PrinterSeam.h"
#include "output/SkinPage.h"

#include <QPainter>
#include <QPrinter>

namespace vormica::view {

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
            output::PrintSkinPage(printer, skinRaster);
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
        if (skinRasterValid)
            output::DrawSkinPage(painter, skinRaster, page);
    });
}

} // namespace vormica::view
