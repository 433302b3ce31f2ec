// Not a test: renders every dialog and wizard page in one language to PNG
// files, for looking at the layouts (run under xvfb-run for real fonts).
//   dialog_gallery <lcid hex, e.g. 0407> <output folder> [catalogue file]
#include "base/LanguageSelection.h"
#include "catalogue/Catalogue.h"
#include "catalogue/UserCatalogue.h"
#include "dialogs/AddTextFontState.h"
#include "dialogs/CAddTextDlg.h"
#include "dialogs/CCaseModelEditDlg.h"
#include "dialogs/CCaseModelsDlg.h"
#include "dialogs/CPageSetup.h"
#include "dialogs/CPrinterCalibrationDlg.h"
#include "dialogs/CRotateDlg.h"
#include "dialogs/CScaleDlg.h"
#include "dialogs/CTextFontDlg.h"
#include "dialogs/CTextTagControls.h"
#include "dialogs/CWizPg3.h"
#include "dialogs/CWizardPropSheet.h"
#include "dialogs/CZoomDlg.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTranslator>
#include <QWidget>

#include <cstdio>

using namespace vormica;
using namespace vormica::dialogs;

namespace {

// adjustSize fits the window to its contents and processEvents lets pending layout and paint
// events run, so grab() captures the finished layout; the path and pixel size are printed for each
// shot.
void Shoot(QWidget &window, const QString &folder, const QString &name)
{
    window.show();
    window.adjustSize();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    window.grab().save(path);
    std::printf("%s %dx%d\n", qPrintable(path), window.width(), window.height());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    // The language and output folder are required; without them usage is printed and the exit
    // status is 2.
    if (argc < 3) {
        std::fprintf(stderr, "usage: dialog_gallery <lcid hex> <folder> [catalogue]\n");
        return 2;
    }
    // Read as hexadecimal; text that does not parse gives 0.
    const uint32_t lcid = QString::fromLocal8Bit(argv[1]).toUInt(nullptr, 16);
    QTranslator qtTranslator;
    // Selected before any dialog is built, so every widget below loads its strings in this
    // language.
    base::SelectLanguage(static_cast<int32_t>(lcid), 0x0409, {}, &qtTranslator);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    // mkpath creates the folder and any missing parents, and leaves an existing folder as is.
    QDir().mkpath(folder);
    // File name prefix: the language as at least four zero-padded hex digits and a hyphen; 0x407
    // gives "0407-".
    const QString tag = QStringLiteral("%1-").arg(lcid, 4, 16, QLatin1Char('0'));

    // Without the optional third argument the catalogue stays unloaded, and the case lists below
    // are built from it as it is.
    catalogue::Catalogue catalogue;
    if (argc > 3)
        catalogue.Load(QString::fromLocal8Bit(argv[3]));

    {
        // The calibration lookup returns the same fixed values for any printer name, so no printer
        // is needed; each block destroys its dialog before the next is built.
        CPrinterCalibrationDlg calibration(
            {QStringLiteral("Office Laser")},
            [](const QString &) { return PrinterSeam::CalibrationValues{100, 100, 6.4, 10.0}; }, {});
        calibration.show();
        Shoot(calibration, folder, tag + QStringLiteral("printer-calibration"));
    }
    {
        // Shot on each of its three pages, then again with the text frame checked and text typed,
        // to show both states of the text controls.
        CWizardPropSheet wizard;
        wizard.SetUp(ListCaseChoices(catalogue, static_cast<int>(base::GetSelectedLcid())), 0, 0);
        wizard.show();
        Shoot(wizard, folder, tag + QStringLiteral("wizard-1"));
        wizard.next();
        Shoot(wizard, folder, tag + QStringLiteral("wizard-2"));
        wizard.next();
        Shoot(wizard, folder, tag + QStringLiteral("wizard-3"));
        wizard.TextPage()->Controls()->Frame()->setChecked(true);
        wizard.TextPage()->Controls()->TextEdit()->setText(QStringLiteral("My own skin"));
        Shoot(wizard, folder, tag + QStringLiteral("wizard-3-checked"));
    }
    {
        CPageSetup dialog;
        // Page Setup lists case names in the language CPageSetup::kNameLcid, not the selected
        // interface language.
        dialog.SetUp(ListCaseChoices(catalogue, CPageSetup::kNameLcid), 0, 0);
        Shoot(dialog, folder, tag + QStringLiteral("page-setup"));
    }
    {
        CRotateDlg dialog;
        dialog.SetUp(0.0f);
        Shoot(dialog, folder, tag + QStringLiteral("rotate"));
    }
    {
        CScaleDlg dialog;
        Shoot(dialog, folder, tag + QStringLiteral("scale"));
    }
    {
        CZoomDlg dialog;
        dialog.SetUp(1.0f);
        Shoot(dialog, folder, tag + QStringLiteral("zoom"));
    }
    {
        AddTextFontState state;
        CAddTextDlg dialog(state);
        render::TextTag textTag;
        textTag.shown = 1;
        textTag.text = QStringLiteral("Greetings from the beach");
        dialog.SetUp(textTag);
        Shoot(dialog, folder, tag + QStringLiteral("add-text"));
        // The same dialog is set up again from the tag with shown cleared, capturing the hidden
        // state after the shown one.
        textTag.shown = 0;
        dialog.SetUp(textTag);
        Shoot(dialog, folder, tag + QStringLiteral("add-text-off"));
    }
    {
        CTextFontDlg dialog(render::LogFont{}, 0);
        Shoot(dialog, folder, tag + QStringLiteral("font"));
    }
    {
        CCaseModelEditDlg dialog;
        catalogue::CaseModelMeasures measures;
        measures.name = QStringLiteral("Desk phone");
        measures.widthMm = 150;
        measures.heightMm = 72;
        measures.cornerRadiusMm = 8;
        measures.cutOuts = {{catalogue::CutOut::Shape::Circle, 10, 8, 12, 12, 0},
                            {catalogue::CutOut::Shape::RoundedRect, 30, 6, 20, 10, 3}};
        dialog.SetMeasures(measures);
        Shoot(dialog, folder, tag + QStringLiteral("case-model"));
        // A radius of 40 and a width of 0 are typed after the measures are set, for the shot named
        // refused.
        dialog.RadiusEdit()->setText(QStringLiteral("40"));
        dialog.WidthEdit()->setText(QStringLiteral("0"));
        Shoot(dialog, folder, tag + QStringLiteral("case-model-refused"));
    }
    {
        // The dialog is built from a catalogue and a file path, so one user model is saved to a
        // temporary file first; the file lasts until dir leaves the block.
        QTemporaryDir dir;
        catalogue::UserCatalogue user;
        catalogue::CaseModelMeasures measures;
        measures.name = QStringLiteral("Desk phone");
        measures.widthMm = 150;
        measures.heightMm = 72;
        measures.cornerRadiusMm = 8;
        user.models = {measures};
        const QString path = dir.filePath(QStringLiteral("case-models.xml"));
        user.Save(path);
        CCaseModelsDlg dialog(catalogue, path);
        Shoot(dialog, folder, tag + QStringLiteral("case-models"));
    }
    return 0;
}
