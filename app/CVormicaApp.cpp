#include "app/CVormicaApp.h"

#include "app/CMainFrame.h"
#include "app/CVormicaDocManager.h"
#include "app/ShowHelpFile.h"
#include "base/LanguageSelection.h"
#include "base/RecentFileList.h"
#include "base/UserSettings.h"
#include "catalogue/CatalogueLocator.h"
#include "dialogs/CModalDialogs.h"
#include "document/CVormicaDoc.h"
#include "view/CVormicaView.h"
#include "view/PrinterSeam.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

namespace vormica::app {

CVormicaApp::CVormicaApp()
    : doc_(std::make_unique<document::CVormicaDoc>()), recentFiles_(std::make_unique<base::RecentFileList>())
{
}

CVormicaApp::~CVormicaApp()
{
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

void CVormicaApp::SetPrinterSeam(view::PrinterSeam *printers)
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
        ownPrinters_ = std::make_unique<view::CPrintDialogs>();
        printers_ = ownPrinters_.get();
    }

    docManager_ = std::make_unique<CVormicaDocManager>(*doc_, dialogs_, recentFiles_.get());
    docManager_->SetDocumentChanged([this](bool replaced) { OnDocumentChanged(replaced); });
    doc_->SetSaveChangesSeam(docManager_.get());

    // The view reads the catalogue when it is made.
    view_ = new view::CVormicaView(catalogue::FindCatalogueFile());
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

    recentFiles_->Load(base::UserSettings());

    if (!CreateWindows())
        return false;

    // A design named on the command line opens directly; none starts a new,
    // empty design (the view then runs the wizard at its first paint).
    if (!commandLine.designFile.isEmpty()) {
        if (!docManager_->OpenDocumentFile(commandLine.designFile))
            return false;
    } else if (!docManager_->OnFileNew()) {
        return false;
    }

    if (showWindow) {
        frame_->resize(1000, 720);
        frame_->show();
        frame_->repaint();
        frame_->activateWindow();
        view_->setFocus();
    }
    return true;
}

int CVormicaApp::PrintFromCommandLine(const base::CommandLine &commandLine)
{
    if (!InitInstance(base::CommandLine{base::CommandLine::Action::Run, commandLine.designFile, {}, {}, {}},
                      false))
        return 1;
    QPrinter printer(QPrinter::HighResolution);
    if (commandLine.action == base::CommandLine::Action::PrintTo) {
        const QString name = commandLine.printerName;
        if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
            // A PDF file stands for a printer: handy where none is installed.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(name);
        } else if (QPrinterInfo::printerInfo(name).isNull()) {
            std::fprintf(stderr, "No printer found!\n");
            return 1;
        } else {
            printer.setPrinterName(name);
        }
    } else {
        const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
        if (defaultPrinter.isNull()) {
            std::fprintf(stderr, "No printer found!\n");
            return 1;
        }
        printer.setPrinterName(defaultPrinter.printerName());
    }
    view_->PrepareOffscreen();
    if (!view_->PrintDirect(printer)) {
        std::fprintf(stderr, "%s: the design could not be printed\n",
                     qPrintable(QFileInfo(commandLine.designFile).fileName()));
        return 1;
    }
    return 0;
}

void CVormicaApp::ExitInstance()
{
    recentFiles_->Save(base::UserSettings());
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
    UpdateFrameTitle();
    if (replaced && view_)
        view_->OnInitialUpdate();
    if (frame_)
        frame_->UpdateCommandUi();
}

} // namespace vormica::app
