#pragma once

#include "dialogs/PrinterSeam.h"

#include <QDialog>

#include <array>

class QComboBox;
class QDoubleSpinBox;
class QLabel;

namespace vormica::dialogs {

// Printer Calibration: choose a printer, print its calibration page, and
// enter what a ruler shows on it: the horizontal and the vertical scale's
// length and the top-left cross's distance from the sheet's left and top
// edges. Each box starts at what the page means, so OK unchanged is no
// correction; Reset forgets the printer's correction.
class CPrinterCalibrationDlg : public QDialog {
    Q_OBJECT
public:
    enum Field { kHorizontal, kVertical, kLeft, kTop, kFieldCount };

    CPrinterCalibrationDlg(const QStringList &printers,
                           std::function<PrinterSeam::CalibrationValues(const QString &)> meant,
                           std::function<void(const QString &)> printPage, QWidget *parent = nullptr);

    PrinterSeam::CalibrationAnswer Answer() const;
    QComboBox *PrinterBox() const { return printer_; }
    QDoubleSpinBox *FieldBox(Field field) const { return boxes_[field]; }

private:
    void ShowPrinter();

    std::function<PrinterSeam::CalibrationValues(const QString &)> meant_;
    QComboBox *printer_ = nullptr;
    std::array<QDoubleSpinBox *, kFieldCount> boxes_{};
    std::array<QLabel *, kFieldCount> labels_{};
    std::array<QLabel *, kFieldCount> expected_{};
    bool reset_ = false;
};

} // namespace vormica::dialogs
