#include "view/CVormicaView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>

// The commands that change what the window shows rather than the design, and
// pictures dropped onto the workspace.

namespace vormica::view {

void CVormicaView::OnFileNew()
{
    Apply(commands_.NewDesign());
}

void CVormicaView::OnFileClose()
{
    if (!Document())
        return;
    firstPaint_.SetWizardStarted(false);
    Apply(session_.CloseDesign());
}

void CVormicaView::OnPreviewSkin()
{
    workspace_.SetInsideOnly(!workspace_.InsideOnly());
    session_.Select(SelectionKind::None);
    Redraw();
}

void CVormicaView::OnZoomDialog()
{
    Apply(commands_.ChooseZoom(workspace_));
}

void CVormicaView::OnCaseModels()
{
    if (commands_.EditOwnModels(catalogue_))
        ReloadUserModels();
}

void CVormicaView::dragEnterEvent(QDragEnterEvent *e)
{
    dragMoveEvent(e);
}

void CVormicaView::dragMoveEvent(QDragMoveEvent *e)
{
    // Ignored drags (design files among them) travel on to the main window.
    if (!commands_.DroppablePicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dropEvent(QDropEvent *e)
{
    const QString path = commands_.DroppablePicture(e->mimeData());
    if (path.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // As Import Image imports a chosen file.
    const bool imported = commands_.ImportPicture(path);
    Apply({.modified = imported, .recompose = imported});
    emit commandStateChanged();
}

} // namespace vormica::view
