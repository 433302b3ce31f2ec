#pragma once

#include "dialogs/DialogSeam.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;

namespace vormica::dialogs {

// Scale: the horizontal and vertical percentages, each from 1 to 1000. Both
// are checked at OK; a refused one keeps the dialog open.
class CScaleDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr float kMinPercent = 1.0f;
    static constexpr float kMaxPercent = 1000.0f;

    explicit CScaleDlg(QWidget *parent = nullptr);

    // scaleX × 100 and scaleY × 100 of the selected object.
    void SetUp(ScalePercent percent);
    void SetHelp(std::function<void()> showHelp);
    // How a refused number is told; a warning box unless replaced.
    void SetRefusalReporter(std::function<void(const QString &)> report) { report_ = std::move(report); }

    ScalePercent Result() const { return percent_; }

    QLineEdit *HorizontalEdit() const { return horizontalEdit_; }
    QLineEdit *VerticalEdit() const { return verticalEdit_; }

    // Reads both boxes; false (with the message told) when one is refused.
    bool ReadControls();

private:
    ScalePercent percent_;
    QLineEdit *horizontalEdit_ = nullptr;
    QLineEdit *verticalEdit_ = nullptr;
    std::function<void(const QString &)> report_;
};

} // namespace vormica::dialogs
