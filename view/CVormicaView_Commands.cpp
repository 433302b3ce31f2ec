#include "view/CVormicaView.h"

#include "dialogs/DialogSeam.h"
#include "view/DroppedPicture.h"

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
    if (!document_)
        return;
    wizardStarted_ = false;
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
    const std::optional<float> factor = commands_.AskZoom(workspace_.ZoomFactor());
    if (!services_.dialogs)
        return;
    session_.Select(SelectionKind::None);
    if (factor)
        workspace_.SetZoomFactor(*factor);
    Apply({.recompose = factor.has_value()});
}

void CVormicaView::OnCaseModels()
{
    if (!catalogue_ || !services_.dialogs || userModelsPath_.isEmpty())
        return;
    if (services_.dialogs->RunCaseModels(*catalogue_, userModelsPath_))
        ReloadUserModels();
}

void CVormicaView::dragEnterEvent(QDragEnterEvent *e)
{
    // Ignored drags (design files among them) travel on to the main window.
    if (document_ && catalogue_ && !DroppedPicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dragMoveEvent(QDragMoveEvent *e)
{
    if (document_ && catalogue_ && !DroppedPicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dropEvent(QDropEvent *e)
{
    const QString path = DroppedPicture(e->mimeData());
    if (!document_ || !catalogue_ || path.isEmpty()) {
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
