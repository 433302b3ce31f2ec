#pragma once

#include <QMainWindow>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QToolBar;

namespace vormica::view {
class CVormicaView;
}

namespace vormica::app {

class CVormicaDocManager;
struct CommandEntry;
struct CommandTargets;

// A drop-down menu: the string id of its caption and its commands in order;
// 0 is a separator. The items' texts come from the command table.
struct MenuDef {
    int captionId = 0;
    std::vector<int> commandIds;
};

// The menu bar, built from the string table in the user-interface language.
const std::vector<MenuDef> &MenuBarLayout();
// The toolbar's 13 entries in order; 0 is a separator.
const std::vector<int> &ToolbarLayout();

// The main window: menu bar, toolbar and status bar around the workspace view.
// Every command with a text has one QAction, made from its entry in the
// command table; whether it is enabled or checked is set in UpdateCommandUi only.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The close request asks this; false when the close was refused (the
    // save question was cancelled).
    using CloseGuard = std::function<bool()>;

    explicit CMainFrame(QWidget *parent = nullptr);
    ~CMainFrame() override;

    // Builds toolbar, status bar and menu bar; false when a part cannot be made.
    bool OnCreate();

    // The frame owns the view; it becomes the central widget.
    void SetView(view::CVormicaView *view);
    view::CVormicaView *View() const { return view_; }

    // Open, Save and Save As go to the document manager.
    void SetDocManager(CVormicaDocManager *docs) { docs_ = docs; }
    void SetCloseGuard(CloseGuard guard) { closeGuard_ = std::move(guard); }

    // "<name> - Brevant Duzev", marked while the design has unsaved changes;
    // an empty name shows "Untitled".
    void UpdateTitle(const QString &documentName);

    QAction *Action(int commandId) const;
    QToolBar *ToolBar() const { return toolBar_; }
    // The idle text of the status bar ("For Help, press F1").
    QString IdleText() const { return idleText_; }

    // Carries out a command as the menu, toolbar or an accelerator would.
    void OnCommand(int commandId);
    // Sets every action's enabled and checked state from the command table.
    void UpdateCommandUi();
    // The status bar's figure of the picture's pixels per printed inch, with a
    // warning sign and its reason below output::kSoftPrintPpi; hidden for 0.
    void ShowPictureResolution(double pixelsPerInch);
    QLabel *PictureResolutionLabel() const { return resolutionLabel_; }
    // What the commands act on: this frame, its view and the document manager.
    CommandTargets Targets() const;

    bool ToolBarShown() const;
    bool StatusBarShown() const;
    void ToggleToolBar();
    void ToggleStatusBar();
    void OnAppAbout();
    // Edit > Undo History: the steps of the view's history, in a panel beside it.
    void ShowUndoHistory();
    QDockWidget *UndoHistory() const { return undoHistory_; }

    // Opens a dropped design file as if chosen with Open.
    void OnDropFiles(const QStringList &paths);

signals:
    void dropOpenRequested(const QString &path);

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    QAction *MakeAction(const CommandEntry &entry);
    void BuildMenuBar();
    void CreateToolBar();
    void CreateStatusBar();
    // The recent-file entries of the File menu: the list's files, or one
    // greyed "Recent File" while it is empty.
    void UpdateRecentFiles();

    view::CVormicaView *view_ = nullptr;
    QToolBar *toolBar_ = nullptr;
    QLabel *resolutionLabel_ = nullptr;
    QDockWidget *undoHistory_ = nullptr;
    QLabel *selectionLabel_ = nullptr;
    QLabel *zoomLabel_ = nullptr;
    std::map<int, QAction *> actions_;
    std::vector<QMenu *> menus_;
    CVormicaDocManager *docs_ = nullptr;
    CloseGuard closeGuard_;
    QString idleText_;
};

} // namespace vormica::app
