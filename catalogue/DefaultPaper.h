#pragma once

#include "base/PaperLocale.h"

namespace vormica::catalogue {

class Catalogue;

// The paper a new design starts on for the case model: the first of its papers
// named for the kind (by its English name, "Letter" or "A4"), else its first.
int DefaultPaperIndex(const Catalogue &catalogue, int caseIndex, base::PaperKind kind);

} // namespace vormica::catalogue
