#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/DesignOutput.h"
#include "render/ColorRef.h"
#include "render/PlacedRaster.h"
#include "render/RasterOps.h"
#include "view/CVormicaView.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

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
    if (mapping.pixelRect.Width() != w || mapping.pixelRect.Height() != h || mapping.pixelRect.left != 0 ||
        mapping.pixelRect.top != 0) {
        mapping.SetPixelRect(0, 0, w, h);
        recompose = true;
    }

    if (recompose || workspaceBitmap.size() != size)
        ComposeWorkspace(w, h);
    painter.drawImage(0, 0, workspaceBitmap);

    if (!catalogue)
        DrawNoCatalogueLine(painter);

    // The frame goes on the window only, so a drag moves it without composing.
    if (selected && (selectionKind == SelectionKind::Picture || selectionKind == SelectionKind::Text)) {
        render::DrawSelectionFrame(painter, mapping, selected->WorldBounds(), 5.0f,
                                   selected->RotationHandlePoint(), selectionKind == SelectionKind::Text);
    }

    if (recompose)
        RebuildSkinRaster();
    recompose = false;

    RunFirstPaintRules();
}

void CVormicaView::ComposeWorkspace(int width, int height)
{
    ++compositionCount;
    const uint32_t background = document ? document->backgroundColour : 0xFFFFFF;
    if (width <= 0 || height <= 0) {
        workspaceBitmap = QImage();
        return;
    }
    if (workspaceBitmap.size() != QSize(width, height) || workspaceBitmap.format() != QImage::Format_RGB32)
        workspaceBitmap = QImage(width, height, QImage::Format_RGB32);
    if (workspaceBitmap.isNull())
        return;
    render::FillSolid(workspaceBitmap, background);
    if (!document)
        return;
    document->picture.PrepareForDrawing();
    document->textRaster.PrepareForDrawing();
    render::ComposeSkin(workspaceBitmap, mapping, document->picture, document->textRaster, document->outline,
                        insideOnly, textShown, document->textTag, true, &scratch);
}

void CVormicaView::RebuildSkinRaster()
{
    skinRaster = QImage();
    skinRasterValid = false;
    if (!document || !HasCaseModel())
        return;
    // The skin raster shows paper width × paper length world units around the
    // window's current centre, at one unit per pixel, inside the outline only.
    skinRaster = document::ComposeSkinRaster(*document, *catalogue, mapping.visible.Centre(), textShown);
    skinRasterValid = !skinRaster.isNull();
}

void CVormicaView::RunFirstPaintRules()
{
    if (!document)
        return;
    if (!wizardStarted && firstDrawPending && !document->openedFromFile) {
        ScrollSetUp();
        wizardStarted = true;
        firstDrawPending = false;
        // The wizard is modal: start it once this paint has finished.
        if (catalogue)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    OnFileNew();
                    emit commandStateChanged();
                },
                Qt::QueuedConnection);
        viewport()->update();
    }
    if (document->caseApplyPending) {
        textShown = document->hasTextTag != 0;
        if (document::ApplyPendingCaseAndPaper(*document, catalogue)) {
            caseApplied = true;
            Redraw();
        }
        emit commandStateChanged();
    }
}

void CVormicaView::PrepareOffscreen()
{
    if (!document || !catalogue)
        return;
    if (firstDrawPending) {
        ScrollSetUp();
        firstDrawPending = false;
    }
    output::OutputState state{textShown, false};
    skinRaster = output::PrepareForOutput(*document, *catalogue, mapping.visible.Centre(), state);
    skinRasterValid = !skinRaster.isNull();
    textShown = state.textShown;
    if (state.caseApplied) {
        caseApplied = true;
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
