#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "render/PictureDecoder.h"
#include "render/PlacedRaster.h"
#include "view/CVormicaView.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cmath>

// The edit commands of the design window and the one-step undo. Commands
// change the document and the view's state and ask for a composition; only
// the paint draws.

namespace vormica::view {

namespace {

bool PictureFileExists(const QString &path)
{
    return QFileInfo(path).isFile();
}

// 1 for the picture raster, 2 for the text raster, 0 for anything else.
int32_t UndoTargetOf(const document::CVormicaDoc &doc, const render::PlacedRaster *raster)
{
    if (raster == &doc.picture)
        return 1;
    if (raster == &doc.textRaster)
        return 2;
    return 0;
}

render::PlacedRaster *RasterOfUndoTarget(document::CVormicaDoc &doc, int32_t target)
{
    if (target == 1)
        return &doc.picture;
    if (target == 2)
        return &doc.textRaster;
    return nullptr;
}

bool IsDesignFile(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("vormica"), Qt::CaseInsensitive) == 0;
}

// The first local file of a drag when it is a picture the decoder knows, told
// by its first bytes as an import would; empty otherwise. Design files are
// never taken: the main window opens those.
QString DroppedPicture(const QMimeData *mime)
{
    if (!mime || !mime->hasUrls())
        return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return {};
    const QString path = urls.first().toLocalFile();
    // Only regular files are read: a pipe or a device could block the window.
    if (IsDesignFile(path) || !QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(4096);
    if (render::PictureDecoder::DetectFormat(head).isEmpty())
        return {};
    return path;
}

} // namespace

// --- shared operations ---

void CVormicaView::ForgetDesign()
{
    // A new design starts with nothing of the old one selected or undoable.
    selected = nullptr;
    selectionKind = SelectionKind::None;
    drag = DragState();
    undo = UndoRecord();
    textTag = render::TextTag();
    textShown = false;
    caseApplied = false;
}

void CVormicaView::PlaceAtDefault()
{
    if (!document || !catalogue)
        return;
    render::PlacedRaster *raster = nullptr;
    int transformation = 0;
    if (selectionKind == SelectionKind::Picture) {
        raster = &document->picture;
        transformation = catalogue::Catalogue::kPictureTransformation;
    } else if (selectionKind == SelectionKind::Text) {
        raster = &document->textRaster;
        transformation = catalogue::Catalogue::kTextTransformation;
    } else {
        return;
    }
    // The view's own choice of case model names the workspace; an index the
    // catalogue lacks is read as its nearest entry.
    const document::CatalogueEntry entry =
        document::ClampToCatalogue(*catalogue, chosenCaseIndex, chosenPaperIndex);
    if (!entry.HasCase())
        return;
    render::Placement p = catalogue->TransformationPlacement(entry.caseIndex, 0, transformation);

    // Once a case is applied the picture is fitted so that, unrotated, it
    // covers at least half the outline's bounds both ways.
    if (caseApplied && selectionKind == SelectionKind::Picture && raster->unrotatedWidth > 0 &&
        raster->unrotatedHeight > 0) {
        const render::WorldRect outline = document->outline.WorldBounds();
        const float sx = outline.Width() / (2.0f * static_cast<float>(raster->unrotatedWidth));
        const float sy = outline.Height() / (2.0f * static_cast<float>(raster->unrotatedHeight));
        const float s = sx > sy ? sx : sy;
        p.scaleX = s;
        p.scaleY = s;
    }
    // Scale and position, pivot, angle, then restored at the next preparation.
    document::RestorePlacement(*raster, p);
}

void CVormicaView::ImportPicture(const QString &path)
{
    if (!document)
        return;
    if (!PictureFileExists(path)) {
        if (services.dialogs)
            services.dialogs->ShowMessage(base::LoadLocalizedString(base::str::kImageMissing), QString(),
                                          dialogs::MessageButtons::Ok);
        return;
    }
    render::PlacedRaster &picture = document->picture;
    picture.LoadPicture(path);
    if (picture.hasContent == 0) {
        // Nothing decoded: no picture on screen, none saved, nothing selected.
        document->ClearPictureBytes();
        selected = nullptr;
        selectionKind = SelectionKind::None;
        return;
    }
    selectionKind = SelectionKind::Picture;
    selected = &picture;
    PlaceAtDefault();
    document->ImportPictureBytes(path);
    undo.canUndo = false;
    undo.canRedo = false;
}

void CVormicaView::ApplyTextTag(const render::TextTag &tag)
{
    if (!document)
        return;
    textTag = tag;
    document->textTag = textTag;
    render::PlacedRaster &raster = document->textRaster;
    raster.fillColour = textFillColour;
    raster.rotationDirty = 1;
    raster.RenderTextTag(document->textTag);
    textTag = document->textTag; // with the measured size
    textShown = tag.shown != 0;
    document->hasTextTag = textShown ? 1 : 0;
    if (textShown) {
        selectionKind = SelectionKind::Text;
        selected = &raster;
    }
    PlaceAtDefault();
}

// --- File ---

void CVormicaView::OnFileNew()
{
    if (!document)
        return;
    // The framework's New: the save-changes question, then an empty document.
    if (services.runNewDocument) {
        services.runNewDocument();
    } else if (document->SaveModified()) {
        document->OnNewDocument();
    }
    if (document->continueAfterPrompt == 1) {
        ForgetDesign();
        std::optional<dialogs::WizardResult> result;
        if (services.dialogs && catalogue)
            result = services.dialogs->RunNewSkinWizard(*catalogueFile, chosenCaseIndex, chosenPaperIndex);
        if (result) {
            chosenCaseIndex = result->caseIndex;
            chosenPaperIndex = result->paperIndex;
            ApplyCaseAndPaper(chosenCaseIndex, chosenPaperIndex);

            // A path of two characters or fewer means no picture.
            if (result->picturePath.size() > 2)
                ImportPicture(result->picturePath);
            else
                document->picture.Clear();

            render::TextTag &tag = document->textTag;
            tag.shown = result->textTagShown ? 1 : 0;
            tag.text = result->text.left(render::TextTag::kMaxLength);
            tag.colour = result->textColour;
            tag.font = result->font;
            ApplyTextTag(tag);

            document->backgroundColour = 0xFFFFFF;
            document->picture.fillColour = 0xFFFFFF;
            document->picture.rotationDirty = 1;
            document->picture.UpdatePivot();
            document->textRaster.UpdatePivot();
            undo.canUndo = false;
            selectionKind = SelectionKind::None;
        }
    }
    Redraw();
}

void CVormicaView::OnFileClose()
{
    if (!document)
        return;
    document->ClearPictureBytes();
    document->picture.Clear();
    document->outline.ClearPoints();
    wizardStarted = false;
    caseApplied = false;
    selectionKind = SelectionKind::None;
    selected = nullptr;
    // Composed again so the cleared picture and outline leave the screen too.
    Redraw();
}

void CVormicaView::OnImportImage()
{
    if (!document || !services.dialogs)
        return;
    const std::optional<QString> path = services.dialogs->ChoosePictureFile();
    if (!path)
        return;
    const bool exists = PictureFileExists(*path);
    ImportPicture(*path);
    if (exists)
        MarkModified();
    Redraw();
}

void CVormicaView::OnPageSetup()
{
    if (!document || !services.dialogs || !catalogue)
        return;
    const std::optional<dialogs::CaseAndPaper> choice =
        services.dialogs->RunPageSetup(*catalogueFile, chosenCaseIndex, chosenPaperIndex);
    if (choice) {
        chosenCaseIndex = choice->caseIndex;
        chosenPaperIndex = choice->paperIndex;
        ApplyCaseAndPaper(chosenCaseIndex, chosenPaperIndex);
        MarkModified();
    }
    viewport()->update();
}

// --- Edit ---

void CVormicaView::OnAddText()
{
    if (!document || !services.dialogs)
        return;
    const std::optional<render::TextTag> answer = services.dialogs->RunAddText(document->textTag);
    if (answer) {
        render::TextTag &tag = document->textTag;
        tag.shown = answer->shown != 0 ? 1 : 0;
        tag.text = answer->text.left(render::TextTag::kMaxLength);
        tag.colour = answer->colour;
        tag.font = answer->font;
        ApplyTextTag(tag);
    }
    selectionKind = SelectionKind::None;
    MarkModified();
    Redraw();
}

void CVormicaView::OnBackgroundColour()
{
    if (!document || !services.dialogs)
        return;
    const std::optional<uint32_t> colour = services.dialogs->ChooseBackgroundColour(0x000000);
    if (!colour)
        return;
    document->backgroundColour = *colour;
    // The corners of the rotated picture take the new colour.
    document->picture.fillColour = *colour;
    document->picture.rotationDirty = 1;
    Redraw();
    MarkModified();
}

// --- View ---

void CVormicaView::OnPreviewSkin()
{
    insideOnly = !insideOnly;
    selectionKind = SelectionKind::None;
    Redraw();
}

void CVormicaView::OnZoomDialog()
{
    if (!services.dialogs)
        return;
    const std::optional<float> factor = services.dialogs->RunZoom(zoomFactor);
    selectionKind = SelectionKind::None;
    if (!factor) {
        viewport()->update();
        return;
    }
    zoomFactor = *factor;
    // The percentage magnifies: 200 % shows the workspace twice as large,
    // that is half as many world units per pixel.
    if (std::isfinite(zoomFactor) && zoomFactor > 0.0f)
        mapping.SetZoom(1.0f / zoomFactor);
    Redraw();
}

// --- Image ---

void CVormicaView::OnDefaultPosition()
{
    if (!document)
        return;
    if (selected) {
        // The raster Default Position moves is the one named by the selection.
        render::PlacedRaster *raster = selectionKind == SelectionKind::Picture ? &document->picture
                                       : selectionKind == SelectionKind::Text  ? &document->textRaster
                                                                               : selected;
        undo.undoBefore = raster->GetPlacement();
        undo.undoTarget = UndoTargetOf(*document, raster);
        undo.canRedo = false;
        undo.canUndo = true;
    }
    PlaceAtDefault();
    MarkModified();
    Redraw();
}

void CVormicaView::OnScale()
{
    if (!document || !selected || !services.dialogs)
        return;
    const render::Placement before = selected->GetPlacement();
    const std::optional<dialogs::ScalePercent> percent =
        services.dialogs->RunScale({before.scaleX * 100.0f, before.scaleY * 100.0f});
    if (percent) {
        undo.undoBefore = before;
        undo.undoKind = UndoKind::PositionScale;
        undo.undoTarget = UndoTargetOf(*document, selected);
        undo.canRedo = false;
        undo.canUndo = true;
        selected->SetScaleAndPosition(before.x, before.y, percent->horizontal * 0.01f,
                                      percent->vertical * 0.01f);
        MarkModified();
    }
    Redraw();
}

void CVormicaView::OnRotate()
{
    if (!document || !selected || selected->hasContent == 0 || !services.dialogs)
        return;
    const std::optional<float> angle = services.dialogs->RunRotate(selected->placement.angle);
    if (!angle)
        return;
    undo.undoBefore = selected->GetPlacement();
    undo.undoKind = UndoKind::Rotation;
    undo.undoTarget = UndoTargetOf(*document, selected);
    undo.canRedo = false;
    undo.canUndo = true;
    selected->SetAngle(*angle);
    MarkModified();
    Redraw();
}

// --- Undo and Redo: one step, applied alternately ---

void CVormicaView::OnUndo()
{
    if (!document)
        return;
    if (render::PlacedRaster *raster = RasterOfUndoTarget(*document, undo.undoTarget)) {
        undo.undoAfter = raster->GetPlacement();
        const render::Placement &b = undo.undoBefore;
        if (undo.undoKind == UndoKind::PositionScale) {
            raster->SetScaleAndPosition(b.x, b.y, b.scaleX, b.scaleY);
            // The next re-rotation centres the raster on its pivot: keep it here.
            raster->UpdatePivot();
        } else if (undo.undoKind == UndoKind::Rotation) {
            raster->UpdatePivot();
            raster->SetAngle(b.angle);
        }
    }
    undo.canRedo = true;
    undo.canUndo = false;
    MarkModified();
    Redraw();
}

void CVormicaView::OnRedo()
{
    if (!document)
        return;
    if (render::PlacedRaster *raster = RasterOfUndoTarget(*document, undo.undoTarget)) {
        const render::Placement &a = undo.undoAfter;
        if (undo.undoKind == UndoKind::PositionScale) {
            raster->SetScaleAndPosition(a.x, a.y, a.scaleX, a.scaleY);
            raster->UpdatePivot();
        } else if (undo.undoKind == UndoKind::Rotation) {
            raster->SetAngle(a.angle);
        }
    }
    undo.canRedo = false;
    undo.canUndo = true;
    MarkModified();
    Redraw();
}

// --- pictures dropped onto the workspace ---

void CVormicaView::dragEnterEvent(QDragEnterEvent *e)
{
    // Ignored drags (design files among them) travel on to the main window.
    if (document && catalogue && !DroppedPicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dragMoveEvent(QDragMoveEvent *e)
{
    if (document && catalogue && !DroppedPicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dropEvent(QDropEvent *e)
{
    const QString path = DroppedPicture(e->mimeData());
    if (!document || !catalogue || path.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // As Import Image imports a chosen file.
    ImportPicture(path);
    MarkModified();
    Redraw();
    emit commandStateChanged();
}

} // namespace vormica::view
