#include "app/CVormicaApp.h"

#include "app/CMainFrame.h"
#include "app/CVormicaDocManager.h"
#include "app/ShowHelpFile.h"
#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/NativePath.h"
#include "base/RecentFileList.h"
#include "base/StringIds.h"
#include "base/UserSettings.h"
#include "catalogue/CatalogueLocator.h"
#include "catalogue/UserCatalogue.h"
#include "dialogs/CModalDialogs.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "document/RecoveryFile.h"
#include "view/CVormicaView.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace vormica::app {

CVormicaApp::CVormicaApp()
    : doc_(std::make_unique<document::CVormicaDoc>()), recentFiles_(std::make_unique<base::RecentFileList>())
{
}

CVormicaApp::~CVormicaApp()
{
    autosaveTimer_.stop();
    // The frame owns the view, which refers to the document: frame first.
    delete frame_;
    frame_ = nullptr;
    view_ = nullptr;
    if (doc_)
        doc_->SetSaveChangesSeam(nullptr);
}

void CVormicaApp::SetDialogSeam(dialogs::DialogSeam *dialogs)
{
    dialogs_ = dialogs;
}

void CVormicaApp::SetPrinterSeam(dialogs::PrinterSeam *printers)
{
    printers_ = printers;
}

bool CVormicaApp::CreateWindows()
{
    frame_ = new CMainFrame;
    if (!frame_->OnCreate())
        return false;
    if (!dialogs_) {
        ownDialogs_ = std::make_unique<dialogs::CModalDialogs>(frame_, [] { ShowHelpFile(); });
        dialogs_ = ownDialogs_.get();
    }
    if (!printers_) {
        ownPrinters_ = std::make_unique<dialogs::CPrintDialogs>();
        ownPrinters_->SetPreviewPages(base::UserSettings().PreviewPages());
        printers_ = ownPrinters_.get();
    }

    docManager_ = std::make_unique<CVormicaDocManager>(*doc_, dialogs_, recentFiles_.get());
    docManager_->SetDocumentChanged([this](bool replaced) { OnDocumentChanged(replaced); });
    doc_->SetSaveChangesSeam(docManager_.get());

    // The view reads the catalogue when it is made.
    view_ = new view::CVormicaView(catalogue::FindCatalogueFile(), nullptr,
                                   catalogue::UserCatalogue::DefaultPath());
    view::ViewServices services;
    services.dialogs = dialogs_;
    services.printers = printers_;
    services.runNewDocument = [this] { docManager_->OnFileNew(); };
    view_->SetServices(services);
    view_->SetDocument(doc_.get());
    frame_->SetView(view_);

    frame_->SetDocManager(docManager_.get());
    frame_->SetCloseGuard([this] { return doc_->SaveModified(); });
    QObject::connect(frame_, &CMainFrame::dropOpenRequested, frame_,
                     [this](const QString &path) { docManager_->OpenDocumentFile(path); });
    return true;
}

bool CVormicaApp::InitInstance(const base::CommandLine &commandLine, bool showWindow)
{
    base::SelectLanguage(base::kNoForcedLanguage, &qtTranslator_);
    // Message boxes without a caption of their own are captioned with this.
    QGuiApplication::setApplicationDisplayName(
        base::LoadLocalizedString(base::str::kDocTemplate).section(QLatin1Char('\n'), 0, 0));

    recentFiles_->Load(base::UserSettings());

    if (!CreateWindows())
        return false;
    StartAutosave();

    // A design a crash left behind comes first, if the user wants it back.
    // A design named on the command line opens directly; none starts a new,
    // empty design (the view then runs the wizard at its first paint).
    if (OfferRecovery()) {
        // Restored: no wizard, the design as it was at its last autosave.
    } else if (!commandLine.designFile.isEmpty()) {
        if (!docManager_->OpenDocumentFile(commandLine.designFile))
            return false;
    } else if (!docManager_->OnFileNew()) {
        return false;
    }

    if (showWindow) {
        // The first size fits the screen's free area, title bar and panels included.
        QSize size(1000, 720);
        if (const QScreen *screen = frame_->screen())
            size = size.boundedTo(screen->availableSize() * 0.9);
        frame_->resize(size);
        frame_->show();
        frame_->repaint();
        frame_->activateWindow();
        view_->setFocus();
        // Refused own models are said once; the catalogue's models work on.
        if (!view_->Catalogues().UserModelsProblem().isEmpty())
            dialogs_->ShowMessage(view_->Catalogues().UserModelsProblem(), QString(),
                                  dialogs::MessageButtons::Ok, dialogs::MessageIcon::Warning);
    }
    return true;
}

