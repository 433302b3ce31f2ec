#include "view/EditingSession.h"

#include "base/LocalizedStrings.h"
#include "base/PaperLocale.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "catalogue/DefaultPaper.h"
#include "dialogs/WizardResult.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "render/PixelRounding.h"
#include "render/PlacedRaster.h"
#include "render/TextTag.h"
#include "render/ViewMapping.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vormica::view {

namespace {

// The text tag is rendered on white; its own colour is the text's.
constexpr uint32_t kTextFillColour = 0xFFFFFF;
// A new design starts on white.
constexpr uint32_t kBackgroundColour = 0xFFFFFF;

struct HandleAction {
    DragMode dragMode;
    int stepName;          // the undo step's name
    Qt::CursorShape shape; // Qt::BitmapCursor: the rotation pointer
};

// The nine handles: HandlePoints order, then the rotation handle.
constexpr int kRotationHandle = 8;
constexpr HandleAction kHandleActions[9] = {
    {DragMode::CornerTopLeft, base::str::kItemScale, Qt::SizeFDiagCursor},
    {DragMode::EdgeTop, base::str::kItemScale, Qt::SizeVerCursor},
    {DragMode::CornerTopRight, base::str::kItemScale, Qt::SizeBDiagCursor},
    {DragMode::EdgeLeft, base::str::kItemScale, Qt::SizeHorCursor},
    {DragMode::EdgeRight, base::str::kItemScale, Qt::SizeHorCursor},
    {DragMode::CornerBottomLeft, base::str::kItemScale, Qt::SizeBDiagCursor},
    {DragMode::EdgeBottom, base::str::kItemScale, Qt::SizeVerCursor},
    {DragMode::CornerBottomRight, base::str::kItemScale, Qt::SizeFDiagCursor},
    {DragMode::Rotate, base::str::kItemRotate, Qt::BitmapCursor},
};

bool IsEdgeMode(DragMode mode)
{
    return mode == DragMode::EdgeTop || mode == DragMode::EdgeRight || mode == DragMode::EdgeBottom ||
           mode == DragMode::EdgeLeft;
}

bool IsCornerMode(DragMode mode)
{
    return mode == DragMode::CornerTopLeft || mode == DragMode::CornerTopRight ||
           mode == DragMode::CornerBottomLeft || mode == DragMode::CornerBottomRight;
}

// Handle hit test: the handle's window pixel as the frame draws it (0.5 added,
// then truncated), and a strict 9 × 9 square around it.
bool HandleHit(const render::ViewMapping &mapping, render::WorldPoint handle, QPoint pixel)
{
    const float visibleWidth = mapping.visible.Width();
    const float visibleHeight = mapping.visible.Height();
    if (visibleWidth == 0.0f || visibleHeight == 0.0f)
        return false;
    const float nx = (handle.x - mapping.visible.left) / visibleWidth;
    const float ny = (handle.y - mapping.visible.bottom) / visibleHeight;
    const int hx = render::TruncateToInt(static_cast<float>(mapping.pixelRect.Width()) * nx + 0.5f);
    const int hy = render::TruncateToInt((1.0f - ny) * static_cast<float>(mapping.pixelRect.Height()) + 0.5f);
    constexpr int half = EditingSession::kHandleHitHalf;
    return hx - half < pixel.x() && pixel.x() < hx + half && hy - half < pixel.y() && pixel.y() < hy + half;
}

// The first of the nine handles of `rect` under the pointer, or -1.
int HitHandle(const render::ViewMapping &mapping, const render::WorldRect &rect,
              render::WorldPoint rotationHandle, QPoint pixel)
{
    const auto points = render::HandlePoints(rect);
    for (int i = 0; i < kRotationHandle; ++i)
        if (HandleHit(mapping, points[i], pixel))
            return i;
    return HandleHit(mapping, rotationHandle, pixel) ? kRotationHandle : -1;
}

bool StrictlyInside(const render::WorldRect &r, render::WorldPoint p)
{
    return r.left < p.x && p.x < r.right && r.bottom < p.y && p.y < r.top;
}

// The larger of two ratios, the second when they are equal.
float Larger(float a, float b)
{
    return a > b ? a : b;
}

} // namespace

void EditingSession::SetDocument(document::CVormicaDoc *doc)
{
    document_ = doc;
    selected_ = nullptr;
}

