/*
 * Answers output questions from the session's document and catalogue and the Workspace's skin
 * raster. Every method checks for both document and catalogue before dereferencing them.
 * ResolutionChange remembers the last value it reported so callers hear only about changes.
 * PrepareSkinRaster builds the raster through output::PrepareForOutput and copies its text-shown
 * and case-applied results back into the session.
 */
#include "view/ViewOutput.h"

#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "view/EditingSession.h"
#include "view/Workspace.h"

namespace vormica::view {

bool ViewOutput::HasCaseModel() const
{
    const document::CVormicaDoc *doc = session_.Document();
    const catalogue::Catalogue *catalogue = session_.Catalogue();
    // The case and paper indices are clamped to the catalogue first, and a model exists only if
    // the clamped pair has a paper.
    return catalogue && doc &&
           document::ClampToCatalogue(*catalogue, doc->caseIndex, doc->paperIndex).HasPaper();
}

double ViewOutput::PictureResolution() const
{
    return HasCaseModel() ? output::PicturePrintResolution(*session_.Document(), *session_.Catalogue()) : 0.0;
}

std::optional<double> ViewOutput::ResolutionChange()
{
    const double resolution = PictureResolution();
    // The comparison is exact and starts at 0.0. A design without a case model therefore reports
    // nothing until a resolution other than 0 appears.
    if (resolution == reportedResolution_)
        return std::nullopt;
    reportedResolution_ = resolution;
    return resolution;
}

output::SkinSource ViewOutput::Source() const
{
    // Each of these cases yields a default-constructed source.
    if (!workspace_.SkinRasterValid() || !session_.Document() || !session_.Catalogue() ||
        document::ShowsFirstLook(*session_.Document()))
        return {};
    return output::SkinSource(workspace_.SkinRaster(), *session_.Document(), *session_.Catalogue(),
                              output::kSkinCentre, session_.TextShown());
}

output::OutputPaper ViewOutput::Paper() const
{
    return session_.Document() && session_.Catalogue()
               ? output::PaperOf(*session_.Document(), *session_.Catalogue())
               : output::OutputPaper{};
}

bool ViewOutput::PrepareSkinRaster()
{
    if (!session_.Document() || !session_.Catalogue())
        return false;
    // The second field starts false and is set by PrepareForOutput when it applies a pending case.
    output::OutputState state{session_.TextShown(), false};
    // Output waits for the whole picture; the window then shows it too.
    const bool firstLook = document::ShowsFirstLook(*session_.Document());
    workspace_.SetSkinRaster(
        output::PrepareForOutput(*session_.Document(), *session_.Catalogue(), output::kSkinCentre, state));
    session_.SetTextShown(state.textShown);
    if (state.caseApplied)
        session_.SetCaseApplied();
    return state.caseApplied || firstLook;
}

} // namespace vormica::view
