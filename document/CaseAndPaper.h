#pragma once

#include <cstdint>

namespace vormica::catalogue {
class Catalogue;
}

namespace vormica::document {

struct SkinDesign;

// A case model and paper that the catalogue has: both indices name entries,
// or are -1 when the catalogue has no case model (or the model no paper).
struct CatalogueEntry {
    int32_t caseIndex = -1;
    int32_t paperIndex = -1;
    bool HasCase() const { return caseIndex >= 0; }
    bool HasPaper() const { return caseIndex >= 0 && paperIndex >= 0; }
};

// The entries a design's indices stand for. Indices the catalogue lacks (a
// file from another catalogue, a damaged file) are clamped to the nearest
// entry: below 0 to the first, past the end to the last. Every catalogue read
// for a design goes through this, so no index ever reads outside a list.
CatalogueEntry ClampToCatalogue(const catalogue::Catalogue &catalogue, int32_t caseIndex, int32_t paperIndex);

// The outline part of applying a case model and paper to a design:
//  - the design's caseIndex and paperIndex := the given values, kept as they
//    are even when clamped for the lookups below;
//  - the outline box := 795 × 463, its points := the first polygon of the
//    (clamped) case model, none when the catalogue has no such model;
//  - the box's placement := transformation 0 of the first workspace of the
//    FIRST case model, whichever model was chosen.
// Returns the clamped entry. The view adds its own state (caseApplied, redraw).
CatalogueEntry ApplyCaseAndPaper(SkinDesign &design, const catalogue::Catalogue &catalogue, int32_t caseIndex,
                                 int32_t paperIndex);

// What opening leaves to the first drawing or output: when the design's
// caseApplyPending is set, clears it and applies the stored caseIndex and
// paperIndex (ApplyCaseAndPaper) if `catalogue` has a case model for them.
// True when a case model was applied.
bool ApplyPendingCaseAndPaper(SkinDesign &design, const catalogue::Catalogue *catalogue);

} // namespace vormica::document
