/*
 * Keeps one autosave slot per running copy in the recovery folder. Claim locks a slot, preferring
 * one whose design file was left behind, and the lock is held for the object's life. Write stores
 * the design's bytes and its path in the slot's two files, skipping bytes whose SHA-256 matches
 * the last write. Restore opens the slot's design and gives it back its path, while Remove and
 * SetAside clear the slot after a clean save or a restore that failed. Until a slot is claimed,
 * every other operation does nothing or fails.
 */
#include "document/RecoveryFile.h"

#include "base/WholeFile.h"
#include "document/CVormicaDoc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace vormica::document {

namespace {

constexpr char kFolderName[] = "brevant-duzev";
constexpr char kDesignSuffix[] = ".vormica";
constexpr char kOriginSuffix[] = ".path";
constexpr char kLockSuffix[] = ".lock";
constexpr char kDamagedSuffix[] = ".damaged";

QByteArray HashOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

bool SameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo ia(a);
    const QFileInfo ib(b);
    if (ia.absoluteFilePath() == ib.absoluteFilePath())
        return true;
    // Different absolute paths can still name one file through links; canonical paths resolve
    // those, but only for files that exist.
    return ia.exists() && ib.exists() && ia.canonicalFilePath() == ib.canonicalFilePath();
}

} // namespace

QString RecoveryFile::DefaultFolder()
{
    // Only an absolute XDG_STATE_HOME counts; a relative one is to be ignored.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(state).filePath(QLatin1String(kFolderName)) + QLatin1Char('/');
}

RecoveryFile::RecoveryFile(QString folder) : folder_(std::move(folder)) {}

RecoveryFile::~RecoveryFile() = default;

QString RecoveryFile::SlotPath(int slot, const char *suffix) const
{
    return QDir(folder_).filePath(QStringLiteral("recovery-%1%2").arg(slot).arg(QLatin1String(suffix)));
}

bool RecoveryFile::Claim()
{
    if (Claimed())
        return true;
    if (!QDir().mkpath(folder_))
        return false;
    std::unique_ptr<QLockFile> firstFree;
    int firstFreeSlot = -1;
    // The first slot that locks and holds a leftover design is taken at once. Otherwise the lowest
    // free slot is kept, and each other lock is released when its pointer goes out of scope.
    for (int slot = 0; slot < kSlots; ++slot) {
        auto lock = std::make_unique<QLockFile>(SlotPath(slot, kLockSuffix));
        // A lock is stale only when its holder is gone, however long it was held.
        lock->setStaleLockTime(0);
        // tryLock(0) does not wait: a slot held by another running copy is skipped.
        if (!lock->tryLock(0))
            continue;
        if (QFileInfo::exists(SlotPath(slot, kDesignSuffix))) {
            slot_ = slot;
            lock_ = std::move(lock);
            return true;
        }
        if (!firstFree) {
            firstFree = std::move(lock);
            firstFreeSlot = slot;
        }
    }
    if (!firstFree)
        return false;
    slot_ = firstFreeSlot;
    lock_ = std::move(firstFree);
    return true;
}

QString RecoveryFile::Path() const
{
    return Claimed() ? SlotPath(slot_, kDesignSuffix) : QString();
}

bool RecoveryFile::HasLeftover() const
{
    return Claimed() && QFileInfo::exists(Path());
}

bool RecoveryFile::Write(const CVormicaDoc &doc)
{
    // Refused when the slot's file is the design's own file, so autosave never overwrites the
    // user's document.
    if (!Claimed() || SameFile(Path(), doc.GetPathName()))
        return false;
    const QByteArray bytes = doc.SaveToBytes();
    const QByteArray hash = HashOf(bytes);
    // The file must also still exist, so a slot whose file was removed is written again even for
    // unchanged bytes.
    if (hash == lastWrittenHash_ && QFileInfo::exists(Path()))
        return true;
    // The path first: a design without it is restored untitled, never under a wrong name.
    if (!base::WriteWholeFile(SlotPath(slot_, kOriginSuffix), doc.GetPathName().toUtf8()))
        return false;
    if (!base::WriteWholeFile(Path(), bytes))
        return false;
    lastWrittenHash_ = hash;
    return true;
}

FileResult RecoveryFile::Restore(CVormicaDoc &doc)
{
    if (!HasLeftover())
        return FileResult::FailedToOpen;
    const FileResult result = doc.OnOpenDocument(Path());
    if (result != FileResult::Ok)
        return result;
    QFile origin(SlotPath(slot_, kOriginSuffix));
    // At most 64 KiB of the path file is read; a missing or unreadable file gives an empty path.
    const QString path =
        origin.open(QIODevice::ReadOnly) ? QString::fromUtf8(origin.read(64 * 1024)) : QString();
    // A path naming the recovery file itself is dropped, so the restored design is never saved
    // over its own slot.
    if (path.isEmpty() || SameFile(path, Path()))
        doc.ForgetPathName();
    else
        doc.SetPathName(path);
    // Marked modified so that the recovered work is treated as unsaved.
    doc.SetModifiedFlag(true);
    return FileResult::Ok;
}

void RecoveryFile::Remove()
{
    if (!Claimed())
        return;
    QFile::remove(Path());
    QFile::remove(SlotPath(slot_, kOriginSuffix));
    // With the hash cleared, the next Write writes even bytes identical to the last ones.
    lastWrittenHash_.clear();
}

void RecoveryFile::SetAside()
{
    if (!Claimed())
        return;
    const QString aside = Path() + QLatin1String(kDamagedSuffix);
    // An older set-aside file is removed first, because QFile::rename does not replace an existing
    // target.
    QFile::remove(aside);
    // If the rename fails, the file is deleted instead, so the next start cannot try to restore it
    // again.
    if (!QFile::rename(Path(), aside))
        QFile::remove(Path());
    QFile::remove(SlotPath(slot_, kOriginSuffix));
    lastWrittenHash_.clear();
}

} // namespace vormica::document
