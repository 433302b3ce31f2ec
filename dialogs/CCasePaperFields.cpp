/*
 * Builds a device picture beside a case list and a paper list, and keeps caseIndex_ and
 * paperIndex_ in step with what those lists show. SetUp stores the choices, fills the case list
 * with its signals blocked, then refills the paper list for the starting case. After that, a case
 * change refills the paper list and tries to keep the same paper index. Each refill blocks the
 * paper list's signals, so during a fill the stored paper index comes from RefillPaperList's
 * return and not from OnPaperChanged.
 */
#include "dialogs/CCasePaperFields.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vormica::dialogs {

CCasePaperFields::CCasePaperFields(QWidget *parent) : QWidget(parent)
{
    caseLabel_ = new QLabel(this);
    paperLabel_ = new QLabel(this);
    caseList_ = new QComboBox(this);
    paperList_ = new QComboBox(this);
    caseLabel_->setBuddy(caseList_);
    paperLabel_->setBuddy(paperList_);
    // Both lists size to their longest entry, are never narrower than 24 characters, and stretch
    // sideways only.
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

    // No margins of its own: the dialog or page around it sets them.
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(MakeDevicePicture(this), 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(fields, 1);

    connect(caseList_, &QComboBox::currentIndexChanged, this, &CCasePaperFields::OnCaseChanged);
    connect(paperList_, &QComboBox::currentIndexChanged, this, &CCasePaperFields::OnPaperChanged);
    ApplyTexts();
}

void CCasePaperFields::ApplyTexts()
{
    caseLabel_->setText(base::LoadLocalizedString(base::str::kWhichCase));
    paperLabel_->setText(base::LoadLocalizedString(base::str::kWhichPaper));
}

void CCasePaperFields::SetUp(CaseChoices choices, int caseIndex, int paperIndex)
{
    choices_ = std::move(choices);
    const ChoiceIndices start = StartingChoice(choices_, caseIndex, paperIndex);
    {
        // Blocked so that clearing and refilling never reach OnCaseChanged with passing indices;
        // the paper list is filled once, below.
        const QSignalBlocker block(caseList_);
        caseList_->clear();
        for (const CaseChoice &choice : choices_)
            caseList_->addItem(choice.name);
        caseList_->setCurrentIndex(start.caseIndex);
    }
    paperIndex_ = RefillPaperList(start.caseIndex, start.paperIndex);
    // A negative starting case index is stored as 0, matching the 0 the header promises for an
    // empty list.
    caseIndex_ = qMax(0, start.caseIndex);
}

void CCasePaperFields::OnCaseChanged(int index)
{
    if (index < 0)
        return;
    caseIndex_ = index;
    // Passing the old paper index keeps, say, paper 2 when the new case has at least three papers;
    // otherwise paper 0 is selected.
    paperIndex_ = RefillPaperList(caseIndex_, paperIndex_);
}

void CCasePaperFields::OnPaperChanged(int index)
{
    if (index >= 0)
        paperIndex_ = index;
}

int CCasePaperFields::RefillPaperList(int caseIndex, int paperIndex)
{
    const QSignalBlocker block(paperList_);
    paperList_->clear();
    // An out-of-range case leaves the paper list empty and reports 0.
    if (caseIndex < 0 || static_cast<size_t>(caseIndex) >= choices_.size())
        return 0;
    const QStringList &papers = choices_[static_cast<size_t>(caseIndex)].papers;
    paperList_->addItems(papers);
    if (papers.isEmpty())
        return 0;
    const int selected = paperIndex >= 0 && paperIndex < papers.size() ? paperIndex : 0;
    paperList_->setCurrentIndex(selected);
    return selected;
}

} // namespace vormica::dialogs
