/*
 * Carries out the view's print, preview, cut-line export and printer calibration commands. Each
 * command first makes sure a skin raster exists; SkinRasterReady may redraw the view to get one.
 * The command then hands the view's skin source and paper to the output functions. Dialogs come
 * through the view's services, and each command returns quietly if a service it needs is absent.
 * Write failures are reported with the file's name and the writer's reason. Calibration compares
 * measured lengths with those the chosen printer's page should give, and stores the resulting
 * correction under that printer's name.
 */
#include "view/ViewPrinting.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "base/UserSettings.h"
#include "dialogs/DialogSeam.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "document/DesignMemory.h"
#include "output/AtomicFile.h"
#include "output/CutLine.h"
#include "output/DesignOutput.h"
#include "output/ExportCommand.h"
#include "output/PrinterCorrection.h"
#include "output/SkinPage.h"
#include "view/CVormicaView.h"

#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace vormica::view {

namespace str = base::str;

namespace {

output::OutputPaper PaperFor(const CVormicaView &view)
{
    return view.Output().Paper();
}

// The skin raster as the last paint made it, or made now when no paint has
// or the picture shows a first look, which is never printed.
bool SkinRasterReady(CVormicaView &view)
{
    // Without a document there is no first look, and only a missing raster triggers preparation.
    const bool firstLook = view.Document() && document::ShowsFirstLook(*view.Document());
    // The redraw happens only when preparing reports a change. The result depends only on whether
    // a raster exists afterwards.
    if ((firstLook || !view.View().SkinRasterValid()) && view.Output().PrepareSkinRaster())
        view.Redraw();
    return view.View().SkinRasterValid();
}

// The name a design's output file is offered under: the design's own, or "skin".
QString SuggestedName(const CVormicaView &view, const QString &suffix)
{
    // A path ending in "ring.v2.vmc" offers "ring.v2" plus the suffix. An empty path name offers
    // "skin" plus the suffix.
    const QString base = view.Document() ? QFileInfo(view.Document()->GetPathName()).completeBaseName() : QString();
    return (base.isEmpty() ? QStringLiteral("skin") : base) + suffix;
}

// The correction kept for the printer a page goes to; none for a file.
base::PrinterCalibration CalibrationFor(const QPrinter &printer)
{
    // PDF output and an unnamed printer both get a default-constructed correction.
    if (printer.outputFormat() == QPrinter::PdfFormat || printer.printerName().isEmpty())
        return {};
    return base::UserSettings().CalibrationOf(printer.printerName());
}

void ReportNotWritten(CVormicaView &view, const QString &path, const QString &reason)
{
    // Only the file's name is shown, not its folder.
    view.Commands().ShowMessage(
        base::LoadLocalizedString(str::kOutputNotWritten).arg(QFileInfo(path).fileName(), reason), true);
}

// A file name the user chose to save to, with `suffix` added when it has none;
// empty when the user cancelled.
QString ChooseOutputFile(CVormicaView &view, const QString &suggested, int filterId, const QString &suffix)
{
    dialogs::DialogSeam *dialogs = view.Services().dialogs;
    if (!dialogs)
        return {};
    const std::optional<QString> chosen =
        dialogs->ChooseSaveFile(QString(), suggested, base::LoadLocalizedString(filterId));
    // A missing answer and an empty one are both treated as a cancel.
    if (!chosen || chosen->isEmpty())
        return {};
    QString path = *chosen;
    // "out" becomes "out.pdf", while "out.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += suffix;
    return path;
}

bool AskYes(CVormicaView &view, int textId)
{
    dialogs::DialogSeam *dialogs = view.Services().dialogs;
    // Without a dialogs service the answer counts as No.
    return dialogs && dialogs->ShowMessage(base::LoadLocalizedString(textId), QString(),
                                           dialogs::MessageButtons::YesNo,
                                           dialogs::MessageIcon::Question) == dialogs::MessageAnswer::Yes;
}

// Asks whether to save the page as a PDF and writes it; true when written.
bool OfferPdfInstead(CVormicaView &view, const output::PageOptions &options)
{
    if (!AskYes(view, str::kAskSavePdfInstead))
        return false;
    const QString path =
        ChooseOutputFile(view, SuggestedName(view, QStringLiteral(".pdf")), str::kPdfFilter, QStringLiteral(".pdf"));
    if (path.isEmpty())
        return false;
    const output::OutputPaper paper = PaperFor(view);
    QString reason;
    // The page is laid out for the design's paper and the paper locale, at kPdfDotsPerInch.
    if (!output::WriteSkinPdf(view.Output().Source(), path,
                              output::PaperPageLayout(paper, output::PaperLocale()), output::kPdfDotsPerInch,
                              paper.skinWidthMm, &reason, options)) {
        ReportNotWritten(view, path, reason);
        return false;
    }
    return true;
}

void PrintPage(CVormicaView &view, bool outlineOnly)
{
    dialogs::PrinterSeam *printers = view.Services().printers;
    if (!printers)
        return;
    // The result is ignored here; each branch that writes checks SkinRasterValid again.
    SkinRasterReady(view);
    QPrinter printer(QPrinter::HighResolution);
    // A copy is used, so a cancelled dialog leaves the stored choices as they were; only the
    // Printer branch stores them.
    dialogs::PrinterSeam::PageChoices choices{view.Output().Choices()};
    const dialogs::PrinterSeam::Choice choice = printers->ChoosePrinter(printer, &view, choices);
    output::PageOptions options;
    options.outlineOnly = outlineOnly;
    switch (choice) {
    case dialogs::PrinterSeam::Choice::Cancelled:
        return;
    case dialogs::PrinterSeam::Choice::NoneInstalled:
        // With no printer installed, the registration marks come from the last stored choice.
        options.registrationMarks = view.Output().Choices().registrationMarks;
        if (view.View().SkinRasterValid())
            OfferPdfInstead(view, options);
        return;
    case dialogs::PrinterSeam::Choice::NoPrinter:
        view.Commands().ShowMessage(QString::fromLatin1(output::kNoPrinterFound));
        return;
    case dialogs::PrinterSeam::Choice::Printer:
        view.Output().SetChoices(choices);
        options.registrationMarks = choices.registrationMarks;
        // The correction belongs to the printer the user chose in the dialog.
        options.calibration = CalibrationFor(printer);
        if (view.View().SkinRasterValid())
            output::PrintSkinPage(printer, view.Output().Source(), PaperFor(view).skinWidthMm, options);
        return;
    }
}

} // namespace

