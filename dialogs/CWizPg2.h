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

// Says why a page cannot be left (a message box; tests record it).
using PageNotice = std::function<void(QWidget *parent, const QString &message)>;

// Wizard page 2: the picture file. A path naming no file is said at once and
// keeps the wizard on this page; whether the file is a picture the view says
// after Finish.
class CWizPg2 : public QWizardPage {
    Q_OBJECT
public:
    explicit CWizPg2(QWidget *parent = nullptr);

    void ApplyTexts();
    void SetFilePrompt(PictureFilePrompt prompt) { prompt_ = std::move(prompt); }
    void SetNotice(PageNotice notice) { notice_ = std::move(notice); }
    // False, after "The image file you entered does not exist.", for a path
    // that names no file; a path of two characters or fewer is no picture.
    bool validatePage() override;

    QString PicturePath() const { return picturePath_; }

    QLineEdit *PathEdit() const { return pathEdit_; }
    QToolButton *BrowseButton() const { return browse_; }

private:
    void OnBrowse();

    QString picturePath_;
    PictureFilePrompt prompt_;
    PageNotice notice_;
    QLabel *label_ = nullptr;
    QLineEdit *pathEdit_ = nullptr;
    QToolButton *browse_ = nullptr;
};

} // namespace vormica::dialogs
