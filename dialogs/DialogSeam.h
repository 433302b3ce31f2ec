#pragma once

#include "dialogs/WizardResult.h"
#include "render/TextTag.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace vormica::catalogue {
class Catalogue;
}

namespace vormica::dialogs {

// The case and paper chosen in Page Setup.
struct CaseAndPaper {
    int32_t caseIndex = 0;
    int32_t paperIndex = 0;
    bool operator==(const CaseAndPaper &) const = default;
};

// The two percentages of the Scale dialog (100 = unchanged).
struct ScalePercent {
    float horizontal = 100.0f;
    float vertical = 100.0f;
    bool operator==(const ScalePercent &) const = default;
};

// RecoverDiscard: "Recover" answers Yes, "Discard" No.
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RecoverDiscard };
enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Every dialog and message box a command of the view shows goes through here,
// so tests answer in place of a modal window. Each call is one modal run; an
// empty result means the user cancelled.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;

    // New skin wizard: case and paper from the catalogue, picture path, text tag.
    virtual std::optional<WizardResult> RunNewSkinWizard(const catalogue::Catalogue &catalogue,
                                                         int32_t caseIndex, int32_t paperIndex) = 0;

    // Page Setup: another case model and paper for the current design.
    virtual std::optional<CaseAndPaper> RunPageSetup(const catalogue::Catalogue &catalogue, int32_t caseIndex,
                                                     int32_t paperIndex) = 0;

    // Rotate: the angle in degrees of the selected object.
    virtual std::optional<float> RunRotate(float angle) = 0;

    // Scale: scaleX × 100 and scaleY × 100 of the selected object.
    virtual std::optional<ScalePercent> RunScale(ScalePercent percent) = 0;

    // Zoom: the zoom factor (1.0 = 100 %).
    virtual std::optional<float> RunZoom(float zoomFactor) = 0;

    // Add Text: starts from the design's tag. The result carries the shown
    // flag, the text cut to 75 characters, the font and the colour; width and
    // height are passed through unchanged (the renderer measures them).
    virtual std::optional<render::TextTag> RunAddText(const render::TextTag &current) = 0;

    // Background colour, COLORREF 0x00BBGGRR.
    virtual std::optional<uint32_t> ChooseBackgroundColour(uint32_t initial) = 0;

    // The picture to import (filter string 32877, existing files only).
    virtual std::optional<QString> ChoosePictureFile() = 0;

    // The File > Open and Save As prompts. `filter` is in the string-table form
    // "Name|*.a;*.b|Name|*.*||"; an empty folder means the platform's choice.
    virtual std::optional<QString> ChooseOpenFile(const QString &startFolder, const QString &filter) = 0;
    virtual std::optional<QString> ChooseSaveFile(const QString &startFolder, const QString &suggestedName,
                                                  const QString &filter) = 0;

    // Image > Case Models...: the user's own models, kept in `userModelsPath`.
    // True when they changed. Doubles that never open it keep this default.
    virtual bool RunCaseModels(const catalogue::Catalogue &catalogue, const QString &userModelsPath)
    {
        Q_UNUSED(catalogue);
        Q_UNUSED(userModelsPath);
        return false;
    }

    // A message box; an empty caption means the application's name.
    virtual MessageAnswer ShowMessage(const QString &text, const QString &caption, MessageButtons buttons,
                                      MessageIcon icon = MessageIcon::None) = 0;
};

} // namespace vormica::dialogs
