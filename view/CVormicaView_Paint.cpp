#include "view/CVormicaView.h"

#include "base/LanguageSelection.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "output/DesignOutput.h"
#include "render/PlacedRaster.h"

#include <QMetaObject>
#include <QPainter>
#include <QTimer>

#include <utility>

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
    if (workspace_.SetWindowSize(viewport()->size()))
        recompose_ = true;
    if (workspace_.SetDevicePixelRatio(viewport()->devicePixelRatioF()))
        recompose_ = true;
    if (recompose_ || workspace_.Composition().deviceIndependentSize().toSize() != viewport()->size())
        workspace_.Compose(document_, session_.TextShown(), session_.PointerDown());
    painter.drawImage(0, 0, workspace_.Composition());

    if (!catalogue_)
        DrawNoCatalogueLine(painter);

    // The frame goes on the window only, so a drag moves it without composing.
    const render::PlacedRaster *selected = session_.Selected();
    if (selected && session_.HasRasterSelected()) {
        render::DrawSelectionFrame(painter, workspace_.Mapping(), selected->WorldBounds(), 5.0f,
                                   session_.RotationHandle(), session_.Selection() == SelectionKind::Text);
    }

    if (recompose_)
        workspace_.RebuildSkinRaster(document_, catalogue_, session_.TextShown());
    recompose_ = false;

    RunFirstPaintRules();
}

void CVormicaView::RunFirstPaintRules()
{
    if (!document_)
        return;
    if (!wizardStarted_ && firstDrawPending_ && !document_->openedFromFile) {
        ScrollSetUp();
        wizardStarted_ = true;
        firstDrawPending_ = false;
        // The wizard is modal: start it once this paint has finished.
        if (catalogue_)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    OnFileNew();
                    emit commandStateChanged();
                },
                Qt::QueuedConnection);
        viewport()->update();
    }
    if (document_->caseApplyPending) {
        session_.SetTextShown(document_->hasTextTag);
        if (document::ApplyPendingCaseAndPaper(*document_, catalogue_)) {
            session_.SetCaseApplied();
            // Page Setup and Default Position start from the opened design's pair.
            session_.ChooseCaseAndPaper(document_->caseIndex, document_->paperIndex);
            Redraw();
        }
        NoteFallback();
        // Said once, after this paint: a message box inside a paint would nest it.
        if (!fallbackNotice_.isEmpty() && services_.dialogs) {
            QTimer::singleShot(0, this, [this] {
                const QString notice = std::exchange(fallbackNotice_, QString());
                if (!notice.isEmpty() && services_.dialogs)
                    services_.dialogs->ShowMessage(notice, QString(), dialogs::MessageButtons::Ok,
                                                   dialogs::MessageIcon::Information);
            });
        }
        emit commandStateChanged();
    }
}

void CVormicaView::NoteFallback()
{
    fallbackNotice_ = catalogue_ && document_
                          ? catalogue::OwnModelFallbackNotice(*catalogue_, document_->caseIndex,
                                                              int(base::GetSelectedLcid()))
                          : QString();
}

void CVormicaView::PrepareOffscreen()
{
    if (!document_ || !catalogue_)
        return;
    if (firstDrawPending_) {
        ScrollSetUp();
        firstDrawPending_ = false;
    }
    output::OutputState state{session_.TextShown(), false};
    // Output waits for the whole picture; the window then shows it too.
    const bool firstLook = document::ShowsFirstLook(*document_);
    workspace_.SetSkinRaster(output::PrepareForOutput(*document_, *catalogue_, output::kSkinCentre, state));
    session_.SetTextShown(state.textShown);
    if (firstLook)
        Redraw();
    if (state.caseApplied) {
        session_.SetCaseApplied();
        Redraw();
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
