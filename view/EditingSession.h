#pragma once

#include "render/PictureDecoder.h"
#include "render/WorldRect.h"
#include "view/DesignChange.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QUndoStack>
#include <Qt>

#include <cstdint>
#include <optional>

namespace vormica::catalogue {
class Catalogue;
}
namespace vormica::dialogs {
struct WizardResult;
}
namespace vormica::document {
class CVormicaDoc;
}
namespace vormica::render {
class PlacedRaster;
class ViewMapping;
struct LogFont;
struct TextTag;
} // namespace vormica::render

namespace vormica::view {

// What is selected. Hidden: set by the zoom steps; no frame is drawn and
// nothing is dragged, but a following press still captures the mouse.
enum class SelectionKind : int32_t { Picture = 0, Text = 1, Hidden = 2, None = 4 };

// What a pointer move does while the button is held (Hover: nothing is dragged).
enum class DragMode : int32_t {
    Move = 0,
    Rotate = 1,
    CornerTopLeft = 2,
    CornerTopRight = 3,
    CornerBottomLeft = 4,
    CornerBottomRight = 5,
    EdgeTop = 6,
    EdgeRight = 7,
    EdgeBottom = 8,
    EdgeLeft = 9,
    Hover = 11,
};

// The drag under way: its mode and the data every step is computed from.
struct DragState {
    DragMode dragMode = DragMode::Hover;
    int handle = -1;                 // the handle pressed: HandlePoints order, 8 the rotation handle
    render::WorldRect dragStartRect; // world bounds of the selection when the drag began
    bool moveGrab = false;           // a move drag is under way
    float grabOffsetX = 0.0f;        // pointer minus the centre of dragStartRect
    float grabOffsetY = 0.0f;
};

// What an edit changed, for the window to act on in one place.
struct EditResult {
    bool modified = false;  // the saved design changed
    bool recompose = false; // compose the workspace again, not only the frame
    EditResult &operator|=(const EditResult &o)
    {
        modified = modified || o.modified;
        recompose = recompose || o.recompose;
        return *this;
    }
};

// How an imported picture fared.
enum class ImportOutcome { Imported, Missing, NotAPicture };

// Why a file that exists is not imported: the decoder's answer, for a
// picture over the size limit the size its header declares, and the
// document's sentence on it.
struct ImportRefusal {
    render::PictureDecoder::Status status = render::PictureDecoder::Status::Ok;
    QSize declaredSize;
    QString problem;
};

// The editing of one design, apart from any window: the selection, the drag
// and its arithmetic, the hit tests, the default placement, delete and the
// undo history, where every change of the design is one step. Pointer positions are window pixels read
// through the window's mapping. Nothing here draws; the window composes and paints.
class EditingSession {
public:
    // Half the side of the square in which a handle counts as hit, in pixels
    // (strict, so a 9 × 9 square).
    static constexpr int kHandleHitHalf = 5;
    // World units around the text tag that still select it: it is often thin.
    static constexpr float kTextTolerance = 5.0f;

    void SetDocument(document::CVormicaDoc *doc);
    document::CVormicaDoc *Document() const { return document_; }
    // The loaded catalogue, or null; default places come from it. Until a
    // case and paper are chosen, the paper is the locale's (A4 or Letter).
    void SetCatalogue(const catalogue::Catalogue *catalogue);
    const catalogue::Catalogue *Catalogue() const { return catalogue_; }

    SelectionKind Selection() const { return selection_; }
    // The document's picture or text raster; never owned. Null while nothing is selected.
    render::PlacedRaster *Selected() const { return selected_; }
    // The picture or the text tag is selected, so the Image commands apply.
    bool HasRasterSelected() const;
    // Selects by kind (None and Hidden drop the raster); a raster kind the
    // document cannot show selects nothing.
    void Select(SelectionKind kind);
    const DragState &Drag() const { return drag_; }
    bool PointerDown() const { return pointerDown_; }
    const QUndoStack &History() const { return history_; }
    QUndoStack &History() { return history_; }
    // The design as an undo step keeps it.
    DesignSnapshot Snapshot() const;
    // Puts the design back as `snapshot` keeps it; a selection it lacks is dropped.
    void Restore(const DesignSnapshot &snapshot);
    // The design changed from `before`: one undo step named by the string
    // `nameId` (a menu text, its mnemonic and dots dropped). Nothing is
    // recorded when nothing changed. A step with `mergeKey` continuing the
    // last one with the same key joins it.
    void Record(int nameId, const DesignSnapshot &before, int mergeKey = 0, bool continues = false);
    // A step's name from a string: "&Rotate..." gives "Rotate".
    static QString StepName(int stringId);

    // The design state the window shows.
    bool TextShown() const { return textShown_; }
    void SetTextShown(bool shown) { textShown_ = shown; }
    bool CaseApplied() const { return caseApplied_; }
    // The design's pending case and paper were applied outside the session.
    void SetCaseApplied() { caseApplied_ = true; }
    int32_t ChosenCase() const { return chosenCase_; }
    int32_t ChosenPaper() const { return chosenPaper_; }
    void ChooseCaseAndPaper(int32_t caseIndex, int32_t paperIndex);

