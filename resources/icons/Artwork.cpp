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
    const int side = qMax(1, qRound(logicalSize * devicePixelRatio));
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QString::fromLatin1(kDialogPicturePath));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, side, side));
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon ToolbarIcon(int commandId)
{
    // Command ids as in app/CommandIds.h; kept as numbers here so the artwork
    // library needs nothing from the application layer.
    const char *name = nullptr;
    switch (commandId) {
    case 57600: name = "new"; break;
    case 57601: name = "open"; break;
    case 57603: name = "save"; break;
    case 32785: name = "preview-skin"; break;
    case 32779: name = "default-position"; break;
    case 32774: name = "add-text"; break;
    case 32881: name = "zoom-in"; break;
    case 32882: name = "zoom-out"; break;
    case 57607: name = "print"; break;
    case 57664: name = "about"; break;
    default: return {};
    }
    return QIcon(QStringLiteral(":/icons/toolbar/%1.svg").arg(QLatin1String(name)));
}

} // namespace vormica::artwork
