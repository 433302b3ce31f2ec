/*
 * Puts the current skin design on paper, into a PDF, or into an SVG cut line, and runs the
 * per-printer calibration. Each entry point first makes sure the offscreen skin raster is prepared
 * with PrepareOffscreen. It then reads the design through PrintSource, which bundles that raster
 * with the document, the catalogue, the skin centre and whether text is shown; PaperFor supplies
 * the paper and skin width. The registration-mark choice in printChoices_ is shared by printing,
 * preview and cut-line export. A printer's correction is read from user settings when printing and
 * written only by OnPrinterCalibration. Any file that cannot be written is reported through
 * ReportNotWritten.
 */
#include "view/CVormicaView.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "base/UserSettings.h"
#include "dialogs/DialogSeam.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "output/AtomicFile.h"
#include "output/CutLine.h"
#include "output/DesignOutput.h"
#include "output/ExportCommand.h"
#include "output/PrinterCorrection.h"
#include "output/SkinPage.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vormica::view {

namespace str = base::str;

namespace {

// Gives a default OutputPaper when either the document or the catalogue is missing, so callers can
// read skinWidthMm without checking both.
output::OutputPaper PaperFor(const document::CVormicaDoc *doc, const catalogue::Catalogue *catalogue)
{
    return doc && catalogue ? output::PaperOf(*doc, *catalogue) : output::OutputPaper{};
}

// The name a design's output file is offered under: the design's own, or "skin".
QString SuggestedName(const document::CVormicaDoc *doc, const QString &suffix)
{
    // An unsaved document has an empty path and so an empty base name, which falls back to "skin".
    // completeBaseName drops only the last suffix, so "case.v2.vormica" gives "case.v2".
    const QString base = doc ? QFileInfo(doc->GetPathName()).completeBaseName() : QString();
    return (base.isEmpty() ? QStringLiteral("skin") : base) + suffix;
}

// The correction kept for the printer a page goes to; none for a file.
base::PrinterCalibration CalibrationFor(const QPrinter &printer)
{
    // PDF output and an unnamed printer have no saved correction, so the default calibration is
    // returned.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        return {};
    return base::UserSettings().CalibrationOf(printer.printerName());
}

} // namespace

// Returns an empty source unless the offscreen raster is valid and both the document and the
// catalogue exist.
output::SkinSource CVormicaView::PrintSource()
{
    if (!skinRasterValid || !document_ || !catalogue_)
        return {};
    return output::SkinSource(skinRaster, *document_, *catalogue_, skinCentre_, session_.TextShown());
}

// The message names only the file, not its folder, followed by the reason. Without a dialog seam
// nothing is shown.
void CVormicaView::ReportNotWritten(const QString &path, const QString &reason)
{
    if (services.dialogs)
        services.dialogs->ShowMessage(
            base::LoadLocalizedString(str::kOutputNotWritten).arg(QFileInfo(path).fileName(), reason), QString(),
            dialogs::MessageButtons::Ok, dialogs::MessageIcon::Warning);
}

// Returns true only when the PDF was written. It returns false when there is no dialog seam, when
// the user answers No, when the save dialog is cancelled, and after reporting a failed write.
bool CVormicaView::OfferPdfInstead(const output::PageOptions &options)
{
    if (!services.dialogs)
        return false;
    if (services.dialogs->ShowMessage(base::LoadLocalizedString(str::kAskSavePdfInstead), QString(),
                                      dialogs::MessageButtons::YesNo,
                                      dialogs::MessageIcon::Question) != dialogs::MessageAnswer::Yes)
        return false;
    const std::optional<QString> chosen = services.dialogs->ChooseSaveFile(
        QString(), SuggestedName(document_, QStringLiteral(".pdf")), base::LoadLocalizedString(str::kPdfFilter));
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // Only a name with no suffix gets ".pdf": "skin" becomes "skin.pdf", while "skin.png" is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    const output::OutputPaper paper = PaperFor(document_, catalogue_);
    QString reason;
    // The page layout comes from the design's paper and the locale's paper. On failure, reason is
    // filled in for the report.
    if (!output::WriteSkinPdf(PrintSource(), path, output::PaperPageLayout(paper, output::PaperLocale()),
                              output::kPdfDotsPerInch, paper.skinWidthMm, &reason, options)) {
        ReportNotWritten(path, reason);
        return false;
    }
    return true;
}