render::PlacedRaster *EditingSession::RasterOf(SelectionKind kind) const
{
    if (!document_)
        return nullptr;
    if (kind == SelectionKind::Picture)
        return &document_->picture;
    if (kind == SelectionKind::Text)
        return &document_->textRaster;
    return nullptr;
}

bool EditingSession::HasRasterSelected() const
{
    return selection_ == SelectionKind::Picture || selection_ == SelectionKind::Text;
}

void EditingSession::Select(SelectionKind kind)
{
    selection_ = kind;
    selected_ = RasterOf(kind);
    if (!selected_ && HasRasterSelected())
        selection_ = SelectionKind::None;
}

void EditingSession::SetCatalogue(const catalogue::Catalogue *catalogue)
{
    catalogue_ = catalogue;
    // Until a design names one, a new design starts on the paper people here buy.
    if (catalogue_ && !caseChosen_)
        chosenPaper_ = catalogue::DefaultPaperIndex(*catalogue_, chosenCase_,
                                                    base::PaperKindForLocale(base::PaperLocale()));
}

void EditingSession::ChooseCaseAndPaper(int32_t caseIndex, int32_t paperIndex)
{
    caseChosen_ = true;
    chosenCase_ = caseIndex;
    chosenPaper_ = paperIndex;
}

void EditingSession::UpdatePivots()
{
    document_->picture.UpdatePivot();
    document_->textRaster.UpdatePivot();
}

// --- the pointer ---

EditResult EditingSession::Press(const render::ViewMapping &mapping, QPoint pixel)
{
    pointerDown_ = true;
    if (!document_)
        return {};
    const render::WorldPoint p = mapping.PixelToWorld(pixel.x(), pixel.y());
    render::PlacedRaster &picture = document_->picture;
    render::PlacedRaster &text = document_->textRaster;

    // A hidden text tag cannot be picked: what counts is what is shown.
    const bool haveText = textShown_;
    const bool havePicture = picture.hasContent;
    const render::WorldRect textBounds = haveText ? text.WorldBounds() : render::WorldRect{};
    const render::WorldRect pictureBounds = havePicture ? picture.WorldBounds() : render::WorldRect{};

    // The text tag is tested first: where the two overlap it wins.
    render::WorldRect target;
    bool haveTarget = false;
    if (haveText && p.x - kTextTolerance < textBounds.right && p.x + kTextTolerance > textBounds.left &&
        p.y + kTextTolerance > textBounds.bottom && p.y - kTextTolerance < textBounds.top) {
        selected_ = &text;
        selection_ = SelectionKind::Text;
        target = textBounds;
        haveTarget = true;
    } else if (havePicture && StrictlyInside(pictureBounds, p)) {
        selected_ = &picture;
        selection_ = SelectionKind::Picture;
        target = pictureBounds;
        haveTarget = true;
    } else if (selection_ == SelectionKind::Picture) {
        // Keep the selection, so its handles (which may lie outside it) can be grabbed.
        selected_ = &picture;
        target = pictureBounds;
        haveTarget = havePicture;
    } else if (selection_ == SelectionKind::Text) {
        selected_ = &text;
        target = textBounds;
        haveTarget = haveText;
    }

    drag_.handle = -1;
    if (haveTarget) {
        const render::PlacedRaster &rotated = selection_ == SelectionKind::Picture ? picture : text;
        drag_.handle =
            HitHandle(mapping, target, RotationHandleOf(rotated, selection_ == SelectionKind::Text), pixel);
    }
    if (drag_.handle >= 0) {
        drag_.dragMode = kHandleActions[drag_.handle].dragMode;
    } else if (haveTarget && StrictlyInside(target, p)) {
        drag_.dragMode = DragMode::Move;
        drag_.moveGrab = true;
        const render::WorldPoint centre = target.Centre();
        drag_.grabOffsetX = p.x - centre.x;
        drag_.grabOffsetY = p.y - centre.y;
    } else {
        // The kind stays, so the Image commands stay enabled, but no frame is drawn.
        drag_.dragMode = DragMode::Hover;
        selected_ = nullptr;
    }

    drag_.dragStartRect = haveTarget ? target : render::WorldRect{};
    UpdatePivots();
    if (drag_.dragMode != DragMode::Hover)
        dragBefore_ = Snapshot();
    return {};
}

