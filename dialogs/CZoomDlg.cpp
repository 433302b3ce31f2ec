/*
 * Offers four preset zoom radio buttons and a custom percentage box. zoom_ is the factor the
 * dialog returns, and customPercent_ is the box's last read value. A preset sets zoom_ from
 * kPresetZooms and greys the box. Choosing Custom or editing the box reads the box and derives
 * zoom_ from it, with a floor of 50 %. OK accepts only when ReadControls succeeds.
 */
#include "dialogs/CZoomDlg.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/FloatExchange.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vormica::dialogs {

namespace {
constexpr float kPresetZooms[] = {0.5f, 1.0f, 1.5f, 2.0f};
// Indexed in step with kPresetZooms and the Choice values k50 to k200.
const char *const kPresetTexts[] = {"50%", "100%", "150%", "200%"};
} // namespace

CZoomDlg::CZoomDlg(QWidget *parent) : QDialog(parent)
{
    report_ = [this](const QString &message) { ShowRefusal(this, message); };
    setWindowTitle(base::LoadLocalizedString(base::str::kZoomTitle));

    group_ = new QButtonGroup(this);
    auto *layout = new QVBoxLayout(this);
    // Runs from k50 to k200, so each button id equals its index into both preset tables.
    for (int i = k50; i < kCustom; ++i) {
        choices_[i] = new QRadioButton(QString::fromLatin1(kPresetTexts[i]), this);
        group_->addButton(choices_[i], i);
        layout->addWidget(choices_[i]);
    }
    choices_[kCustom] = new QRadioButton(base::LoadLocalizedString(base::str::kZoomCustom), this);
    group_->addButton(choices_[kCustom], kCustom);

    customEdit_ = new QLineEdit(this);
    customEdit_->setEnabled(false);
    // Wide enough for about twelve digits.
    customEdit_->setMaximumWidth(customEdit_->fontMetrics().horizontalAdvance(u'0') * 12);
    auto *percent = new QLabel(QStringLiteral("%"), this);
    percent->setBuddy(customEdit_);
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(choices_[kCustom]);
    customRow->addWidget(customEdit_);
    customRow->addWidget(percent);
    customRow->addStretch(1);
    layout->addLayout(customRow);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (ReadControls())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    connect(group_, &QButtonGroup::idClicked, this, &CZoomDlg::OnChoice);
    connect(customEdit_, &QLineEdit::textEdited, this, &CZoomDlg::OnCustomChanged);

    // Fills the box with 100 from the default factor 1.0; no radio button is checked yet.
    SetUp(zoom_);
}

void CZoomDlg::SetUp(float zoomFactor)
{
    zoom_ = zoomFactor;
    // Example: a factor of 1.5 shows as 150.
    customPercent_ = zoomFactor * 100.0f;
    customEdit_->setText(FormatFloat(customPercent_));
}

void CZoomDlg::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

bool CZoomDlg::ReadControls()
{
    return ExchangeFloat(customEdit_, customPercent_, kMinPercent, kMaxPercent, report_);
}

void CZoomDlg::OnChoice(int id)
{
    if (id == kCustom) {
        customEdit_->setEnabled(true);
        TakeCustomPercent();
        return;
    }
    // Any other id leaves zoom_ and the box unchanged.
    if (id >= k50 && id < kCustom) {
        zoom_ = kPresetZooms[id];
        customEdit_->setEnabled(false);
    }
}

void CZoomDlg::OnCustomChanged()
{
    TakeCustomPercent();
}

void CZoomDlg::TakeCustomPercent()
{
    // The read's result is not checked; zoom_ comes from whatever customPercent_ holds afterwards.
    ReadControls();
    if (customPercent_ < kSmallestZoomPercent)
        customPercent_ = kSmallestZoomPercent;
    // Example: 30 typed gives customPercent_ 50 and zoom_ 0.5; the box text itself is not
    // rewritten here.
    zoom_ = customPercent_ * 0.01f;
}

} // namespace vormica::dialogs
