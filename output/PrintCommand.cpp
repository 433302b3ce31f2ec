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
    const QImage raster = LoadSkinForOutput(designPath, options, errors);
    if (raster.isNull())
        return ExportStatus::Failed;

    QPrinter printer(QPrinter::HighResolution);
    if (printerName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        QString reason;
        if (!WriteSkinPdf(raster, printerName, printer.pageLayout(), printer.resolution(), &reason)) {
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
    if (!PrintSkinPage(printer, raster)) {
        ReportProblem(errors, QFileInfo(designPath).fileName(), QString::fromLatin1(kNotPrinted));
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

} // namespace vormica::output
