/*
 * Keeps a single undo step for one raster's placement. Grabs, records and Changed put the step on
 * the undo side. Apply restores the placement from whichever side is on offer and swaps the offer,
 * and a target names which document raster is changed.
 */
#include "view/EditHistory.h"

#include "document/CVormicaDoc.h"
#include "render/PlacedRaster.h"

namespace vormica::view {

namespace {

render::PlacedRaster *RasterOf(document::CVormicaDoc &doc, EditTarget target)
{
    // EditTarget::None maps to no raster, so Apply then only swaps the offer.
    switch (target) {
    case EditTarget::Picture:
        return &doc.picture;
    case EditTarget::Text:
        return &doc.textRaster;
    case EditTarget::None:
        break;
    }
    return nullptr;
}

} // namespace

void EditHistory::Changed()
{
    canUndo_ = true;
    canRedo_ = false;
}

void EditHistory::Finish(EditTarget target, const std::optional<render::Placement> &after)
{
    // None keeps the previous target, and a missing placement keeps the previous after_.
    if (target != EditTarget::None)
        target_ = target;
    if (after)
        after_ = *after;
}

void EditHistory::Record(EditTarget target, const render::Placement &before)
{
    before_ = before;
    target_ = target;
    Changed();
}

void EditHistory::Record(EditTarget target, const render::Placement &before, UndoKind kind)
{
    kind_ = kind;
    Record(target, before);
}

bool EditHistory::Apply(document::CVormicaDoc &doc)
{
    if (!canUndo_ && !canRedo_)
        return false;
    // The shown code never leaves both flags set, because Changed and Apply make them exclusive;
    // undo is taken first.
    const bool undoing = canUndo_;
    if (render::PlacedRaster *raster = RasterOf(doc, target_)) {
        // Undo keeps where the raster is now, for the Redo that may follow.
        if (undoing)
            after_ = raster->GetPlacement();
        const render::Placement &to = undoing ? before_ : after_;
        // With UndoKind::None no field is restored, but the offer is still swapped.
        if (kind_ == UndoKind::PositionScale) {
            raster->SetScaleAndPosition(to.x, to.y, to.scaleX, to.scaleY);
            // The next re-rotation centres the raster on its pivot: keep it here.
            raster->UpdatePivot();
        } else if (kind_ == UndoKind::Rotation) {
            raster->UpdatePivot();
            raster->SetAngle(to.angle);
        }
    }
    // After an undo only Redo is offered, and after a redo only Undo.
    canUndo_ = !undoing;
    canRedo_ = undoing;
    return true;
}

EditTarget EditHistory::TargetOf(const document::CVormicaDoc &doc, const render::PlacedRaster *raster)
{
    if (raster == &doc.picture)
        return EditTarget::Picture;
    if (raster == &doc.textRaster)
        return EditTarget::Text;
    return EditTarget::None;
}

} // namespace vormica::view
