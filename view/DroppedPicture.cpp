/*
 * Finds the picture file a drag carries. It takes only the first local regular file that is not a
 * design file, and checks its leading bytes against the picture decoder's known formats.
 */
#include "view/DroppedPicture.h"

#include "render/PictureDecoder.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeData>
#include <QUrl>

namespace vormica::view {

namespace {

bool IsDesignFile(const QString &path)
{
    // The suffix test ignores case, so "Case.VORMICA" is refused as a design file.
    return QFileInfo(path).suffix().compare(QLatin1String("vormica"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString DroppedPicture(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    // Only regular files are read: a pipe or a device could block the window.
    if (IsDesignFile(path) || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The first 4096 bytes are all the format check gets; a shorter file is read whole.
    const QByteArray head = file.read(4096);
    if (render::PictureDecoder::DetectFormat(head).isEmpty())
        return {};
    return path;
}

} // namespace vormica::view
