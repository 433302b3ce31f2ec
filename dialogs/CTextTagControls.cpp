/*
 * Builds a checkable frame that holds two things: a text row (label, box, Font and colour buttons)
 * and a sample label laid over an empty group box in the same grid cell. It then keeps that sample
 * showing the whole text. ShowSample stores the font and text, colours the sample for both the
 * enabled and the disabled state, and calls FitSample. resizeEvent calls FitSample again, so the
 * shrink follows the width. Titles and labels stay empty until ApplyTexts is called.
 */
#include "dialogs/CTextTagControls.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"
#include "render/ColorRef.h"

#include <QFontMetricsF>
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
constexpr qreal kSmallestSamplePixels = 4.0;
// Caps the shrink loop in FitSample, so a text that will not fit costs at most this many
// measurements.
constexpr int kFitSteps = 8;
} // namespace

CTextTagControls::CTextTagControls(TextIds ids, QWidget *parent) : QWidget(parent), ids_(ids)
{
    frame_ = new QGroupBox(this);
    frame_->setCheckable(true);
    // Starts unchecked; the owner sets the real state and decides what the check box enables.
    frame_->setChecked(false);

    textLabel_ = new QLabel(frame_);
    textEdit_ = new QLineEdit(frame_);
    textLabel_->setBuddy(textEdit_);
    textEdit_->setMinimumWidth(textEdit_->fontMetrics().averageCharWidth() * 28);
    fontButton_ = new QPushButton(frame_);
    colourButton_ = new QPushButton(frame_);

    // The sample sits over its group rather than inside it, so that it can
    // stay enabled while the group is greyed (Add Text keeps it readable).
    sampleGroup_ = new QGroupBox(frame_);
    sample_ = new QLabel(frame_);
    sample_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Ignored width lets a long text never widen the widget; FitSample shrinks the font instead.
    sample_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    sample_->setFixedHeight(kSampleHeight);
    sample_->setTextFormat(Qt::PlainText);
    sample_->setMinimumWidth(textEdit_->fontMetrics().averageCharWidth() * 40);

    auto *textRow = new QHBoxLayout;
    textRow->addWidget(textLabel_);
    textRow->addWidget(textEdit_, 1);
    textRow->addWidget(fontButton_);
    textRow->addWidget(colourButton_);

    auto *sampleInside = new QVBoxLayout(sampleGroup_);
    // The spacing gives the group the sample's height, so the label laid over it fits inside the
    // frame.
    sampleInside->addSpacing(kSampleHeight);

    auto *grid = new QGridLayout(frame_);
    grid->addLayout(textRow, 0, 0);
    grid->addWidget(sampleGroup_, 1, 0);
    // Same cell as sampleGroup_ and bottom-aligned, so the label covers the group's lower part
    // below its title.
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
    colourButton_->setText(base::LoadLocalizedString(base::str::kTextColour));
    sampleGroup_->setTitle(base::LoadLocalizedString(ids_.sampleGroup));
}

void CTextTagControls::SetTagControlsEnabled(bool enabled, bool includeSample)
{
    textLabel_->setEnabled(enabled);
    textEdit_->setEnabled(enabled);
    fontButton_->setEnabled(enabled);
    colourButton_->setEnabled(enabled);
    sampleGroup_->setEnabled(enabled);
    // With includeSample false the sample stays enabled whatever `enabled` is; with true it
    // follows `enabled`.
    sample_->setEnabled(enabled || !includeSample);
}

void CTextTagControls::ShowSample(const QFont &font, const QString &text, uint32_t colour)
{
    sampleFont_ = font;
    sampleText_ = text;
    const QColor shown = render::QColorFromColorRef(colour);
    QPalette palette = sample_->palette();
    palette.setColor(QPalette::WindowText, shown);
    // The disabled colour is set too, so a greyed sample still shows the chosen colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, shown);
    sample_->setPalette(palette);
    colourButton_->setIcon(ColourSwatch(shown));
    sample_->setText(text);
    FitSample();
}

void CTextTagControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitSample();
}

// The sample shows the whole text: a font too wide for the box is shown
// smaller, never cut off.
void CTextTagControls::FitSample()
{
    QFont font = sampleFont_;
    const qreal room = sample_->contentsRect().width() - 2;
    // Glyph widths do not scale exactly with the size: a few steps down settle it.
    for (int step = 0; step < kFitSteps && room > 0; ++step) {
        const qreal needed = QFontMetricsF(font).horizontalAdvance(sampleText_);
        if (needed <= room)
            break;
        // Example: room 200 and needed 400 give 0.5; needed 205 gives 0.976, held to 0.97 so each
        // step shrinks by at least 3 %.
        const qreal factor = qMin(0.97, room / needed);
        if (font.pixelSize() > 0) {
            // Example: 32 pixels times 0.5 gives 16; truncation rounds down, and nothing goes
            // below 4 pixels.
            const int smaller = qMax(int(kSmallestSamplePixels), int(font.pixelSize() * factor));
            // When truncation or the 4-pixel floor leaves the size as it was, further steps would
            // change nothing.
            if (smaller == font.pixelSize())
                break;
            font.setPixelSize(smaller);
        } else if (font.pointSizeF() > 0) {
            // 3 points is the same 4-pixel floor at 96 dots per inch.
            font.setPointSizeF(qMax(kSmallestSamplePixels * 0.75, font.pointSizeF() * factor));
        } else {
            break;
        }
    }
    // Set even when nothing shrank, so a new font passed to ShowSample is shown.
    sample_->setFont(font);
}

} // namespace vormica::dialogs