void PrintDesign(CVormicaView &view)
{
    PrintPage(view, false);
}

void PrintOutlineTest(CVormicaView &view)
{
    PrintPage(view, true);
}

void PreviewDesign(CVormicaView &view)
{
    dialogs::PrinterSeam *printers = view.Services().printers;
    if (!printers)
        return;
    SkinRasterReady(view);
    // The callback captures the view by reference and checks the raster again each time it draws.
    // The page keeps its own geometry but takes the paper's skin width.
    printers->ShowPreview(&view, [&view](QPainter &painter, const render::PageGeometry &page) {
        if (!view.View().SkinRasterValid())
            return;
        render::PageGeometry onPaper = page;
        onPaper.skinWidthMm = PaperFor(view).skinWidthMm;
        output::PageOptions options;
        options.registrationMarks = view.Output().Choices().registrationMarks;
        // Only drawing onto a QPrinter gets a calibration; any other paint device draws
        // uncorrected.
        if (const auto *printer = dynamic_cast<const QPrinter *>(painter.device()))
            options.calibration = CalibrationFor(*printer);
        output::DrawSkinPage(painter, view.Output().Source(), onPaper, options);
    });
}

void ExportCutLine(CVormicaView &view)
{
    if (!view.Services().dialogs)
        return;
    if (!SkinRasterReady(view))
        return;
    const QString path = ChooseOutputFile(view, SuggestedName(view, QStringLiteral(".svg")), str::kOutlineFilter,
                                          QStringLiteral(".svg"));
    if (path.isEmpty())
        return;
    const output::OutputPaper paper = PaperFor(view);
    QString reason;
    // The cut line uses the same paper layout as the PDF, with registration marks from the last
    // print dialog choice.
    if (!output::WriteCutLineSvg(view.Output().Source(), path,
                                 output::PaperPageLayout(paper, output::PaperLocale()), paper.skinWidthMm,
                                 view.Output().Choices().registrationMarks, &reason))
        ReportNotWritten(view, path, reason);
}