void CVormicaApp::ExitInstance()
{
    recentFiles_->Save(base::UserSettings());
    // Written once the user has chosen a page count in the preview.
    if (ownPrinters_ && ownPrinters_->PreviewPages() != 0)
        base::UserSettings().SetPreviewPages(ownPrinters_->PreviewPages());
    autosaveTimer_.stop();
    if (recovery_)
        recovery_->Remove();
}

void CVormicaApp::StartAutosave()
{
    recovery_ = std::make_unique<document::RecoveryFile>();
    if (!recovery_->Claim()) {
        recovery_.reset();
        return;
    }
    autosaveTimer_.setInterval(autosaveInterval_);
    QObject::connect(&autosaveTimer_, &QTimer::timeout, &autosaveTimer_, [this] { Autosave(); });
    autosaveTimer_.start();
}

bool CVormicaApp::Autosave()
{
    if (!recovery_ || !doc_->IsModified())
        return false;
    return recovery_->Write(*doc_);
}

bool CVormicaApp::OfferRecovery()
{
    if (!recovery_ || !recovery_->HasLeftover())
        return false;
    const dialogs::MessageAnswer answer =
        dialogs_->ShowMessage(base::LoadLocalizedString(base::str::kRecoverQuestion), QString(),
                              dialogs::MessageButtons::RecoverDiscard, dialogs::MessageIcon::Question);
    if (answer == dialogs::MessageAnswer::No) {
        recovery_->Remove();
        return false;
    }
    const document::FileResult result = recovery_->Restore(*doc_);
    if (result != document::FileResult::Ok) {
        // Refused like any design that cannot be read; kept aside, not offered again.
        dialogs_->ShowMessage(base::LoadLocalizedString(document::FileResultStringId(result)), QString(),
                              dialogs::MessageButtons::Ok, dialogs::MessageIcon::Warning);
        recovery_->SetAside();
        return false;
    }
    OnDocumentChanged(true);
    // The recovered design was never saved: no undo step leads back to a clean state.
    if (view_)
        view_->Session().History().resetClean();
    doc_->SetModifiedFlag(true);
    return true;
}

void CVormicaApp::NotePictureProblem()
{
    if (!frame_ || !dialogs_ || doc_->pictureProblem.isEmpty())
        return;
    const QString message = base::LoadLocalizedString(base::str::kPictureNotShown)
                                .arg(base::DisplayPath(doc_->DisplayName()), doc_->pictureProblem);
    // Said once the window is up, not in the middle of opening.
    QTimer::singleShot(0, frame_, [this, message] {
        dialogs_->ShowMessage(message, QString(), dialogs::MessageButtons::Ok, dialogs::MessageIcon::Warning);
    });
}

void CVormicaApp::UpdateFrameTitle()
{
    if (!frame_)
        return;
    const QString path = doc_->GetPathName();
    frame_->UpdateTitle(path.isEmpty() ? doc_->GetTitle() : QFileInfo(path).fileName());
}

void CVormicaApp::OnDocumentChanged(bool replaced)
{
    // Saved, or replaced after the save question: the recovery copy is done with.
    if (recovery_ && !doc_->IsModified())
        recovery_->Remove();
    UpdateFrameTitle();
    if (replaced && view_)
        view_->OnInitialUpdate();
    if (replaced)
        NotePictureProblem();
    // Saved: undoing back to here leaves nothing unsaved.
    else if (view_ && !doc_->IsModified())
        view_->Session().History().setClean();
    if (frame_)
        frame_->UpdateCommandUi();
}

} // namespace vormica::app