    // --- the pointer ---
    // Button down at `pixel`: picks what lies there (the text tag first), the
    // handle or the inside grabbed, and where Undo would go back to.
    EditResult Press(const render::ViewMapping &mapping, QPoint pixel);
    // One step of the drag: the raster itself follows, composed at each step.
    EditResult DragTo(const render::ViewMapping &mapping, QPoint pixel);
    // Button up (or a missed button-up): back to hovering; with `recordUndo`
    // the drag becomes one undo step.
    EditResult Release(bool recordUndo);
    // The handle of the selected raster under `pixel`, or -1; a text tag's
    // edges count as none, since its frame has no edge handles.
    int HandleAt(const render::ViewMapping &mapping, QPoint pixel) const;
    // The pointer a handle shows; Qt::BitmapCursor is the rotation pointer,
    // Qt::ArrowCursor the plain one.
    static Qt::CursorShape PointerOf(int handle);
    // What the pointer at rest over `pixel` shows: a handle's pointer, the
    // move pointer over the picture or the text, else the arrow.
    Qt::CursorShape HoverPointer(const render::ViewMapping &mapping, QPoint pixel) const;
    // Where a raster's rotation knob is: inside the picture, a quarter of its
    // size from the centre in the direction of its angle; for the text tag as
    // far outside its frame, so the knob never covers the text.
    static render::WorldPoint RotationHandleOf(const render::PlacedRaster &raster, bool isText);
    // The selected raster's rotation knob.
    render::WorldPoint RotationHandle() const;
    // The pointer for the handle the last press grabbed, none when it grabbed
    // no handle; a text tag's edges show the plain pointer.
    std::optional<Qt::CursorShape> PressedPointer() const;

    // Millimetres on the printed skin per world unit, from the catalogue's
    // printed width of the chosen paper; 0 without a catalogue or paper.
    double MillimetresPerUnit() const;
    // The selection's centre from the outline's top-left corner, its size in
    // millimetres and its angle, for the status bar; empty without a selection.
    QString SelectionReadout() const;

    // --- edits ---
    // Deletes the selected picture or text tag, from the screen and the saved design.
    EditResult DeleteSelection();
    // Places the selected raster where the chosen case model puts it.
    void PlaceAtDefault();
    // Default Position as an undoable step.
    EditResult DefaultPosition();
    EditResult ScaleSelection(float horizontalPercent, float verticalPercent);
    EditResult RotateSelection(float angle);
    // Moves the selection by whole world units; `key` and `repeated` (the key
    // held down) join the steps of one held key into one undo step.
    EditResult Nudge(float dx, float dy, int key = 0, bool repeated = false);
    // An arrow key with a selection to move: one world unit its way, ten with
    // `shift`; false for other keys or nothing selected.
    bool NudgeKey(int key) const;
    EditResult NudgeByKey(int key, bool shift, bool repeated);
    EditResult Undo();
    EditResult Redo();
    // Loads `path` into the picture and selects it at its default place. A
    // file that does not decode changes nothing: the current picture and its
    // bytes stay, and `refusal` says why.
    ImportOutcome ImportPicture(const QString &path, ImportRefusal *refusal = nullptr);
    // Renders `tag` as the document's text tag and selects it when shown.
    void ApplyTextTag(const render::TextTag &tag);
    // The document's text tag with these answers (the text cut to its
    // longest), rendered and placed.
    void ApplyTextTag(bool shown, const QString &text, uint32_t colour, const render::LogFont &font);
    // The design the new skin wizard describes, on an emptied document: case
    // model and paper, picture, text tag, white background, nothing selected.
    // The outcome of the picture it names (Imported also for no picture).
    ImportOutcome StartDesign(const dialogs::WizardResult &result, ImportRefusal *refusal = nullptr);
    // The wizard cancelled: the emptied design on the first case model and
    // the locale's paper, its outline shown, as its file would reopen.
    void StartWithoutWizard();
    // Applies the case model and paper to the outline; false and no change
    // when the catalogue has no such entry.
    bool ApplyCaseAndPaper(int32_t caseIndex, int32_t paperIndex);
    // An opened design's case and paper, left pending by loading, and its
    // text shown as saved; true when the case was applied.
    bool ApplyOpenedCase();
    EditResult SetBackgroundColour(uint32_t colour);
    // Close: the picture and the outline leave; nothing selected.
    EditResult CloseDesign();
    // A new or opened design: nothing of the old one selected or undoable.
    void Forget();

private:
    // The raster a selection kind names, or null.
    render::PlacedRaster *RasterOf(SelectionKind kind) const;
    void UpdatePivots();

    document::CVormicaDoc *document_ = nullptr;
    const catalogue::Catalogue *catalogue_ = nullptr;
    SelectionKind selection_ = SelectionKind::None;
    render::PlacedRaster *selected_ = nullptr;
    DragState drag_;
    bool pointerDown_ = false;
    QUndoStack history_;
    DesignSnapshot dragBefore_;
    bool textShown_ = false;
    bool caseApplied_ = false;
    int32_t chosenCase_ = 0;
    int32_t chosenPaper_ = 0;
    bool caseChosen_ = false;
};

} // namespace vormica::view
