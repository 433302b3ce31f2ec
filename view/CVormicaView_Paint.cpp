#include "view/CVormicaView.h"

#include "dialogs/DialogSeam.h"
#include "render/PlacedRaster.h"

#include <QMetaObject>
#include <QPainter>
#include <QTimer>

namespace vormica::view {

namespace {

// Shown over the empty workspace when the catalogue could not be read; a fixed
// text like the printing message, since no string table holds it.
constexpr char kNoCatalogueLine[] =
    "The case catalogue (vmdata.dat) could not be loaded: no case model can be chosen or printed.";

} // namespace

void CVormicaView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    PaintWorkspace(painter);
}

void CVormicaView::PaintWorkspace(QPainter &painter)
{
    WatchFullPicture();
    painter.drawImage(0, 0,
                      workspace_.Refresh(viewport()->size(), viewport()->devicePixelRatioF(), Document(),
                                         Catalogue(), session_.TextShown(), session_.PointerDown()));
    if (!Catalogue())
        DrawNoCatalogueLine(painter);
    // The frame goes on the window only, so a drag moves it without composing.
    const render::PlacedRaster *selected = session_.Selected();
    if (selected && session_.HasRasterSelected()) {
        render::DrawSelectionFrame(painter, workspace_.Mapping(), selected->WorldBounds(), 5.0f,
                                   session_.RotationHandle(), session_.Selection() == SelectionKind::Text);
    }
    RunFirstPaintRules();
}

void CVormicaView::RunFirstPaintRules()
{
    const FirstPaintRules::Steps steps = firstPaint_.AfterPaint(session_, catalogue_);
    if (steps.scrollSetUp) {
        ScrollSetUp();
        viewport()->update();
    }
    // The wizard is modal: start it once this paint has finished.
    if (steps.startWizard)
        QMetaObject::invokeMethod(
            this,
            [this] {
                OnFileNew();
                emit commandStateChanged();
            },
            Qt::QueuedConnection);
    if (steps.recompose)
        Redraw();
    if (steps.caseChecked) {
        // Said after this paint: a message box inside a paint would nest it.
        if (!steps.notice.isEmpty() && services_.dialogs)
            QTimer::singleShot(0, this, [this, notice = steps.notice] {
                if (services_.dialogs)
                    services_.dialogs->ShowMessage(notice, QString(), dialogs::MessageButtons::Ok,
                                                   dialogs::MessageIcon::Information);
            });
        emit commandStateChanged();
    }
}

void CVormicaView::DrawNoCatalogueLine(QPainter &painter)
{
    painter.save();
    painter.setPen(Qt::black);
    const QRect area = viewport()->rect().adjusted(12, 12, -12, -12);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                     QString::fromUtf8(kNoCatalogueLine));
    painter.restore();
}

} // namespace vormica::view
