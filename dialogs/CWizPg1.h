#pragma once

#include "dialogs/CaseChoices.h"

#include <QWizardPage>

class QComboBox;
class QLabel;

namespace vormica::dialogs {

// Wizard page 1: the case model and the paper.
class CWizPg1 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizPg1(QWidget *parent = nullptr);

    void SetUp(const CaseChoices &choices, int caseIndex, int paperIndex);
    void ApplyTexts();

    int CaseIndex() const { return caseIndex_; }
    int PaperIndex() const { return paperIndex_; }

    QComboBox *CaseList() const { return caseList_; }
    QComboBox *PaperList() const { return paperList_; }

private:
    void OnCaseChanged(int index);
    void OnPaperChanged(int index);

    const CaseChoices *choices_ = nullptr;
    int caseIndex_ = 0;
    int paperIndex_ = 0;
    QLabel *caseLabel_ = nullptr;
    QLabel *paperLabel_ = nullptr;
    QComboBox *caseList_ = nullptr;
    QComboBox *paperList_ = nullptr;
};

} // namespace vormica::dialogs
