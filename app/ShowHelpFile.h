#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace vormica::app {

// Opens the user guide: vmshelp.chm in the installation folder through the
// desktop; where the desktop has no program for .chm files, the HTML guide
// beside it in the browser, and where no browser opens it, in the program's
// own help window. Nothing happens when "InstallPath" is not set. Called by
// Help > Contents..., F1 in the view and F1 in every dialog.
void ShowHelpFile();
// The HTML guide (or `page` of it) in the program's own help window.
void ShowHelpWindow(const QString &page = QString());

// The help file in `installPath`; a separator is put between folder and file
// name when the folder value lacks a final one.
QString HelpFilePath(const QString &installPath);
// The HTML guide installed beside vmshelp.chm.
QString HtmlGuidePath(const QString &installPath);

// How the help reaches the desktop. Tests replace it to record what would be
// opened instead of launching anything.
struct HelpLauncher {
    // True when the desktop has a program for files of this MIME type.
    std::function<bool(const QString &mimeType)> hasHandler;
    // True when the desktop took the file.
    std::function<bool(const QUrl &url)> open;
    // The program's own help window on a page of the HTML guide.
    std::function<void(const QUrl &page)> showInWindow;
};
// Installs `launcher` and returns the one it replaces.
HelpLauncher SetHelpLauncher(HelpLauncher launcher);
HelpLauncher DesktopHelpLauncher();

} // namespace vormica::app