EditResult EditingSession::DragTo(const render::ViewMapping &mapping, QPoint pixel)
{
    const DragMode mode = drag_.dragMode;
    if (!document_ || mode == DragMode::Hover)
        return {};

    // Every step starts again from the rectangle the drag began with.
    const render::WorldRect s = drag_.dragStartRect;
    const float w = s.Width();
    const float h = s.Height();
    render::WorldRect r = s;
    const render::WorldPoint p = mapping.PixelToWorld(pixel.x(), pixel.y());
    const bool isText = selection_ == SelectionKind::Text;
    // A degenerate start rectangle gives no ratio to scale by.
    const bool canScale = w > 0.0f && h > 0.0f;
    render::WorldPoint centre;

    switch (mode) {
    case DragMode::Move:
        centre = {p.x - drag_.grabOffsetX, p.y - drag_.grabOffsetY};
        break;
    case DragMode::Rotate:
        if (selected_) {
            const render::WorldPoint c = selected_->Centre();
            selected_->SetAngle(render::AngleBetween(p.x, p.y, c.x, c.y));
        }
        break;
    // Corners keep the aspect ratio and the opposite corner; a pointer past
    // the opposite corner leaves the start rectangle.
    case DragMode::CornerTopLeft:
        if (canScale && p.x < s.right && p.y > s.bottom) {
            const float u = Larger((s.right - p.x) / w, (p.y - s.bottom) / h);
            r.left = s.right - w * u;
            r.top = s.bottom + h * u;
        }
        break;
    case DragMode::CornerTopRight:
        if (canScale && p.x > s.left && p.y > s.bottom) {
            const float u = Larger((p.x - s.left) / w, (p.y - s.bottom) / h);
            r.right = s.left + w * u;
            r.top = s.bottom + h * u;
        }
        break;
    case DragMode::CornerBottomLeft:
        if (canScale && p.x < s.right && p.y < s.top) {
            const float u = Larger((s.right - p.x) / w, (s.top - p.y) / h);
            r.left = s.right - w * u;
            r.bottom = s.top - h * u;
        }
        break;
    case DragMode::CornerBottomRight:
        if (canScale && p.x > s.left && p.y < s.top) {
            const float u = Larger((p.x - s.left) / w, (s.top - p.y) / h);
            r.right = s.left + w * u;
            r.bottom = s.top - h * u;
        }
        break;
    // Edges stretch one axis; the text tag keeps its proportions, so not for it.
    case DragMode::EdgeTop:
        if (p.y > s.bottom && !isText)
            r.top = p.y;
        break;
    case DragMode::EdgeRight:
        if (p.x > s.left && !isText)
            r.right = p.x;
        break;
    case DragMode::EdgeBottom:
        if (p.y < s.top && !isText)
            r.bottom = p.y;
        break;
    case DragMode::EdgeLeft:
        if (p.x < s.right && !isText)
            r.left = p.x;
        break;
    case DragMode::Hover:
        break;
    }

    if (IsCornerMode(mode) || IsEdgeMode(mode))
        centre = {r.left + r.Width() * 0.5f, r.bottom + r.Height() * 0.5f};

    if (mode != DragMode::Rotate && selected_) {
        float scaleX = selected_->placement.scaleX;
        float scaleY = selected_->placement.scaleY;
        if (mode != DragMode::Move) {
            // Working rectangle over raster size: a click that does not move
            // gives back the scale it started with.
            if (selected_->width > 0)
                scaleX = r.Width() / static_cast<float>(selected_->width);
            if (selected_->height > 0)
                scaleY = r.Height() / static_cast<float>(selected_->height);
        }
        selected_->SetScaleAndPosition(centre.x, centre.y, scaleX, scaleY);
    }
    // The picture or text itself follows the pointer: composed at every step.
    return {.modified = true, .recompose = true};
}

