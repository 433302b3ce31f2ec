#include "base/RuntimeFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace vormica::base {

namespace {

constexpr mode_t kOwnerOnly = S_IRWXU;

// A folder of ours, with only our own permissions.
bool IsPrivateFolder(const QByteArray &path)
{
    struct stat info {};
    return ::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0777) == kOwnerOnly;
}

} // namespace

void EnsureRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    const QByteArray usual = temp + "/runtime-" + QByteArray::number(::getuid());
    if (::mkdir(usual.constData(), kOwnerOnly) != 0) {
        struct stat info {};
        if (::lstat(usual.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid())
            ::chmod(usual.constData(), kOwnerOnly);
    }
    if (IsPrivateFolder(usual)) {
        qputenv("XDG_RUNTIME_DIR", usual);
        return;
    }
    // Someone else holds the usual name: a fresh folder of our own instead.
    QByteArray fresh = usual + "-XXXXXX";
    if (::mkdtemp(fresh.data()) && IsPrivateFolder(fresh))
        qputenv("XDG_RUNTIME_DIR", fresh);
}

} // namespace vormica::base
