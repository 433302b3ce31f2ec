#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace vormica::app {

// The About box: application picture, version line, legal notice, a link to
// the user guide (always shown in the program's help window) and OK.
class CAboutVormica : public QDialog {
    Q_OBJECT
public:
    explicit CAboutVormica(QWidget *parent = nullptr);

    QLabel *VersionLabel() const { return version_; }
    QLabel *NoticeLabel() const { return notice_; }
    QLabel *GuideLink() const { return guideLink_; }
    QPushButton *OkButton() const { return ok_; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    QLabel *version_ = nullptr;
    QLabel *notice_ = nullptr;
    QLabel *guideLink_ = nullptr;
    QPushButton *ok_ = nullptr;
};

} // namespace vormica::app
