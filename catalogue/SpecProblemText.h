#pragma once

#include "catalogue/CaseModelSpec.h"

#include <QString>

namespace vormica::catalogue {

// The reason a spec is refused, in the user-interface language, as shown
// beside its field and on the command line.
QString SpecProblemText(const SpecProblem &problem);

} // namespace vormica::catalogue
