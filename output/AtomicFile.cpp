#include "output/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace vormica::output {

namespace {

// Hands every write on to the save file and remembers the first one that did
// not go through whole. Writers such as QPdfWriter neither check their writes
// nor leave the device open, and a QSaveFile must not be closed: this device
// stands between them.
class CheckedDevice : public QIODevice {
public:
    explicit CheckedDevice(QSaveFile &file) : file_(file) {}
    bool Failed() const { return failed_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        if (failed_)
            return -1;
        if (file_.write(data, length) != length || file_.error() != QFileDevice::NoError) {
            failed_ = true;
            return -1;
        }
        return length;
    }

private:
    QSaveFile &file_;
    bool failed_ = false;
};

constexpr char kNotWritten[] = "the data could not be written";

} // namespace

bool WriteFileAtomically(const QString &path, const std::function<bool(QIODevice &out)> &write,
                         QString *reason)
{
    auto refuse = [reason](const QString &why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo target(path);
    if (target.isDir())
        return refuse(QStringLiteral("it is a folder"));
    if (target.exists() && !target.isFile())
        return refuse(QStringLiteral("it is not a regular file"));

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refuse(file.errorString());
    CheckedDevice device(file);
    device.open(QIODevice::WriteOnly);
    const bool written = write(device) && !device.Failed();
    const bool flushed = written && file.flush() && file.error() == QFileDevice::NoError;
    if (!flushed) {
        const QString why =
            file.error() != QFileDevice::NoError ? file.errorString() : QString::fromLatin1(kNotWritten);
        // Dropped without a rename: the temporary file goes, the old file stays.
        file.cancelWriting();
        file.commit();
        return refuse(why);
    }
    const qint64 size = file.size();
    if (!file.commit())
        return refuse(file.errorString());
    if (QFileInfo(path).size() != size)
        return refuse(QString::fromLatin1(kNotWritten));
    return true;
}

QString CannotWriteMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(path, reason);
}

} // namespace vormica::output
