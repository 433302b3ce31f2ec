#include "output/ExportCommand.h"

#include "output/AtomicFile.h"
#include "output/SkinPage.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QMarginsF>

namespace vormica::output {

namespace {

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
    switch (locale.territory()) {
    case QLocale::AnyTerritory:
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Philippines:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::Venezuela:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Panama:
    case QLocale::PuertoRico:
    case QLocale::DominicanRepublic:
    case QLocale::ElSalvador:
    case QLocale::Nicaragua:
        return QPageSize::Letter;
    default:
        return QPageSize::A4;
    }
}

QLocale PaperLocale()
{
    for (const char *name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return QLocale(value.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
    }
    return QLocale::c();
}

QPageLayout ExportPageLayout(QPageSize::PageSizeId pageSize)
{
    return QPageLayout(QPageSize(pageSize), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

ExportStatus ExportDesign(const QString &outputPath, const QString &designPath, QString *errors,
                          const OutputOptions &options)
{
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf")) {
        ReportProblem(errors, outputPath, QString::fromLatin1(kBadOutput));
        return ExportStatus::BadOutput;
    }

    const QImage raster = LoadSkinForOutput(designPath, options, errors);
    if (raster.isNull())
        return ExportStatus::Failed;

    QString reason;
    const bool written =
        suffix == QLatin1String("png")
            ? WritePng(raster, outputPath, &reason)
            : WriteSkinPdf(raster, outputPath, ExportPageLayout(PageSizeForLocale(PaperLocale())),
                           kPdfDotsPerInch, &reason);
    if (!written) {
        if (errors)
            *errors += CannotWriteMessage(outputPath, reason) + QLatin1Char('\n');
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

} // namespace vormica::output
