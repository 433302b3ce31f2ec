#include "document/CVormicaDoc.h"
#include "render/PixelRounding.h"
#include "render/PlacedRaster.h"
#include "view/CVormicaView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

// Selection, dragging and the keys of the workspace. Only the selection frame
// follows the pointer while a button is held; the design is composed again
// once, when the button comes up.

namespace vormica::view {

namespace {

// Half the side of the square in which a handle counts as hit, in pixels
// (strict, so a 9 × 9 square).
constexpr int kHandleHitHalf = 5;
// World units around the text tag that still select it: it is often thin.
constexpr float kTextTolerance = 5.0f;

struct HandleAction {
    DragMode dragMode;
    UndoKind undoKind;
    Qt::CursorShape shape; // Qt::BitmapCursor: our rotation pointer
};

// The nine handles: HandlePoints order, then the rotation handle.
constexpr HandleAction kHandleActions[9] = {
    {DragMode::CornerTopLeft, UndoKind::PositionScale, Qt::SizeFDiagCursor},
    {DragMode::EdgeTop, UndoKind::PositionScale, Qt::SizeVerCursor},
    {DragMode::CornerTopRight, UndoKind::PositionScale, Qt::SizeBDiagCursor},
    {DragMode::EdgeLeft, UndoKind::PositionScale, Qt::SizeHorCursor},
    {DragMode::EdgeRight, UndoKind::PositionScale, Qt::SizeHorCursor},
    {DragMode::CornerBottomLeft, UndoKind::PositionScale, Qt::SizeBDiagCursor},
    {DragMode::EdgeBottom, UndoKind::PositionScale, Qt::SizeVerCursor},
    {DragMode::CornerBottomRight, UndoKind::PositionScale, Qt::SizeFDiagCursor},
    {DragMode::Rotate, UndoKind::Rotation, Qt::BitmapCursor},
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

// The rotation pointer (cursor 150): a three-quarter circle ending in an
// arrowhead, black with a white rim so it shows on any picture.
QCursor RotateCursor()
{
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(7.0, 7.0, 18.0, 18.0);
    QPainterPath arc;
    arc.arcMoveTo(ring, 90.0);
    arc.arcTo(ring, 90.0, 270.0);
    // The arc ends at the top of the ring, heading right: the arrowhead points on.
    QPainterPath head;
    head.moveTo(16.0, 1.5);
    head.lineTo(23.5, 7.0);
    head.lineTo(16.0, 12.5);
    head.closeSubpath();
    p.setPen(QPen(Qt::white, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(head);
    p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(head);
    p.end();
    return QCursor(pixmap, kSize / 2, kSize / 2);
}

QCursor CursorFor(const HandleAction &action)
{
    return action.shape == Qt::BitmapCursor ? RotateCursor() : QCursor(action.shape);
}

// Handle hit test: the handle's window pixel as the frame draws it (0.5 added,
// then truncated), and a strict 9 × 9 square around it.
bool HandleHit(const render::ViewMapping &mapping, render::WorldPoint handle, int x, int y)
{
    const float visibleWidth = mapping.visible.Width();
    const float visibleHeight = mapping.visible.Height();
    if (visibleWidth == 0.0f || visibleHeight == 0.0f)
        return false;
    const float nx = (handle.x - mapping.visible.left) / visibleWidth;
    const float ny = (handle.y - mapping.visible.bottom) / visibleHeight;
    const int hx = render::TruncateToInt(static_cast<float>(mapping.pixelRect.Width()) * nx + 0.5f);
    const int hy = render::TruncateToInt((1.0f - ny) * static_cast<float>(mapping.pixelRect.Height()) + 0.5f);
    return hx - kHandleHitHalf < x && x < hx + kHandleHitHalf && hy - kHandleHitHalf < y &&
           y < hy + kHandleHitHalf;
}

// The first of the nine handles of `rect` under the pointer, or -1.
int HitHandle(const render::ViewMapping &mapping, const render::WorldRect &rect,
              render::WorldPoint rotationHandle, int x, int y)
{
    const auto points = render::HandlePoints(rect);
    for (int i = 0; i < 8; ++i)
        if (HandleHit(mapping, points[i], x, y))
            return i;
    return HandleHit(mapping, rotationHandle, x, y) ? 8 : -1;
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

QPoint PixelOf(const QMouseEvent *e)
{
    const QPointF pos = e->position();
    return {static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y()))};
}

} // namespace

void CVormicaView::mousePressEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    buttonDown = true;
    recompose = false;
    // A click ends the preview; the cached composition shows it until the
    // next composition (at the latest when the button comes up).
    insideOnly = false;
    if (!document)
        return;

    const QPoint pixel = PixelOf(e);
    const render::WorldPoint p = mapping.PixelToWorld(pixel.x(), pixel.y());
    render::PlacedRaster &picture = document->picture;
    render::PlacedRaster &text = document->textRaster;

    // A hidden text tag cannot be picked: what counts is what is shown.
    const bool haveText = textShown;
    const bool havePicture = picture.hasContent != 0;
    const render::WorldRect textBounds = haveText ? text.WorldBounds() : render::WorldRect{};
    const render::WorldRect pictureBounds = havePicture ? picture.WorldBounds() : render::WorldRect{};

    // The text tag is tested first: where the two overlap it wins.
    render::WorldRect target;
    bool haveTarget = false;
    if (haveText && p.x - kTextTolerance < textBounds.right && p.x + kTextTolerance > textBounds.left &&
        p.y + kTextTolerance > textBounds.bottom && p.y - kTextTolerance < textBounds.top) {
        selected = &text;
        selectionKind = SelectionKind::Text;
        target = textBounds;
        haveTarget = true;
    } else if (havePicture && StrictlyInside(pictureBounds, p)) {
        selected = &picture;
        selectionKind = SelectionKind::Picture;
        target = pictureBounds;
        haveTarget = true;
    } else if (selectionKind == SelectionKind::Picture) {
        // Keep the selection, so its handles (which may lie outside it) can be grabbed.
        selected = &picture;
        target = pictureBounds;
        haveTarget = havePicture;
    } else if (selectionKind == SelectionKind::Text) {
        selected = &text;
        target = textBounds;
        haveTarget = haveText;
    }

    int handle = -1;
    if (haveTarget) {
        const render::PlacedRaster &rotated = selectionKind == SelectionKind::Picture ? picture : text;
        handle = HitHandle(mapping, target, rotated.RotationHandlePoint(), pixel.x(), pixel.y());
    }
    if (handle >= 0) {
        const HandleAction &action = kHandleActions[handle];
        undo.undoKind = action.undoKind;
        drag.dragMode = action.dragMode;
        // The text tag's frame has no edge handles, so its edges show no pointer.
        if (selectionKind == SelectionKind::Text && IsEdgeMode(action.dragMode))
            viewport()->unsetCursor();
        else
            viewport()->setCursor(CursorFor(action));
    } else if (haveTarget && StrictlyInside(target, p)) {
        undo.undoKind = UndoKind::PositionScale;
        drag.dragMode = DragMode::Move;
        drag.moveGrab = true;
        const render::WorldPoint centre = target.Centre();
        drag.grabOffsetX = p.x - centre.x;
        drag.grabOffsetY = p.y - centre.y;
    } else {
        drag.dragMode = DragMode::Hover;
        selected = nullptr;
    }

    drag.dragStartRect = haveTarget ? target : render::WorldRect{};
    picture.UpdatePivot();
    text.UpdatePivot();
    if (selectionKind != SelectionKind::None && selected)
        undo.undoBefore = selected->GetPlacement();
    // Qt grabs the mouse for the view while the button is held.
    viewport()->update();
}

void CVormicaView::mouseMoveEvent(QMouseEvent *e)
{
    if (!document || selectionKind == SelectionKind::None || selectionKind == SelectionKind::Hidden) {
        // Nothing to grab: no handle pointer may linger from before.
        viewport()->unsetCursor();
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    const QPoint pixel = PixelOf(e);
    const DragMode mode = drag.dragMode;

    if (mode == DragMode::Hover) {
        UpdateHover(pixel);
        e->accept();
        return;
    }
    if (mode != DragMode::Move && mode != DragMode::Rotate && !IsCornerMode(mode) && !IsEdgeMode(mode)) {
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }

    // Every step starts again from the rectangle the drag began with.
    const render::WorldRect s = drag.dragStartRect;
    const float w = s.Width();
    const float h = s.Height();
    render::WorldRect r = s;
    const render::WorldPoint p = mapping.PixelToWorld(pixel.x(), pixel.y());
    const bool isText = selectionKind == SelectionKind::Text;
    // A degenerate start rectangle gives no ratio to scale by.
    const bool canScale = w > 0.0f && h > 0.0f;
    render::WorldPoint centre;

    switch (mode) {
    case DragMode::Move:
        centre = {p.x - drag.grabOffsetX, p.y - drag.grabOffsetY};
        break;
    case DragMode::Rotate:
        if (selected) {
            const render::WorldPoint c = selected->Centre();
            selected->SetAngle(render::AngleBetween(p.x, p.y, c.x, c.y));
            undo.canUndo = true;
            undo.canRedo = false;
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
    default:
        break;
    }

    if (IsCornerMode(mode) || IsEdgeMode(mode))
        centre = {r.left + r.Width() * 0.5f, r.bottom + r.Height() * 0.5f};

    if (mode != DragMode::Rotate && selected) {
        float scaleX = selected->placement.scaleX;
        float scaleY = selected->placement.scaleY;
        if (mode != DragMode::Move) {
            // Working rectangle over raster size: a click that does not move
            // gives back the scale it started with.
            if (selected->width > 0)
                scaleX = r.Width() / static_cast<float>(selected->width);
            if (selected->height > 0)
                scaleY = r.Height() / static_cast<float>(selected->height);
        }
        selected->SetScaleAndPosition(centre.x, centre.y, scaleX, scaleY);
        undo.canUndo = true;
        undo.canRedo = false;
    }

    MarkModified();
    // Only the frame follows the pointer; the design is composed at button up.
    viewport()->update();
    e->accept();
}

void CVormicaView::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    ButtonUpSteps(true);
    // The pointer at rest shows again what a press would do.
    UpdateHover(PixelOf(e));
}

void CVormicaView::UpdateHover(QPoint pixel)
{
    if (!document || !selected ||
        (selectionKind != SelectionKind::Picture && selectionKind != SelectionKind::Text)) {
        viewport()->unsetCursor();
        return;
    }
    const int handle =
        HitHandle(mapping, selected->WorldBounds(), selected->RotationHandlePoint(), pixel.x(), pixel.y());
    // The text tag's frame shows no edge handles, so its edges promise nothing.
    const bool textEdge =
        handle >= 0 && selectionKind == SelectionKind::Text && IsEdgeMode(kHandleActions[handle].dragMode);
    if (handle < 0 || textEdge) {
        // Off the handles the pointer is the plain arrow again.
        viewport()->unsetCursor();
        return;
    }
    const HandleAction &action = kHandleActions[handle];
    if (!viewport()->testAttribute(Qt::WA_SetCursor) || viewport()->cursor().shape() != action.shape)
        viewport()->setCursor(CursorFor(action));
}

void CVormicaView::ButtonUpSteps(bool recordUndo)
{
    if (!document)
        return;
    buttonDown = false;
    recompose = true;
    render::WorldRect bounds;
    if (selectionKind == SelectionKind::Picture) {
        if (recordUndo)
            undo.undoTarget = 1;
        bounds = document->picture.WorldBounds();
    } else if (selectionKind == SelectionKind::Text) {
        if (recordUndo)
            undo.undoTarget = 2;
        bounds = document->textRaster.WorldBounds();
    }
    if (recordUndo && selected)
        undo.undoAfter = selected->GetPlacement();
    drag.dragStartRect = bounds;
    drag.moveGrab = false;
    drag.dragMode = DragMode::Hover;
    document->picture.UpdatePivot();
    document->textRaster.UpdatePivot();
    viewport()->update();
}

void CVormicaView::OnNonClientMouseMove()
{
    // Only a drag whose button-up was missed has an undo step to finish; a
    // plain pass over the scroll bars must not overwrite the record (Redo
    // after an Undo would then restore nothing).
    ButtonUpSteps(buttonDown);
}

void CVormicaView::leaveEvent(QEvent *e)
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        OnNonClientMouseMove();
    QAbstractScrollArea::leaveEvent(e);
}

void CVormicaView::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete && document) {
        if (selectionKind == SelectionKind::Picture) {
            // Gone from the screen and from the saved design alike.
            document->picture.Clear();
            document->ClearPictureBytes();
            MarkModified();
        } else if (selectionKind == SelectionKind::Text) {
            // The tag keeps its own text and flag for the next Add Text.
            document->hasTextTag = 0;
            textShown = false;
            MarkModified();
        }
        selectionKind = SelectionKind::None;
        selected = nullptr;
        recompose = true;
        viewport()->update();
    } else if (e->key() == Qt::Key_F1) {
        emit helpRequested();
    }
    QAbstractScrollArea::keyPressEvent(e);
}

} // namespace vormica::view
