#pragma once

#include "dialogs/AddTextFontState.h"
#include "dialogs/DialogSeam.h"
#include "dialogs/FileDialogFolder.h"

#include <functional>

class QWidget;

namespace vormica::dialogs {

// The dialog seam as the user sees it: each call runs the real modal dialog
// over `parent`. F1 in any of them calls `showHelp`. It keeps the font state
// that every Add Text dialog of the run shares and the folder the file dialogs
// open in, so one lives as long as the main window.
class CModalDialogs : public DialogSeam {
public:
    explicit CModalDialogs(QWidget *parent, std::function<void()> showHelp = {});

    std::optional<WizardResult> RunNewSkinWizard(const catalogue::Catalogue &catalogue, int32_t caseIndex,
                                                 int32_t paperIndex) override;
    std::optional<CaseAndPaper> RunPageSetup(const catalogue::Catalogue &catalogue, int32_t caseIndex,
                                             int32_t paperIndex) override;
    bool RunCaseModels(const catalogue::Catalogue &catalogue, const QString &userModelsPath) override;
    std::optional<float> RunRotate(float angle) override;
    std::optional<ScalePercent> RunScale(ScalePercent percent) override;
    std::optional<float> RunZoom(float zoomFactor) override;
    std::optional<render::TextTag> RunAddText(const render::TextTag &current) override;
    std::optional<uint32_t> ChooseBackgroundColour(uint32_t initial) override;
    std::optional<QString> ChoosePictureFile() override;
    std::optional<QString> ChooseOpenFile(const QString &startFolder, const QString &filter) override;
    std::optional<QString> ChooseSaveFile(const QString &startFolder, const QString &suggestedName,
                                          const QString &filter) override;
    MessageAnswer ShowMessage(const QString &text, const QString &caption, MessageButtons buttons,
                              MessageIcon icon) override;

private:
    QWidget *parent_;
    std::function<void()> showHelp_;
    AddTextFontState addTextState_;
    FileDialogFolder fileFolder_;
};

} // namespace vormica::dialogs
