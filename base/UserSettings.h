#pragma once

#include <QString>
#include <QStringList>

namespace vormica::base {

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

private:
    QString applicationName_;
};

} // namespace vormica::base
