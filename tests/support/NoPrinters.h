#pragma once

#include "dialogs/PrinterSeam.h"

namespace vormica::dialogs {

// A printer seam for tests of the whole program: every print dialog is
// cancelled and the preview shows nothing, so no modal window opens.
class NoPrinters : public PrinterSeam {
public:
    Choice ChoosePrinter(QPrinter &, QWidget *, PageChoices &) override { return Choice::Cancelled; }
    void ShowPreview(QWidget *, const PagePainter &) override {}
};

} // namespace vormica::dialogs