void CVormicaView::PrintPage(bool outlineOnly)
{
    if (!services.printers)
        return;
    // PrepareOffscreen may still leave the raster invalid. In that case every branch below returns
    // without output.
    if (!skinRasterValid)
        PrepareOffscreen();
    QPrinter printer(QPrinter::HighResolution);
    // The dialog edits a copy. It is stored back only when a printer is chosen, so Cancel keeps
    // the earlier choices.
    dialogs::PrinterSeam::PageChoices choices{printChoices_};
    const dialogs::PrinterSeam::Choice choice = services.printers->ChoosePrinter(printer, this, choices);
    output::PageOptions options;
    options.outlineOnly = outlineOnly;
    switch (choice) {
    case dialogs::PrinterSeam::Choice::Cancelled:
        return;
    case dialogs::PrinterSeam::Choice::NoneInstalled:
        // The dialog's copy was not confirmed here, so the stored registration-mark choice is used
        // for the PDF.
        options.registrationMarks = printChoices_.registrationMarks;
        if (skinRasterValid)
            OfferPdfInstead(options);
        return;
    case dialogs::PrinterSeam::Choice::NoPrinter:
        if (services.dialogs)
            services.dialogs->ShowMessage(QString::fromLatin1(output::kNoPrinterFound), QString(),
                                          dialogs::MessageButtons::Ok);
        return;
    case dialogs::PrinterSeam::Choice::Printer:
        printChoices_ = choices;
        options.registrationMarks = choices.registrationMarks;
        // Looked up after the dialog has set the printer's name, so the correction matches the
        // printer actually chosen.
        options.calibration = CalibrationFor(printer);
        if (skinRasterValid)
            output::PrintSkinPage(printer, PrintSource(), PaperFor(document_, catalogue_).skinWidthMm, options);
        return;
    }
}

void CVormicaView::OnFilePrint()
{
    PrintPage(false);
}

void CVormicaView::OnPrintOutlineTest()
{
    PrintPage(true);
}

// The callback runs for each page the preview draws and redraws the raster at the design's skin
// width.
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
        onPaper.skinWidthMm = PaperFor(document_, catalogue_).skinWidthMm;
        output::PageOptions options;
        options.registrationMarks = printChoices_.registrationMarks;
        // When the preview paints to a QPrinter, that printer's correction is applied; on any
        // other device none is.
        if (const auto *printer = dynamic_cast<const QPrinter *>(painter.device()))
            options.calibration = CalibrationFor(*printer);
        output::DrawSkinPage(painter, PrintSource(), onPaper, options);
    });
}

void CVormicaView::OnExportCutLine()
{
    if (!services.dialogs)
        return;
    if (!skinRasterValid)
        PrepareOffscreen();
    // Exporting needs the raster, so the export stops here if preparing it failed.
    if (!skinRasterValid)
        return;
    const std::optional<QString> chosen = services.dialogs->ChooseSaveFile(
        QString(), SuggestedName(document_, QStringLiteral(".svg")), base::LoadLocalizedString(str::kOutlineFilter));
    if (!chosen || chosen->isEmpty())
        return;
    QString path = *chosen;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".svg");
    const output::OutputPaper paper = PaperFor(document_, catalogue_);
    QString reason;
    // Registration marks follow the last confirmed print choice, so the cut line matches the
    // printed page.
    if (!output::WriteCutLineSvg(PrintSource(), path, output::PaperPageLayout(paper, output::PaperLocale()),
                                 paper.skinWidthMm, printChoices_.registrationMarks, &reason))
        ReportNotWritten(path, reason);
}

