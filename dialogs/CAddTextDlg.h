#pragma once

#include "dialogs/AddTextFontState.h"
#include "dialogs/CTextFontDlg.h"
#include "render/TextTag.h"

#include <QDialog>

#include <functional>

namespace vormica::dialogs {

class CTextTagControls;

// Edits the design's text tag: shown flag, text, font and colour.
class CAddTextDlg : public QDialog {
    Q_OBJECT
public:
    // `state` outlives the dialog and is shared with later Add Text dialogs.
    explicit CAddTextDlg(AddTextFontState &state, QWidget *parent = nullptr);

    // Starts from the design's tag: flag, text, font description and colour.
    // The description replaces the shared one.
    void SetUp(const render::TextTag &tag);

    void SetHelp(std::function<void()> showHelp);
    void SetFontPrompt(FontPrompt prompt) { fontPrompt_ = std::move(prompt); }
    void SetColourPrompt(ColourPrompt prompt) { colourPrompt_ = std::move(prompt); }

    // After OK: the tag with the dialog's flag, its text cut to 75 characters,
    // the shared font description and the dialog's colour. Width and height
    // are those given to SetUp.
    render::TextTag Result() const;

    bool Flag() const { return flag_; }
    QString Text() const { return text_; }
    uint32_t Colour() const { return colour_; }
    CTextTagControls *Controls() const { return controls_; }

private:
    void FillControls();
    void ReadControls();
    void OnFlagToggled();
    void OnTextChanged();
    void OnFont();
    void OnColour();
    void RemakeStateFont();

    AddTextFontState &state_;
    CTextTagControls *controls_ = nullptr;
    FontPrompt fontPrompt_;
    ColourPrompt colourPrompt_;
    render::TextTag startTag_;
    bool flag_ = false;
    QString text_;
    uint32_t colour_ = 0;
};

} // namespace vormica::dialogs
