/*
 * Builds the lists the case and paper choosers show from the catalogue, then fits a requested
 * starting pair to them. ListCaseChoices reads every case's name and paper names in one language.
 * StartingChoice uses index 0 for any index out of range and leaves -1 where a list is empty.
 */
#include "dialogs/CaseChoices.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"

namespace vormica::dialogs {

CaseChoices ListCaseChoices(const catalogue::Catalogue &catalogue, int lcid)
{
    CaseChoices choices;
    const int caseCount = catalogue.CaseCount();
    // qMax keeps a negative count from turning into a huge size_t.
    choices.reserve(static_cast<size_t>(qMax(0, caseCount)));
    for (int c = 0; c < caseCount; ++c) {
        CaseChoice choice;
        choice.name = catalogue.CaseName(c, lcid);
        // The user's own models follow the catalogue's, marked as theirs.
        if (catalogue.IsUserModel(c))
            choice.name = base::LoadLocalizedString(base::str::kOwnModelName).arg(choice.name);
        const int paperCount = catalogue.PaperCount(c);
        for (int p = 0; p < paperCount; ++p)
            choice.papers.append(catalogue.PaperName(c, p, lcid));
        choices.push_back(std::move(choice));
    }
    return choices;
}

ChoiceIndices StartingChoice(const CaseChoices &choices, int caseIndex, int paperIndex)
{
    ChoiceIndices start;
    if (choices.empty())
        return start;
    // Example: caseIndex 5 with three cases gives 0, and the paper index is then checked against
    // case 0's papers.
    start.caseIndex = caseIndex >= 0 && static_cast<size_t>(caseIndex) < choices.size() ? caseIndex : 0;
    const QStringList &papers = choices[static_cast<size_t>(start.caseIndex)].papers;
    if (!papers.isEmpty())
        start.paperIndex = paperIndex >= 0 && paperIndex < papers.size() ? paperIndex : 0;
    return start;
}

} // namespace vormica::dialogs
