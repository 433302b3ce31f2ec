#include "view/CVormicaView.h"

#include "base/LanguageSelection.h"
#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/DesignOutput.h"
#include "render/ColorRef.h"
#include "render/PlacedRaster.h"
#include "render/RasterOps.h"

#include <QMetaObject>
#include <QPaintEvent>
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
    const QSize size = viewport()->size();
    const int w = size.width();
    const int h = size.height();
    if (mapping_.pixelRect.Width() != w || mapping_.pixelRect.Height() != h || mapping_.pixelRect.left != 0 ||
        mapping_.pixelRect.top != 0) {
        mapping_.SetPixelRect(0, 0, w, h);
        recompose_ = true;
    }

    if (recompose_ || workspaceBitmap_.size() != size)
        ComposeWorkspace(w, h);
    painter.drawImage(0, 0, workspaceBitmap_);

    if (!catalogue_)
        DrawNoCatalogueLine(painter);

    // The frame goes on the window only, so a drag moves it without composing.
    const render::PlacedRaster *selected = session_.Selected();
    if (selected && session_.HasRasterSelected()) {
        render::DrawSelectionFrame(painter, mapping_, selected->WorldBounds(), 5.0f,
                                   selected->RotationHandlePoint(),
                                   session_.Selection() == SelectionKind::Text);
    }

    if (recompose_)
        RebuildSkinRaster();
    recompose_ = false;

    RunFirstPaintRules();
}

void CVormicaView::ComposeWorkspace(int width, int height)
{
    ++compositionCount_;
    const uint32_t background = document_ ? document_->backgroundColour : 0xFFFFFF;
    if (width <= 0 || height <= 0) {
        workspaceBitmap_ = QImage();
        return;
    }
    if (workspaceBitmap_.size() != QSize(width, height) || workspaceBitmap_.format() != QImage::Format_RGB32)
        workspaceBitmap_ = QImage(width, height, QImage::Format_RGB32);
    if (workspaceBitmap_.isNull())
        return;
    render::FillSolid(workspaceBitmap_, background);
    if (!document_)
        return;
    document_->picture.PrepareForDrawing();
    document_->textRaster.PrepareForDrawing();
    render::ComposeSkin(workspaceBitmap_, mapping_, document_->picture, document_->textRaster,
                        document_->outline, insideOnly_, session_.TextShown(), document_->textTag, true,
                        &scratch_);
}

void CVormicaView::RebuildSkinRaster()
{
    skinRaster = QImage();
    skinRasterValid = false;
    if (!document_ || !HasCaseModel())
        return;
    // The skin raster shows paper width × paper length world units around the
    // window's current centre, at one unit per pixel, inside the outline only.
    skinCentre_ = mapping_.visible.Centre();
    skinRaster = document::ComposeSkinRaster(*document_, *catalogue_, skinCentre_, session_.TextShown());
    skinRasterValid = !skinRaster.isNull();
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
        if (!fallbackNotice_.isEmpty() && services.dialogs) {
            QTimer::singleShot(0, this, [this] {
                const QString notice = std::exchange(fallbackNotice_, QString());
                if (!notice.isEmpty() && services.dialogs)
                    services.dialogs->ShowMessage(notice, QString(), dialogs::MessageButtons::Ok,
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
    skinCentre_ = mapping_.visible.Centre();
    skinRaster = output::PrepareForOutput(*document_, *catalogue_, skinCentre_, state);
    skinRasterValid = !skinRaster.isNull();
    session_.SetTextShown(state.textShown);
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
