/*
 * Implements each dialog-seam call by building the matching dialog on the stack over parent_ and
 * loading it with the caller's values. It then runs the dialog modally and turns OK into a value
 * and Cancel into std::nullopt. RunModal carries the shared steps: the help hook, exec and the
 * read-back. Every Add Text dialog shares addTextState_, and every file prompt shares fileFolder_,
 * including the picture prompt inside the wizard. ShowMessage maps the seam's icon and button
 * kinds onto QMessageBox and maps its result back onto MessageAnswer.
 */
#include "dialogs/CModalDialogs.h"

#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/CAddTextDlg.h"
#include "dialogs/CCaseModelsDlg.h"
#include "dialogs/CPageSetup.h"
#include "dialogs/CRotateDlg.h"
#include "dialogs/CScaleDlg.h"
#include "dialogs/CWizardPropSheet.h"
#include "dialogs/CZoomDlg.h"
#include "dialogs/FileDialogs.h"
#include "render/ColorRef.h"

#include <QColorDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vormica::dialogs {

// showHelp may be empty; it is handed unchanged to each dialog's SetHelp.
CModalDialogs::CModalDialogs(QWidget *parent, std::function<void()> showHelp)
    : parent_(parent), showHelp_(std::move(showHelp))
{
}

namespace {

// One modal run of a value dialog: set up, F1 to the help, shown over its
// parent; on OK the value `read` takes from it, on Cancel none.
template <typename Dialog, typename Read>
auto RunModal(Dialog &dialog, const std::function<void()> &showHelp, Read read)
    -> std::optional<decltype(read(dialog))>
{
    // The help hook goes in before exec, since exec blocks until the dialog closes; `read` runs
    // only after Accepted.
    dialog.SetHelp(showHelp);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return read(dialog);
}

} // namespace

std::optional<WizardResult> CModalDialogs::RunNewSkinWizard(const catalogue::Catalogue &catalogue,
                                                            int32_t caseIndex, int32_t paperIndex)
{
    CWizardPropSheet wizard(parent_);
    // The wizard lists names in the user-interface language, while Page Setup always lists the
    // kNameLcid names.
    wizard.SetUp(ListCaseChoices(catalogue, static_cast<int>(base::GetSelectedLcid())), caseIndex,
                 paperIndex);
    // The prompt captures this and writes to fileFolder_, so a folder picked from inside the
    // wizard is where the next file prompt opens.
    wizard.SetPictureFilePrompt([this](QWidget *parent) { return PromptPictureFile(parent, &fileFolder_); });
    return RunModal(wizard, showHelp_, [](CWizardPropSheet &w) { return w.Result(); });
}

std::optional<CaseAndPaper> CModalDialogs::RunPageSetup(const catalogue::Catalogue &catalogue,
                                                        int32_t caseIndex, int32_t paperIndex)
{
    CPageSetup dialog(parent_);
    dialog.SetUp(ListCaseChoices(catalogue, CPageSetup::kNameLcid), caseIndex, paperIndex);
    return RunModal(dialog, showHelp_, [](CPageSetup &d) {
        return CaseAndPaper{d.CaseIndex(), d.PaperIndex()};
    });
}

bool CModalDialogs::RunCaseModels(const catalogue::Catalogue &catalogue, const QString &userModelsPath)
{
    // No OK or Cancel result is used here: the caller learns only whether the models changed,
    // however the dialog was closed.
    CCaseModelsDlg dialog(catalogue, userModelsPath, parent_);
    dialog.SetHelp(showHelp_);
    dialog.exec();
    return dialog.Changed();
}

std::optional<float> CModalDialogs::RunRotate(float angle)
{
    CRotateDlg dialog(parent_);
    dialog.SetUp(angle);
    return RunModal(dialog, showHelp_, [](CRotateDlg &d) { return d.Angle(); });
}

std::optional<ScalePercent> CModalDialogs::RunScale(ScalePercent percent)
{
    CScaleDlg dialog(parent_);
    dialog.SetUp(percent);
    return RunModal(dialog, showHelp_, [](CScaleDlg &d) { return d.Result(); });
}

std::optional<float> CModalDialogs::RunZoom(float zoomFactor)
{
    CZoomDlg dialog(parent_);
    dialog.SetUp(zoomFactor);
    return RunModal(dialog, showHelp_, [](CZoomDlg &d) { return d.Zoom(); });
}

std::optional<render::TextTag> CModalDialogs::RunAddText(const render::TextTag &current)
{
    CAddTextDlg dialog(addTextState_, parent_);
    dialog.SetUp(current);
    return RunModal(dialog, showHelp_, [](CAddTextDlg &d) { return d.Result(); });
}

std::optional<uint32_t> CModalDialogs::ChooseBackgroundColour(uint32_t initial)
{
    // getColor returns an invalid colour when the user cancels, and that becomes nullopt; the
    // render helpers convert between the stored uint32_t colour and QColor.
    const QColor chosen = QColorDialog::getColor(render::QColorFromColorRef(initial), parent_);
    if (!chosen.isValid())
        return std::nullopt;
    return render::ColorRefFromQColor(chosen);
}

std::optional<QString> CModalDialogs::ChoosePictureFile()
{
    return PromptPictureFile(parent_, &fileFolder_);
}

std::optional<QString> CModalDialogs::ChooseOpenFile(const QString &startFolder, const QString &filter)
{
    return PromptOpenFile(parent_, startFolder, filter, &fileFolder_);
}

std::optional<QString> CModalDialogs::ChooseSaveFile(const QString &startFolder, const QString &suggestedName,
                                                     const QString &filter)
{
    return PromptSaveFile(parent_, startFolder, suggestedName, filter, &fileFolder_);
}

MessageAnswer CModalDialogs::ShowMessage(const QString &text, const QString &caption, MessageButtons buttons,
                                         MessageIcon icon)
{
    QMessageBox box(parent_);
    // An empty caption falls back to the application's display name.
    box.setWindowTitle(caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption);
    box.setText(text);
    switch (icon) {
    case MessageIcon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    // Recover and Discard are custom buttons, so exec's return code is not used for them; the
    // answer comes from clickedButton, and the function returns before the shared exec below.
    case MessageButtons::RecoverDiscard: {
        QPushButton *recover =
            box.addButton(base::LoadLocalizedString(base::str::kRecover), QMessageBox::YesRole);
        QPushButton *discard =
            box.addButton(base::LoadLocalizedString(base::str::kDiscard), QMessageBox::NoRole);
        box.setDefaultButton(recover);
        // Closing the box keeps the design: only Discard throws it away.
        box.setEscapeButton(recover);
        box.exec();
        // Recover gives Yes and Discard gives No; since Escape clicks Recover, closing the box
        // also gives Yes.
        return box.clickedButton() == discard ? MessageAnswer::No : MessageAnswer::Yes;
    }
    }
    // For the standard button sets, exec returns the code of the button that was pressed.
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        // Closing the box is its cancel, or OK when OK is its only button.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

} // namespace vormica::dialogs
