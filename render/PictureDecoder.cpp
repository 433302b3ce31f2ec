#include "render/PictureDecoder.h"

#include <QFile>

namespace vormica::render {

QByteArray PictureDecoder::DetectFormat(const QByteArray &) { return {}; }
bool PictureDecoder::SizeAccepted(QSize) { return false; }
QImage PictureDecoder::Decode(const QByteArray &, Status *status)
{
    if (status)
        *status = Status::DecodeFailed;
    return {};
}
QImage PictureDecoder::DecodeFile(const QString &path, Status *status)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (status)
            *status = Status::Unreadable;
        return {};
    }
    return Decode(f.readAll(), status);
}

} // namespace vormica::render
