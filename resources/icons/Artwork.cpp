/*
 * Loads the program's icons and renders the dialog picture from the compiled-in SVG resources.
 */
#include "resources/icons/Artwork.h"

#include <QPainter>
#include <QSvgRenderer>

namespace vormica::artwork {

QIcon AppIcon()
{
    return QIcon(QString::fromLatin1(kAppIconPath));
}

QIcon DocumentIcon()
{
    return QIcon(QString::fromLatin1(kDocumentIconPath));
}

QPixmap DialogPicture(int logicalSize, qreal devicePixelRatio)
{
    // Renders in device pixels: 128 at ratio 1.5 gives 192, and qMax keeps the side at least one.
    const int side = qMax(1, qRound(logicalSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(kDialogPicturePath));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    // Set after rendering so drawing fills every device pixel while layouts see the logical size.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ToolbarIcon(const char *name)
{
    return QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(name)));
}

} // namespace vormica::artwork
