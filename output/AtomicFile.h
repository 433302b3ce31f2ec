#pragma once

#include <QString>

#include <functional>

class QIODevice;

namespace vormica::output {

// Writes the file at `path` whole or not at all: `write` fills a device that
// checks every write, the data goes to a temporary file beside `path` (a
// QSaveFile), is flushed and only then takes the place of any previous file.
// A path that names a folder, a FIFO, a device or anything else but a regular
// file is refused before anything is opened, so nothing is written through
// it or blocks on it. On failure the previous file is as it was, no temporary
// file is left, and `reason` says why (the system's words where it gave any).
bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &out)> &write,
                         QString *reason);

// "Cannot write PATH: REASON", the one form every output failure takes.
QString CannotWriteMessage(const QString &path, const QString &reason);

} // namespace vormica::output
