#include "view/CVormicaView.h"

#include "view/RotatePointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <optional>

// The pointer and the keys of the workspace, handed to the editing session.
// While a button is held the picture or the text itself moves, turns and
// scales under the pointer: the window is composed again at every step.

namespace vormica::view {

void CVormicaView::ShowPointer(Qt::CursorShape shape)
{
    if (shape == Qt::ArrowCursor) {
        viewport()->unsetCursor();
        return;
    }
    // The rotation pointer is a bitmap: made once per change of shape.
    if (!viewport()->testAttribute(Qt::WA_SetCursor) || viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape == Qt::BitmapCursor ? RotatePointer() : QCursor(shape));
}

bool CVormicaView::Pan(QMouseEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (!navigation_.PanPress(e->button(), e->position()))
            return false;
        break;
    case QEvent::MouseMove:
        if (!navigation_.PanMove(e->position()))
            return false;
        SyncScrollBars();
        Redraw();
        break;
    case QEvent::MouseButtonRelease:
        if (!navigation_.PanRelease(e->buttons()))
            return false;
        break;
    default:
        return false;
    }
    ShowPointer(navigation_.Pointer(Qt::ArrowCursor));
    return true;
}

void CVormicaView::mousePressEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mousePressEvent(e);
    if (Pan(e) || e->button() != Qt::LeftButton)
        return;
    e->accept();
    workspace_.SetStale(false);
    // A click ends the preview; the cached composition shows it until the
    // next composition (at the latest when the button comes up).
    workspace_.SetInsideOnly(false);
    const EditResult result = session_.Press(workspace_.Mapping(), Workspace::PixelAt(e->position()));
    if (!Document())
        return;
    // A handle pressed shows its pointer for the whole drag.
    if (const std::optional<Qt::CursorShape> shape = session_.PressedPointer())
        ShowPointer(*shape);
    // Qt grabs the mouse for the view while the button is held.
    Apply(result);
}

void CVormicaView::mouseMoveEvent(QMouseEvent *e)
{
    if (Pan(e))
        return;
    const SelectionKind kind = session_.Selection();
    if (!Document() || kind == SelectionKind::None || kind == SelectionKind::Hidden) {
        // No handle to grab, but the picture and the text can be moved.
        UpdateHover(Workspace::PixelAt(e->position()));
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    if (session_.Drag().dragMode == DragMode::Hover)
        UpdateHover(Workspace::PixelAt(e->position()));
    else
        Apply(session_.DragTo(workspace_.Mapping(), Workspace::PixelAt(e->position())));
    e->accept();
}

void CVormicaView::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mouseReleaseEvent(e);
    if (Pan(e) || e->button() != Qt::LeftButton)
        return;
    e->accept();
    if (Document())
        Apply(session_.Release(true));
    UpdateHover(Workspace::PixelAt(e->position()));
}

void CVormicaView::UpdateHover(QPoint pixel)
{
    ShowPointer(navigation_.Pointer(session_.HoverPointer(workspace_.Mapping(), pixel)));
}

void CVormicaView::OnNonClientMouseMove()
{
    // Only a drag whose button-up was missed has an undo step to finish; a
    // plain pass over the scroll bars must not overwrite the record (Redo
    // after an Undo would then restore nothing).
    if (Document())
        Apply(session_.Release(session_.PointerDown()));
}

void CVormicaView::leaveEvent(QEvent *e)
{
    if (QGuiApplication::mouseButtons() == Qt::NoButton)
        OnNonClientMouseMove();
    QAbstractScrollArea::leaveEvent(e);
}

void CVormicaView::keyPressEvent(QKeyEvent *e)
{
    // The arrows move the selection; with nothing selected they scroll.
    if (Document() && session_.NudgeKey(e->key())) {
        Apply(session_.NudgeByKey(e->key(), e->modifiers() & Qt::ShiftModifier, e->isAutoRepeat()));
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        navigation_.SetSpaceHeld(true);
        ShowPointer(navigation_.Pointer(Qt::ArrowCursor));
    } else if (e->key() == Qt::Key_Delete && Document()) {
        Apply(session_.DeleteSelection());
    } else if (e->key() == Qt::Key_F1)
        emit helpRequested();
    QAbstractScrollArea::keyPressEvent(e);
}

void CVormicaView::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        navigation_.SetSpaceHeld(false);
        ShowPointer(navigation_.Pointer(Qt::ArrowCursor));
    }
    QAbstractScrollArea::keyReleaseEvent(e);
}

} // namespace vormica::view
