#include "view/CVormicaView.h"

#include <QKeyEvent>
#include <QMouseEvent>

// Selection, dragging and the keys of the workspace. Until direct
// manipulation is built here, only F1 (help) is handled.

namespace vormica::view {

void CVormicaView::mousePressEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mousePressEvent(e);
}

void CVormicaView::mouseMoveEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mouseMoveEvent(e);
}

void CVormicaView::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractScrollArea::mouseReleaseEvent(e);
}

void CVormicaView::OnNonClientMouseMove() {}

void CVormicaView::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1)
        emit helpRequested();
    QAbstractScrollArea::keyPressEvent(e);
}

} // namespace vormica::view
