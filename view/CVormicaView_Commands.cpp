#include "view/CVormicaView.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"
#include "render/PlacedRaster.h"
#include "view/DroppedPicture.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

// The commands of the design window that ask a dialog first; what they
// change goes through the editing session, and only the paint draws.

namespace vormica::view {

namespace {
constexpr qint64 kPixelsPerMegapixel = 1'000'000;
}

void CVormicaView::ForgetDesign()
{
    session_.Forget();
}

bool CVormicaView::ImportPicture(const QString &path)
{
    if (!document_)
        return false;
    ImportRefusal refusal;
    const ImportOutcome outcome = session_.ImportPicture(path, &refusal);
    ReportImport(outcome, path, refusal);
    return outcome == ImportOutcome::Imported;
}

void CVormicaView::ReportImport(ImportOutcome outcome, const QString &path, const ImportRefusal &refusal)
{
    if (outcome == ImportOutcome::Missing) {
        ShowImageMissing();
        return;
    }
    if (outcome != ImportOutcome::NotAPicture || !services.dialogs)
        return;
    const QString name = QFileInfo(path).fileName();
    using Status = render::PictureDecoder::Status;
    const bool declaredTooLarge = refusal.status == Status::TooLarge && !refusal.declaredSize.isEmpty();
    QString message;
    if (declaredTooLarge) {
        const qint64 pixels = qint64(refusal.declaredSize.width()) * refusal.declaredSize.height();
        message = base::LoadLocalizedString(base::str::kPictureTooLarge)
                      .arg(name)
                      .arg(QLocale().toString(double(pixels) / kPixelsPerMegapixel, 'f', 0))
                      .arg(render::PictureDecoder::kMaxPixels / kPixelsPerMegapixel);
    } else if (refusal.status == Status::Truncated) {
        message = base::LoadLocalizedString(base::str::kPictureDamaged).arg(name);
    } else if (refusal.status == Status::TooLarge || refusal.status == Status::OverBudget ||
               refusal.status == Status::Unreadable) {
        // A picture the file cannot give or the design cannot hold: the document says why.
        message = base::LoadLocalizedString(base::str::kPictureNotImported).arg(name, refusal.problem);
    } else {
        message = base::LoadLocalizedString(base::str::kNotAPicture).arg(name);
    }
    services.dialogs->ShowMessage(message, QString(), dialogs::MessageButtons::Ok,
                                  dialogs::MessageIcon::Warning);
}

void CVormicaView::ShowImageMissing()
{
    if (services.dialogs)
        services.dialogs->ShowMessage(base::LoadLocalizedString(base::str::kImageMissing), QString(),
                                      dialogs::MessageButtons::Ok);
}

// --- File ---

void CVormicaView::OnFileNew()
{
    if (!document_)
        return;
    // The framework's New: the save-changes question, then an empty document.
    if (services.runNewDocument) {
        services.runNewDocument();
    } else if (document_->SaveModified()) {
        document_->OnNewDocument();
    }
    if (document_->continueAfterPrompt == 1) {
        ForgetDesign();
        std::optional<dialogs::WizardResult> result;
        if (services.dialogs && catalogue_)
            result = services.dialogs->RunNewSkinWizard(*catalogueFile_, session_.ChosenCase(),
                                                        session_.ChosenPaper());
        if (result) {
            ImportRefusal refusal;
            ReportImport(session_.StartDesign(*result, &refusal), result->picturePath, refusal);
        } else {
            session_.StartWithoutWizard();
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
    if (!document_ || !services.dialogs)
        return;
    const std::optional<QString> path = services.dialogs->ChoosePictureFile();
    if (!path)
        return;
    // A file that is no picture changes nothing and leaves the design as saved.
    const bool imported = ImportPicture(*path);
    Apply({.modified = imported, .recompose = imported});
}

void CVormicaView::OnPageSetup()
{
    if (!document_ || !services.dialogs || !catalogue_)
        return;
    const std::optional<dialogs::CaseAndPaper> choice =
        services.dialogs->RunPageSetup(*catalogueFile_, session_.ChosenCase(), session_.ChosenPaper());
    if (choice) {
        session_.ChooseCaseAndPaper(choice->caseIndex, choice->paperIndex);
        ApplyCaseAndPaper(choice->caseIndex, choice->paperIndex);
    }
    Apply({.modified = choice.has_value()});
}

// --- Edit ---

void CVormicaView::OnAddText()
{
    if (!document_ || !services.dialogs)
        return;
    const std::optional<render::TextTag> answer = services.dialogs->RunAddText(document_->textTag);
    // Cancel changes nothing.
    if (!answer)
        return;
    session_.ApplyTextTag(answer->shown != 0, answer->text, answer->colour, answer->font);
    session_.Select(SelectionKind::None);
    Apply({.modified = true, .recompose = true});
}

void CVormicaView::OnBackgroundColour()
{
    if (!document_ || !services.dialogs)
        return;
    if (const std::optional<uint32_t> colour = services.dialogs->ChooseBackgroundColour(0x000000))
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
    if (!services.dialogs)
        return;
    const std::optional<float> factor = services.dialogs->RunZoom(zoomFactor_);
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
    if (!document_ || !selected || !services.dialogs)
        return;
    const render::Placement before = selected->GetPlacement();
    const std::optional<dialogs::ScalePercent> percent =
        services.dialogs->RunScale({before.scaleX * 100.0f, before.scaleY * 100.0f});
    Apply(percent ? session_.ScaleSelection(percent->horizontal, percent->vertical)
                  : EditResult{.recompose = true});
}

void CVormicaView::OnRotate()
{
    const render::PlacedRaster *selected = session_.Selected();
    if (!document_ || !selected || selected->hasContent == 0 || !services.dialogs)
        return;
    if (const std::optional<float> angle = services.dialogs->RunRotate(selected->placement.angle))
        Apply(session_.RotateSelection(*angle));
}

void CVormicaView::OnCaseModels()
{
    if (!catalogue_ || !services.dialogs || userModelsPath_.isEmpty())
        return;
    if (services.dialogs->RunCaseModels(*catalogue_, userModelsPath_))
        ReloadUserModels();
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
    const bool imported = ImportPicture(path);
    Apply({.modified = imported, .recompose = imported});
    emit commandStateChanged();
}

} // namespace vormica::view
