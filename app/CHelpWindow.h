#pragma once

#include <QWidget>

class QTextBrowser;
class QUrl;

namespace vormica::app {

// The program's own window over the HTML user guide, for desktops without a
// browser and for the links of the About box. Links to other sites go to the
// desktop; pages of the guide open here.
class CHelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit CHelpWindow(QWidget *parent = nullptr);

    void ShowPage(const QUrl &page);
    QTextBrowser *Browser() const { return browser_; }

private:
    QTextBrowser *browser_ = nullptr;
};

} // namespace vormica::app
