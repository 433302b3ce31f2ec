#include "output/PrintCommand.h"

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
    OutputPaper paper;
    const QImage raster = LoadSkinForOutput(designPath, options, errors, &paper);
    if (raster.isNull())
        return ExportStatus::Failed;

    QPrinter printer(QPrinter::HighResolution);
    if (printerName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // A PDF printer loaded with the design's paper.
        QString reason;
        if (!WriteSkinPdf(raster, printerName, PaperPageLayout(paper, PaperLocale()), printer.resolution(),
                          paper.skinWidthMm, &reason)) {
            if (errors)
                *errors += CannotWriteMessage(printerName, reason) + QLatin1Char('\n');
            return ExportStatus::Failed;
        }
        return ExportStatus::Ok;
    }

    const QPrinterInfo chosen =
        printerName.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
    if (chosen.isNull()) {
        if (errors)
            *errors += QString::fromLatin1(kNoPrinterFound) + QLatin1Char('\n');
        return ExportStatus::Failed;
    }
    printer.setPrinterName(chosen.printerName());
    if (!PrintSkinPage(printer, raster, paper.skinWidthMm)) {
        ReportProblem(errors, QFileInfo(designPath).fileName(), QString::fromLatin1(kNotPrinted));
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

} // namespace vormica::output