void CalibratePrinter(CVormicaView &view)
{
    dialogs::PrinterSeam *printers = view.Services().printers;
    if (!printers || !view.Services().dialogs)
        return;
    const double skinWidthMm = PaperFor(view).skinWidthMm;
    const QString title = base::LoadLocalizedString(str::kCalibrationTitle);
    const QStringList names = QPrinterInfo::availablePrinterNames();
    // With no printer installed, the calibration page can only be saved as a PDF after a Yes.
    if (names.isEmpty()) {
        // Nothing to calibrate here: the page as a PDF, to print elsewhere.
        if (!AskYes(view, str::kCalibrationNoPrinter))
            return;
        const QString path =
            ChooseOutputFile(view, QStringLiteral("calibration.pdf"), str::kPdfFilter, QStringLiteral(".pdf"));
        if (path.isEmpty())
            return;
        QString reason;
        if (!output::WriteCalibrationPdf(path, output::PaperPageLayout(PaperFor(view), output::PaperLocale()),
                                         skinWidthMm, title, &reason))
            ReportNotWritten(view, path, reason);
        return;
    }
    // Gives the lengths the calibration page should measure on the named printer's page at the
    // design's skin width. It is used both for the dialog and for the comparison after it.
    const auto meant = [skinWidthMm](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        render::PageGeometry page = render::PageGeometryOf(printer);
        page.skinWidthMm = skinWidthMm;
        const output::CalibrationLengths l = output::CalibrationPageLengths(page);
        return dialogs::PrinterSeam::CalibrationValues{l.horizontalMm, l.verticalMm, l.leftMm, l.topMm};
    };
    const auto printPage = [skinWidthMm, title](const QString &name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(name);
        // The printed title names the printer, for example the title followed by ": " and the
        // printer's name.
        output::PrintCalibrationPage(printer, skinWidthMm, title + QStringLiteral(": ") + name);
    };
    const std::optional<dialogs::PrinterSeam::CalibrationAnswer> answer =
        printers->RunCalibration(&view, names, meant, printPage);
    // A cancelled dialog, or one with no printer named, stores nothing.
    if (!answer || answer->printer.isEmpty())
        return;
    const base::UserSettings settings;
    if (answer->reset) {
        // Resetting stores an empty correction for that printer.
        settings.SetCalibration(answer->printer, {});
        return;
    }
    const dialogs::PrinterSeam::CalibrationValues page = meant(answer->printer);
    const dialogs::PrinterSeam::CalibrationValues &m = answer->measured;
    base::PrinterCalibration correction;
    // The expected lengths are recomputed for the printer actually chosen. If the measurements
    // give no plausible correction, a message is shown and nothing is stored.
    if (!output::CalibrationFromMeasures({page.horizontalMm, page.verticalMm, page.leftMm, page.topMm},
                                         {m.horizontalMm, m.verticalMm, m.leftMm, m.topMm}, correction)) {
        view.Commands().ShowMessage(base::LoadLocalizedString(str::kCalibrationImplausible), true);
        return;
    }
    settings.SetCalibration(answer->printer, correction);
}

} // namespace vormica::view
