#pragma once

#include "output/DesignOutput.h"

#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

namespace vormica::output {

// `vormica --export OUTPUT DESIGN.vormica`: writes a design's skin without a
// window, as printing would send it. OUTPUT ending in ".png" gets the
// full-size skin raster itself; ".pdf" one printed page. Runs without a
// display (the offscreen platform); failures are reported on standard error
// with the framework's message and a non-zero status.

enum class ExportStatus {
    Ok = 0,
    Failed = 1,   // the design, the catalogue, the printer or the output could not be handled
    BadOutput = 2 // OUTPUT names no format we write
};

// The export itself, with a Qt GUI application running. Messages go to
// `errors` (standard error in the program).
ExportStatus ExportDesign(const QString &outputPath, const QString &designPath, QString *errors,
                          const OutputOptions &options = {});

// The page an exported PDF is printed on: letter, unless the locale's
// territory uses A4.
QPageSize::PageSizeId PageSizeForLocale(const QLocale &locale);
// The locale the paper size is taken from: LC_ALL, LC_PAPER or LANG.
QLocale PaperLocale();

// The resolution of an exported PDF page, that of a good printer: the page's
// device pixels are counted at it and the skin is composed at it.
inline constexpr int kPdfDotsPerInch = 600;

// The page of an exported PDF: `pageSize`, portrait, no margins, so the skin
// spans the sheet's full width.
QPageLayout ExportPageLayout(QPageSize::PageSizeId pageSize);

// The page of a design's PDF: the paper's sheet (the locale's where the paper
// gives none) with the margins a printer of that paper has, half the sheet's
// width less the skin's on every side, so the PDF printed at 100 % puts the
// skin where that printer would.
QPageLayout PaperPageLayout(const OutputPaper &paper, const QLocale &locale);

} // namespace vormica::output
