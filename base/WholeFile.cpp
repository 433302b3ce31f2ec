#include "base/WholeFile.h"

#include <QFile>
#include <QSaveFile>

namespace vormica::base {

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    auto abandon = [&file] {
        file.cancelWriting();
        file.commit(); // discards the temporary file
        return false;
    };
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            return abandon();
        done += n;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return abandon();
    if (!file.commit())
        return false;

    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.size() != bytes.size())
        return false;
    return check.readAll() == bytes;
}

} // namespace vormica::base
