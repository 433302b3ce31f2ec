/*
 * Wraps a CCasePaperFields widget as the wizard's first page and passes texts and starting choices
 * straight through to it.
 */
#include "dialogs/CWizPg1.h"

#include <QVBoxLayout>

namespace vormica::dialogs {

CWizPg1::CWizPg1(QWidget *parent) : QWizardPage(parent)
{
    fields_ = new CCasePaperFields(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields_);
}

void CWizPg1::ApplyTexts()
{
    fields_->ApplyTexts();
}

void CWizPg1::SetUp(CaseChoices choices, int caseIndex, int paperIndex)
{
    fields_->SetUp(std::move(choices), caseIndex, paperIndex);
}

} // namespace vormica::dialogs
