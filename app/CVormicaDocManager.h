#pragma once

#include "document/FileResult.h"
#include "document/SaveChangesSeam.h"

#include <QString>

#include <functional>

namespace vormica::dialogs {
class DialogSeam;
}
namespace vormica::document {
class CVormicaDoc;
}

namespace vormica::base {
class RecentFileList;
}

namespace vormica::app {

// The document manager of the one document template: the Open and Save As
// dialogs (starting in "MyVMSPath" when it is set) and the framework's New,
// Open, Save and Save As procedures around the one document. It also answers
// the document's save-changes question through the dialog seam.
class CVormicaDocManager : public document::SaveChangesSeam {
public:
    CVormicaDocManager(document::CVormicaDoc &doc, dialogs::DialogSeam *dialogs,
                       base::RecentFileList *recentFiles);

    void SetDialogs(dialogs::DialogSeam *dialogs) { dialogs_ = dialogs; }
    // Called after the document was replaced (New, Open) with `true`, and
    // after its name changed (Save As) with `false`.
    void SetDocumentChanged(std::function<void(bool replaced)> callback)
    {
        documentChanged_ = std::move(callback);
    }

    // The Open (openDialog) or Save As dialog. True and the chosen path in
    // `fileName` when the user confirmed; `fileName` on entry is the name suggested.
    bool DoPromptFileName(QString &fileName, int titleId, bool openDialog);
    // "BrevantSkins (*.vormica)|*.vormica|All Files (*.*)|*.*||"
    static QString FileFilter();
    // The folder the file dialogs start in; empty for the platform's choice.
    static QString StartFolder();

    // The framework's new-document procedure: the save-changes question, then
    // an empty design. False when the question was cancelled.
    bool OnFileNew();
    void OnFileOpen();
    // Asks to save the current design, then opens `path`. A file that cannot
    // be read gets the framework's message and leaves the current design.
    bool OpenDocumentFile(const QString &path);
    // Opens entry `index` of the recent-file list; a file that cannot be
    // opened leaves the list.
    bool OpenRecentFile(int index);
    const base::RecentFileList *RecentFiles() const { return recentFiles_; }
    bool OnFileSave();
    bool OnFileSaveAs();
    // Saves to `path`, or asks for a path when it is empty.
    bool DoSave(const QString &path);

    // document::SaveChangesSeam
    Answer AskSaveChanges(const QString &question) override;
    bool SaveDocument(document::CVormicaDoc &doc) override;

private:
    void ShowFrameworkMessage(int stringId);
    // After Open or Save: the framework's message on failure; on success the
    // recent-file list and the document-changed callback.
    bool FinishFileCommand(document::FileResult result, bool replaced);

    document::CVormicaDoc &doc_;
    dialogs::DialogSeam *dialogs_;
    base::RecentFileList *recentFiles_;
    std::function<void(bool)> documentChanged_;
};

} // namespace vormica::app
