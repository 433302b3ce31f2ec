#include "base/WholeFile.h"

#include "base/NativePath.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace vormica::base {

namespace {
// After QSaveFile's rename the new name lives in the folder's own data: the
// folder is synced too, or a power cut could bring back the old file.
bool SyncFolderOf(const QString &path)
{
    const QByteArray folder = NativeFromPath(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder and say so; nothing more can be done there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    ::close(fd);
    return synced;
}
} // namespace

bool WriteWholeFile(const QString &path, const QByteArray &bytes)
{
    // A name that Qt's file classes cannot spell would be saved under another name.
    if (!QtCanName(path))
        return false;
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
    if (!file.commit() || !SyncFolderOf(path))
        return false;

    QFile check(path);
    if (!check.open(QIODevice::ReadOnly) || check.size() != bytes.size())
        return false;
    // Compared piece by piece: a large design is not held a second time.
    constexpr qint64 kPiece = qint64(1) << 20;
    QByteArray piece;
    for (qint64 at = 0; at < bytes.size(); at += kPiece) {
        piece = check.read(qMin(kPiece, bytes.size() - at));
        if (piece.size() != qMin(kPiece, bytes.size() - at) ||
            std::memcmp(piece.constData(), bytes.constData() + at, size_t(piece.size())) != 0)
            return false;
    }
    return check.read(1).isEmpty();
}

} // namespace vormica::base
