/*
 * Holds two percentage edits in a grid and copies them into percent_ only through ReadControls.
 * The OK handler calls ReadControls and keeps the dialog open on a refusal; SetUp writes percent_
 * back into the edits as formatted text.
 */
#include "dialogs/CScaleDlg.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/FloatExchange.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vormica::dialogs {

CScaleDlg::CScaleDlg(QWidget *parent) : QDialog(parent)
{
    report_ = [this](const QString &message) { ShowRefusal(this, message); };
    setWindowTitle(base::LoadLocalizedString(base::str::kScaleTitle));

    horizontalEdit_ = new QLineEdit(this);
    verticalEdit_ = new QLineEdit(this);
    // Both edits are capped at the width of twelve zero digits in the edit's font.
    const int editWidth = horizontalEdit_->fontMetrics().horizontalAdvance(u'0') * 12;
    auto *grid = new QGridLayout;
    const struct {
        int textId;
        QLineEdit *edit;
    } rows[] = {{base::str::kScaleHorizontal, horizontalEdit_}, {base::str::kScaleVertical, verticalEdit_}};
    int row = 0;
    for (const auto &r : rows) {
        auto *label = new QLabel(base::LoadLocalizedString(r.textId), this);
        label->setBuddy(r.edit);
        r.edit->setMaximumWidth(editWidth);
        grid->addWidget(label, row, 0);
        grid->addWidget(r.edit, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("%"), this), row, 2);
        ++row;
    }
    // The empty fourth column takes the spare width, so the edits and % signs stay at the left.
    grid->setColumnStretch(3, 1);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (ReadControls())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buttons);

    // Fills the edits from percent_'s initial values so they are never blank before SetUp is
    // called.
    SetUp(percent_);
}

void CScaleDlg::SetUp(ScalePercent percent)
{
    percent_ = percent;
    horizontalEdit_->setText(FormatFloat(percent_.horizontal));
    verticalEdit_->setText(FormatFloat(percent_.vertical));
}

void CScaleDlg::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

bool CScaleDlg::ReadControls()
{
    // The && stops at a refused horizontal value, so the vertical edit is not read and only one
    // refusal is shown.
    return ExchangeFloat(horizontalEdit_, percent_.horizontal, kMinPercent, kMaxPercent, report_) &&
           ExchangeFloat(verticalEdit_, percent_.vertical, kMinPercent, kMaxPercent, report_);
}

} // namespace vormica::dialogs
