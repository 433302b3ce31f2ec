#pragma once

#include "base/UserSettings.h"
#include "output/SkinSource.h"
#include "render/PageGeometry.h"

#include <QImage>
#include <QPageLayout>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

class QPainter;
class QPrinter;

namespace vormica::output {

// Said when no printer can be used, the same text in every language.
inline constexpr char kNoPrinterFound[] = "No printer found!";

// How far below the top of the printable area the skin starts.
inline constexpr double kSkinTopMm = 3.68;
// The skin's height per width on every page.
inline constexpr double kSkinHeightPerWidth = 0.566176;

// A page is composed at the device's resolution up to this, and lower where
// the composed skin would take more than kMaxPageBytes.
inline constexpr int kMaxPrintDotsPerInch = 600;
inline constexpr int64_t kMaxPageBytes = int64_t(512) << 20;

// What a page carries besides the skin.
struct PageOptions {
    // Only the cut line, at the skin's place and size: a test print on plain paper.
    bool outlineOnly = false;
    // The three marks a cutting plotter finds the page by (RegistrationMarks).
    bool registrationMarks = false;
    // The printer's correction (PrinterCorrection.h); the identity for none.
    base::PrinterCalibration calibration;
};

// The registration marks of a skin `skinWidthMm` wide, as filled shapes in mm
// from the skin's top-left: a 5 mm square in its top-left corner and 5 mm
// corner angles, 0.5 mm thick, in its top-right and bottom-left corners.
QPainterPath RegistrationMarks(double skinWidthMm);

// Where the skin goes on a page, in the page's device pixels: `skinWidthMm`
// wide (the printable width where the paper gives none), 0.566176 of that
// high, at the left of the printable area and 3.68 mm below its top. Every
// printed, previewed and exported page is placed by this one rule, so the
// skin has the same physical size on every device.
QRectF SkinRectOnPage(const render::PageGeometry &page);

// The pixel size the skin is composed at for `onPage` on a device of
// `dotsPerInch`: the page's own pixels up to kMaxPrintDotsPerInch, fewer
// where the skin would pass `maxBytes` (at most kMaxPageBytes). Empty when
// not even one pixel fits.
QSize ComposedSkinSize(const QRectF &onPage, int dotsPerInch, int64_t maxBytes = kMaxPageBytes);

// Draws the page: the skin composed at the device's resolution (stretched
// smoothly from a raster alone) onto SkinRectOnPage(page), lossless on a
// PDF. Nothing for a null skin.
void DrawSkinPage(QPainter &painter, const SkinSource &skin, const render::PageGeometry &page,
                  const PageOptions &options = {});

// Paints one page on the geometry of the device it is on, with the skin's
// width already set.
using OnePagePainter = std::function<void(QPainter &, const render::PageGeometry &)>;

// One print job of one page on `printer`, named `title`. A job that cannot
// begin is abandoned before any page, one the printer fails is aborted.
// False when the page was not printed.
bool PrintOnePage(QPrinter &printer, const QString &title, double skinWidthMm, const OnePagePainter &paint);

// One page as a PDF file at `path`, titled `title`, on a page of `layout` at
// `dotsPerInch`, written through WriteFileAtomically: false with `reason`
// when it was not written.
bool WriteOnePagePdf(const QString &path, const QPageLayout &layout, int dotsPerInch, const QString &title,
                     double skinWidthMm, const OnePagePainter &paint, QString *reason);

// One print job of one page on `printer`, named "Brevant Skin Print Document"
// (string 32890). A job that cannot begin is abandoned before any page, one
// the printer fails is aborted. False when the page was not printed.
// `skinWidthMm` as in render::PageGeometry.
bool PrintSkinPage(QPrinter &printer, const SkinSource &skin, double skinWidthMm,
                   const PageOptions &options = {});

// The same page as a PDF file at `path`, on a page of `layout` at
// `dotsPerInch` (the device pixels the placement counts in), written through
// WriteFileAtomically: false with `reason` when it was not written.
bool WriteSkinPdf(const SkinSource &skin, const QString &path, const QPageLayout &layout, int dotsPerInch,
                  double skinWidthMm, QString *reason = nullptr, const PageOptions &options = {});

} // namespace vormica::output
