/*
 * Fills the case and paper drop-down lists from CaseChoices with their signals blocked, so
 * handlers connected to the lists do not run during a refill. FillCaseAndPaperLists takes the
 * starting pair from StartingChoice, then lets RefillPaperList fill and select the paper list for
 * that case.
 */
#include "dialogs/CaseAndPaperLists.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace vormica::dialogs {

ChoiceIndices FillCaseAndPaperLists(QComboBox *caseList, QComboBox *paperList, const CaseChoices &choices,
                                    int caseIndex, int paperIndex)
{
    const ChoiceIndices start = StartingChoice(choices, caseIndex, paperIndex);
    {
        const QSignalBlocker block(caseList);
        caseList->clear();
        for (const CaseChoice &choice : choices)
            caseList->addItem(choice.name);
        caseList->setCurrentIndex(start.caseIndex);
    }
    const int paper = RefillPaperList(paperList, choices, start.caseIndex, start.paperIndex);
    // A negative case index is returned as 0.
    return {qMax(0, start.caseIndex), paper};
}

int RefillPaperList(QComboBox *paperList, const CaseChoices &choices, int caseIndex, int paperIndex)
{
    const QSignalBlocker block(paperList);
    paperList->clear();
    if (caseIndex < 0 || static_cast<size_t>(caseIndex) >= choices.size())
        return 0;
    const QStringList &papers = choices[static_cast<size_t>(caseIndex)].papers;
    paperList->addItems(papers);
    if (papers.isEmpty())
        return 0;
    // An index the model lacks falls back to the first paper: index 5 with three papers selects 0.
    const int selected = paperIndex >= 0 && paperIndex < papers.size() ? paperIndex : 0;
    paperList->setCurrentIndex(selected);
    return selected;
}

} // namespace vormica::dialogs
