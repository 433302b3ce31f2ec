#include "view/CVormicaView.h"

#include "document/CVormicaDoc.h"

// The edit commands and the one-step undo. Until they are built here, New
// only runs the framework's new-document procedure so the first paint of an
// empty design leads somewhere; the others do nothing.

namespace vormica::view {

void CVormicaView::OnFileNew()
{
    if (!document)
        return;
    if (services.runNewDocument)
        services.runNewDocument();
    Redraw();
}

void CVormicaView::OnFileClose() {}
void CVormicaView::OnImportImage() {}
void CVormicaView::OnPageSetup() {}
void CVormicaView::OnAddText() {}
void CVormicaView::OnBackgroundColour() {}

void CVormicaView::OnPreviewSkin()
{
    insideOnly = !insideOnly;
    selectionKind = SelectionKind::None;
    Redraw();
}

void CVormicaView::OnZoomDialog() {}
void CVormicaView::OnDefaultPosition() {}
void CVormicaView::OnRotate() {}
void CVormicaView::OnScale() {}
void CVormicaView::OnUndo() {}
void CVormicaView::OnRedo() {}
void CVormicaView::PlaceAtDefault() {}
void CVormicaView::ImportPicture(const QString &) {}
void CVormicaView::ApplyTextTag(const render::TextTag &) {}

} // namespace vormica::view
