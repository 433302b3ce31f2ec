#pragma once

#include <QByteArray>
#include <QString>

namespace vormica::base {

// Replaces the file at `path` with `bytes`, or leaves it as it was. QSaveFile
// alone is not enough: its commit() can report success after a write or the
// final flush failed (disk full), having replaced the old file with a short
// one. So every write and the flush are checked before committing, and the
// new file is read back before success is reported.
bool WriteWholeFile(const QString &path, const QByteArray &bytes);

} // namespace vormica::base
