#pragma once

#include "render/PageGeometry.h"

#include <QImage>
#include <QPageLayout>
#include <QRect>
#include <QString>

class QPainter;
class QPrinter;

namespace vormica::output {

// Said when no printer can be used, the same text in every language.
inline constexpr char kNoPrinterFound[] = "No printer found!";

// Where the skin raster goes on a page, in the page's device pixels: the full
// printable width, 87 device pixels from its top, 0.566176 of the width high
// (render::PrintPageRect), whatever the paper. Every printed, previewed and
// exported page is placed by this one rule.
QRect SkinRectOnPage(const render::PageGeometry &page);

// Draws the page: the whole skin raster stretched, smoothly, onto
// SkinRectOnPage(page). Nothing for a null raster.
void DrawSkinPage(QPainter &painter, const QImage &skinRaster, const render::PageGeometry &page);

// One print job of one page on `printer`, named "Brevant Skin Print Document"
// (string 32890). A job that cannot begin is abandoned before any page, one
// the printer fails is aborted. False when the page was not printed.
bool PrintSkinPage(QPrinter &printer, const QImage &skinRaster);

// The same page as a PDF file at `path`, on a page of `layout` at
// `dotsPerInch` (the device pixels the placement counts in), written through
// WriteFileAtomically: false with `reason` when it was not written.
bool WriteSkinPdf(const QImage &skinRaster, const QString &path, const QPageLayout &layout, int dotsPerInch,
                  QString *reason = nullptr);

} // namespace vormica::output
