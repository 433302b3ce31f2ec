/*
 * Runs the menu commands that ask the user first and then change the design. Each asks through the
 * dialog seam, edits through the EditingSession, and returns an EditResult saying whether the
 * design was modified and whether the view must be recomposed. Commands that change the design
 * take a session snapshot first and record it with a string id afterwards, so one undo step covers
 * the whole command. Import outcomes are turned into user messages by ReportImport.
 */
#include "view/DesignCommands.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogSeam.h"
#include "document/CVormicaDoc.h"
#include "render/PlacedRaster.h"
#include "view/DroppedPicture.h"
#include "view/ViewCatalogue.h"
#include "view/Workspace.h"

#include <QFileInfo>
#include <QLocale>

namespace vormica::view {

namespace {
// Divides pixel counts into the megapixel figures used in the too-large message.
constexpr qint64 kPixelsPerMegapixel = 1'000'000;
}

void DesignCommands::ShowMessage(const QString &text, bool warning)
{
    // Without a dialog seam the message is dropped. warning only chooses the icon.
    if (dialogs_)
        dialogs_->ShowMessage(text, QString(), dialogs::MessageButtons::Ok,
                              warning ? dialogs::MessageIcon::Warning : dialogs::MessageIcon::None);
}

bool DesignCommands::ImportPicture(const QString &path)
{
    // With no document there is no message and no import.
    if (!session_.Document())
        return false;
    ImportRefusal refusal;
    const ImportOutcome outcome = session_.ImportPicture(path, &refusal);
    ReportImport(outcome, path, refusal);
    return outcome == ImportOutcome::Imported;
}

void DesignCommands::ReportImport(ImportOutcome outcome, const QString &path, const ImportRefusal &refusal)
{
    if (outcome == ImportOutcome::Missing) {
        ShowMessage(base::LoadLocalizedString(base::str::kImageMissing));
        return;
    }
    // Only Missing and NotAPicture are reported; every other outcome passes silently.
    if (outcome != ImportOutcome::NotAPicture)
        return;
    const QString name = QFileInfo(path).fileName();
    using Status = render::PictureDecoder::Status;
    // The size message needs the dimensions the file declared. Without them, TooLarge falls to the
    // general message below.
    const bool declaredTooLarge = refusal.status == Status::TooLarge && !refusal.declaredSize.isEmpty();
    if (declaredTooLarge) {
        // Pixels are counted in 64 bits: 12000 × 9000 = 108,000,000, shown as "108" in the user's
        // locale next to the limit divided the same way.
        const qint64 pixels = qint64(refusal.declaredSize.width()) * refusal.declaredSize.height();
        ShowMessage(base::LoadLocalizedString(base::str::kPictureTooLarge)
                        .arg(name)
                        .arg(QLocale().toString(double(pixels) / kPixelsPerMegapixel, 'f', 0))
                        .arg(render::PictureDecoder::kMaxPixels / kPixelsPerMegapixel),
                    true);
    } else if (refusal.status == Status::Truncated) {
        ShowMessage(base::LoadLocalizedString(base::str::kPictureDamaged).arg(name), true);
    } else if (refusal.status == Status::TooLarge || refusal.status == Status::OverBudget ||
               refusal.status == Status::Unreadable) {
        // A picture the file cannot give or the design cannot hold: the document says why.
        ShowMessage(base::LoadLocalizedString(base::str::kPictureNotImported).arg(name, refusal.problem), true);
    } else {
        ShowMessage(base::LoadLocalizedString(base::str::kNotAPicture).arg(name), true);
    }
}

// --- File ---

EditResult DesignCommands::NewDesign()
{
    // Every path returns an empty result without a document.
    document::CVormicaDoc *doc = session_.Document();
    if (!doc)
        return {};
    // Without the framework's procedure, SaveModified asks about unsaved changes and the document
    // is emptied only when it allows.
    if (runNewDocument_)
        runNewDocument_();
    else if (doc->SaveModified())
        doc->OnNewDocument();
    // continueAfterPrompt tells whether the user let the old design go; otherwise nothing below
    // runs.
    if (doc->continueAfterPrompt) {
        session_.Forget();
        std::optional<dialogs::WizardResult> result;
        // The wizard starts from the current case and paper. It needs both the dialog seam and a
        // catalogue, and StartWithoutWizard is used when it cannot run or is cancelled.
        if (dialogs_ && session_.Catalogue())
            result = dialogs_->RunNewSkinWizard(*session_.Catalogue(), session_.ChosenCase(),
                                                session_.ChosenPaper());
        if (result) {
            ImportRefusal refusal;
            ReportImport(session_.StartDesign(*result, &refusal), result->picturePath, refusal);
        } else {
            session_.StartWithoutWizard();
        }
        // The new design starts with nothing to undo.
        session_.History().clear();
    }
    // Recompose is asked for whenever a document exists, even when the user kept the old design.
    return {.recompose = true};
}

EditResult DesignCommands::ImportImage()
{
    if (!session_.Document() || !dialogs_)
        return {};
    const std::optional<QString> path = dialogs_->ChoosePictureFile();
    // A file that is no picture changes nothing and leaves the design as saved.
    const bool imported = path && ImportPicture(*path);
    return {.modified = imported, .recompose = imported};
}

EditResult DesignCommands::PageSetup()
{
    if (!session_.Document() || !dialogs_ || !session_.Catalogue())
        return {};
    const std::optional<dialogs::CaseAndPaper> choice =
        dialogs_->RunPageSetup(*session_.Catalogue(), session_.ChosenCase(), session_.ChosenPaper());
    if (!choice)
        return {};
    // One snapshot before both the choice and its application makes undoing the page setup a
    // single step.
    const DesignSnapshot before = session_.Snapshot();
    session_.ChooseCaseAndPaper(choice->caseIndex, choice->paperIndex);
    const bool applied = session_.ApplyCaseAndPaper(choice->caseIndex, choice->paperIndex);
    session_.Record(base::str::kItemPageSetup, before);
    // The design counts as modified even when the case and paper could not be applied; only
    // recomposition depends on that.
    return {.modified = true, .recompose = applied};
}

// --- Edit ---

EditResult DesignCommands::AddText()
{
    document::CVormicaDoc *doc = session_.Document();
    if (!doc || !dialogs_)
        return {};
    // The dialog opens with the document's current text tag.
    const std::optional<render::TextTag> answer = dialogs_->RunAddText(doc->textTag);
    // Cancel changes nothing.
    if (!answer)
        return {};
    const DesignSnapshot before = session_.Snapshot();
    session_.ApplyTextTag(answer->shown, answer->text, answer->colour, answer->font);
    // The selection is cleared so that no handles remain on the rebuilt text.
    session_.Select(SelectionKind::None);
    session_.Record(base::str::kItemAddText, before);
    return {.modified = true, .recompose = true};
}

EditResult DesignCommands::BackgroundColour()
{
    if (!session_.Document() || !dialogs_)
        return {};
    // The colour dialog always starts from black, not from the current background. Cancel returns
    // an empty result.
    if (const std::optional<uint32_t> colour = dialogs_->ChooseBackgroundColour(0x000000))
        return session_.SetBackgroundColour(*colour);
    return {};
}

EditResult DesignCommands::Undo()
{
    return session_.Undo();
}

EditResult DesignCommands::Redo()
{
    return session_.Redo();
}

// --- Image ---

EditResult DesignCommands::DefaultPosition()
{
    return session_.DefaultPosition();
}

EditResult DesignCommands::Scale()
{
    const render::PlacedRaster *selected = session_.Selected();
    if (!session_.Document() || !selected || !dialogs_)
        return {};
    const render::Placement before = selected->GetPlacement();
    // The dialog works in percent, so a scale of 1.5 opens as 150.
    const std::optional<dialogs::ScalePercent> percent =
        dialogs_->RunScale({before.scaleX * 100.0f, before.scaleY * 100.0f});
    // A cancelled scale dialog still asks for recomposition, but the design is not modified.
    return percent ? session_.ScaleSelection(percent->horizontal, percent->vertical)
                   : EditResult{.recompose = true};
}

EditResult DesignCommands::Rotate()
{
    const render::PlacedRaster *selected = session_.Selected();
    // Unlike Scale, rotating also needs the selected raster to have content.
    if (!session_.Document() || !selected || !selected->hasContent || !dialogs_)
        return {};
    if (const std::optional<float> angle = dialogs_->RunRotate(selected->placement.angle))
        return session_.RotateSelection(*angle);
    return {};
}

EditResult DesignCommands::ChooseZoom(Workspace &workspace)
{
    if (!dialogs_)
        return {};
    const std::optional<float> factor = dialogs_->RunZoom(workspace.ZoomFactor());
    // The selection is cleared even when the zoom dialog is cancelled, and recomposition follows
    // only a chosen factor.
    session_.Select(SelectionKind::None);
    if (factor)
        workspace.SetZoomFactor(*factor);
    return {.recompose = factor.has_value()};
}

bool DesignCommands::EditOwnModels(const ViewCatalogue &catalogue)
{
    // The checks short-circuit: without a catalogue, a dialog seam or a user models path, the
    // editor is not opened and false is returned.
    return catalogue.Catalogue() && dialogs_ && !catalogue.UserModelsPath().isEmpty() &&
           dialogs_->RunCaseModels(*catalogue.Catalogue(), catalogue.UserModelsPath());
}

QString DesignCommands::DroppablePicture(const QMimeData *mime) const
{
    // A drop is accepted only while there is a document and a catalogue to place the picture in.
    return session_.Document() && session_.Catalogue() ? DroppedPicture(mime) : QString();
}

} // namespace vormica::view
