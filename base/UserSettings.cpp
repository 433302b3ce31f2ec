#include "base/UserSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace vormica::base {

namespace {

const QString kRecentGroup = QStringLiteral("Recent File List");
const QString kPreviewPagesKey = QStringLiteral("Settings/PreviewPages");

QString FileKey(int number)
{
    return QStringLiteral("File%1").arg(number);
}

} // namespace

UserSettings::UserSettings(QString applicationName) : applicationName_(std::move(applicationName))
{
    if (applicationName_.isEmpty() && QCoreApplication::instance())
        applicationName_ = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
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
    const int pages = settings.value(kPreviewPagesKey, 0).toInt(&ok);
    return ok ? pages : 0;
}

void UserSettings::SetPreviewPages(int pages) const
{
    QSettings settings(QLatin1String(kOrganization), applicationName_);
    settings.setValue(kPreviewPagesKey, pages);
}

} // namespace vormica::base
