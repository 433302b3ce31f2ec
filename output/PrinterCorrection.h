#pragma once

#include "base/UserSettings.h"
#include "render/PageGeometry.h"

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QTransform>

class QPainter;
class QPrinter;

namespace vormica::output {

// What a calibration page means to show: its two scales' lengths and where
// the cross at the skin's top-left corner lies, from the sheet's left and top
// edges, all in mm. The user measures the same four on the printed sheet.
struct CalibrationLengths {
    double horizontalMm = 100.0;
    double verticalMm = 100.0;
    double leftMm = 0.0;
    double topMm = 0.0;
};

// The calibration page's lengths on `page` (its skin placed as SkinRectOnPage
// places it): 100 mm scales, 50 mm where the printable area is too short.
CalibrationLengths CalibrationPageLengths(const render::PageGeometry &page);

// The correction that undoes what was measured on a page printed without one:
// a printer that prints `measured.horizontalMm` for `meant.horizontalMm` is
// scaled by their ratio, and the cross's displacement, at that scale, is
// moved back. False (and `correction` unchanged) for a length that is not
// positive or a correction beyond what a printer can be off by.
bool CalibrationFromMeasures(const CalibrationLengths &meant, const CalibrationLengths &measured,
                             base::PrinterCalibration &correction);

// The painter transform that applies `correction` to a page whose skin lies
// at `skinOnPage` (device pixels, `dotsPerInch`): scaled about the skin's
// top-left corner, then moved.
QTransform CalibrationTransform(const base::PrinterCalibration &correction, const QRectF &skinOnPage,
                                int dotsPerInch);

// Draws the calibration page: crosses at the skin's corners, the horizontal
// and the vertical scale with a tick every millimetre from the top-left
// cross, and `title` above them. Never corrected.
void DrawCalibrationPage(QPainter &painter, const render::PageGeometry &page, const QString &title);

// Prints it as one job on `printer`; false when it was not printed.
bool PrintCalibrationPage(QPrinter &printer, double skinWidthMm, const QString &title);

// The calibration page as a PDF of `layout` (to print elsewhere), written
// through WriteFileAtomically; false with `reason` when not written.
bool WriteCalibrationPdf(const QString &path, const QPageLayout &layout, double skinWidthMm, const QString &title,
                         QString *reason = nullptr);

} // namespace vormica::output
