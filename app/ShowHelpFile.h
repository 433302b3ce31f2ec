#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace vormica::app {

// Opens the user guide through the desktop: vmshelp.chm in the installation
// folder, or the HTML guide beside it where the desktop has no program for
// .chm files. Nothing happens when "InstallPath" is not set. Called by Help >
// Contents..., F1 in the view and F1 in every dialog.
void ShowHelpFile();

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
    std::function<void(const QUrl &url)> open;
};
// Installs `launcher` and returns the one it replaces.
HelpLauncher SetHelpLauncher(HelpLauncher launcher);
HelpLauncher DesktopHelpLauncher();

} // namespace vormica::app
