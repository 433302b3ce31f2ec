/*
 * Turns the reason a measures was refused into user-interface text by loading the localized string
 * for that reason. Only the three cut-out reasons fill a placeholder, with the cut-out numbered
 * from 1, so cutOutIndex 0 shows as "1". None gives empty text.
 */
#include "catalogue/MeasuresProblemText.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"

namespace vormica::catalogue {

QString MeasuresProblemText(const MeasuresProblem &problem)
{
    using R = MeasuresProblem::Reason;
    namespace str = base::str;
    // Built for every reason before the switch, though only the cut-out cases use it.
    const QString cutOut = QString::number(problem.cutOutIndex + 1);
    switch (problem.reason) {
    case R::None:
        return {};
    case R::NameEmpty:
        return base::LoadLocalizedString(str::kReasonNameEmpty);
    case R::SizeNotANumber:
        return base::LoadLocalizedString(str::kReasonNotANumber);
    case R::SizeNotPositive:
        return base::LoadLocalizedString(str::kReasonNotPositive);
    case R::SizeTooLarge:
        return base::LoadLocalizedString(str::kReasonOver500);
    case R::NoPaperHolds:
        return base::LoadLocalizedString(str::kReasonNoPaperHolds);
    case R::RadiusTooLarge:
        return base::LoadLocalizedString(str::kReasonRadiusTooLarge);
    case R::RadiusNegative:
        return base::LoadLocalizedString(str::kReasonRadiusNegative);
    case R::CutOutOutside:
        return base::LoadLocalizedString(str::kReasonCutOutOutside).arg(cutOut);
    case R::CutOutsOverlap:
        return base::LoadLocalizedString(str::kReasonCutOutsOverlap).arg(cutOut);
    case R::CutOutTooSmall:
        return base::LoadLocalizedString(str::kReasonCutOutNoSize).arg(cutOut);
    case R::OutlineDegenerate:
        return base::LoadLocalizedString(str::kReasonOutlineDegenerate);
    case R::TooManyPoints:
        return base::LoadLocalizedString(str::kReasonTooManyPoints);
    }
    // Reached only for a reason value outside the listed enumerators, which gives empty text as
    // None does.
    return {};
}

} // namespace vormica::catalogue