EditResult EditingSession::Release(bool recordUndo)
{
    if (!document_)
        return {};
    pointerDown_ = false;
    render::WorldRect bounds;
    if (HasRasterSelected())
        bounds = RasterOf(selection_)->WorldBounds();
    const DragMode mode = drag_.dragMode;
    drag_.dragStartRect = bounds;
    drag_.moveGrab = false;
    drag_.dragMode = DragMode::Hover;
    UpdatePivots();
    if (recordUndo && mode != DragMode::Hover)
        Record(mode == DragMode::Move     ? base::str::kStepMove
               : mode == DragMode::Rotate ? base::str::kItemRotate
                                          : base::str::kItemScale,
               dragBefore_);
    // A drag's end settles whether the design is modified: the history knows.
    return {.modified = mode != DragMode::Hover, .recompose = true};
}

int EditingSession::HandleAt(const render::ViewMapping &mapping, QPoint pixel) const
{
    if (!document_ || !selected_ || !HasRasterSelected())
        return -1;
    const int handle = HitHandle(mapping, selected_->WorldBounds(), RotationHandle(), pixel);
    // The text tag's frame shows no edge handles, so its edges promise nothing.
    if (handle >= 0 && selection_ == SelectionKind::Text && IsEdgeMode(kHandleActions[handle].dragMode))
        return -1;
    return handle;
}

render::WorldPoint EditingSession::RotationHandleOf(const render::PlacedRaster &raster, bool isText)
{
    if (!isText)
        return raster.RotationHandlePoint();
    const render::WorldRect b = raster.WorldBounds();
    const float alpha = raster.placement.angle * render::kRadiansPerDegree;
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    // From the centre to the frame along the angle, then a quarter of the
    // tag's smaller side (at least a few units) beyond it.
    constexpr float kLeast = 8.0f;
    const float toEdge = std::min(std::abs(c) > 1e-6f ? b.Width() * 0.5f / std::abs(c) : 1e30f,
                                  std::abs(s) > 1e-6f ? b.Height() * 0.5f / std::abs(s) : 1e30f);
    const float r = toEdge + std::max(kLeast, 0.25f * std::min(b.Width(), b.Height()));
    const render::WorldPoint centre = b.Centre();
    return {centre.x + r * c, centre.y + r * s};
}

render::WorldPoint EditingSession::RotationHandle() const
{
    return selected_ ? RotationHandleOf(*selected_, selection_ == SelectionKind::Text) : render::WorldPoint{};
}

Qt::CursorShape EditingSession::HoverPointer(const render::ViewMapping &mapping, QPoint pixel) const
{
    if (!document_)
        return Qt::ArrowCursor;
    if (selected_ && HasRasterSelected()) {
        const int handle = HitHandle(mapping, selected_->WorldBounds(), RotationHandle(), pixel);
        if (handle >= 0)
            return HandleAt(mapping, pixel) < 0 ? Qt::ArrowCursor : PointerOf(handle);
    }
    const render::WorldPoint p = mapping.PixelToWorld(pixel.x(), pixel.y());
    const bool overText = textShown_ && StrictlyInside(document_->textRaster.WorldBounds(), p);
    const bool overPicture =
        document_->picture.hasContent && StrictlyInside(document_->picture.WorldBounds(), p);
    return overText || overPicture ? Qt::SizeAllCursor : Qt::ArrowCursor;
}

Qt::CursorShape EditingSession::PointerOf(int handle)
{
    return handle >= 0 && handle <= kRotationHandle ? kHandleActions[handle].shape : Qt::ArrowCursor;
}

std::optional<Qt::CursorShape> EditingSession::PressedPointer() const
{
    if (drag_.handle < 0)
        return std::nullopt;
    if (selection_ == SelectionKind::Text && IsEdgeMode(kHandleActions[drag_.handle].dragMode))
        return Qt::ArrowCursor;
    return PointerOf(drag_.handle);
}

double EditingSession::MillimetresPerUnit() const
{
    if (!catalogue_ || !document_)
        return 0.0;
    const document::CatalogueEntry entry =
        document::ClampToCatalogue(*catalogue_, document_->caseIndex, document_->paperIndex);
    if (!entry.HasPaper())
        return 0.0;
    const double units = catalogue_->PaperWidth(entry.caseIndex, entry.paperIndex);
    // Without a printed width the skin is as wide as a letter page's printable width.
    constexpr double kLetterPrintedWidthMm = 203.2;
    double mm = catalogue_->PaperPrintWidthMm(entry.caseIndex, entry.paperIndex);
    if (!(mm > 0.0))
        mm = kLetterPrintedWidthMm;
    return units > 0.0 ? mm / units : 0.0;
}

