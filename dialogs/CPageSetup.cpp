/*
 * Wraps the shared case and paper fields in a dialog with OK and Cancel. SetUp passes the choices
 * straight to the fields, and the caller reads CaseIndex and PaperIndex after exec returns
 * Accepted.
 */
#include "dialogs/CPageSetup.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace vormica::dialogs {

CPageSetup::CPageSetup(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(base::LoadLocalizedString(base::str::kPageSetupTitle));

    fields_ = new CCasePaperFields(this);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields_, 1);
    layout->addWidget(buttons);
}

void CPageSetup::SetUp(CaseChoices choices, int caseIndex, int paperIndex)
{
    fields_->SetUp(std::move(choices), caseIndex, paperIndex);
}

void CPageSetup::SetHelp(std::function<void()> showHelp)
{
    // F1 in the dialog calls showHelp.
    InstallHelpKey(this, std::move(showHelp));
}

} // namespace vormica::dialogs
