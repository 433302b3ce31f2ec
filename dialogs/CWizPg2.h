#pragma once

#include <QWizardPage>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace vormica::dialogs {

// Asks for an existing picture file; empty when cancelled.
using PictureFilePrompt = std::function<std::optional<QString>(QWidget *parent)>;

// Wizard page 2: the picture file. The path is not checked here; the view
// reports a missing file after Finish.
class CWizPg2 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizPg2(QWidget *parent = nullptr);

    void ApplyTexts();
    void SetFilePrompt(PictureFilePrompt prompt) { prompt_ = std::move(prompt); }

    QString PicturePath() const { return picturePath_; }

    QLineEdit *PathEdit() const { return pathEdit_; }
    QToolButton *BrowseButton() const { return browse_; }

private:
    void OnBrowse();

    QString picturePath_;
    PictureFilePrompt prompt_;
    QLabel *label_ = nullptr;
    QLineEdit *pathEdit_ = nullptr;
    QToolButton *browse_ = nullptr;
};

} // namespace vormica::dialogs