QString EditingSession::SelectionReadout() const
{
    const double mm = MillimetresPerUnit();
    if (!document_ || !selected_ || !HasRasterSelected() || !selected_->hasContent || !(mm > 0.0))
        return {};
    const render::WorldPoint c = selected_->Centre();
    const render::WorldRect outline =
        document_->outline.PointCount() > 0 ? document_->outline.WorldBounds() : render::WorldRect{};
    const render::WorldRect size = selected_->UnrotatedBounds();
    const QLocale locale;
    const auto number = [&locale](double v) { return locale.toString(v, 'f', 1); };
    return base::LoadLocalizedString(base::str::kSelectionReadout)
        .arg(number((c.x - outline.left) * mm), number((outline.top - c.y) * mm), number(size.Width() * mm),
             number(size.Height() * mm), number(selected_->placement.angle));
}

// --- edits ---

EditResult EditingSession::DeleteSelection()
{
    EditResult result{.recompose = true};
    if (!document_)
        return {};
    const DesignSnapshot before = Snapshot();
    const int name =
        selection_ == SelectionKind::Picture ? base::str::kStepDeletePicture : base::str::kStepDeleteText;
    if (selection_ == SelectionKind::Picture) {
        // Gone from the screen and from the saved design alike.
        document_->picture.Clear();
        document_->ClearPictureBytes();
        result.modified = true;
    } else if (selection_ == SelectionKind::Text) {
        // The tag keeps its own text and flag for the next Add Text.
        document_->hasTextTag = 0;
        textShown_ = false;
        result.modified = true;
    }
    selection_ = SelectionKind::None;
    selected_ = nullptr;
    if (result.modified)
        Record(name, before);
    return result;
}

void EditingSession::PlaceAtDefault()
{
    if (!document_ || !catalogue_)
        return;
    render::PlacedRaster *raster = RasterOf(selection_);
    if (!raster)
        return;
    const int transformation = selection_ == SelectionKind::Picture
                                   ? catalogue::Catalogue::kPictureTransformation
                                   : catalogue::Catalogue::kTextTransformation;
    // The chosen case model names the workspace; an index the catalogue lacks
    // is read as its nearest entry.
    const document::CatalogueEntry entry = document::ClampToCatalogue(*catalogue_, chosenCase_, chosenPaper_);
    if (!entry.HasCase())
        return;
    render::Placement p = catalogue_->TransformationPlacement(entry.caseIndex, 0, transformation);

    // Once a case is applied the picture is fitted so that, unrotated, it
    // covers at least half the outline's bounds both ways.
    if (caseApplied_ && selection_ == SelectionKind::Picture && raster->unrotatedWidth > 0 &&
        raster->unrotatedHeight > 0) {
        const render::WorldRect outline = document_->outline.WorldBounds();
        const float sx = outline.Width() / (2.0f * static_cast<float>(raster->unrotatedWidth));
        const float sy = outline.Height() / (2.0f * static_cast<float>(raster->unrotatedHeight));
        const float s = sx > sy ? sx : sy;
        p.scaleX = s;
        p.scaleY = s;
    }
    // Scale and position, pivot, angle, then restored at the next preparation.
    document::RestorePlacement(*raster, p);
}

EditResult EditingSession::DefaultPosition()
{
    if (!document_)
        return {};
    const DesignSnapshot before = Snapshot();
    PlaceAtDefault();
    Record(base::str::kItemDefaultPosition, before);
    return {.modified = true, .recompose = true};
}

EditResult EditingSession::ScaleSelection(float horizontalPercent, float verticalPercent)
{
    if (!document_ || !selected_)
        return {};
    const DesignSnapshot before = Snapshot();
    const render::Placement from = selected_->GetPlacement();
    selected_->SetScaleAndPosition(from.x, from.y, horizontalPercent * 0.01f, verticalPercent * 0.01f);
    Record(base::str::kItemScale, before);
    return {.modified = true, .recompose = true};
}

EditResult EditingSession::RotateSelection(float angle)
{
    if (!document_ || !selected_)
        return {};
    const DesignSnapshot before = Snapshot();
    selected_->SetAngle(angle);
    Record(base::str::kItemRotate, before);
    return {.modified = true, .recompose = true};
}

