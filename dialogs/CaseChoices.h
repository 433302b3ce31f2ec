#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vormica::catalogue {
class Catalogue;
}

namespace vormica::dialogs {

// What the case and paper lists offer: each case model's name and the names
// of the papers of its first paper list, in catalogue order, in one language;
// the user's own models come last, marked as their own.
struct CaseChoice {
    QString name;
    QStringList papers;
};
using CaseChoices = std::vector<CaseChoice>;

CaseChoices ListCaseChoices(const catalogue::Catalogue &catalogue, int lcid);

// The pair the lists show at start: the given case when it exists (else the
// first), the given paper when that case has it (else the first). -1 stands
// for an empty list.
struct ChoiceIndices {
    int caseIndex = -1;
    int paperIndex = -1;
};
ChoiceIndices StartingChoice(const CaseChoices &choices, int caseIndex, int paperIndex);

} // namespace vormica::dialogs
