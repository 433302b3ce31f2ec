#pragma once

#include "base/CommandLine.h"

#include <QTimer>
#include <QTranslator>

#include <chrono>
#include <memory>

namespace vormica::dialogs {
class CPrintDialogs;
class DialogSeam;
class PrinterSeam;
} // namespace vormica::dialogs
namespace vormica::document {
class CVormicaDoc;
class RecoveryFile;
} // namespace vormica::document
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
// the main frame with its view and the document manager, offers a design a
// crash left behind, carries out the command line, autosaves a modified
// design and saves the recent-file list at the end.
class CVormicaApp {
public:
    // How often a modified design is written to its recovery file.
    static constexpr std::chrono::milliseconds kAutosaveInterval = std::chrono::minutes(2);

    CVormicaApp();
    ~CVormicaApp();
    CVormicaApp(const CVormicaApp &) = delete;
    CVormicaApp &operator=(const CVormicaApp &) = delete;

    // Replace the real dialogs and printers before InitInstance (tests).
    void SetDialogSeam(dialogs::DialogSeam *dialogs);
    void SetPrinterSeam(dialogs::PrinterSeam *printers);
    // Before InitInstance: another autosave interval (tests).
    void SetAutosaveInterval(std::chrono::milliseconds interval) { autosaveInterval_ = interval; }

    // Start-up. False ends the program at once (a design named on the command
    // line that cannot be opened, a frame that cannot be built). With
    // `showWindow` false the frame is built but not shown.
    bool InitInstance(const base::CommandLine &commandLine, bool showWindow = true);
    // A clean end: saves the recent-file list and the preview's page count,
    // and removes the recovery file.
    void ExitInstance();
    // Writes a modified design to the recovery file now, as the timer does;
    // true when the file holds the design.
    bool Autosave();
    // Null when no recovery slot could be taken (autosave is then off).
    document::RecoveryFile *Recovery() const { return recovery_.get(); }

    CMainFrame *MainFrame() const { return frame_; }
    view::CVormicaView *View() const { return view_; }
    document::CVormicaDoc &Document() const { return *doc_; }
    CVormicaDocManager &DocManager() const { return *docManager_; }
    base::RecentFileList &RecentFiles() const { return *recentFiles_; }

private:
    bool CreateWindows();
    void StartAutosave();
    // Asks about a design a crash left behind; true when it was restored.
    bool OfferRecovery();
    void OnDocumentChanged(bool replaced);
    void UpdateFrameTitle();
    // An opened design whose picture cannot be shown: why, said once. Its
    // bytes stay in the design and are saved again.
    void NotePictureProblem();

    QTranslator qtTranslator_;
    std::unique_ptr<document::CVormicaDoc> doc_;
    std::unique_ptr<base::RecentFileList> recentFiles_;
    std::unique_ptr<dialogs::DialogSeam> ownDialogs_;
    std::unique_ptr<dialogs::CPrintDialogs> ownPrinters_;
    dialogs::DialogSeam *dialogs_ = nullptr;
    dialogs::PrinterSeam *printers_ = nullptr;
    std::unique_ptr<CVormicaDocManager> docManager_;
    CMainFrame *frame_ = nullptr; // deleted with WA_DeleteOnClose off: owned here
    view::CVormicaView *view_ = nullptr;
    std::unique_ptr<document::RecoveryFile> recovery_;
    QTimer autosaveTimer_;
    std::chrono::milliseconds autosaveInterval_ = kAutosaveInterval;
};

} // namespace vormica::app
