#pragma once

#include "dialogs/CaseChoices.h"

#include <QWidget>

class QComboBox;
class QLabel;

namespace vormica::dialogs {

// The device picture with the case and paper drop-down lists, shared by Page
// Setup and the wizard's first page. Choosing another case refills the paper
// list, keeping the paper when the new model has it; what the lists show is
// what CaseIndex and PaperIndex return.
class CCasePaperFields : public QWidget {
    Q_OBJECT
public:
    explicit CCasePaperFields(QWidget *parent = nullptr);

    // Sets the label texts from the string table.
    void ApplyTexts();

    // Fills both lists and selects the starting pair.
    void SetUp(CaseChoices choices, int caseIndex, int paperIndex);

    // What the lists show (0 for an empty list).
    int CaseIndex() const { return caseIndex_; }
    int PaperIndex() const { return paperIndex_; }

    QComboBox *CaseList() const { return caseList_; }
    QComboBox *PaperList() const { return paperList_; }
    QLabel *CaseLabel() const { return caseLabel_; }
    QLabel *PaperLabel() const { return paperLabel_; }

private:
    void OnCaseChanged(int index);
    void OnPaperChanged(int index);
    // Gives the paper list the papers of the case at `caseIndex`, keeping
    // `paperIndex` when that model has it and taking the first paper otherwise.
    // Returns the paper index now selected (0 for none).
    int RefillPaperList(int caseIndex, int paperIndex);

    CaseChoices choices_;
    int caseIndex_ = 0;
    int paperIndex_ = 0;
    QLabel *caseLabel_ = nullptr;
    QLabel *paperLabel_ = nullptr;
    QComboBox *caseList_ = nullptr;
    QComboBox *paperList_ = nullptr;
};

} // namespace vormica::dialogs
