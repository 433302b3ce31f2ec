#pragma once

#include "render/PageGeometry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace vormica::dialogs {

// The print dialog and the print preview, behind a seam so that tests choose
// a printer (a PDF file) or cancel without a modal window.
class PrinterSeam {
public:
    // NoneInstalled: there is no printer to choose from at all; NoPrinter:
    // the dialog was left without one.
    enum class Choice { Cancelled, NoPrinter, Printer, NoneInstalled };
    // What the print dialog's options add to the page.
    struct PageChoices {
        bool registrationMarks = false;
    };
    // Draws the page on a painter begun on a page of geometry `page`.
    using PagePainter = std::function<void(QPainter &painter, const render::PageGeometry &page)>;

    virtual ~PrinterSeam() = default;
    // The print dialog: no selection, no page numbers, copies by the printer,
    // no print-to-file box, and an options tab with the registration marks
    // (`choices` in and out). On Printer, `printer` is set up for the job.
    virtual Choice ChoosePrinter(QPrinter &printer, QWidget *parent, PageChoices &choices) = 0;
    // The print preview of the one page; printing from it uses `drawPage` too.
    virtual void ShowPreview(QWidget *parent, const PagePainter &drawPage) = 0;

    // File > Printer Calibration...: the two scales' lengths and the top-left
    // cross's distances from the sheet's left and top edges, in mm.
    struct CalibrationValues {
        double horizontalMm = 100.0;
        double verticalMm = 100.0;
        double leftMm = 0.0;
        double topMm = 0.0;
    };
    struct CalibrationAnswer {
        QString printer;
        CalibrationValues measured;
        bool reset = false; // forget the printer's correction
    };
    // The dialog for one of `printers`: `meant` gives what the page of a
    // printer shows, `printPage` prints it there. Empty when cancelled.
    // Doubles that never open it keep this default.
    virtual std::optional<CalibrationAnswer>
    RunCalibration(QWidget *parent, const QStringList &printers,
                   const std::function<CalibrationValues(const QString &printer)> &meant,
                   const std::function<void(const QString &printer)> &printPage)
    {
        Q_UNUSED(parent);
        Q_UNUSED(printers);
        Q_UNUSED(meant);
        Q_UNUSED(printPage);
        return std::nullopt;
    }
};

// The real dialogs: QPrintDialog and QPrintPreviewDialog.
class CPrintDialogs : public PrinterSeam {
public:
    Choice ChoosePrinter(QPrinter &printer, QWidget *parent, PageChoices &choices) override;
    // Opens showing PreviewPages() pages side by side; the number the user
    // left it showing becomes PreviewPages().
    void ShowPreview(QWidget *parent, const PagePainter &drawPage) override;
    std::optional<CalibrationAnswer> RunCalibration(QWidget *parent, const QStringList &printers,
                                                    const std::function<CalibrationValues(const QString &)> &meant,
                                                    const std::function<void(const QString &)> &printPage) override;

    // The preview's page count as the per-user settings keep it: 0 (not
    // chosen yet) and 1 show one page, 2 two pages side by side.
    int PreviewPages() const { return previewPages_; }
    void SetPreviewPages(int pages) { previewPages_ = pages; }

private:
    int previewPages_ = 0;
};

} // namespace vormica::dialogs
