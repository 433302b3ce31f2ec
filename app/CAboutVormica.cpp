/*
 * Builds the About dialog: a picture column, a stack of localized texts with a rich-text link into
 * the user guide, and a default OK button that accepts the dialog. Activating the link passes its
 * href to ShowHelpWindow, while F1 opens the help through ShowHelpFile. Every other key goes to
 * QDialog, so Enter and Escape keep their usual dialog meaning.
 */
#include "app/CAboutVormica.h"

#include "app/ShowHelpFile.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "resources/icons/Artwork.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vormica::app {

CAboutVormica::CAboutVormica(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CAboutVormica"));
    setWindowTitle(base::LoadLocalizedString(base::str::kAboutTitle));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("icon128"));
    // The application icon, drawn from its SVG at the screen's pixel ratio.
    picture->setPixmap(artwork::AppIcon().pixmap(QSize(48, 48), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignTop);

    version_ = new QLabel(base::LoadLocalizedString(base::str::kVersionLine), this);
    version_->setObjectName(QStringLiteral("static1039"));
    notice_ = new QLabel(base::LoadLocalizedString(base::str::kLegalNotice), this);
    notice_->setObjectName(QStringLiteral("static1042"));
    guideLink_ = new QLabel(this);
    guideLink_->setObjectName(QStringLiteral("guideLink"));
    guideLink_->setTextFormat(Qt::RichText);
    // The localized title is HTML-escaped because it sits inside rich text. The href "index.html"
    // is exactly what linkActivated hands on, so a click opens the guide's first page.
    guideLink_->setText(QStringLiteral("<a href=\"index.html\">%1</a>")
                            .arg(base::LoadLocalizedString(base::str::kHelpWindowTitle).toHtmlEscaped()));
    connect(guideLink_, &QLabel::linkActivated, this, [](const QString &page) { ShowHelpWindow(page); });
    ok_ = new QPushButton(base::LoadLocalizedString(base::str::kOk), this);
    ok_->setObjectName(QStringLiteral("button1"));
    // As the default button, OK is pressed by Enter even while focus is on another widget of the
    // dialog.
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    auto *texts = new QVBoxLayout;
    texts->addWidget(version_);
    texts->addWidget(notice_);
    texts->addWidget(guideLink_);
    texts->addStretch(1);

    auto *row = new QHBoxLayout;
    row->addWidget(picture);
    row->addSpacing(12);
    row->addLayout(texts, 1);
    row->addWidget(ok_, 0, Qt::AlignTop);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    // SetFixedSize makes the dialog exactly as large as its contents, so the user cannot resize
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAboutVormica::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F1) {
        ShowHelpFile();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vormica::app
