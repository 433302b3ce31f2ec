/*
 * Offers four preset angles and a custom one as radio buttons in one group whose ids are the
 * Choice values, and keeps angle_ as the angle OK returns. Choosing a preset sets angle_ at once.
 * The custom edit is enabled only with the custom button, and it updates customAngle_ and angle_
 * whenever its text reads as a number in range.
 */
#include "dialogs/CRotateDlg.h"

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
constexpr float kPresetAngles[] = {0.0f, 90.0f, 180.0f, 270.0f};
// Listed in Choice order, so choices_[i] gets the text for Choice i; kPresetAngles likewise covers
// k0 to k270.
constexpr int kChoiceTexts[] = {base::str::kRotate0, base::str::kRotate90, base::str::kRotate180,
                                base::str::kRotate270, base::str::kRotateCustom};
} // namespace

CRotateDlg::CRotateDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(base::LoadLocalizedString(base::str::kRotateTitle));
    report_ = [this](const QString &message) { ShowRefusal(this, message); };

    group_ = new QButtonGroup(this);
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < kChoiceCount; ++i) {
        choices_[i] = new QRadioButton(base::LoadLocalizedString(kChoiceTexts[i]), this);
        group_->addButton(choices_[i], i);
    }
    // Only the presets are stacked here; the custom button goes on its own row with the edit and
    // the degree label.
    for (int i = k0; i < kCustom; ++i)
        layout->addWidget(choices_[i]);

    customEdit_ = new QLineEdit(this);
    customEdit_->setEnabled(false);
    customEdit_->setMaximumWidth(customEdit_->fontMetrics().horizontalAdvance(u'0') * 14);
    degrees_ = new QLabel(base::LoadLocalizedString(base::str::kDegrees), this);
    degrees_->setBuddy(customEdit_);
    auto *customRow = new QHBoxLayout;
    customRow->addWidget(choices_[kCustom]);
    customRow->addWidget(customEdit_);
    customRow->addWidget(degrees_);
    customRow->addStretch(1);
    layout->addLayout(customRow);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // With custom chosen, the typed text must pass ExchangeFloat, or the dialog stays open
        // after report_ shows the refusal.
        if (choices_[kCustom]->isChecked() &&
            !ExchangeFloat(customEdit_, customAngle_, kMinAngle, kMaxAngle, report_, true))
            return;
        if (choices_[kCustom]->isChecked())
            angle_ = customAngle_;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addSpacing(6);
    layout->addWidget(buttons);

    connect(group_, &QButtonGroup::idClicked, this, &CRotateDlg::OnChoice);
    connect(customEdit_, &QLineEdit::textChanged, this, &CRotateDlg::OnCustomChanged);
}

void CRotateDlg::SetUp(float angle)
{
    angle_ = angle;
    customAngle_ = angle;
    // This setText fires OnCustomChanged, which reads the formatted text back into customAngle_
    // and angle_.
    customEdit_->setText(FormatFloat(angle));
}

void CRotateDlg::SetHelp(std::function<void()> showHelp)
{
    InstallHelpKey(this, std::move(showHelp));
}

void CRotateDlg::OnChoice(int id)
{
    if (id == kCustom) {
        customEdit_->setEnabled(true);
        customEdit_->setFocus(Qt::OtherFocusReason);
        // Switching back to custom restores the last readable custom angle, not the preset chosen
        // before.
        angle_ = customAngle_;
        return;
    }
    if (id >= k0 && id < kCustom) {
        angle_ = kPresetAngles[id];
        customEdit_->setEnabled(false);
    }
}

void CRotateDlg::OnCustomChanged()
{
    // What cannot be read yet is left for OK to refuse.
    const FloatReading reading = ReadFloat(customEdit_->text(), kMinAngle, kMaxAngle);
    // Until the text reads as a number, angle_ keeps its previous value.
    if (!reading.value)
        return;
    customAngle_ = *reading.value;
    angle_ = customAngle_;
}

} // namespace vormica::dialogs
