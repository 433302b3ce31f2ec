#include "render/PageGeometry.h"

#include <QPagedPaintDevice>

namespace vormica::render {

PageGeometry PageGeometryOf(const QPagedPaintDevice &device)
{
    const int dotsPerInch = device.logicalDpiX();
    const QPageLayout layout = device.pageLayout();
    const QRect paint = layout.paintRectPixels(dotsPerInch);
    PageGeometry page;
    // The painter's own extent: what it can draw on, whatever the layout says.
    page.paintRect = QRect(0, 0, device.width(), device.height());
    page.paperRect = layout.fullRectPixels(dotsPerInch).translated(-paint.topLeft());
    page.dotsPerInch = dotsPerInch;
    return page;
}

} // namespace vormica::render
