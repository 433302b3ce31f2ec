#pragma once

#include "output/SkinSource.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPolygonF>
#include <QString>

namespace vormica::output {

// The case outline where a page of `layout` prints it, in mm from the sheet's
// top-left: the skin `skinWidthMm` wide (the printable width where 0) at the
// left of the printable area, 3.68 mm below its top, as SkinRectOnPage puts it.
QPolygonF CutLineOnSheetMm(const SkinSource &skin, const QPageLayout &layout, double skinWidthMm);

// The cut line for a cutting plotter as an SVG drawing of the sheet at its
// size in mm: the outline as one closed path at its printed place and, when
// asked, the registration marks the printed page carries. Empty for a skin
// without an outline.
QByteArray CutLineSvg(const SkinSource &skin, const QPageLayout &layout, double skinWidthMm,
                      bool registrationMarks);

// The same drawing written to `path` through WriteFileAtomically: false with
// `reason` when it was not written.
bool WriteCutLineSvg(const SkinSource &skin, const QString &path, const QPageLayout &layout, double skinWidthMm,
                     bool registrationMarks, QString *reason = nullptr);

} // namespace vormica::output
