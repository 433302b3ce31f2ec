#pragma once

#include "render/Placement.h"

#include <cstdint>
#include <optional>

namespace vormica::document {
class CVormicaDoc;
}
namespace vormica::render {
class PlacedRaster;
}

namespace vormica::view {

// Which fields Undo and Redo restore.
enum class UndoKind : int32_t { None = 0, PositionScale = 1, Rotation = 2 };

// The raster a step changed.
enum class EditTarget : int32_t { None = 0, Picture = 1, Text = 2 };

// The one-step undo: a raster's placement before and after the last recorded
// change. Undo and Redo are one Apply(), which restores whichever side the
// step is not on and turns the step round.
class EditHistory {
public:
    bool CanUndo() const { return canUndo_; }
    bool CanRedo() const { return canRedo_; }
    UndoKind Kind() const { return kind_; }
    EditTarget Target() const { return target_; }
    const render::Placement &Before() const { return before_; }
    const render::Placement &After() const { return after_; }

    // A press that may start a change: what it would change and from where.
    // The kind is kept when the press grabs nothing.
    void Grab(UndoKind kind) { kind_ = kind; }
    void Begin(const render::Placement &before) { before_ = before; }
    // The grabbed raster moved: Undo is offered, Redo no longer.
    void Changed();
    // The button came up: the step is on `target` (None keeps the last one),
    // which is now at `after` (none keeps the last placement).
    void Finish(EditTarget target, const std::optional<render::Placement> &after);
    // A command changes `target` from `before`. Without `kind` the kind of the
    // last grab is kept, so its Undo restores what that grab would.
    void Record(EditTarget target, const render::Placement &before);
    void Record(EditTarget target, const render::Placement &before, UndoKind kind);
    // Undo and Redo are refused; the record itself stays.
    void Disable() { canUndo_ = canRedo_ = false; }
    void Clear() { *this = EditHistory(); }

    // Undo when Undo is offered, else Redo when that is; false when neither.
    bool Apply(document::CVormicaDoc &doc);

    static EditTarget TargetOf(const document::CVormicaDoc &doc, const render::PlacedRaster *raster);

private:
    render::Placement before_;
    render::Placement after_;
    UndoKind kind_ = UndoKind::None;
    EditTarget target_ = EditTarget::None;
    bool canUndo_ = false;
    bool canRedo_ = false;
};

} // namespace vormica::view
