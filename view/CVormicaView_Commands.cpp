#include "view/CVormicaView.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"
#include "render/PictureDecoder.h"
#include "render/PlacedRaster.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <cmath>

// The commands of the design window that ask a dialog first; what they
// change goes through the editing session, and only the paint draws.

namespace vormica::view {

namespace {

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

void CVormicaView::ForgetDesign()
{
    session_.Forget();
}

void CVormicaView::ImportPicture(const QString &path)
{
    if (!document_)
        return;
    if (session_.ImportPicture(path) == ImportOutcome::Missing && services_.dialogs)
        services_.dialogs->ShowMessage(base::LoadLocalizedString(base::str::kImageMissing), QString(),
                                       dialogs::MessageButtons::Ok);
}

// --- File ---

void CVormicaView::OnFileNew()
{
    if (!document_)
        return;
    // The framework's New: the save-changes question, then an empty document.
    if (services_.runNewDocument) {
        services_.runNewDocument();
    } else if (document_->SaveModified()) {
        document_->OnNewDocument();
    }
    if (document_->continueAfterPrompt == 1) {
        ForgetDesign();
        std::optional<dialogs::WizardResult> result;
        if (services_.dialogs && catalogue_)
            result = services_.dialogs->RunNewSkinWizard(*catalogueFile_, session_.ChosenCase(),
                                                         session_.ChosenPaper());
        if (result) {
            session_.ChooseCaseAndPaper(result->caseIndex, result->paperIndex);
            ApplyCaseAndPaper(result->caseIndex, result->paperIndex);

            // A path of two characters or fewer means no picture.
            if (result->picturePath.size() > 2)
                ImportPicture(result->picturePath);
            else
                document_->picture.Clear();

            render::TextTag &tag = document_->textTag;
            tag.shown = result->textTagShown ? 1 : 0;
            tag.text = result->text.left(render::TextTag::kMaxLength);
            tag.colour = result->textColour;
            tag.font = result->font;
            session_.ApplyTextTag(tag);

            document_->backgroundColour = 0xFFFFFF;
            document_->picture.fillColour = 0xFFFFFF;
            document_->picture.rotationDirty = 1;
            document_->picture.UpdatePivot();
            document_->textRaster.UpdatePivot();
            session_.Select(SelectionKind::None);
        }
    }
    Redraw();
}

void CVormicaView::OnFileClose()
{
    if (!document_)
        return;
    wizardStarted_ = false;
    Apply(session_.CloseDesign());
}

void CVormicaView::OnImportImage()
{
    if (!document_ || !services_.dialogs)
        return;
    const std::optional<QString> path = services_.dialogs->ChoosePictureFile();
    if (!path)
        return;
    const bool exists = QFileInfo(*path).isFile();
    ImportPicture(*path);
    Apply({.modified = exists, .recompose = true});
}

void CVormicaView::OnPageSetup()
{
    if (!document_ || !services_.dialogs || !catalogue_)
        return;
    const std::optional<dialogs::CaseAndPaper> choice =
        services_.dialogs->RunPageSetup(*catalogueFile_, session_.ChosenCase(), session_.ChosenPaper());
    if (choice) {
        session_.ChooseCaseAndPaper(choice->caseIndex, choice->paperIndex);
        ApplyCaseAndPaper(choice->caseIndex, choice->paperIndex);
    }
    Apply({.modified = choice.has_value()});
}

// --- Edit ---

void CVormicaView::OnAddText()
{
    if (!document_ || !services_.dialogs)
        return;
    const std::optional<render::TextTag> answer = services_.dialogs->RunAddText(document_->textTag);
    if (answer) {
        render::TextTag &tag = document_->textTag;
        tag.shown = answer->shown != 0 ? 1 : 0;
        tag.text = answer->text.left(render::TextTag::kMaxLength);
        tag.colour = answer->colour;
        tag.font = answer->font;
        session_.ApplyTextTag(tag);
    }
    session_.Select(SelectionKind::None);
    Apply({.modified = true, .recompose = true});
}

void CVormicaView::OnBackgroundColour()
{
    if (!document_ || !services_.dialogs)
        return;
    if (const std::optional<uint32_t> colour = services_.dialogs->ChooseBackgroundColour(0x000000))
        Apply(session_.SetBackgroundColour(*colour));
}

// --- View ---

void CVormicaView::OnPreviewSkin()
{
    insideOnly_ = !insideOnly_;
    session_.Select(SelectionKind::None);
    Redraw();
}

void CVormicaView::OnZoomDialog()
{
    if (!services_.dialogs)
        return;
    const std::optional<float> factor = services_.dialogs->RunZoom(zoomFactor_);
    session_.Select(SelectionKind::None);
    if (!factor) {
        viewport()->update();
        return;
    }
    zoomFactor_ = *factor;
    // The percentage magnifies: 200 % shows the workspace twice as large,
    // that is half as many world units per pixel.
    if (std::isfinite(zoomFactor_) && zoomFactor_ > 0.0f)
        mapping_.SetZoom(1.0f / zoomFactor_);
    Redraw();
}

// --- Image ---

void CVormicaView::OnDefaultPosition()
{
    Apply(session_.DefaultPosition());
}

void CVormicaView::OnScale()
{
    const render::PlacedRaster *selected = session_.Selected();
    if (!document_ || !selected || !services_.dialogs)
        return;
    const render::Placement before = selected->GetPlacement();
    const std::optional<dialogs::ScalePercent> percent =
        services_.dialogs->RunScale({before.scaleX * 100.0f, before.scaleY * 100.0f});
    Apply(percent ? session_.ScaleSelection(percent->horizontal, percent->vertical) : EditResult{.recompose = true});
}

void CVormicaView::OnRotate()
{
    const render::PlacedRaster *selected = session_.Selected();
    if (!document_ || !selected || selected->hasContent == 0 || !services_.dialogs)
        return;
    if (const std::optional<float> angle = services_.dialogs->RunRotate(selected->placement.angle))
        Apply(session_.RotateSelection(*angle));
}

void CVormicaView::OnUndoOrRedo()
{
    Apply(session_.UndoOrRedo());
}

// --- pictures dropped onto the workspace ---

void CVormicaView::dragEnterEvent(QDragEnterEvent *e)
{
    // Ignored drags (design files among them) travel on to the main window.
    if (document_ && catalogue_ && !DroppedPicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dragMoveEvent(QDragMoveEvent *e)
{
    if (document_ && catalogue_ && !DroppedPicture(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void CVormicaView::dropEvent(QDropEvent *e)
{
    const QString path = DroppedPicture(e->mimeData());
    if (!document_ || !catalogue_ || path.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    // As Import Image imports a chosen file.
    ImportPicture(path);
    Apply({.modified = true, .recompose = true});
    emit commandStateChanged();
}

} // namespace vormica::view
