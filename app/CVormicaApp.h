#pragma once

#include "base/CommandLine.h"

#include <QTranslator>

#include <memory>

namespace vormica::dialogs {
class DialogSeam;
class PrinterSeam;
} // namespace vormica::dialogs
namespace vormica::document {
class CVormicaDoc;
}
namespace vormica::view {
class CVormicaView;
}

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
    void SetPrinterSeam(dialogs::PrinterSeam *printers);

    // Start-up. False ends the program at once (a design named on the command
    // line that cannot be opened, a frame that cannot be built). With
    // `showWindow` false the frame is built but not shown.
    bool InitInstance(const base::CommandLine &commandLine, bool showWindow = true);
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
    std::unique_ptr<dialogs::PrinterSeam> ownPrinters_;
    dialogs::DialogSeam *dialogs_ = nullptr;
    dialogs::PrinterSeam *printers_ = nullptr;
    std::unique_ptr<CVormicaDocManager> docManager_;
    CMainFrame *frame_ = nullptr; // deleted with WA_DeleteOnClose off: owned here
    view::CVormicaView *view_ = nullptr;
};

} // namespace vormica::app
