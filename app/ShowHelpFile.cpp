#include "app/ShowHelpFile.h"

#include "base/DataPaths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace vormica::app {

namespace {

constexpr char kHelpFileName[] = "vmshelp.chm";
constexpr char kHtmlGuide[] = "help/index.html";

QString JoinFolder(const QString &folder, const QLatin1String &name)
{
    // The setting is meant to end in a separator; a value without one would
    // otherwise run the last folder name and the file name together.
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool DesktopHasHandler(const QString &mimeType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty() || mimeType.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

HelpLauncher &CurrentLauncher()
{
    static HelpLauncher launcher = DesktopHelpLauncher();
    return launcher;
}

} // namespace

QString HelpFilePath(const QString &installPath)
{
    return JoinFolder(installPath, QLatin1String(kHelpFileName));
}

QString HtmlGuidePath(const QString &installPath)
{
    return JoinFolder(installPath, QLatin1String(kHtmlGuide));
}

HelpLauncher DesktopHelpLauncher()
{
    return {DesktopHasHandler, [](const QUrl &url) { QDesktopServices::openUrl(url); }};
}

HelpLauncher SetHelpLauncher(HelpLauncher launcher)
{
    HelpLauncher previous = CurrentLauncher();
    CurrentLauncher() = std::move(launcher);
    return previous;
}

void ShowHelpFile()
{
    const QString folder = base::DataPaths::InstallFolder();
    if (folder.isEmpty())
        return;
    const HelpLauncher &launcher = CurrentLauncher();
    if (!launcher.open)
        return;
    const QString chm = HelpFilePath(folder);
    const QString html = HtmlGuidePath(folder);
    const QString chmType = QMimeDatabase().mimeTypeForFile(chm, QMimeDatabase::MatchExtension).name();
    const bool chmUsable = launcher.hasHandler && launcher.hasHandler(chmType);
    // Where nothing on the desktop reads .chm files, the same guide as HTML.
    const QString target = (!chmUsable && QFileInfo::exists(html)) ? html : chm;
    launcher.open(QUrl::fromLocalFile(target));
}

} // namespace vormica::app