void CVormicaView::OnPrinterCalibration()
{
    if (!services.printers || !services.dialogs)
        return;
    // The skin width is taken once and shared by the PDF fallback, the intended lengths and the
    // printed page.
    const double skinWidthMm = PaperFor(document_, catalogue_).skinWidthMm;
    const QString title = base::LoadLocalizedString(str::kCalibrationTitle);
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    // QPrinterInfo reports no installed printers, so the only useful output is a calibration PDF.
    if (printers.isEmpty()) {
        // Nothing to calibrate here: the page as a PDF, to print elsewhere.
        if (services.dialogs->ShowMessage(base::LoadLocalizedString(str::kCalibrationNoPrinter), QString(),
                                          dialogs::MessageButtons::YesNo,
                                          dialogs::MessageIcon::Question) != dialogs::MessageAnswer::Yes)
            return;
        const std::optional<QString> chosen = services.dialogs->ChooseSaveFile(
            QString(), QStringLiteral("calibration.pdf"), base::LoadLocalizedString(str::kPdfFilter));
        if (!chosen || chosen->isEmpty())
            return;
        QString path = *chosen;
        if (QFileInfo(path).suffix().isEmpty())
            path += QStringLiteral(".pdf");
        QString reason;
        if (!output::WriteCalibrationPdf(path, output::PaperPageLayout(PaperFor(document_, catalogue_),
                                                                       output::PaperLocale()),
                                         skinWidthMm, title, &reason))
            ReportNotWritten(path, reason);
        return;
    }
    // Computes the lengths the calibration page is meant to have on the named printer, from that
    // printer's page geometry and the skin width. The dialog uses it, and it is used again below
    // to compare with what was measured.
    const auto meant = [skinWidthMm](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        render::PageGeometry page = render::PageGeometryOf(printer);
        page.skinWidthMm = skinWidthMm;
        const output::CalibrationLengths l = output::CalibrationPageLengths(page);
        return dialogs::PrinterSeam::CalibrationValues{l.horizontalMm, l.verticalMm, l.leftMm, l.topMm};
    };
    // Each printed page is titled with the printer's name, so sheets from several printers can be
    // told apart.
    const auto printPage = [skinWidthMm, title](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        output::PrintCalibrationPage(printer, skinWidthMm, title + QStringLiteral(": ") + name);
    };
    const std::optional<dialogs::PrinterSeam::CalibrationAnswer> answer =
        services.printers->RunCalibration(this, printers, meant, printPage);
    // No answer, or an answer naming no printer, leaves every stored correction untouched.
    if (!answer || answer->printer.isEmpty())
        return;
    const base::UserSettings settings;
    if (answer->reset) {
        // A reset stores the default calibration for that printer, so it prints uncorrected
        // afterwards.
        settings.SetCalibration(answer->printer, {});
        return;
    }
    // The intended lengths are computed again for the printer named in the answer. They are paired
    // with the measured ones in the same order: horizontal, vertical, left, top.
    const dialogs::PrinterSeam::CalibrationValues page = meant(answer->printer);
    const dialogs::PrinterSeam::CalibrationValues &m = answer->measured;
    base::PrinterCalibration correction;
    // When CalibrationFromMeasures rejects the measures, a warning is shown and the printer's
    // earlier correction stays as it was.
    if (!output::CalibrationFromMeasures({page.horizontalMm, page.verticalMm, page.leftMm, page.topMm},
                                         {m.horizontalMm, m.verticalMm, m.leftMm, m.topMm}, correction)) {
        services.dialogs->ShowMessage(base::LoadLocalizedString(str::kCalibrationImplausible), QString(),
                                      dialogs::MessageButtons::Ok, dialogs::MessageIcon::Warning);
        return;
    }
    settings.SetCalibration(answer->printer, correction);
}

} // namespace vormica::view
