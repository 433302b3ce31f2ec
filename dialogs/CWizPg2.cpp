/*
 * Builds the picture-file page. The path box's text is copied into picturePath_ on every change,
 * and validatePage checks that value before the page can be left. The browse button writes into
 * the box, so a chosen file reaches picturePath_ the same way. The file prompt and the refusal
 * notice default to the real dialogs and can be replaced through the setters.
 */
#include "dialogs/CWizPg2.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/DialogCommon.h"
#include "dialogs/FileDialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vormica::dialogs {

CWizPg2::CWizPg2(QWidget *parent)
    : QWizardPage(parent), prompt_([](QWidget *owner) { return PromptPictureFile(owner); }),
      notice_([](QWidget *owner, const QString &message) { ShowRefusal(owner, message); })
{
    label_ = new QLabel(this);
    pathEdit_ = new QLineEdit(this);
    label_->setBuddy(pathEdit_);
    browse_ = new QToolButton(this);
    browse_->setText(QStringLiteral("..."));

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathEdit_, 1);
    pathRow->addWidget(browse_);

    auto *fields = new QVBoxLayout;
    fields->addWidget(label_);
    fields->addLayout(pathRow);
    fields->addStretch(1);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(MakeDevicePicture(this), 0, Qt::AlignTop);
    layout->addSpacing(8);
    layout->addLayout(fields, 1);

    // The box is the path: what is typed is what Finish returns.
    connect(pathEdit_, &QLineEdit::textChanged, this, [this](const QString &text) { picturePath_ = text; });
    connect(browse_, &QToolButton::clicked, this, &CWizPg2::OnBrowse);
    ApplyTexts();
}

void CWizPg2::ApplyTexts()
{
    label_->setText(base::LoadLocalizedString(base::str::kSelectImage));
}

bool CWizPg2::validatePage()
{
    constexpr qsizetype kLongestNoPicture = 2;
    // Paths of zero to two characters pass unchecked, e.g. an empty box; longer ones must name an
    // existing file, and a directory fails isFile.
    if (picturePath_.size() <= kLongestNoPicture || QFileInfo(picturePath_).isFile())
        return true;
    if (notice_)
        notice_(this, base::LoadLocalizedString(base::str::kImageMissing));
    // Focus and selection let the user retype the refused path at once.
    pathEdit_->setFocus();
    pathEdit_->selectAll();
    return false;
}

void CWizPg2::OnBrowse()
{
    if (!prompt_)
        return;
    // A cancelled or vanished choice leaves what was typed in the box.
    const std::optional<QString> chosen = prompt_(this);
    // Only an existing file replaces the box, stored as an absolute path.
    if (chosen && QFileInfo(*chosen).isFile())
        pathEdit_->setText(QFileInfo(*chosen).absoluteFilePath());
}

} // namespace vormica::dialogs
