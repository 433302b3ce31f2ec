#include "view/CVormicaView.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <optional>

// The pointer and the keys of the workspace, handed to the editing session.
// Only the selection frame follows the pointer while a button is held; the
// design is composed again once, when the button comes up.

namespace vormica::view {

namespace {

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
        viewport()->setCursor(shape == Qt::BitmapCursor ? RotateCursor() : QCursor(shape));
}

void CVormicaView::mousePressEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    recompose_ = false;
    // A click ends the preview; the cached composition shows it until the
    // next composition (at the latest when the button comes up).
    insideOnly_ = false;
    const EditResult result = session_.Press(mapping_, PixelOf(e));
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
    const SelectionKind kind = session_.Selection();
    if (!document_ || kind == SelectionKind::None || kind == SelectionKind::Hidden) {
        // Nothing to grab: no handle pointer may linger from before.
        viewport()->unsetCursor();
        QAbstractScrollArea::mouseMoveEvent(e);
        return;
    }
    if (session_.Drag().dragMode == DragMode::Hover)
        UpdateHover(PixelOf(e));
    else
        Apply(session_.DragTo(mapping_, PixelOf(e)));
    e->accept();
}

void CVormicaView::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    e->accept();
    if (document_)
        Apply(session_.Release(true));
    UpdateHover(PixelOf(e));
}

void CVormicaView::UpdateHover(QPoint pixel)
{
    // Off the handles the pointer is the plain arrow again.
    ShowPointer(EditingSession::PointerOf(session_.HandleAt(mapping_, pixel)));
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
    if (e->key() == Qt::Key_Delete && document_)
        Apply(session_.DeleteSelection());
    else if (e->key() == Qt::Key_F1)
        emit helpRequested();
    QAbstractScrollArea::keyPressEvent(e);
}

} // namespace vormica::view
