#include "output/ExportCommand.h"

#include "base/PaperLocale.h"
#include "output/AtomicFile.h"
#include "output/SkinPage.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QMarginsF>

#include <cmath>

namespace vormica::output {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr char kBadOutput[] = "The output file must end in .png or .pdf.";

bool WritePng(const QImage &raster, const QString &path, QString *reason)
{
    return WriteFileAtomically(
        path,
        [&raster](QIODevice &out) {
            QImageWriter writer(&out, "png");
            return writer.write(raster);
        },
        reason);
}

} // namespace

QPageSize::PageSizeId PageSizeForLocale(const QLocale &locale)
{
    return base::PaperKindForLocale(locale) == base::PaperKind::Letter ? QPageSize::Letter : QPageSize::A4;
}

QLocale PaperLocale()
{
    return base::PaperLocale();
}

QPageLayout ExportPageLayout(QPageSize::PageSizeId pageSize)
{
    return QPageLayout(QPageSize(pageSize), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QPageLayout PaperPageLayout(const OutputPaper &paper, const QLocale &locale)
{
    const QPageSize sheet = paper.pageSizeMm.isEmpty() ? QPageSize(PageSizeForLocale(locale))
                                                       : QPageSize(paper.pageSizeMm, QPageSize::Millimeter,
                                                                   QString(), QPageSize::ExactMatch);
    const double sheetWidth = sheet.size(QPageSize::Millimeter).width();
    const double margin = paper.skinWidthMm > 0.0 && paper.skinWidthMm <= sheetWidth
                              ? (sheetWidth - paper.skinWidthMm) / 2.0
                              : 0.0;
    // The PDF writer keeps margins in whole points: say them so, so that the
    // layout is the page written.
    const double points = std::round(margin * kPointsPerMm);
    return QPageLayout(sheet, QPageLayout::Portrait, QMarginsF(points, points, points, points),
                       QPageLayout::Point);
}

ExportStatus ExportDesign(const QString &outputPath, const QString &designPath, QString *errors,
                          const OutputOptions &options)
{
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf")) {
        ReportProblem(errors, outputPath, QString::fromLatin1(kBadOutput));
        return ExportStatus::BadOutput;
    }

    OutputPaper paper;
    const QImage raster = LoadSkinForOutput(designPath, options, errors, &paper);
    if (raster.isNull())
        return ExportStatus::Failed;

    QString reason;
    const bool written = suffix == QLatin1String("png")
                             ? WritePng(raster, outputPath, &reason)
                             : WriteSkinPdf(raster, outputPath, PaperPageLayout(paper, PaperLocale()),
                                            kPdfDotsPerInch, paper.skinWidthMm, &reason);
    if (!written) {
        if (errors)
            *errors += CannotWriteMessage(outputPath, reason) + QLatin1Char('\n');
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

} // namespace vormica::output
