#pragma once

#include "render/PageGeometry.h"

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace vormica::dialogs {

// The print dialog and the print preview, behind a seam so that tests choose
// a printer (a PDF file) or cancel without a modal window.
class PrinterSeam {
public:
    enum class Choice { Cancelled, NoPrinter, Printer };
    // Draws the page on a painter begun on a page of geometry `page`.
    using PagePainter = std::function<void(QPainter &painter, const render::PageGeometry &page)>;

    virtual ~PrinterSeam() = default;
    // The print dialog: no selection, no page numbers, copies by the printer,
    // no print-to-file box. On Printer, `printer` is set up for the job.
    virtual Choice ChoosePrinter(QPrinter &printer, QWidget *parent) = 0;
    // The print preview of the one page; printing from it uses `drawPage` too.
    virtual void ShowPreview(QWidget *parent, const PagePainter &drawPage) = 0;
};

// The real dialogs: QPrintDialog and QPrintPreviewDialog.
class CPrintDialogs : public PrinterSeam {
public:
    Choice ChoosePrinter(QPrinter &printer, QWidget *parent) override;
    // Opens showing PreviewPages() pages side by side; the number the user
    // left it showing becomes PreviewPages().
    void ShowPreview(QWidget *parent, const PagePainter &drawPage) override;

    // The preview's page count as the per-user settings keep it: 0 (not
    // chosen yet) and 1 show one page, 2 two pages side by side.
    int PreviewPages() const { return previewPages_; }
    void SetPreviewPages(int pages) { previewPages_ = pages; }

private:
    int previewPages_ = 0;
};

} // namespace vormica::dialogs
