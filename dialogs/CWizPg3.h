#pragma once

#include "dialogs/CTextFontDlg.h"
#include "render/LogFont.h"

#include <QFont>
#include <QWizardPage>

#include <cstdint>

namespace vormica::dialogs {

class CTextTagControls;

// Wizard page 3: the optional text tag, with its own values (the Add Text
// dialog's shared font is not involved).
class CWizPg3 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizPg3(QWidget *parent = nullptr);

    void ApplyTexts();
    void SetFontPrompt(FontPrompt prompt) { fontPrompt_ = std::move(prompt); }
    void SetColourPrompt(ColourPrompt prompt) { colourPrompt_ = std::move(prompt); }

    bool Flag() const { return flag_; }
    QString Text() const { return text_; } // as typed; the result cuts it
    render::LogFont FontDescription() const { return fontDescription_; }
    uint32_t Colour() const { return colour_; }
    QFont SampleFont() const { return font_; }

    CTextTagControls *Controls() const { return controls_; }

    void initializePage() override;
    void cleanupPage() override;

private:
    void ReadControls();
    void OnFlagToggled();
    void OnTextChanged();
    void OnFont();
    void OnColour();

    bool flag_ = false;
    QString text_;
    render::LogFont fontDescription_;
    QFont font_;
    uint32_t colour_ = 0;
    FontPrompt fontPrompt_;
    ColourPrompt colourPrompt_;
    CTextTagControls *controls_ = nullptr;
};

} // namespace vormica::dialogs
