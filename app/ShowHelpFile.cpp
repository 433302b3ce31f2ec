#include "app/ShowHelpFile.h"

#include "app/CHelpWindow.h"
#include "base/DataPaths.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

namespace vormica::app {

namespace {

constexpr char kHelpFileName[] = "vmshelp.chm";
constexpr char kHtmlGuide[] = "help/index.html";
constexpr char kHtmlType[] = "text/html";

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

// One help window for the run. It belongs to the window the user is in, so a
// modal dialog does not block it, and goes with it.
void OpenHelpWindow(const QUrl &page)
{
    static QPointer<CHelpWindow> window;
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner)
        owner = QApplication::activeWindow();
    if (window && owner && window != owner && window->parentWidget() != owner) {
        window->close();
        window->deleteLater();
        window = nullptr;
    }
    if (!window) {
        window = new CHelpWindow(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->ShowPage(page);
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
    return {DesktopHasHandler, [](const QUrl &url) { return QDesktopServices::openUrl(url); },
            OpenHelpWindow};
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
    if (launcher.hasHandler && launcher.hasHandler(chmType) && launcher.open(QUrl::fromLocalFile(chm)))
        return;
    // Where nothing on the desktop reads .chm files, the same guide as HTML:
    // in the browser, or where there is none, in our own window.
    if (QFileInfo::exists(html)) {
        const QUrl guide = QUrl::fromLocalFile(html);
        if (launcher.hasHandler && launcher.hasHandler(QLatin1String(kHtmlType)) && launcher.open(guide))
            return;
        if (launcher.showInWindow)
            launcher.showInWindow(guide);
        return;
    }
    launcher.open(QUrl::fromLocalFile(chm));
}

void ShowHelpWindow(const QString &page)
{
    const QString folder = base::DataPaths::InstallFolder();
    const HelpLauncher &launcher = CurrentLauncher();
    if (folder.isEmpty() || !launcher.showInWindow)
        return;
    const QString guide = HtmlGuidePath(folder);
    launcher.showInWindow(page.isEmpty() ? QUrl::fromLocalFile(guide)
                                         : QUrl::fromLocalFile(QFileInfo(guide).dir().filePath(page)));
}

} // namespace vormica::app
