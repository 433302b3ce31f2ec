#pragma once

#include "dialogs/CaseChoices.h"

class QComboBox;

namespace vormica::dialogs {

// The case and paper drop-down lists of Page Setup and the wizard's first
// page, kept so that what they show is what they return.

// Fills both lists and selects the starting pair; returns it (0 for an empty list).
ChoiceIndices FillCaseAndPaperLists(QComboBox *caseList, QComboBox *paperList, const CaseChoices &choices,
                                    int caseIndex, int paperIndex);

// After the case list moved to `caseIndex`: the paper list gets that model's
// papers, keeping `paperIndex` when the model has it and taking the first
// paper otherwise. Returns the paper index now selected (0 for none).
int RefillPaperList(QComboBox *paperList, const CaseChoices &choices, int caseIndex, int paperIndex);

} // namespace vormica::dialogs
