/*
 * Lays out and draws a printer calibration page, then turns what the user measured on it into a
 * correction. CalibrationPageLengths picks the scale lengths and the top-left cross's distance
 * from the sheet's edges. It uses the skin placement SkinRectOnPage gives every printed page, so
 * the cross falls where a skin's corner would. DrawCalibrationPage draws crosses and scales from
 * those lengths, with no correction applied. CalibrationFromMeasures compares the meant lengths
 * with the measured ones and yields a PrinterCalibration, which CalibrationTransform turns into
 * the painter transform DrawSkinPage applies.
 */
#include "output/PrinterCorrection.h"

#include "output/SkinPage.h"

#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace vormica::output {

namespace {

constexpr double kMmPerInch = 25.4;
// Scale lengths: the long one where the printable area leaves room, the short one otherwise.
constexpr double kLongScaleMm = 100.0, kShortScaleMm = 50.0;
// The scales run this far inside the skin's corner, clear of the cross.
constexpr double kScaleInsetMm = 15.0;
// Each arm runs this far on both sides of a skin corner, so a cross spans twice this.
constexpr double kCrossArmMm = 8.0;
constexpr double kLineMm = 0.15;
// Measurements this far from what was meant are mistyped, not a printer.
constexpr double kMaxScaleError = 0.2, kMaxOffsetMm = 25.0;

} // namespace

CalibrationLengths CalibrationPageLengths(const render::PageGeometry &page)
{
    const double pixelsPerMm = page.dotsPerInch / kMmPerInch;
    const QRectF skin = SkinRectOnPage(page);
    CalibrationLengths lengths;
    // For a resolution of zero or less, the default lengths are returned: 100 mm scales and a
    // cross at 0, 0.
    if (pixelsPerMm <= 0.0)
        return lengths;
    // QRect's right() is inclusive, hence the +1. Example at 600 dpi (about 23.62 px/mm): 200 mm
    // from the skin's left to the printable edge gives 185 mm of room, a 100 mm scale; 110 mm
    // gives 95 mm, under 105, so a 50 mm scale.
    const double roomAcross = (page.paintRect.right() + 1 - skin.left()) / pixelsPerMm - kScaleInsetMm;
    const double roomDown = (page.paintRect.bottom() + 1 - skin.top()) / pixelsPerMm - kScaleInsetMm;
    lengths.horizontalMm = roomAcross >= kLongScaleMm + 5 ? kLongScaleMm : kShortScaleMm;
    lengths.verticalMm = roomDown >= kLongScaleMm + 5 ? kLongScaleMm : kShortScaleMm;
    // Measured from the paper's edge rather than the printable area, since that is the edge a
    // ruler can find on the sheet.
    lengths.leftMm = (skin.left() - page.paperRect.left()) / pixelsPerMm;
    lengths.topMm = (skin.top() - page.paperRect.top()) / pixelsPerMm;
    return lengths;
}

bool CalibrationFromMeasures(const CalibrationLengths &meant, const CalibrationLengths &measured,
                             base::PrinterCalibration &correction)
{
    // Written as !(x > 0) so that NaN is refused along with zero and negative lengths.
    if (!(meant.horizontalMm > 0.0) || !(meant.verticalMm > 0.0) || !(measured.horizontalMm > 0.0) ||
        !(measured.verticalMm > 0.0) || !std::isfinite(measured.leftMm) || !std::isfinite(measured.topMm))
        return false;
    // Example: 100 mm meant, 98 mm measured gives kx ≈ 1.0204, so the page is drawn larger to come
    // out at 100 mm.
    const double kx = meant.horizontalMm / measured.horizontalMm;
    const double ky = meant.verticalMm / measured.verticalMm;
    // A printer that scales by s about the sheet's corner and shifts puts the
    // cross meant at c at m; drawing c + (q − c)·k + (c − m)·k with k = 1/s
    // puts every point q where it was meant.
    const base::PrinterCalibration c{kx, ky, (meant.leftMm - measured.leftMm) * kx,
                                     (meant.topMm - measured.topMm) * ky};
    // Refuses scales outside 0.8 to 1.2 and offsets beyond 25 mm either way.
    if (std::abs(kx - 1.0) > kMaxScaleError || std::abs(ky - 1.0) > kMaxScaleError ||
        std::abs(c.offsetXMm) > kMaxOffsetMm || std::abs(c.offsetYMm) > kMaxOffsetMm)
        return false;
    // `correction` is only written on success.
    correction = c;
    return true;
}

