#include "dialogs/CPageSetup.h"

#include "app/LocalizedStrings.h"
#include "app/StringIds.h"
#include "dialogs/CaseAndPaperLists.h"
#include "dialogs/DialogCommon.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vormica::dialogs {

CPageSetup::CPageSetup(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(app::LoadLocalizedString(app::str::kPageSetupTitle));

    caseLabel_ = new QLabel(app::LoadLocalizedString(app::str::kWhichCase), this);
    paperLabel_ = new QLabel(app::LoadLocalizedString(app::str::kWhichPaper), this);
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

    auto *top = new QHBoxLayout;
    top->addWidget(MakeDevicePicture(this), 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(fields, 1);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttons);

    connect(caseList_, &QComboBox::currentIndexChanged, this, &CPageSetup::OnCaseChanged);
    connect(paperList_, &QComboBox::currentIndexChanged, this, &CPageSetup::OnPaperChanged);
}

void CPageSetup::SetUp(CaseChoices choices, int caseIndex, int paperIndex)
{
    choices_ = std::move(choices);
    const ChoiceIndices start = FillCaseAndPaperLists(caseList_, paperList_, choices_, caseIndex, paperIndex);
    caseIndex_ = start.caseIndex;
    paperIndex_ = start.paperIndex;
}

void CPageSetup::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

void CPageSetup::OnCaseChanged(int index)
{
    if (index < 0)
        return;
    caseIndex_ = index;
    paperIndex_ = RefillPaperList(paperList_, choices_, caseIndex_, paperIndex_);
}

void CPageSetup::OnPaperChanged(int index)
{
    if (index >= 0)
        paperIndex_ = index;
}

} // namespace vormica::dialogs
