#pragma once

#include "document/FileResult.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QLockFile;

namespace vormica::document {

class CVormicaDoc;

// The copy of a modified design that autosave keeps, so a crash or a kill
// loses at most one interval of work. Each running copy of the program holds
// one slot of the recovery folder under a lock; a slot whose holder ended
// without a clean close keeps its file, and the next start that takes the
// slot finds it. The file is a design file like any other, written whole and
// read back; the path the design had is kept beside it.
class RecoveryFile {
public:
    // Running copies that can autosave at once; a further copy does without.
    static constexpr int kSlots = 8;

    // <XDG_STATE_HOME, else ~/.local/state>/brevant-duzev/
    static QString DefaultFolder();

    explicit RecoveryFile(QString folder = DefaultFolder());
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile &) = delete;
    RecoveryFile &operator=(const RecoveryFile &) = delete;

    // Takes a slot no running copy holds, preferring one with a file left
    // behind. False when the folder cannot be made or every slot is held.
    bool Claim();
    bool Claimed() const { return slot_ >= 0; }
    // The claimed slot's design file; empty before Claim.
    QString Path() const;
    // The claimed slot holds a design its last holder did not close cleanly.
    bool HasLeftover() const;

    // Writes `doc` to the slot, atomically and read back; skipped (true) when
    // the bytes are those written last. False when the write failed or the
    // slot's file is the design's own file, which it never replaces.
    bool Write(const CVormicaDoc &doc);
    // Opens the slot's design into `doc` as Open does, all or nothing; on
    // success the design has the path it had and is marked modified.
    FileResult Restore(CVormicaDoc &doc);
    // A clean save or close: the slot's files go.
    void Remove();
    // A file that cannot be restored is kept aside (".damaged"), out of the
    // way of the next autosave.
    void SetAside();

private:
    QString SlotPath(int slot, const char *suffix) const;

    QString folder_;
    int slot_ = -1;
    std::unique_ptr<QLockFile> lock_;
    QByteArray lastWrittenHash_; // of the bytes written last, empty for none
};

} // namespace vormica::document
