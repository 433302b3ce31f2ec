#include "dialogs/CWizPg1.h"

#include "app/LocalizedStrings.h"
#include "app/StringIds.h"
#include "dialogs/CaseAndPaperLists.h"
#include "dialogs/DialogCommon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vormica::dialogs {

CWizPg1::CWizPg1(QWidget *parent) : QWizardPage(parent)
{
    caseLabel_ = new QLabel(this);
    paperLabel_ = new QLabel(this);
    caseList_ = new QComboBox(this);
    paperList_ = new QComboBox(this);
    caseLabel_->setBuddy(caseList_);
    paperLabel_->setBuddy(paperList_);
    for (QComboBox *list : {caseList_, paperList_}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setMinimumContentsLength(24);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    auto *fields = new QVBoxLayout;
    fields->addWidget(caseLabel_);
    fields->addWidget(caseList_);
    fields->addSpacing(8);
    fields->addWidget(paperLabel_);
    fields->addWidget(paperList_);
    fields->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(MakeDevicePicture(this), 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(fields, 1);

    connect(caseList_, &QComboBox::currentIndexChanged, this, &CWizPg1::OnCaseChanged);
    connect(paperList_, &QComboBox::currentIndexChanged, this, &CWizPg1::OnPaperChanged);
    ApplyTexts();
}

void CWizPg1::ApplyTexts()
{
    caseLabel_->setText(app::LoadLocalizedString(app::str::kWhichCase));
    paperLabel_->setText(app::LoadLocalizedString(app::str::kWhichPaper));
}

void CWizPg1::SetUp(const CaseChoices &choices, int caseIndex, int paperIndex)
{
    choices_ = &choices;
    const ChoiceIndices start = FillCaseAndPaperLists(caseList_, paperList_, choices, caseIndex, paperIndex);
    caseIndex_ = start.caseIndex;
    paperIndex_ = start.paperIndex;
}

void CWizPg1::OnCaseChanged(int index)
{
    if (index < 0 || !choices_)
        return;
    caseIndex_ = index;
    paperIndex_ = RefillPaperList(paperList_, *choices_, caseIndex_, paperIndex_);
}

void CWizPg1::OnPaperChanged(int index)
{
    if (index >= 0)
        paperIndex_ = index;
}

} // namespace vormica::dialogs
