/*
 * Lays out a printer list, a print-page button and four millimetre spin boxes, each next to a
 * label giving what the calibration page means for that measure. ShowPrinter asks meant_ for the
 * chosen printer's values and loads them into both the boxes and the expected labels. It runs once
 * at the end of construction and again whenever the printer changes. Answer reads back the printer
 * name, the four box values in Field order, and whether Reset closed the dialog.
 */
#include "dialogs/CPrinterCalibrationDlg.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vormica::dialogs {

namespace str = base::str;

namespace {

QString Millimetres(double value)
{
    // Formats with one decimal in the user's locale: 190 becomes "190.0", or "190,0" where a comma
    // is the decimal sign.
    return QLocale().toString(value, 'f', 1);
}

} // namespace

CPrinterCalibrationDlg::CPrinterCalibrationDlg(const QStringList &printers,
                                               std::function<PrinterSeam::CalibrationValues(const QString &)> meant,
                                               std::function<void(const QString &)> printPage, QWidget *parent)
    : QDialog(parent), meant_(std::move(meant))
{
    setWindowTitle(base::LoadLocalizedString(str::kCalibrationTitle));
    auto *layout = new QVBoxLayout(this);
    auto *howTo = new QLabel(base::LoadLocalizedString(str::kCalibrationHowTo), this);
    howTo->setWordWrap(true);
    layout->addWidget(howTo);

    auto *form = new QFormLayout;
    printer_ = new QComboBox(this);
    printer_->addItems(printers);
    form->addRow(base::LoadLocalizedString(str::kCalibrationPrinter), printer_);
    auto *print = new QPushButton(base::LoadLocalizedString(str::kCalibrationPrintPage), this);
    form->addRow(QString(), print);
    for (int f = 0; f < kFieldCount; ++f) {
        boxes_[f] = new QDoubleSpinBox(this);
        boxes_[f]->setDecimals(1);
        boxes_[f]->setSingleStep(0.5);
        boxes_[f]->setSuffix(QStringLiteral(" mm"));
        // The two scale lengths, the fields up to kVertical, run from 1 to 400 mm; the two cross
        // offsets run from -50 to 100 mm.
        boxes_[f]->setRange(f <= kVertical ? 1.0 : -50.0, f <= kVertical ? 400.0 : 100.0);
        expected_[f] = new QLabel(this);
        auto *row = new QHBoxLayout;
        row->addWidget(boxes_[f]);
        row->addWidget(expected_[f], 1);
        labels_[f] = new QLabel(this);
        labels_[f]->setBuddy(boxes_[f]);
        form->addRow(labels_[f], row);
    }
    layout->addLayout(form);

    QDialogButtonBox *buttons = MakeOkCancel(this);
    QPushButton *reset = buttons->addButton(base::LoadLocalizedString(str::kCalibrationReset),
                                            QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Reset still closes through accept, so exec reports Accepted and the caller must check
    // Answer().reset to tell it apart from OK.
    connect(reset, &QPushButton::clicked, this, [this] {
        reset_ = true;
        accept();
    });
    layout->addWidget(buttons);

    connect(print, &QPushButton::clicked, this, [this, printPage] {
        // Nothing is printed when there is no callback or the printer list is empty, since the
        // current index is then -1.
        if (printPage && printer_->currentIndex() >= 0)
            printPage(printer_->currentText());
    });
    connect(printer_, &QComboBox::currentIndexChanged, this, [this] { ShowPrinter(); });
    ShowPrinter();
}

void CPrinterCalibrationDlg::ShowPrinter()
{
    // With no meant_ callback or no printer, every box starts from a default-constructed
    // CalibrationValues.
    const PrinterSeam::CalibrationValues meant =
        meant_ && printer_->currentIndex() >= 0 ? meant_(printer_->currentText()) : PrinterSeam::CalibrationValues{};
    // Kept in Field order so that values[f] pairs with boxes_[f] and expected_[f].
    const double values[kFieldCount] = {meant.horizontalMm, meant.verticalMm, meant.leftMm, meant.topMm};
    labels_[kHorizontal]->setText(
        base::LoadLocalizedString(str::kCalibrationHorizontal).arg(Millimetres(meant.horizontalMm)));
    labels_[kVertical]->setText(
        base::LoadLocalizedString(str::kCalibrationVertical).arg(Millimetres(meant.verticalMm)));
    labels_[kLeft]->setText(base::LoadLocalizedString(str::kCalibrationLeft));
    labels_[kTop]->setText(base::LoadLocalizedString(str::kCalibrationTop));
    for (int f = 0; f < kFieldCount; ++f) {
        // Changing printer overwrites anything typed with the new printer's values; QDoubleSpinBox
        // clamps each value into its range.
        boxes_[f]->setValue(values[f]);
        expected_[f]->setText(base::LoadLocalizedString(str::kCalibrationExpected).arg(Millimetres(values[f])));
    }
}

PrinterSeam::CalibrationAnswer CPrinterCalibrationDlg::Answer() const
{
    PrinterSeam::CalibrationAnswer answer;
    answer.printer = printer_->currentText();
    answer.measured = {boxes_[kHorizontal]->value(), boxes_[kVertical]->value(), boxes_[kLeft]->value(),
                       boxes_[kTop]->value()};
    answer.reset = reset_;
    return answer;
}

} // namespace vormica::dialogs
