#pragma once

#include <QImage>
#include <QLocale>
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
    Failed = 1,   // the design, the catalogue or the output could not be handled
    BadOutput = 2 // OUTPUT names no format we write
};

// Everything after the command line was parsed: creates the application
// object (on the offscreen platform unless one was chosen), selects the
// language and runs the export. The process exit status.
int RunExportCommand(int &argc, char **argv, const QString &outputPath, const QString &designPath);

// The export itself, with a Qt GUI application running. Messages go to
// `errors` (standard error in the program).
ExportStatus ExportDesign(const QString &outputPath, const QString &designPath, QString *errors);

// The page an exported PDF is printed on: letter, unless the locale's
// territory uses A4.
QPageSize::PageSizeId PageSizeForLocale(const QLocale &locale);
// The locale the paper size is taken from: LC_ALL, LC_PAPER or LANG.
QLocale PaperLocale();

// The resolution of an exported PDF page, that of a common printer: device
// pixels, and so the 87-pixel top offset, are counted at it.
inline constexpr int kPdfDotsPerInch = 300;

// Prints `skinRaster` on one PDF page as the printer would: the raster
// stretched to the full printable width, 87 device pixels from the top,
// 0.566176 of the width high, at `dotsPerInch` with no margins. False when the
// file cannot be written.
bool WriteSkinPdf(const QImage &skinRaster, const QString &path, QPageSize::PageSizeId pageSize,
                  int dotsPerInch = kPdfDotsPerInch);

} // namespace vormica::output
