#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace vormica::dialogs {

// Zoom: 50, 100, 150 or 200 %, or a typed percentage. The box takes 0 to 280;
// below 50 the zoom stays at 50 % while the box keeps what was typed.
class CZoomDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { k50, k100, k150, k200, kCustom, kChoiceCount };
    static constexpr float kMinPercent = 0.0f;
    static constexpr float kMaxPercent = 280.0f;
    static constexpr float kSmallestZoomPercent = 50.0f;

    explicit CZoomDlg(QWidget *parent = nullptr);

    // The current zoom factor (1.0 = 100 %); the box shows it in percent.
    void SetUp(float zoomFactor);
    void SetHelp(std::function<void()> showHelp);
    void SetRefusalReporter(std::function<void(const QString &)> report) { report_ = std::move(report); }

    float Zoom() const { return zoom_; }
    float CustomPercent() const { return customPercent_; }

    QRadioButton *ChoiceButton(Choice choice) const { return choices_[choice]; }
    QLineEdit *CustomEdit() const { return customEdit_; }

    // Reads the box; false (with the message told) when refused.
    bool ReadControls();

private:
    void OnChoice(int id);
    void OnCustomChanged();
    void TakeCustomPercent();

    float zoom_ = 1.0f;
    float customPercent_ = 100.0f;
    QRadioButton *choices_[kChoiceCount] = {};
    QButtonGroup *group_ = nullptr;
    QLineEdit *customEdit_ = nullptr;
    std::function<void(const QString &)> report_;
};

} // namespace vormica::dialogs