EditResult EditingSession::Nudge(float dx, float dy, int key, bool repeated)
{
    if (!document_ || !selected_ || !HasRasterSelected() || !selected_->hasContent)
        return {};
    const DesignSnapshot before = Snapshot();
    const render::Placement p = selected_->GetPlacement();
    selected_->SetScaleAndPosition(p.x + dx, p.y + dy, p.scaleX, p.scaleY);
    UpdatePivots();
    Record(base::str::kStepMove, before, key, repeated);
    return {.modified = true, .recompose = true};
}

bool EditingSession::NudgeKey(int key) const
{
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    return arrow && selected_ && HasRasterSelected() && selected_->hasContent;
}

EditResult EditingSession::NudgeByKey(int key, bool shift, bool repeated)
{
    const float step = shift ? 10.0f : 1.0f;
    const float dx = key == Qt::Key_Left ? -step : key == Qt::Key_Right ? step : 0.0f;
    const float dy = key == Qt::Key_Down ? -step : key == Qt::Key_Up ? step : 0.0f;
    return NudgeKey(key) ? Nudge(dx, dy, key, repeated) : EditResult{};
}

EditResult EditingSession::Undo()
{
    if (!document_ || !history_.canUndo())
        return {};
    history_.undo();
    return {.modified = true, .recompose = true};
}

EditResult EditingSession::Redo()
{
    if (!document_ || !history_.canRedo())
        return {};
    history_.redo();
    return {.modified = true, .recompose = true};
}

DesignSnapshot EditingSession::Snapshot() const
{
    DesignSnapshot s;
    if (document_)
        s.design = *document_;
    s.textShown = textShown_;
    s.caseApplied = caseApplied_;
    s.chosenCase = chosenCase_;
    s.chosenPaper = chosenPaper_;
    return s;
}

void EditingSession::Restore(const DesignSnapshot &snapshot)
{
    if (!document_)
        return;
    static_cast<document::SkinDesign &>(*document_) = snapshot.design;
    // A step copied while the first look showed gets the whole picture
    // decoded since; while it is still decoding the window watches for it.
    document::CompleteDesignPicture(*document_, false);
    textShown_ = snapshot.textShown;
    caseApplied_ = snapshot.caseApplied;
    chosenCase_ = snapshot.chosenCase;
    chosenPaper_ = snapshot.chosenPaper;
    drag_ = DragState();
    pointerDown_ = false;
    // What is gone cannot stay selected.
    if ((selection_ == SelectionKind::Picture && !document_->picture.hasContent) ||
        (selection_ == SelectionKind::Text && !textShown_))
        Select(SelectionKind::None);
}

void EditingSession::Record(int nameId, const DesignSnapshot &before, int mergeKey, bool continues)
{
    DesignSnapshot after = Snapshot();
    if (after.SameAs(before))
        return;
    history_.push(new DesignChange(
        StepName(nameId), before, std::move(after), [this](const DesignSnapshot &s) { Restore(s); },
        mergeKey != 0 ? DesignChange::kNudge : -1, mergeKey, continues));
}

QString EditingSession::StepName(int stringId)
{
    QString name = base::LoadLocalizedString(stringId);
    // "(&R)" after a Japanese text, "&" inside others, and the dots of a dialog.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    name.remove(mnemonic);
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QStringLiteral("...")))
        name.chop(3);
    return name.trimmed();
}

ImportOutcome EditingSession::ImportPicture(const QString &path, ImportRefusal *refusal)
{
    if (!document_ || !QFileInfo(path).isFile())
        return ImportOutcome::Missing;
    // The file is read once, decoded within the design's memory budget and
    // kept byte for byte; one that does not decode leaves the current picture.
    const DesignSnapshot before = Snapshot();
    ImportRefusal why;
    if (!document_->ImportPicture(path, &why.problem, &why.status, &why.declaredSize)) {
        if (refusal)
            *refusal = why;
        return ImportOutcome::NotAPicture;
    }
    Select(SelectionKind::Picture);
    PlaceAtDefault();
    Record(base::str::kItemImportImage, before);
    return ImportOutcome::Imported;
}

