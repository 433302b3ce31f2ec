#pragma once

#include "catalogue/CaseModelMeasures.h"

#include <QString>

namespace vormica::catalogue {

// The reason a measures is refused, in the user-interface language, as shown
// beside its field and on the command line.
QString MeasuresProblemText(const MeasuresProblem &problem);

} // namespace vormica::catalogue
