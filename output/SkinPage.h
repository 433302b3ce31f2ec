#pragma once

#include "render/PageGeometry.h"

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

namespace vormica::output {

// Said when no printer can be used, the same text in every language.
inline constexpr char kNoPrinterFound[] = "No printer found!";

// How far below the top of the printable area the skin starts.
inline constexpr double kSkinTopMm = 3.68;
// The skin's height per width on every page.
inline constexpr double kSkinHeightPerWidth = 0.566176;

// Where the skin goes on a page, in the page's device pixels: `skinWidthMm`
// wide (the printable width where the paper gives none), 0.566176 of that
// high, at the left of the printable area and 3.68 mm below its top. Every
// printed, previewed and exported page is placed by this one rule, so the
// skin has the same physical size on every device.
QRectF SkinRectOnPage(const render::PageGeometry &page);

// Draws the page: the whole skin raster stretched, smoothly, onto
// SkinRectOnPage(page). Nothing for a null raster.
void DrawSkinPage(QPainter &painter, const QImage &skinRaster, const render::PageGeometry &page);

// One print job of one page on `printer`, named "Brevant Skin Print Document"
// (string 32890). A job that cannot begin is abandoned before any page, one
// the printer fails is aborted. False when the page was not printed.
// `skinWidthMm` as in render::PageGeometry.
bool PrintSkinPage(QPrinter &printer, const QImage &skinRaster, double skinWidthMm);

// The same page as a PDF file at `path`, on a page of `layout` at
// `dotsPerInch` (the device pixels the placement counts in), written through
// WriteFileAtomically: false with `reason` when it was not written.
bool WriteSkinPdf(const QImage &skinRaster, const QString &path, const QPageLayout &layout, int dotsPerInch,
                  double skinWidthMm, QString *reason = nullptr);

} // namespace vormica::output
