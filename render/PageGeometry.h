#pragma once

#include <QRect>

class QPagedPaintDevice;

namespace vormica::render {

// A page as a painter on a printer or a PDF writer sees it, in device pixels:
// the painter's origin is the top-left of `paintRect` (the printable area, or
// the whole sheet when the margins are 0), `paperRect` is the whole sheet in
// the same coordinates, `dotsPerInch` the device pixels per inch.
struct PageGeometry {
    QRect paintRect;
    QRect paperRect;
    int dotsPerInch = 0;
};

// The geometry of the page `device` prints on now.
PageGeometry PageGeometryOf(const QPagedPaintDevice &device);

} // namespace vormica::render