void EditingSession::ApplyTextTag(const render::TextTag &tag)
{
    if (!document_)
        return;
    document_->textTag = tag;
    render::PlacedRaster &raster = document_->textRaster;
    raster.fillColour = kTextFillColour;
    raster.rotationDirty = true;
    raster.RenderTextTag(document_->textTag);
    textShown_ = tag.shown != 0;
    document_->hasTextTag = textShown_ ? 1 : 0;
    // Only the text tag goes to its default place; a tag switched off moves
    // nothing else.
    if (textShown_) {
        Select(SelectionKind::Text);
        PlaceAtDefault();
    }
}

void EditingSession::ApplyTextTag(bool shown, const QString &text, uint32_t colour,
                                  const render::LogFont &font)
{
    if (!document_)
        return;
    render::TextTag &tag = document_->textTag;
    tag.shown = shown ? 1 : 0;
    tag.text = text.left(render::TextTag::kMaxLength);
    tag.colour = colour;
    tag.font = font;
    ApplyTextTag(tag);
}

ImportOutcome EditingSession::StartDesign(const dialogs::WizardResult &result, ImportRefusal *refusal)
{
    if (!document_)
        return ImportOutcome::Imported;
    ChooseCaseAndPaper(result.caseIndex, result.paperIndex);
    ApplyCaseAndPaper(result.caseIndex, result.paperIndex);
    ImportOutcome outcome = ImportOutcome::Imported;
    // A path of two characters or fewer means no picture.
    document_->picture.Clear();
    if (result.picturePath.size() > 2)
        outcome = ImportPicture(result.picturePath, refusal);
    ApplyTextTag(result.textTagShown, result.text, result.textColour, result.font);

    document_->backgroundColour = kBackgroundColour;
    document_->picture.fillColour = kBackgroundColour;
    document_->picture.rotationDirty = true;
    UpdatePivots();
    Select(SelectionKind::None);
    return outcome;
}

void EditingSession::StartWithoutWizard()
{
    if (!document_ || !catalogue_)
        return;
    constexpr int32_t kFirstCase = 0;
    const int32_t paper =
        catalogue::DefaultPaperIndex(*catalogue_, kFirstCase, base::PaperKindForLocale(base::PaperLocale()));
    ApplyCaseAndPaper(kFirstCase, paper);
    textShown_ = false;
    Select(SelectionKind::None);
}

bool EditingSession::ApplyCaseAndPaper(int32_t caseIndex, int32_t paperIndex)
{
    // Without a case model in the catalogue there is no outline to apply.
    if (!document_ || !catalogue_ ||
        !document::ClampToCatalogue(*catalogue_, caseIndex, paperIndex).HasCase())
        return false;
    document::ApplyCaseAndPaper(*document_, *catalogue_, caseIndex, paperIndex);
    caseApplied_ = true;
    // The design's own case model and paper are what Page Setup and Default
    // Position start from, also for a design just opened.
    ChooseCaseAndPaper(caseIndex, paperIndex);
    return true;
}

EditResult EditingSession::SetBackgroundColour(uint32_t colour)
{
    if (!document_)
        return {};
    const DesignSnapshot before = Snapshot();
    document_->backgroundColour = colour;
    // The corners of the rotated picture take the new colour.
    document_->picture.fillColour = colour;
    document_->picture.rotationDirty = true;
    Record(base::str::kItemBackgroundColor, before);
    return {.modified = true, .recompose = true};
}

bool EditingSession::ApplyOpenedCase()
{
    if (!document_)
        return false;
    textShown_ = document_->hasTextTag;
    if (!document::ApplyPendingCaseAndPaper(*document_, catalogue_))
        return false;
    caseApplied_ = true;
    // Page Setup and Default Position start from the opened design's pair.
    ChooseCaseAndPaper(document_->caseIndex, document_->paperIndex);
    return true;
}

EditResult EditingSession::CloseDesign()
{
    if (!document_)
        return {};
    document_->ClearPictureBytes();
    document_->picture.Clear();
    document_->outline.ClearPoints();
    caseApplied_ = false;
    Select(SelectionKind::None);
    // Composed again so the cleared picture and outline leave the screen too.
    return {.recompose = true};
}

void EditingSession::Forget()
{
    Select(SelectionKind::None);
    drag_ = DragState();
    history_.clear();
    textShown_ = false;
    caseApplied_ = false;
}

} // namespace vormica::view