// Maps q to corner + offset + (q − corner)·scale. QTransform applies the last call to a point
// first. Example: corner at (100, 200), scaleX 1.01, no offset: (1100, 200) goes to (1110, 200),
// and the corner itself stays put.
QTransform CalibrationTransform(const base::PrinterCalibration &correction, const QRectF &skinOnPage,
                                int dotsPerInch)
{
    const double pixelsPerMm = dotsPerInch / kMmPerInch;
    const QPointF corner = skinOnPage.topLeft();
    QTransform t;
    t.translate(corner.x() + correction.offsetXMm * pixelsPerMm, corner.y() + correction.offsetYMm * pixelsPerMm);
    t.scale(correction.scaleX, correction.scaleY);
    t.translate(-corner.x(), -corner.y());
    return t;
}

void DrawCalibrationPage(QPainter &painter, const render::PageGeometry &page, const QString &title)
{
    const double mm = page.dotsPerInch / kMmPerInch;
    // Nothing is drawn for a resolution of zero or less, matching CalibrationPageLengths.
    if (mm <= 0.0)
        return;
    const QRectF skin = SkinRectOnPage(page);
    const CalibrationLengths lengths = CalibrationPageLengths(page);
    // save/restore hands the caller its painter state back unchanged.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Flat caps end each line exactly at its end point, so a scale measures its stated length.
    painter.setPen(QPen(Qt::black, kLineMm * mm, Qt::SolidLine, Qt::FlatCap));
    for (const QPointF &corner : {skin.topLeft(), skin.topRight(), skin.bottomLeft(), skin.bottomRight()}) {
        painter.drawLine(corner - QPointF(kCrossArmMm * mm, 0), corner + QPointF(kCrossArmMm * mm, 0));
        painter.drawLine(corner - QPointF(0, kCrossArmMm * mm), corner + QPointF(0, kCrossArmMm * mm));
    }
    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(2.5 * mm)));
    painter.setFont(font);
    // Across, kScaleInsetMm below the top edge, from the left edge's line.
    const QPointF across(skin.left(), skin.top() + kScaleInsetMm * mm);
    painter.drawLine(across, across + QPointF(lengths.horizontalMm * mm, 0));
    // One tick per millimetre, 0 to the length inclusive: 4 mm long every 10, 2.5 mm every 5, 1.5
    // mm otherwise.
    for (int i = 0; i <= int(lengths.horizontalMm); ++i) {
        const double tick = (i % 10 == 0 ? 4.0 : (i % 5 == 0 ? 2.5 : 1.5)) * mm;
        const QPointF at = across + QPointF(i * mm, 0);
        painter.drawLine(at, at + QPointF(0, tick));
        // Figures every 10 mm, set 7 mm below the scale line, clear of the ticks.
        if (i % 10 == 0)
            painter.drawText(at + QPointF(0.5 * mm, 7.0 * mm), QString::number(i));
    }
    // Down, kScaleInsetMm right of the left edge, from the top edge's line.
    const QPointF down(skin.left() + kScaleInsetMm * mm, skin.top());
    painter.drawLine(down, down + QPointF(0, lengths.verticalMm * mm));
    for (int i = 0; i <= int(lengths.verticalMm); ++i) {
        const double tick = (i % 10 == 0 ? 4.0 : (i % 5 == 0 ? 2.5 : 1.5)) * mm;
        const QPointF at = down + QPointF(0, i * mm);
        painter.drawLine(at, at + QPointF(tick, 0));
        // No figure where the horizontal scale's figures run.
        const bool clear = std::abs(i - (kScaleInsetMm + 7.0)) > 5.0;
        if (i % 10 == 0 && i > 0 && clear)
            painter.drawText(at + QPointF(5.0 * mm, 1.0 * mm), QString::number(i));
    }
    font.setPixelSize(std::max(1, int(3.5 * mm)));
    painter.setFont(font);
    // The title sits 25 mm right and 35 mm down from the skin's corner, between the two scales.
    painter.drawText(QPointF(skin.left() + (kScaleInsetMm + 10.0) * mm, skin.top() + (kScaleInsetMm + 20.0) * mm),
                     title);
    painter.restore();
}

bool PrintCalibrationPage(QPrinter &printer, double skinWidthMm, const QString &title)
{
    // The page is placed for `skinWidthMm` exactly as a skin print would be.
    return PrintOnePage(printer, title, skinWidthMm, [&](QPainter &painter, const render::PageGeometry &page) {
        DrawCalibrationPage(painter, page, title);
    });
}

bool WriteCalibrationPdf(const QString &path, const QPageLayout &layout, double skinWidthMm, const QString &title,
                         QString *reason)
{
    // Drawn at kMaxPrintDotsPerInch, the resolution printed pages are composed at most.
    return WriteOnePagePdf(
        path, layout, kMaxPrintDotsPerInch, title, skinWidthMm,
        [&](QPainter &painter, const render::PageGeometry &page) { DrawCalibrationPage(painter, page, title); },
        reason);
}

} // namespace vormica::output
