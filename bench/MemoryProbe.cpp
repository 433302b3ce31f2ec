/*
 * Reads the process's current and peak resident memory from /proc/self/status and resets the peak
 * through /proc/self/clear_refs. A file that cannot be opened or a field that is missing yields 0
 * or false instead of an error.
 */
#include "bench/MemoryProbe.h"

#include <QFile>

namespace vormica::bench {

namespace {

int64_t StatusField(const char *name)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key(name);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key)) {
            // From "VmRSS:   123456 kB", the rest is simplified to "123456 kB", and the first
            // token times 1024 gives bytes. A token that is not a number gives 0.
            const QList<QByteArray> parts = line.mid(key.size()).simplified().split(' ');
            return parts.value(0).toLongLong() * 1024; // kB
        }
    }
    return 0;
}

} // namespace

int64_t ResidentBytes()
{
    return StatusField("VmRSS:");
}

int64_t PeakResidentBytes()
{
    return StatusField("VmHWM:");
}

bool ResetPeak()
{
    // Writing 5 to clear_refs resets the peak resident size to the current one.
    QFile clear("/proc/self/clear_refs");
    // True only when the file opens and its single byte is written.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace vormica::bench
