#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vormica::dialogs {

// Rotate: a preset angle or a custom one from -360 to 360 degrees, typed in
// the user's own number form. The box starts with the current angle; what is
// not a number in range is refused at OK with the range message, and the
// dialog stays open.
class CRotateDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { k0, k90, k180, k270, kCustom, kChoiceCount };
    static constexpr float kMinAngle = -360.0f;
    static constexpr float kMaxAngle = 360.0f;

    explicit CRotateDlg(QWidget *parent = nullptr);

    // The selected object's angle; OK without a choice returns it.
    void SetUp(float angle);
    void SetHelp(std::function<void()> showHelp);
    // How a refused number is told; a warning box unless replaced.
    void SetRefusalReporter(std::function<void(const QString &)> report) { report_ = std::move(report); }

    float Angle() const { return angle_; }
    float CustomAngle() const { return customAngle_; }

    QRadioButton *ChoiceButton(Choice choice) const { return choices_[choice]; }
    QLineEdit *CustomEdit() const { return customEdit_; }

private:
    void OnChoice(int id);
    void OnCustomChanged();

    float angle_ = 0.0f;
    float customAngle_ = 0.0f;
    std::function<void(const QString &)> report_;
    QRadioButton *choices_[kChoiceCount] = {};
    QButtonGroup *group_ = nullptr;
    QLineEdit *customEdit_ = nullptr;
    QLabel *degrees_ = nullptr;
};

} // namespace vormica::dialogs
