#pragma once

#include "render/LogFont.h"

#include <QColor>
#include <QDialog>
#include <QFont>

#include <cstdint>
#include <functional>
#include <optional>

class QFontDialog;
class QPushButton;

namespace vormica::dialogs {

// What the font dialog hands back when confirmed.
struct FontChoice {
    render::LogFont font;
    uint32_t colour = 0; // COLORREF 0x00BBGGRR
    bool operator==(const FontChoice &) const = default;
};

// Asks for a font and a colour, starting from the tag's; empty when cancelled.
// The wizard's text page and Add Text call it through this type so tests can
// answer in its place.
using FontPrompt = std::function<std::optional<FontChoice>(const render::LogFont &initial, uint32_t colour,
                                                           QWidget *parent)>;

// Asks for the text colour (COLORREF), starting from `initial`; empty when cancelled.
using ColourPrompt = std::function<std::optional<uint32_t>(uint32_t initial, QWidget *parent)>;
// The platform's colour dialog.
std::optional<uint32_t> PromptTextColour(uint32_t initial, QWidget *parent);

// The text tag's font dialog: Qt's font chooser (scalable fonts; face, style,
// size, underline, strike-out) with a colour choice beside it, which Qt's
// dialog lacks. The colour starts at the tag's, so a new face keeps it. Sizes are shown in
// points and stored as character heights in pixels at 96 dots per inch.
class CTextFontDlg : public QDialog {
    Q_OBJECT
public:
    CTextFontDlg(const render::LogFont &initial, uint32_t colour, QWidget *parent = nullptr);

    FontChoice Choice() const;
    QFontDialog *FontChooser() const { return chooser_; }
    QColor Colour() const { return colour_; }
    void SetColour(const QColor &colour);

    // Runs the dialog modally.
    static std::optional<FontChoice> Prompt(const render::LogFont &initial, uint32_t colour, QWidget *parent);

private:
    void PickColour();

    render::LogFont initial_;
    QFont shownAtStart_;
    QFontDialog *chooser_ = nullptr;
    QPushButton *colourButton_ = nullptr;
    QColor colour_ = Qt::black;
};

} // namespace vormica::dialogs
