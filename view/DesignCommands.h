#pragma once

#include "view/EditingSession.h"

#include <QString>

#include <functional>

class QMimeData;

namespace vormica::dialogs {
class DialogSeam;
}

namespace vormica::view {

class ViewCatalogue;
class Workspace;

// The commands that ask the user first and then change the design: each asks
// through the dialog seam, edits through the session, and returns what changed
// for the window to act on. Without a dialog seam they change nothing.
class DesignCommands {
public:
    explicit DesignCommands(EditingSession &session) : session_(session) {}

    void SetDialogs(dialogs::DialogSeam *dialogs) { dialogs_ = dialogs; }
    dialogs::DialogSeam *Dialogs() const { return dialogs_; }
    // The framework's new-document procedure: the save-changes question, then
    // an empty document; the document's continueAfterPrompt tells the outcome.
    // Without one the document is emptied in place.
    void SetRunNewDocument(std::function<void()> run) { runNewDocument_ = std::move(run); }

    // File
    EditResult NewDesign();
    EditResult ImportImage();
    EditResult PageSetup();
    // Imports a picture as Import Image does; true when it was imported,
    // otherwise the user is told why.
    bool ImportPicture(const QString &path);
    // The picture file a drop carries (DroppedPicture), when there is a
    // design with a catalogue to put it in; empty otherwise.
    QString DroppablePicture(const QMimeData *mime) const;
    // Edit
    EditResult AddText();
    EditResult BackgroundColour();
    EditResult Undo();
    EditResult Redo();
    // Image
    EditResult DefaultPosition();
    EditResult Rotate();
    EditResult Scale();
    // Image > Case Models...: the user's own models in their editor; true
    // when they changed and are to be read again.
    bool EditOwnModels(const ViewCatalogue &catalogue);
    // View > Zoom: the factor chosen goes to `workspace`; nothing stays selected.
    EditResult ChooseZoom(Workspace &workspace);

    void ShowMessage(const QString &text, bool warning = false);

private:
    void ReportImport(ImportOutcome outcome, const QString &path, const ImportRefusal &refusal);

    EditingSession &session_;
    dialogs::DialogSeam *dialogs_ = nullptr;
    std::function<void()> runNewDocument_;
};

} // namespace vormica::view
