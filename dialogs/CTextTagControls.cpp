#include "dialogs/CTextTagControls.h"

#include "base/LocalizedStrings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vormica::dialogs {

namespace {
constexpr int kSampleHeight = 64; // room for the default 32-pixel font
}

CTextTagControls::CTextTagControls(TextIds ids, QWidget *parent) : QWidget(parent), ids_(ids)
{
    frame_ = new QGroupBox(this);
    frame_->setCheckable(true);
    frame_->setChecked(false);

    textLabel_ = new QLabel(frame_);
    textEdit_ = new QLineEdit(frame_);
    textLabel_->setBuddy(textEdit_);
    textEdit_->setMinimumWidth(textEdit_->fontMetrics().averageCharWidth() * 28);
    fontButton_ = new QPushButton(frame_);

    // The sample sits over its group rather than inside it, so that it can
    // stay enabled while the group is greyed (Add Text keeps it readable).
    sampleGroup_ = new QGroupBox(frame_);
    sample_ = new QLabel(frame_);
    sample_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sample_->setFixedHeight(kSampleHeight);
    sample_->setTextFormat(Qt::PlainText);
    sample_->setMinimumWidth(textEdit_->fontMetrics().averageCharWidth() * 40);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(textLabel_);
    textRow->addWidget(textEdit_, 1);
    textRow->addWidget(fontButton_);

    auto *sampleInside = new QVBoxLayout(sampleGroup_);
    sampleInside->addSpacing(kSampleHeight);

    auto *grid = new QGridLayout(frame_);
    grid->addLayout(textRow, 0, 0);
    grid->addWidget(sampleGroup_, 1, 0);
    grid->addWidget(sample_, 1, 0, Qt::AlignBottom);
    // Inside the group's frame, under its title.
    const int inset = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    sample_->setContentsMargins(inset, 0, inset, inset);
    sample_->raise();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
}

void CTextTagControls::ApplyTexts()
{
    frame_->setTitle(base::LoadLocalizedString(ids_.checkBox));
    textLabel_->setText(base::LoadLocalizedString(ids_.textLabel));
    fontButton_->setText(base::LoadLocalizedString(ids_.fontButton));
    sampleGroup_->setTitle(base::LoadLocalizedString(ids_.sampleGroup));
}

void CTextTagControls::SetTagControlsEnabled(bool enabled, bool includeSample)
{
    textLabel_->setEnabled(enabled);
    textEdit_->setEnabled(enabled);
    fontButton_->setEnabled(enabled);
    sampleGroup_->setEnabled(enabled);
    sample_->setEnabled(enabled || !includeSample);
}

void CTextTagControls::ShowSample(const QFont &font, const QString &text)
{
    sample_->setFont(font);
    sample_->setText(text);
}

} // namespace vormica::dialogs
