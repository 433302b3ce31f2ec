#pragma once

#include <QFont>
#include <QWidget>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vormica::dialogs {

// The text-tag controls shared by the wizard's third page and Add Text: a
// frame with the "Add Text Tag" check box on its top edge, the text label and
// box, the Font and Text Color buttons, and the Sample group showing the whole
// text in its font and colour (made smaller where it would not fit).
// The owner decides what the check box enables (SetTagControlsEnabled).
class CTextTagControls : public QWidget {
    Q_OBJECT
public:
    struct TextIds {
        int checkBox;
        int textLabel;
        int fontButton;
        int sampleGroup;
    };

    CTextTagControls(TextIds ids, QWidget *parent = nullptr);

    // Sets every text from the string table.
    void ApplyTexts();

    // Enables the label, the text box, the Font button and the Sample frame;
    // the sample text itself follows only when `includeSample`.
    void SetTagControlsEnabled(bool enabled, bool includeSample);

    void ShowSample(const QFont &font, const QString &text, uint32_t colour);

    QGroupBox *Frame() const { return frame_; }
    QLabel *TextLabel() const { return textLabel_; }
    QLineEdit *TextEdit() const { return textEdit_; }
    QPushButton *FontButton() const { return fontButton_; }
    QPushButton *ColourButton() const { return colourButton_; }
    QGroupBox *SampleGroup() const { return sampleGroup_; }
    QLabel *Sample() const { return sample_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void FitSample();

    TextIds ids_;
    QFont sampleFont_;
    QString sampleText_;
    QGroupBox *frame_ = nullptr;
    QLabel *textLabel_ = nullptr;
    QLineEdit *textEdit_ = nullptr;
    QPushButton *fontButton_ = nullptr;
    QPushButton *colourButton_ = nullptr;
    QGroupBox *sampleGroup_ = nullptr;
    QLabel *sample_ = nullptr;
};

} // namespace vormica::dialogs
