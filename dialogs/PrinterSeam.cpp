/*
 * Implements the print dialog, print preview and calibration run with Qt's own dialogs.
 * ChoosePrinter adds a registration-marks tab, limits the dialog to one page, and writes the
 * checkbox back into the caller's choices only on accept. ShowPreview sizes the preview, draws
 * through the caller's page painter and remembers a changed page view. RunCalibration returns the
 * calibration dialog's answer when it is accepted.
 */
#include "dialogs/PrinterSeam.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/CPrinterCalibrationDlg.h"

#include <QCheckBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace vormica::dialogs {

PrinterSeam::Choice CPrintDialogs::ChoosePrinter(QPrinter &printer, QWidget *parent, PageChoices &choices)
{
    // Without a printer there is nothing to choose from: the file box is off.
    if (QPrinterInfo::availablePrinters().isEmpty())
        return Choice::NoneInstalled;
    QPrintDialog dialog(&printer, parent);
    auto *options = new QWidget;
    options->setWindowTitle(base::LoadLocalizedString(base::str::kPrintSkinOptions));
    auto *marks = new QCheckBox(base::LoadLocalizedString(base::str::kPrintRegistrationMarks), options);
    marks->setObjectName(QStringLiteral("registrationMarks"));
    marks->setChecked(choices.registrationMarks);
    auto *layout = new QVBoxLayout(options);
    layout->addWidget(marks);
    layout->addStretch(1);
    dialog.setOptionTabs({options});
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    // The page range is fixed at 1 to 1, since only one page is printed.
    dialog.setMinMax(1, 1);
    if (dialog.exec() != QDialog::Accepted)
        return Choice::Cancelled;
    choices.registrationMarks = marks->isChecked();
    // An accepted dialog with neither a printer name nor an output file has nothing to print to.
    if (printer.printerName().isEmpty() && printer.outputFileName().isEmpty())
        return Choice::NoPrinter;
    return Choice::Printer;
}

void CPrintDialogs::ShowPreview(QWidget *parent, const PagePainter &drawPage)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    // Large enough to read the page; Qt's default is a small window.
    const QSize area = parent ? parent->window()->size() : QSize(1000, 720);
    // Example: a 1000 × 720 window gives a 900 × 648 preview, and a 600 × 400 window is raised to
    // 640 × 480.
    preview.resize(qMax(640, area.width() * 9 / 10), qMax(480, area.height() * 9 / 10));
    // Capturing drawPage by reference holds because exec() below runs the whole preview before
    // this function returns.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&drawPage](QPrinter *target) {
        QPainter painter;
        if (!painter.begin(target))
            return;
        drawPage(painter, render::PageGeometryOf(*target));
        painter.end();
    });
    auto *pages = preview.findChild<QPrintPreviewWidget *>();
    // If no preview widget is found, no view is set and nothing is remembered.
    if (pages && previewPages_ >= 2)
        pages->setViewMode(QPrintPreviewWidget::FacingPagesView);
    const auto shown = pages ? pages->viewMode() : QPrintPreviewWidget::SinglePageView;
    preview.exec();
    // Kept only when the user chose another view.
    if (pages && pages->viewMode() != shown)
        previewPages_ = pages->viewMode() == QPrintPreviewWidget::SinglePageView ? 1 : 2;
}

std::optional<PrinterSeam::CalibrationAnswer>
CPrintDialogs::RunCalibration(QWidget *parent, const QStringList &printers,
                              const std::function<CalibrationValues(const QString &)> &meant,
                              const std::function<void(const QString &)> &printPage)
{
    CPrinterCalibrationDlg dialog(printers, meant, printPage, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Answer();
}

} // namespace vormica::dialogs
