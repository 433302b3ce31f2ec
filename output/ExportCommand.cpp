/*
 * Writes a design's skin to a file whose suffix chooses the format. A PNG gets the skin raster, or
 * the skin composed at a print size when a resolution is asked; an SVG gets the cut line; a PDF
 * gets one printed page. ExportDesign rejects other suffixes before opening anything, then loads
 * the design through LoadDesignForOutput and hands the LoadedDesign's source to the writer for
 * that format. PaperPageLayout gives the PDF and SVG writers the sheet with margins that centre
 * the skin, with the locale's paper size where the catalogue gives none.
 */
#include "output/ExportCommand.h"

#include "base/PaperLocale.h"
#include "output/AtomicFile.h"
#include "output/CutLine.h"
#include "output/SkinPage.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QMarginsF>

#include <cmath>

namespace vormica::output {

namespace {

constexpr double kMmPerInch = 25.4;
// About 2.835 points per millimetre.
constexpr double kPointsPerMm = 72.0 / kMmPerInch;
constexpr char kBadOutput[] = "The output file must end in .png, .pdf or .svg.";
constexpr char kTooLarge[] = "The skin at this resolution is too large to be made.";

// The skin as printed at `dotsPerInch`, its physical size recorded.
QImage PrintResolutionSkin(const LoadedDesign &loaded, int dotsPerInch)
{
    double widthMm = loaded.paper.skinWidthMm;
    // A paper without a skin width gets zero margins from PaperPageLayout, so the printable width
    // is then the whole sheet's width.
    if (widthMm <= 0.0)
        widthMm = PaperPageLayout(loaded.paper, PaperLocale()).paintRect(QPageLayout::Millimeter).width();
    const double pixelsPerMm = dotsPerInch / kMmPerInch;
    // 100 mm at 300 dpi is 11.81 pixels per mm, so 1181 pixels across; each side is at least one
    // pixel.
    const QSize pixels(std::max(1, int(std::lround(widthMm * pixelsPerMm))),
                       std::max(1, int(std::lround(widthMm * kSkinHeightPerWidth * pixelsPerMm))));
    QImage skin = loaded.Source().ComposeAt(pixels);
    if (!skin.isNull()) {
        // The PNG records the resolution in dots per metre, so 300 dpi is stored as 11811.
        const int dotsPerMeter = int(std::lround(pixelsPerMm * 1000.0));
        skin.setDotsPerMeterX(dotsPerMeter);
        skin.setDotsPerMeterY(dotsPerMeter);
    }
    return skin;
}

bool WritePng(const QImage &raster, const QString &path, QString *reason)
{
    return WriteFileAtomically(
        path,
        [&raster](QIODevice &out) {
            QImageWriter writer(&out, "png");
            // The image writer's own result decides success, and it writes into the atomic file's
            // device.
            return writer.write(raster);
        },
        reason);
}

} // namespace

QPageSize::PageSizeId PageSizeForLocale(const QLocale &locale)
{
    // Letter is used only where the locale's paper kind is Letter; every other kind gets A4.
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
    // Centres the skin: a 190 mm skin on a 210 mm sheet leaves 10 mm on each side. A skin with no
    // width, or one wider than the sheet, gets no margins.
    const double margin = paper.skinWidthMm > 0.0 && paper.skinWidthMm <= sheetWidth
                              ? (sheetWidth - paper.skinWidthMm) / 2.0
                              : 0.0;
    // The PDF writer keeps margins in whole points: say them so, so that the
    // layout is the page written.
    const double points = std::round(margin * kPointsPerMm);
    // 10 mm is 28.35 points, rounded to 28, and the same margin goes on all four sides.
    return QPageLayout(sheet, QPageLayout::Portrait, QMarginsF(points, points, points, points),
                       QPageLayout::Point);
}

ExportStatus ExportDesign(const QString &outputPath, const QString &designPath, QString *errors,
                          const OutputOptions &options)
{
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    // Because the suffix is checked before loading, a wrong output name costs no work and exits
    // with BadOutput, status 2.
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf") && suffix != QLatin1String("svg")) {
        ReportProblem(errors, outputPath, QString::fromLatin1(kBadOutput));
        return ExportStatus::BadOutput;
    }

    LoadedDesign loaded;
    if (!LoadDesignForOutput(designPath, options, errors, loaded))
        return ExportStatus::Failed;
    const OutputPaper &paper = loaded.paper;

    QString reason;
    bool written = false;
    if (suffix == QLatin1String("png")) {
        // A resolution of 0 or less keeps the raster as composed.
        const QImage picture =
            options.dotsPerInch > 0 ? PrintResolutionSkin(loaded, options.dotsPerInch) : loaded.raster;
        // A null image means composing at that size failed, which at a high resolution is taken to
        // mean too large.
        if (picture.isNull()) {
            ReportProblem(errors, outputPath, QString::fromLatin1(kTooLarge));
            return ExportStatus::Failed;
        }
        written = WritePng(picture, outputPath, &reason);
    } else if (suffix == QLatin1String("svg")) {
        written = WriteCutLineSvg(loaded.Source(), outputPath, PaperPageLayout(paper, PaperLocale()),
                                  paper.skinWidthMm, options.registrationMarks, &reason);
    } else {
        PageOptions page;
        page.registrationMarks = options.registrationMarks;
        // The PDF page is composed at kPdfDotsPerInch.
        written = WriteSkinPdf(loaded.Source(), outputPath, PaperPageLayout(paper, PaperLocale()), kPdfDotsPerInch,
                               paper.skinWidthMm, &reason, page);
    }
    if (!written) {
        // Writer failures are reported through CannotWriteMessage with the writer's reason.
        if (errors)
            *errors += CannotWriteMessage(outputPath, reason) + QLatin1Char('\n');
        return ExportStatus::Failed;
    }
    return ExportStatus::Ok;
}

} // namespace vormica::output
