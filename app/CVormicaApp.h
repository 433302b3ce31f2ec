#pragma once

#include "base/CommandLine.h"

#include <QTranslator>

#include <memory>

namespace vormica::dialogs {
class DialogSeam;
}
namespace vormica::document {
class CVormicaDoc;
}
namespace vormica::view {
class CVormicaView;
class PrinterSeam;
} // namespace vormica::view

namespace vormica::base {
class RecentFileList;
}

namespace vormica::app {

class CMainFrame;
class CVormicaDocManager;

// The application object: chooses the language, sets up the one document,
// the main frame with its view and the document manager, carries out the
// command line and saves the recent-file list at the end.
class CVormicaApp {
public:
    CVormicaApp();
    ~CVormicaApp();
    CVormicaApp(const CVormicaApp &) = delete;
    CVormicaApp &operator=(const CVormicaApp &) = delete;

    // Replace the real dialogs and printers before InitInstance (tests).
    void SetDialogSeam(dialogs::DialogSeam *dialogs);
    void SetPrinterSeam(view::PrinterSeam *printers);

    // Start-up. False ends the program at once (a design named on the command
    // line that cannot be opened, a frame that cannot be built). With
    // `showWindow` false the frame is built but not shown.
    bool InitInstance(const base::CommandLine &commandLine, bool showWindow = true);
    // --print and --print-to: opens the design, prints it without showing the
    // window and returns the exit status (0 printed, 1 not).
    int PrintFromCommandLine(const base::CommandLine &commandLine);
    // Saves the recent-file list.
    void ExitInstance();

    CMainFrame *MainFrame() const { return frame_; }
    view::CVormicaView *View() const { return view_; }
    document::CVormicaDoc &Document() const { return *doc_; }
    CVormicaDocManager &DocManager() const { return *docManager_; }
    base::RecentFileList &RecentFiles() const { return *recentFiles_; }

private:
    bool CreateWindows();
    void OnDocumentChanged(bool replaced);
    void UpdateFrameTitle();

    QTranslator qtTranslator_;
    std::unique_ptr<document::CVormicaDoc> doc_;
    std::unique_ptr<base::RecentFileList> recentFiles_;
    std::unique_ptr<dialogs::DialogSeam> ownDialogs_;
    std::unique_ptr<view::PrinterSeam> ownPrinters_;
    dialogs::DialogSeam *dialogs_ = nullptr;
    view::PrinterSeam *printers_ = nullptr;
    std::unique_ptr<CVormicaDocManager> docManager_;
    CMainFrame *frame_ = nullptr; // deleted with WA_DeleteOnClose off: owned here
    view::CVormicaView *view_ = nullptr;
};

} // namespace vormica::app
