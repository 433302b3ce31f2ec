#pragma once

#include <QDialog>

#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vormica::dialogs {

// Rotate: 0, 90, 180 or 270 degrees, or a typed angle. Typing never brings a
// message: what cannot be read keeps the previous custom angle.
class CRotateDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { k0, k90, k180, k270, kCustom, kChoiceCount };

    explicit CRotateDlg(QWidget *parent = nullptr);

    // The selected object's angle; OK without a choice returns it.
    void SetUp(float angle);
    void SetHelp(std::function<void()> showHelp);

    float Angle() const { return angle_; }
    float CustomAngle() const { return customAngle_; }

    QRadioButton *ChoiceButton(Choice choice) const { return choices_[choice]; }
    QLineEdit *CustomEdit() const { return customEdit_; }

private:
    void OnChoice(int id);
    void OnCustomChanged();

    float angle_ = 0.0f;
    float customAngle_ = 0.0f;
    QString customText_;
    QRadioButton *choices_[kChoiceCount] = {};
    QButtonGroup *group_ = nullptr;
    QLineEdit *customEdit_ = nullptr;
    QLabel *degrees_ = nullptr;
};

} // namespace vormica::dialogs
