/*
 * Reads the machine-wide INI file and gives its "CurrentVersion" values as optional text or
 * numbers. Each public getter calls ReadText, which asks FilePath for the file: either the fixed
 * path given to the constructor, or the first match of the LocateFile search. Because the file is
 * found and opened again on every call, no state is kept between reads. Path values are also
 * capped in length, and LangCode text goes through ParseLangCode.
 */
#include "base/MachineSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace vormica::base {

namespace {

// The same tail is appended to each XDG folder and to the folder beside the executable.
const QString kFileInFolder = QStringLiteral("brevant-duzev/vormica.ini");

bool IsReadableFile(const QString &path)
{
    const QFileInfo info(path);
    // A folder, or a file without read permission, counts as not found.
    return info.isFile() && info.isReadable();
}

} // namespace

MachineSettings::MachineSettings(QString filePath) : fixedPath_(std::move(filePath)) {}

QString MachineSettings::LocateFile()
{
    const QString named = qEnvironmentVariable("VORMICA_SETTINGS_FILE");
    // A set variable ends the search either way: an unreadable named file gives an empty path
    // instead of falling through to the XDG folders.
    if (!named.isEmpty())
        return IsReadableFile(named) ? named : QString();

    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/etc/xdg");
    // SkipEmptyParts drops empty pieces, such as the middle of "a::b", which would otherwise make
    // the candidate "/brevant-duzev/vormica.ini". "/opt/x:/etc/xdg" tries /opt/x first, then
    // /etc/xdg.
    for (const QString &dir : dirs.split(u':', Qt::SkipEmptyParts)) {
        const QString candidate = dir + u'/' + kFileInFolder;
        if (IsReadableFile(candidate))
            return candidate;
    }

    // applicationDirPath needs an application object, so without one this step is skipped. A
    // binary in /usr/bin gives /usr/bin/../etc/..., which cleans to
    // /usr/etc/brevant-duzev/vormica.ini.
    if (QCoreApplication::instance()) {
        const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/../etc/") + kFileInFolder);
        if (IsReadableFile(beside))
            return beside;
    }
    return {};
}

QString MachineSettings::FilePath() const
{
    if (!fixedPath_.isEmpty())
        return IsReadableFile(fixedPath_) ? fixedPath_ : QString();
    return LocateFile();
}

std::optional<QString> MachineSettings::ReadText(const QString &name) const
{
    const QString path = FilePath();
    if (path.isEmpty())
        return std::nullopt;
    const QSettings settings(path, QSettings::IniFormat);
    // A file QSettings cannot parse, or cannot open, leaves every value absent instead of partly
    // read.
    if (settings.status() != QSettings::NoError)
        return std::nullopt;
    const QVariant value = settings.value(QStringLiteral("CurrentVersion/") + name);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted value with commas reads as a list; the value meant is the
    // whole text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u',');
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    // Raw bytes are decoded as UTF-8.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    // "@Variant(...)" and other typed values are not text.
    return std::nullopt;
}

std::optional<QString> MachineSettings::ReadPath(const QString &name) const
{
    std::optional<QString> text = ReadText(name);
    // Counted in UTF-16 units: 259 passes, 260 makes the value absent.
    if (text && text->size() > kMaxPathLength)
        return std::nullopt;
    return text;
}

std::optional<QString> MachineSettings::InstallPath() const
{
    return ReadPath(QStringLiteral("InstallPath"));
}

std::optional<QString> MachineSettings::MyVMSPath() const
{
    return ReadPath(QStringLiteral("MyVMSPath"));
}

std::optional<uint32_t> MachineSettings::LangCode() const
{
    const std::optional<QString> text = ReadText(QStringLiteral("LangCode"));
    if (!text)
        return std::nullopt;
    return ParseLangCode(*text);
}

std::optional<uint32_t> MachineSettings::ParseLangCode(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The prefix picks the base: "0x409" leaves the digits "409", which read in base 16 as 1033.
    const bool hex = trimmed.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive);
    const QStringView digits = QStringView(trimmed).mid(hex ? 2 : 0);
    // Only plain digits: no sign, no blanks, nothing after the number.
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        const bool ok = hex ? (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f')) : c.isDigit();
        // isDigit also accepts non-ASCII digits, so anything above 0x7F is rejected. "-1", "12a"
        // in decimal and "1 2" all fail here.
        if (!ok || c.unicode() > 0x7F)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, hex ? 16 : 10);
    // A parse failure, or a value past 32 bits such as "4294967296", is rejected rather than
    // truncated.
    if (!ok || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

} // namespace vormica::base
