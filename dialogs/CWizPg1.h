/*
 * Declares the first wizard page, which owns one CCasePaperFields and forwards setup, texts,
 * selected indices and the two lists to it; it holds no other state.
 */
#pragma once

#include "dialogs/CCasePaperFields.h"
#include "dialogs/CaseChoices.h"

#include <QWizardPage>

class QComboBox;

namespace vormica::dialogs {

// Wizard page 1: the case model and the paper.
class CWizPg1 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizPg1(QWidget *parent = nullptr);

    void SetUp(CaseChoices choices, int caseIndex, int paperIndex);
    void ApplyTexts();

    int CaseIndex() const { return fields_->CaseIndex(); }
    int PaperIndex() const { return fields_->PaperIndex(); }

    QComboBox *CaseList() const { return fields_->CaseList(); }
    QComboBox *PaperList() const { return fields_->PaperList(); }

private:
    CCasePaperFields *fields_ = nullptr;
};

} // namespace vormica::dialogs
