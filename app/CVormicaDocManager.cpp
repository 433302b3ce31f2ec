/*
 * Carries out New, Open, Save and Save As for the single document. File dialogs go through the
 * dialog seam, and the document itself reads and writes the file. FinishFileCommand turns the
 * document's result into either a warning, or a recent-file entry plus the document-changed
 * callback. New and Open first call the document's SaveModified, which can call back into
 * AskSaveChanges and SaveDocument here, so a save-changes question can lead to a Save As dialog
 * before the new file is read. Names, filters and extensions come from fields of the localized
 * document template string.
 */
#include "app/CVormicaDocManager.h"

#include "base/LocalizedStrings.h"
#include "base/MachineSettings.h"
#include "base/RecentFileList.h"
#include "base/StringIds.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"

#include <QDir>
#include <QFileInfo>

namespace vormica::app {

namespace {

// Field `index` of the document template string (id 128).
QString TemplateField(int index)
{
    // Fields are numbered from 0 and split at line breaks; an index past the last field gives an
    // empty string.
    return base::LoadLocalizedString(base::str::kDocTemplate).section(QLatin1Char('\n'), index, index);
}

} // namespace

CVormicaDocManager::CVormicaDocManager(document::CVormicaDoc &doc, dialogs::DialogSeam *dialogs,
                                       base::RecentFileList *recentFiles)
    : doc_(doc), dialogs_(dialogs), recentFiles_(recentFiles)
{
}

QString CVormicaDocManager::FileFilter()
{
    // The template's filter name and extension, then "All Files (*.*)".
    const QString name = TemplateField(3);
    const QString extension = TemplateField(4);
    // The extension field carries its own dot, so '*' plus ".vormica" gives "*.vormica"; pairs are
    // separated by '|' and the list ends in "||".
    return name + QLatin1Char('|') + QLatin1Char('*') + extension + QLatin1Char('|') +
           base::LoadLocalizedString(base::str::kAllFilesFilter) + QStringLiteral("|*.*||");
}

QString CVormicaDocManager::StartFolder()
{
    // Read afresh each time, so a changed setting counts at the next dialog.
    return base::MachineSettings().MyVMSPath().value_or(QString());
}

bool CVormicaDocManager::DoPromptFileName(QString &fileName, int titleId, bool openDialog)
{
    Q_UNUSED(titleId);
    // Without a dialog seam nothing can be asked, so the prompt counts as cancelled and `fileName`
    // is left as it was.
    if (!dialogs_)
        return false;
    std::optional<QString> chosen = openDialog
                                        ? dialogs_->ChooseOpenFile(StartFolder(), FileFilter())
                                        : dialogs_->ChooseSaveFile(StartFolder(), fileName, FileFilter());
    // No answer or an empty one is a cancel; `fileName` keeps the suggested name.
    if (!chosen || chosen->isEmpty())
        return false;
    QString path = *chosen;
    // The save dialog adds the template's extension to a bare name.
    if (!openDialog && QFileInfo(path).suffix().isEmpty())
        path += TemplateField(4);
    // An absolute path gives the document and the recent-file list one spelling of the same file.
    fileName = QFileInfo(path).absoluteFilePath();
    return true;
}

void CVormicaDocManager::ShowFrameworkMessage(int stringId)
{
    // A string id of 0 shows nothing.
    if (dialogs_ && stringId != 0)
        dialogs_->ShowMessage(base::LoadLocalizedString(stringId), QString(), dialogs::MessageButtons::Ok,
                              dialogs::MessageIcon::Warning);
}

bool CVormicaDocManager::FinishFileCommand(document::FileResult result, bool replaced)
{
    if (result != document::FileResult::Ok) {
        ShowFrameworkMessage(document::FileResultStringId(result));
        return false;
    }
    // On a Save As this is the new name, so the list follows the file just written.
    if (recentFiles_)
        recentFiles_->Add(doc_.GetPathName());
    if (documentChanged_)
        documentChanged_(replaced);
    return true;
}

bool CVormicaDocManager::OnFileNew()
{
    // False when the user cancelled the question or the requested save failed; the current design
    // is then kept untouched.
    if (!doc_.SaveModified())
        return false;
    doc_.OnNewDocument();
    if (documentChanged_)
        documentChanged_(true);
    return true;
}

void CVormicaDocManager::OnFileOpen()
{
    QString path;
    if (!DoPromptFileName(path, base::str::kOpenTitle, true))
        return;
    OpenDocumentFile(path);
}

bool CVormicaDocManager::OpenDocumentFile(const QString &path)
{
    if (!doc_.SaveModified())
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return FinishFileCommand(doc_.OnOpenDocument(absolute), true);
}

bool CVormicaDocManager::OpenRecentFile(int index)
{
    if (!recentFiles_)
        return false;
    // QList::value gives an empty string for an index past the end, so a stale menu entry just
    // returns false.
    const QString path = recentFiles_->Files().value(index);
    if (path.isEmpty())
        return false;
    if (OpenDocumentFile(path))
        return true;
    // Refused by the file, not by a cancelled save question.
    if (doc_.continueAfterPrompt)
        recentFiles_->Remove(int(recentFiles_->Files().indexOf(path)));
    return false;
}

bool CVormicaDocManager::DoSave(const QString &path)
{
    QString target = path;
    if (target.isEmpty()) {
        // Suggest the current name, or the template's name for a new design.
        QString suggested = doc_.GetPathName();
        if (suggested.isEmpty()) {
            suggested = doc_.GetTitle();
            // A design never saved and still called "Untitled" is offered the template's default
            // name field plus the extension, e.g. name + ".vormica".
            if (suggested.isEmpty() || suggested == base::LoadLocalizedString(base::str::kUntitled))
                suggested = TemplateField(2);
            suggested += TemplateField(4);
        }
        target = suggested;
        if (!DoPromptFileName(target, base::str::kSaveAsTitle, false))
            return false;
    }
    return FinishFileCommand(doc_.OnSaveDocument(target), false);
}

bool CVormicaDocManager::OnFileSave()
{
    // A design without a path name passes an empty path, which turns Save into Save As.
    return DoSave(doc_.GetPathName());
}

bool CVormicaDocManager::OnFileSaveAs()
{
    return DoSave(QString());
}

document::SaveChangesSeam::Answer CVormicaDocManager::AskSaveChanges(const QString &question)
{
    // With no seam the answer is Cancel, so a modified design is never thrown away without asking.
    if (!dialogs_)
        return Answer::Cancel;
    switch (dialogs_->ShowMessage(question, QString(), dialogs::MessageButtons::YesNoCancel,
                                  dialogs::MessageIcon::Question)) {
    case dialogs::MessageAnswer::Yes:
        return Answer::Yes;
    case dialogs::MessageAnswer::No:
        return Answer::No;
    // Any other answer, such as a closed dialog, cancels.
    default:
        return Answer::Cancel;
    }
}

bool CVormicaDocManager::SaveDocument(document::CVormicaDoc &doc)
{
    // Only the managed document can be saved here; any other document gives false without a
    // dialog.
    return &doc == &doc_ && OnFileSave();
}

} // namespace vormica::app
