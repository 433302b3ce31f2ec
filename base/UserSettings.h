#pragma once

#include <QString>
#include <QStringList>

namespace vormica::base {

// A printer's measured error undone: the page is scaled by `scaleX`/`scaleY`
// about the skin's top-left corner and moved by the offsets (mm, right and down).
struct PrinterCalibration {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetXMm = 0.0;
    double offsetYMm = 0.0;
    bool IsIdentity() const { return *this == PrinterCalibration{}; }
    bool operator==(const PrinterCalibration &) const = default;
};

// The per-user settings root: QSettings in user scope under the organisation
// "Local AppWizard-Generated Applications" and the executable's base name.
// It holds the recent-file list and the print preview page count.
class UserSettings {
public:
    static constexpr const char *kOrganization = "Local AppWizard-Generated Applications";
    static constexpr int kRecentFileCount = 4;

    // An empty application name means the running executable's base name.
    explicit UserSettings(QString applicationName = {});

    const QString &ApplicationName() const { return applicationName_; }

    // "Recent File List"/"File1".."File4", most recent first; empty entries
    // and gaps are skipped.
    QStringList RecentFiles() const;
    // Writes at most kRecentFileCount entries and removes the rest.
    void SetRecentFiles(const QStringList &files) const;

    // "Settings"/"PreviewPages"; 0 when absent or not a number.
    int PreviewPages() const;
    void SetPreviewPages(int pages) const;

    // "Printer Calibration"/<printer name, percent-encoded>/ScaleX, ScaleY,
    // OffsetX, OffsetY: the correction kept for a printer. The identity for a
    // printer without one or with values out of range; setting the identity
    // removes the entry.
    PrinterCalibration CalibrationOf(const QString &printerName) const;
    void SetCalibration(const QString &printerName, const PrinterCalibration &calibration) const;

private:
    QString applicationName_;
};

} // namespace vormica::base
