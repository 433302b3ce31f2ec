/*
 * Prints a loaded design. A printer name ending in .pdf writes the page to that file with the
 * design's paper layout. Any other name goes to that printer, and an empty name goes to the
 * default printer. Either way the page carries the calibration stored for that target, and it
 * carries the registration marks when they are asked for.
 */
#include "output/PrintCommand.h"

#include "base/UserSettings.h"
#include "output/AtomicFile.h"
#include "output/SkinPage.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace vormica::output {

namespace {

constexpr char kNotPrinted[] = "the design could not be printed";

} // namespace

ExportStatus PrintDesign(const QString &designPath, const QString &printerName, QString *errors,
                         const OutputOptions &options)
{
    LoadedDesign loaded;
    if (!LoadDesignForOutput(designPath, options, errors, loaded))
        return ExportStatus::Failed;
    const OutputPaper &paper = loaded.paper;
    PageOptions page;
    page.registrationMarks = options.registrationMarks;

    // HighResolution sets the resolution that the PDF branch below composes its page at.
    QPrinter printer(QPrinter::HighResolution);
    // A name ending in .pdf, in either case, is a file to write rather than a printer, and its
    // calibration is looked up by the file's name without its directory.
    if (printerName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // A PDF printer loaded with the design's paper, calibrated under its file's name.
        page.calibration = base::UserSettings().CalibrationOf(QFileInfo(printerName).fileName());
        QString reason;
        if (!WriteSkinPdf(loaded.Source(), printerName, PaperPageLayout(paper, PaperLocale()), printer.resolution(),
                          paper.skinWidthMm, &reason, page)) {
            if (errors)
                *errors += CannotWriteMessage(printerName, reason) + QLatin1Char('\n');
            return ExportStatus::Failed;
        }
        return ExportStatus::Ok;
    }

    // An empty name asks for the system's default printer; a name that matches no printer gives a
    // null info.
    const QPrinterInfo chosen =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (chosen.isNull()) {
        if (errors)
            *errors += QString::fromLatin1(kNoPrinterFound) + QLatin1Char('\n');
        return ExportStatus::Failed;
    }
    printer.setPrinterName(chosen.printerName());
    // Calibration is stored per printer name.
    page.calibration = base::UserSettings().CalibrationOf(chosen.printerName());
    if (!PrintSkinPage(printer, loaded.Source(), paper.skinWidthMm, page)) {
        // The failure names the design by its file name only, not its full path.
        ReportProblem(errors, QFileInfo(designPath).fileName(), QString::fromLatin1(kNotPrinted));
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

} // namespace vormica::output
