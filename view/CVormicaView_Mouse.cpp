#include "view/CVormicaView.h"

#include "view/RotatePointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <optional>

// The pointer and the keys of the workspace, handed to the editing session.
// While a button is held the picture or the text itself moves, turns and
// scales under the pointer: the window is composed again at every step.

namespace vormica::view {

namespace {

QPoint PixelOf(const QMouseEvent *e)
{
    const QPointF pos = e->position();
    return {static_cast<int>(std::floor(pos.x())), static_cast<int>(std::floor(pos.y()))};
}

} // namespace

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
        if (e->button() != Qt::MiddleButton && !(e->button() == Qt::LeftButton && spaceHeld_))
            return false;
        panFrom_ = e->position();
        viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove:
        if (!panFrom_)
            return false;
        workspace_.PanBy(e->position() - *panFrom_);
        panFrom_ = e->position();
        SyncScrollBars();
        Redraw();
        return true;
    case QEvent::MouseButtonRelease:
        if (!panFrom_ || (e->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
            return bool(panFrom_);
        panFrom_.reset();
        ShowPointer(spaceHeld_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return true;
    default:
        return false;
    }
}

void CVormicaView::mousePressEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mousePressEvent(e);
    if (Pan(e) || e->button() != Qt::LeftButton)
        return;
    e->accept();
    recompose_ = false;
    // A click ends the preview; the cached composition shows it until the
    // next composition (at the latest when the button comes up).
    workspace_.SetInsideOnly(false);
    const EditResult result = session_.Press(workspace_.Mapping(), PixelOf(e));
    if (!document_)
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
    if (!document_ || kind == SelectionKind::None || kind == SelectionKind::Hidden) {
        // No handle to grab, but the picture and the text can be moved.
        ShowPointer(spaceHeld_ ? Qt::OpenHandCursor
                               : session_.HoverPointer(workspace_.Mapping(), PixelOf(e)));
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    if (session_.Drag().dragMode == DragMode::Hover)
        UpdateHover(PixelOf(e));
    else
        Apply(session_.DragTo(workspace_.Mapping(), PixelOf(e)));
    e->accept();
}

void CVormicaView::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mouseReleaseEvent(e);
    if (Pan(e) || e->button() != Qt::LeftButton)
        return;
    e->accept();
    if (document_)
        Apply(session_.Release(true));
    UpdateHover(PixelOf(e));
}

void CVormicaView::UpdateHover(QPoint pixel)
{
    ShowPointer(spaceHeld_ ? Qt::OpenHandCursor : session_.HoverPointer(workspace_.Mapping(), pixel));
}

void CVormicaView::OnNonClientMouseMove()
{
    // Only a drag whose button-up was missed has an undo step to finish; a
    // plain pass over the scroll bars must not overwrite the record (Redo
    // after an Undo would then restore nothing).
    if (document_)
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
    if (document_ && session_.NudgeKey(e->key())) {
        Apply(session_.NudgeByKey(e->key(), e->modifiers() & Qt::ShiftModifier, e->isAutoRepeat()));
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        spaceHeld_ = true;
        if (!panFrom_)
            ShowPointer(Qt::OpenHandCursor);
    } else if (e->key() == Qt::Key_Delete && document_) {
        Apply(session_.DeleteSelection());
    } else if (e->key() == Qt::Key_F1)
        emit helpRequested();
    QAbstractScrollArea::keyPressEvent(e);
}

void CVormicaView::keyReleaseEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        spaceHeld_ = false;
        if (!panFrom_)
            ShowPointer(Qt::ArrowCursor);
    }
    QAbstractScrollArea::keyReleaseEvent(e);
}

} // namespace vormica::view
