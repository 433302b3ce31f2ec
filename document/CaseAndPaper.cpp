/*
 * Maps a design's stored case and paper indices onto the catalogue and applies the chosen case's
 * outline to the design. ClampToCatalogue is the shared lookup step. ApplyCaseAndPaper uses it for
 * the outline, and ApplyPendingCaseAndPaper runs that once after opening, driven by the design's
 * caseApplyPending flag.
 */
#include "document/CaseAndPaper.h"

#include "catalogue/Catalogue.h"
#include "document/SkinDesign.h"

#include <algorithm>

namespace vormica::document {

CatalogueEntry ClampToCatalogue(const catalogue::Catalogue &catalogue, int32_t caseIndex, int32_t paperIndex)
{
    CatalogueEntry entry;
    const int cases = catalogue.CaseCount();
    // With no case models both indices stay -1. With cases but no papers for the chosen one, only
    // paperIndex stays -1. Example: with 3 cases, caseIndex 7 gives 2 and caseIndex -4 gives 0.
    if (cases <= 0)
        return entry;
    entry.caseIndex = std::clamp(caseIndex, 0, cases - 1);
    const int papers = catalogue.PaperCount(entry.caseIndex);
    if (papers > 0)
        entry.paperIndex = std::clamp(paperIndex, 0, papers - 1);
    return entry;
}

CatalogueEntry ApplyCaseAndPaper(SkinDesign &design, const catalogue::Catalogue &catalogue, int32_t caseIndex,
                                 int32_t paperIndex)
{
    const CatalogueEntry entry = ClampToCatalogue(catalogue, caseIndex, paperIndex);
    design.caseIndex = caseIndex;
    design.paperIndex = paperIndex;

    render::OutlineShape &outline = design.outline;
    outline.boxWidth = render::OutlineShape::kBoxWidth;
    outline.boxHeight = render::OutlineShape::kBoxHeight;
    if (entry.HasCase())
        outline.SetPoints(catalogue.OutlinePoints(entry.caseIndex));
    else
        outline.ClearPoints();
    // Always the first model's workspace: the box sits in the same place for
    // every case model.
    outline.placement = catalogue.TransformationPlacement(0, 0, catalogue::Catalogue::kOutlineTransformation);
    return entry;
}

bool ApplyPendingCaseAndPaper(SkinDesign &design, const catalogue::Catalogue *catalogue)
{
    if (!design.caseApplyPending)
        return false;
    // The flag is cleared before the checks, so a call without a catalogue or a matching case
    // model does not leave the apply pending for a later call.
    design.caseApplyPending = false;
    if (!catalogue || !ClampToCatalogue(*catalogue, design.caseIndex, design.paperIndex).HasCase())
        return false;
    ApplyCaseAndPaper(design, *catalogue, design.caseIndex, design.paperIndex);
    return true;
}

} // namespace vormica::document
