/*
 * Turns a skin's case outline into a drawing for a cutting plotter. CutLineOnSheetMm places the
 * outline's points, given as fractions of the skin, inside the skin rectangle that SkinRectMm
 * derives from the page layout. CutLineSvg writes that polygon as a closed SVG path on a sheet
 * whose units are millimetres, optionally adding the registration marks moved into the same
 * rectangle. WriteCutLineSvg stores the result through WriteFileAtomically.
 */
#include "output/CutLine.h"

#include "output/AtomicFile.h"
#include "output/SkinPage.h"

#include <QIODevice>
#include <QLocale>
#include <QPainterPath>
#include <QTransform>

namespace vormica::output {

namespace {

// Stroke width of the cut line in millimetres, since the drawing's viewBox counts one unit per
// millimetre.
constexpr double kCutLineMm = 0.25;

QString Number(double value)
{
    // The C locale keeps a point as the decimal separator whatever the user's locale, as SVG
    // needs; four decimals give 0.1 µm steps.
    return QLocale::c().toString(value, 'f', 4);
}

QRectF SkinRectMm(const QPageLayout &layout, double skinWidthMm)
{
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    // A width of 0 or less means the printable width. The height follows from kSkinHeightPerWidth,
    // and the top sits kSkinTopMm below the printable area's top.
    const double width = skinWidthMm > 0.0 ? skinWidthMm : printable.width();
    return QRectF(printable.left(), printable.top() + kSkinTopMm, width, width * kSkinHeightPerWidth);
}

// SVG path data of a path's polygons, each closed.
QString PathData(const QList<QPolygonF> &polygons)
{
    QString data;
    for (const QPolygonF &polygon : polygons) {
        // For (0,0),(1,0),(1,1),(0,0) the repeated last point is skipped, giving "M0.0000 0.0000
        // L1.0000 0.0000 L1.0000 1.0000 Z".
        for (qsizetype i = 0; i < polygon.size(); ++i) {
            // A closed polygon repeats its first point: Z draws that edge.
            if (i > 0 && i + 1 == polygon.size() && polygon[i] == polygon.first())
                break;
            data += (i == 0 ? QStringLiteral("M") : QStringLiteral(" L")) + Number(polygon[i].x()) +
                    QLatin1Char(' ') + Number(polygon[i].y());
        }
        data += QStringLiteral(" Z ");
    }
    // Removes the space left after the last Z.
    return data.trimmed();
}

} // namespace

QPolygonF CutLineOnSheetMm(const SkinSource &skin, const QPageLayout &layout, double skinWidthMm)
{
    const QRectF onSheet = SkinRectMm(layout, skinWidthMm);
    QPolygonF outline;
    // Scales each fraction into the skin rectangle: x 0.5 on a skin 60 mm wide whose left edge is
    // at 5 mm lands at 35 mm.
    for (const QPointF &f : skin.Outline())
        outline << QPointF(onSheet.left() + f.x() * onSheet.width(), onSheet.top() + f.y() * onSheet.height());
    return outline;
}

QByteArray CutLineSvg(const SkinSource &skin, const QPageLayout &layout, double skinWidthMm,
                      bool registrationMarks)
{
    const QPolygonF outline = CutLineOnSheetMm(skin, layout, skinWidthMm);
    // Fewer than three points enclose no area to cut, and WriteCutLineSvg reports the empty result
    // as a design without an outline.
    if (outline.size() < 3)
        return {};
    const QSizeF sheet = layout.fullRect(QPageLayout::Millimeter).size();
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                                 "width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">\n")
                      .arg(Number(sheet.width()), Number(sheet.height()));
    svg += QStringLiteral("  <path id=\"cut-line\" fill=\"none\" stroke=\"#000000\" stroke-width=\"%1\" "
                          "stroke-linejoin=\"round\" d=\"%2\"/>\n")
               .arg(Number(kCutLineMm), PathData({outline}));
    if (registrationMarks) {
        const QRectF onSheet = SkinRectMm(layout, skinWidthMm);
        // The marks are made relative to the skin's top-left corner and moved onto the sheet
        // together with the outline.
        const QPainterPath marks =
            QTransform::fromTranslate(onSheet.left(), onSheet.top()).map(RegistrationMarks(onSheet.width()));
        // Written as fill polygons, since the marks are solid shapes with no stroke.
        svg += QStringLiteral("  <path id=\"registration-marks\" fill=\"#000000\" stroke=\"none\" d=\"%1\"/>\n")
                   .arg(PathData(marks.toFillPolygons()));
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

bool WriteCutLineSvg(const SkinSource &skin, const QString &path, const QPageLayout &layout, double skinWidthMm,
                     bool registrationMarks, QString *reason)
{
    const QByteArray svg = CutLineSvg(skin, layout, skinWidthMm, registrationMarks);
    if (svg.isEmpty()) {
        if (reason)
            *reason = QStringLiteral("the design has no case outline");
        return false;
    }
    // The write succeeds only when every byte of the drawing was written.
    return WriteFileAtomically(
        path, [&svg](QIODevice &out) { return out.write(svg) == svg.size(); }, reason);
}

} // namespace vormica::output
