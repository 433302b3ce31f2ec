/*
 * Shows the HTML user guide in a top-level window made of a QTextBrowser with Back, Forward and
 * Home buttons. The buttons drive the browser's own history. The browser's backwardAvailable and
 * forwardAvailable signals switch the buttons on and off, so Back and Forward stay disabled until
 * there is somewhere to go. ShowPage loads a URL and brings the same window to the front each time
 * it is called.
 */
#include "app/CHelpWindow.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace vormica::app {

namespace {

constexpr int kWidth = 820;
constexpr int kHeight = 640;

} // namespace

// Qt::Window makes this a separate top-level window even when a parent is given. It is deleted
// with its parent but never drawn inside it.
CHelpWindow::CHelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CHelpWindow"));
    setWindowTitle(base::LoadLocalizedString(base::str::kHelpWindowTitle));
    // Leaving the help open must not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new QTextBrowser(this);
    // Links with an external scheme are handed to the desktop. Relative links load in the browser
    // and enter its back and forward history.
    browser_->setOpenExternalLinks(true);

    auto *back = new QToolButton(this);
    back->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    back->setEnabled(false);
    auto *forward = new QToolButton(this);
    forward->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    forward->setEnabled(false);
    auto *home = new QToolButton(this);
    home->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    connect(back, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    // Home returns to the first source the browser was given.
    connect(home, &QToolButton::clicked, browser_, &QTextBrowser::home);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addWidget(home);
    buttons->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_, 1);
    resize(kWidth, kHeight);
}

void CHelpWindow::ShowPage(const QUrl &page)
{
    // The page is set before showing, so the first paint already has it. raise and activateWindow
    // bring back a window that is already open but hidden behind others.
    browser_->setSource(page);
    show();
    raise();
    activateWindow();
}

} // namespace vormica::app
