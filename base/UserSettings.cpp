/*
 * Reads and writes per-user settings through QSettings. Each method opens its own QSettings under
 * kOrganization and the application name fixed in the constructor, so no call order is needed and
 * nothing is shared but that name. Recent files sit in one group as numbered keys, the preview
 * page count is a single key, and each printer's calibration has its own group. Reads fall back to
 * defaults when a value is missing, cannot be parsed or is out of range, so a damaged store never
 * reaches callers.
 */
#include "base/UserSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#include <cmath>

namespace vormica::base {

namespace {

const QString kRecentGroup = QStringLiteral("Recent File List");
const QString kPreviewPagesKey = QStringLiteral("Settings/PreviewPages");
const QString kCalibrationGroup = QStringLiteral("Printer Calibration");
const QString kScaleXKey = QStringLiteral("ScaleX");
const QString kScaleYKey = QStringLiteral("ScaleY");
const QString kOffsetXKey = QStringLiteral("OffsetX");
const QString kOffsetYKey = QStringLiteral("OffsetY");
// A correction beyond these is a mistyped measurement, not a printer.
constexpr double kMinScale = 0.8, kMaxScale = 1.25, kMaxOffsetMm = 30.0;

// A printer name as one settings key: no separators, any characters.
QString PrinterKey(const QString &printerName)
{
    // Percent-encoding turns any '/' or '\' in the name into an escape, e.g. "Desk/Left" becomes
    // "Desk%2FLeft", so a name never opens nested groups. The encoded bytes are ASCII, so
    // fromLatin1 keeps them exactly.
    return kCalibrationGroup + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(printerName));
}

QString FileKey(int number)
{
    // Keys are 1-based: File1 to File4.
    return QStringLiteral("File%1").arg(number);
}

} // namespace

UserSettings::UserSettings(QString applicationName) : applicationName_(std::move(applicationName))
{
    // applicationFilePath needs an application object, so the executable's name is only consulted
    // when one exists.
    if (applicationName_.isEmpty() && QCoreApplication::instance())
        applicationName_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // Last fallback, so QSettings is never given an empty application name.
    if (applicationName_.isEmpty())
        applicationName_ = QStringLiteral("vormica");
}

QStringList UserSettings::RecentFiles() const
{
    QSettings settings(QLatin1String(kOrganization), applicationName_);
    settings.beginGroup(kRecentGroup);
    QStringList files;
    for (int number = 1; number <= kRecentFileCount; ++number) {
        const QString path = settings.value(FileKey(number)).toString();
        // A blank slot is skipped and later entries move up: File1 empty and File2 "a" gives
        // ["a"].
        if (!path.isEmpty())
            files.append(path);
    }
    return files;
}

void UserSettings::SetRecentFiles(const QStringList &files) const
{
    QSettings settings(QLatin1String(kOrganization), applicationName_);
    settings.beginGroup(kRecentGroup);
    for (int number = 1; number <= kRecentFileCount; ++number) {
        // Slots past the list's end are removed, so a shorter list cannot leave older entries
        // behind; entries past kRecentFileCount are not written.
        if (number <= files.size())
            settings.setValue(FileKey(number), files[number - 1]);
        else
            settings.remove(FileKey(number));
    }
}

int UserSettings::PreviewPages() const
{
    const QSettings settings(QLatin1String(kOrganization), applicationName_);
    bool ok = false;
    // A missing key gives the default 0; a stored value such as "abc" fails toInt and also gives
    // 0.
    const int pages = settings.value(kPreviewPagesKey, 0).toInt(&ok);
    return ok ? pages : 0;
}

void UserSettings::SetPreviewPages(int pages) const
{
    QSettings settings(QLatin1String(kOrganization), applicationName_);
    settings.setValue(kPreviewPagesKey, pages);
}

PrinterCalibration UserSettings::CalibrationOf(const QString &printerName) const
{
    QSettings settings(QLatin1String(kOrganization), applicationName_);
    settings.beginGroup(PrinterKey(printerName));
    const auto number = [&settings](const QString &key, double fallback) {
        bool ok = false;
        const double value = settings.value(key, fallback).toDouble(&ok);
        // A value that is absent, not a number, NaN or infinite falls back to the default.
        return ok && std::isfinite(value) ? value : fallback;
    };
    PrinterCalibration c{number(kScaleXKey, 1.0), number(kScaleYKey, 1.0), number(kOffsetXKey, 0.0),
                         number(kOffsetYKey, 0.0)};
    const auto scaleOk = [](double v) { return v >= kMinScale && v <= kMaxScale; };
    // One bad field discards all four: scaleX 1.3 returns the identity even when the offsets are
    // fine. Nothing is clamped.
    if (!scaleOk(c.scaleX) || !scaleOk(c.scaleY) || std::abs(c.offsetXMm) > kMaxOffsetMm ||
        std::abs(c.offsetYMm) > kMaxOffsetMm)
        return {};
    return c;
}

void UserSettings::SetCalibration(const QString &printerName, const PrinterCalibration &calibration) const
{
    QSettings settings(QLatin1String(kOrganization), applicationName_);
    // The whole group is removed, so only non-identity corrections are stored; reading it back
    // gives the defaults, which are the identity.
    if (calibration.IsIdentity()) {
        settings.remove(PrinterKey(printerName));
        return;
    }
    settings.beginGroup(PrinterKey(printerName));
    settings.setValue(kScaleXKey, calibration.scaleX);
    settings.setValue(kScaleYKey, calibration.scaleY);
    settings.setValue(kOffsetXKey, calibration.offsetXMm);
    settings.setValue(kOffsetYKey, calibration.offsetYMm);
}

} // namespace vormica::base
