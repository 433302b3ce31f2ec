/*
 * Builds and runs the main window around the workspace view. OnCreate must run first: it makes one
 * QAction per command with a text, then the toolbar, the status bar and the menu bar, which only
 * look those actions up by command id. Every trigger runs the command through RunCommand with the
 * current targets and then calls UpdateCommandUi. That call recomputes each action's enabled,
 * checked and text state, the title's modified mark, the status-bar readouts and the recent-file
 * entries. Dropped design files are passed outward through a signal, and close requests go through
 * the close guard.
 */
#include "app/CMainFrame.h"

#include "app/CAboutVormica.h"
#include "app/CVormicaDocManager.h"
#include "app/CommandTable.h"
#include "app/ShowHelpFile.h"
#include "base/CommandIds.h"
#include "base/LocalizedStrings.h"
#include "base/NativePath.h"
#include "base/RecentFileList.h"
#include "base/StringIds.h"
#include "document/CVormicaDoc.h"
#include "output/DesignOutput.h"
#include "resources/icons/Artwork.h"
#include "view/CVormicaView.h"
#include "view/EditingSession.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QUndoView>

#include <cmath>

namespace vormica::app {

// Built once on first call. Each 0 becomes a separator in BuildMenuBar. The four recent-file ids
// hold places in the File menu whose texts UpdateRecentFiles rewrites.
const std::vector<MenuDef> &MenuBarLayout()
{
    namespace cmd = base::cmd;
    static const std::vector<MenuDef> layout = {
        {base::str::kMenuFile,
         {cmd::kNew, cmd::kOpen, cmd::kSave, cmd::kSaveAs, 0, cmd::kImportImage, 0, cmd::kPageSetup,
          cmd::kPrint, cmd::kPrintPreview, cmd::kPrintOutlineTest, cmd::kExportCutLine, cmd::kPrinterCalibration, 0,
          cmd::kRecentFile1, cmd::kRecentFile2, cmd::kRecentFile3, cmd::kRecentFile4, 0, cmd::kExit}},
        {base::str::kMenuEdit,
         {cmd::kUndo, cmd::kRedo, cmd::kUndoHistory, 0, cmd::kAddText, cmd::kBackgroundColor}},
        {base::str::kMenuView,
         {cmd::kPreviewSkin, cmd::kViewToolbar, cmd::kViewStatusBar, cmd::kZoom, cmd::kZoomToFit,
          cmd::kActualSize}},
        {base::str::kMenuImage, {cmd::kDefaultPosition, cmd::kRotate, cmd::kScale, 0, cmd::kCaseModels}},
        {base::str::kMenuHelp, {cmd::kAbout, cmd::kHelpContents}},
    };
    return layout;
}

// Zoom In and Zoom Out appear here but not in the menus. An id with no action is skipped by
// CreateToolBar.
const std::vector<int> &ToolbarLayout()
{
    static const std::vector<int> layout = {base::cmd::kNew,
                                            base::cmd::kOpen,
                                            base::cmd::kSave,
                                            0,
                                            base::cmd::kPreviewSkin,
                                            base::cmd::kDefaultPosition,
                                            base::cmd::kAddText,
                                            0,
                                            base::cmd::kZoomIn,
                                            base::cmd::kZoomOut,
                                            0,
                                            base::cmd::kPrint,
                                            base::cmd::kAbout};
    return layout;
}

CMainFrame::CMainFrame(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    setWindowIcon(artwork::AppIcon());
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame() = default;

bool CMainFrame::OnCreate()
{
    // One action per command with a text, made before the bars that show them.
    for (const CommandEntry &entry : CommandTable())
        if (entry.textId != 0)
            MakeAction(entry);

    CreateToolBar();
    // A part that cannot be made ends creation before the menus are built.
    if (!toolBar_)
        return false;
    CreateStatusBar();
    if (!statusBar())
        return false;
    BuildMenuBar();
    UpdateTitle(QString());
    // Sets the first enabled and checked states from the command table, before the window is
    // shown.
    UpdateCommandUi();
    return true;
}

QAction *CMainFrame::MakeAction(const CommandEntry &entry)
{
    auto *action = new QAction(base::LoadLocalizedString(entry.textId), this);
    // The object name and the data both carry the command id, so an action can be found by name or
    // mapped back to its command.
    action->setObjectName(QStringLiteral("command%1").arg(entry.id));
    action->setData(entry.id);
    // The prompt of a command is the string whose id is the command id; the
    // menus show the first of its keys, the toolbar's tooltip the prompt and key.
    const QString prompt = base::LoadLocalizedString(entry.id);
    action->setStatusTip(prompt);
    if (entry.keys)
        action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(entry.keys)));
    const QString keys = action->shortcut().toString(QKeySequence::NativeText);
    // For example, with prompt "Save" and key Ctrl+S the tooltip reads "Save (Ctrl+S)". An entry
    // without keys gets the bare prompt.
    action->setToolTip(keys.isEmpty() ? prompt : QStringLiteral("%1 (%2)").arg(prompt, keys));
    if (entry.icon)
        action->setIcon(artwork::ToolbarIcon(entry.icon));
    // Icons show on the toolbar but not in the menus.
    action->setIconVisibleInMenu(false);
    action->setCheckable(entry.checkable);
    // NoRole stops Qt on macOS from moving items such as About or Exit into the application menu
    // because of their text.
    action->setMenuRole(QAction::NoRole);
    // The whole UI is refreshed after each command, because one command can change the state of
    // any other.
    connect(action, &QAction::triggered, this, [this, &entry] {
        RunCommand(entry.id, Targets());
        UpdateCommandUi();
    });
    // A second entry with the same id replaces the earlier action in the map. The earlier action
    // stays a child of the frame.
    actions_[entry.id] = action;
    return action;
}

void CMainFrame::BuildMenuBar()
{
    QMenuBar *bar = menuBar();
    // The old menus are removed from the bar and deleted before new ones are made, so calling this
    // again leaves no stale menus behind.
    bar->clear();
    for (QMenu *old : menus_)
        delete old;
    menus_.clear();
    for (const MenuDef &def : MenuBarLayout()) {
        auto *menu = new QMenu(base::LoadLocalizedString(def.captionId), bar);
        menu->setObjectName(QStringLiteral("menu%1").arg(def.captionId));
        for (int commandId : def.commandIds) {
            if (commandId == 0)
                menu->addSeparator();
            else
                menu->addAction(Action(commandId));
        }
        // States are recomputed just before a menu opens, so its enabled and checked marks are
        // current even if nothing else triggered an update.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUi);
        bar->addMenu(menu);
        menus_.push_back(menu);
    }
}

void CMainFrame::CreateToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolbar128"));
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The filter goes on the bar and on each tool button. eventFilter passes every event on to
    // QMainWindow.
    toolBar_->installEventFilter(this);
    for (int commandId : ToolbarLayout()) {
        if (commandId == 0) {
            toolBar_->addSeparator();
            continue;
        }
        if (QAction *action = Action(commandId)) {
            toolBar_->addAction(action);
            if (QWidget *button = toolBar_->widgetForAction(action))
                button->installEventFilter(this);
        }
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CMainFrame::CreateStatusBar()
{
    // The idle text is loaded once and kept, so both the messageChanged handler below and event()
    // can fall back to it.
    idleText_ = base::LoadLocalizedString(base::str::kIdleMessage);
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // When a temporary message is cleared, by timeout or clearMessage, the idle text is put back.
    connect(bar, &QStatusBar::messageChanged, this, [this, bar](const QString &message) {
        if (message.isEmpty())
            bar->showMessage(idleText_);
    });
    bar->showMessage(idleText_);
    resolutionLabel_ = new QLabel(bar);
    resolutionLabel_->setObjectName(QStringLiteral("pictureResolution"));
    // Stays hidden until ShowPictureResolution receives a positive figure.
    resolutionLabel_->hide();
    bar->addPermanentWidget(resolutionLabel_);
    // The selection's place and size, and the zoom, stay on the right.
    selectionLabel_ = new QLabel(bar);
    selectionLabel_->setObjectName(QStringLiteral("selectionReadout"));
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setObjectName(QStringLiteral("zoomLevel"));
    // Permanent widgets are placed in the order they are added, so the zoom level ends at the far
    // right.
    bar->addPermanentWidget(selectionLabel_);
    bar->addPermanentWidget(zoomLabel_);
}

void CMainFrame::ShowPictureResolution(double pixelsPerInch)
{
    if (!resolutionLabel_)
        return;
    // The negated test is also true for NaN, which fails every comparison. Zero, negative and NaN
    // values all hide the label.
    if (!(pixelsPerInch > 0.0)) {
        resolutionLabel_->hide();
        return;
    }
    // Rounded and grouped in the user's locale, so 1234.6 shows as 1,235 in an English locale.
    const QString ppi = QLocale().toString(std::lround(pixelsPerInch));
    const bool soft = pixelsPerInch < output::kSoftPrintPpi;
    const QString text = base::LoadLocalizedString(base::str::kPictureResolution).arg(ppi);
    if (soft) {
        // The warning sign before the figure, the reason in the tooltip.
        const int size = resolutionLabel_->fontMetrics().height();
        const QPixmap sign = style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        sign.save(&buffer, "PNG");
        resolutionLabel_->setText(QStringLiteral("<img src=\"data:image/png;base64,%1\" height=\"%2\"> %3")
                                      .arg(QString::fromLatin1(png.toBase64()))
                                      .arg(size)
                                      .arg(text.toHtmlEscaped()));
        resolutionLabel_->setToolTip(base::LoadLocalizedString(base::str::kPictureResolutionLow)
                                         .arg(ppi, QLocale().toString(int(output::kSoftPrintPpi))));
    } else {
        resolutionLabel_->setText(text);
        resolutionLabel_->setToolTip(base::LoadLocalizedString(base::str::kPictureResolutionFine).arg(ppi));
    }
    // A dynamic property records which form is shown.
    resolutionLabel_->setProperty("soft", soft);
    resolutionLabel_->show();
}

void CMainFrame::SetView(view::CVormicaView *view)
{
    view_ = view;
    // setCentralWidget hands ownership to QMainWindow, which deletes any earlier central widget.
    setCentralWidget(view);
    if (view) {
        // Connections are made only for a non-null view. A null view leaves view_ null, so later
        // updates skip the parts that need a view.
        connect(view, &view::CVormicaView::commandStateChanged, this, &CMainFrame::UpdateCommandUi);
        connect(view, &view::CVormicaView::pictureResolutionChanged, this, &CMainFrame::ShowPictureResolution);
        connect(view, &view::CVormicaView::helpRequested, this, [] { ShowHelpFile(); });
    }
    UpdateCommandUi();
}

void CMainFrame::UpdateTitle(const QString &documentName)
{
    const QString name =
        documentName.isEmpty() ? base::LoadLocalizedString(base::str::kUntitled) : documentName;
    const QString appTitle =
        base::LoadLocalizedString(base::str::kDocTemplate).section(QLatin1Char('\n'), 0, 0);
    // The "[*]" placeholder is where Qt shows the mark set by setWindowModified. The application
    // name is the text before the first newline of the document template string.
    setWindowTitle(name + QStringLiteral("[*] - ") + appTitle);
}

QAction *CMainFrame::Action(int commandId) const
{
    auto found = actions_.find(commandId);
    return found == actions_.end() ? nullptr : found->second;
}

CommandTargets CMainFrame::Targets() const
{
    // The const_cast is needed because commands need a mutable frame while this accessor is const.
    // The view and the manager may be null.
    return {const_cast<CMainFrame *>(this), view_, docs_};
}

void CMainFrame::UpdateCommandUi()
{
    const CommandTargets targets = Targets();
    for (auto &[commandId, action] : actions_) {
        const CommandEntry *entry = FindCommand(commandId);
        // An action without a table entry gets a default-constructed CommandState.
        const CommandState state = entry ? StateOf(*entry, targets) : CommandState{};
        action->setEnabled(state.enabled);
        // Only checkable actions have their check mark set.
        if (action->isCheckable())
            action->setChecked(state.checked);
        // Where an entry has a text function, it replaces the action's text on every update.
        if (entry && entry->text)
            action->setText(entry->text(targets));
    }
    // If there is no view or no document, the modified mark is cleared.
    setWindowModified(view_ && view_->Document() && view_->Document()->IsModified());
    // Without a view, both readouts keep their last text.
    if (selectionLabel_ && view_) {
        selectionLabel_->setText(view_->Session().SelectionReadout());
        zoomLabel_->setText(view_->View().ZoomText());
    }
    UpdateRecentFiles();
}

void CMainFrame::UpdateRecentFiles()
{
    static constexpr int kIds[] = {base::cmd::kRecentFile1, base::cmd::kRecentFile2, base::cmd::kRecentFile3,
                                   base::cmd::kRecentFile4};
    const base::RecentFileList *recent = docs_ ? docs_->RecentFiles() : nullptr;
    const QStringList files = recent ? recent->Files() : QStringList();
    // For example, with two files, entries 1 and 2 read "&1 a.vormica" and "&2 b.vormica", and
    // entries 3 and 4 are hidden. With no files, only entry 1 is shown, with the generic text.
    for (int i = 0; i < int(std::size(kIds)); ++i) {
        QAction *action = Action(kIds[i]);
        if (!action)
            continue;
        if (i < files.size()) {
            // "&1 name.vormica"; the status bar shows where it lies.
            QString name = QFileInfo(files[i]).fileName();
            // A lone '&' would become a mnemonic marker, so it is doubled to show as typed.
            name.replace(QLatin1Char('&'), QStringLiteral("&&"));
            action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
            action->setStatusTip(base::DisplayPath(files[i]));
            action->setVisible(true);
        } else {
            // An empty list shows one greyed "Recent File".
            action->setText(base::LoadLocalizedString(base::str::kItemRecentFile));
            action->setStatusTip(QString());
            action->setVisible(i == 0);
        }
    }
}

void CMainFrame::ShowUndoHistory()
{
    if (!view_)
        return;
    // The panel is made on first use and reused after that. Its QUndoView watches the history
    // stack of the view present at that moment.
    if (!undoHistory_) {
        undoHistory_ = new QDockWidget(view::EditingSession::StepName(base::str::kItemUndoHistory), this);
        undoHistory_->setObjectName(QStringLiteral("undoHistory"));
        auto *list = new QUndoView(&view_->Session().History(), undoHistory_);
        // The empty label names the clean starting point at the top of the list.
        list->setEmptyLabel(base::LoadLocalizedString(base::str::kHistoryStart));
        undoHistory_->setWidget(list);
        addDockWidget(Qt::RightDockWidgetArea, undoHistory_);
    }
    undoHistory_->show();
    undoHistory_->raise();
}

void CMainFrame::OnCommand(int commandId)
{
    RunCommand(commandId, Targets());
    UpdateCommandUi();
}

bool CMainFrame::ToolBarShown() const
{
    // isVisibleTo(this) judges visibility against the frame, so the answer stays right while the
    // frame itself is hidden.
    return toolBar_ && toolBar_->isVisibleTo(this);
}

bool CMainFrame::StatusBarShown() const
{
    return statusBar()->isVisibleTo(this);
}

void CMainFrame::ToggleToolBar()
{
    if (toolBar_)
        toolBar_->setVisible(!ToolBarShown());
}

void CMainFrame::ToggleStatusBar()
{
    statusBar()->setVisible(!StatusBarShown());
}

void CMainFrame::OnAppAbout()
{
    // The dialog lives on the stack. exec blocks until it is closed, and the dialog is destroyed
    // on return.
    CAboutVormica about(this);
    about.exec();
}

bool CMainFrame::event(QEvent *e)
{
    // An empty prompt means the pointer left a command: show the idle text.
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(e)->tip();
        statusBar()->showMessage(tip.isEmpty() ? idleText_ : tip);
        // Returning true keeps QMainWindow from handling the tip a second time.
        return true;
    }
    return QMainWindow::event(e);
}

bool CMainFrame::eventFilter(QObject *watched, QEvent *e)
{
    return QMainWindow::eventFilter(watched, e);
}

void CMainFrame::closeEvent(QCloseEvent *e)
{
    // Without a guard the window closes. A guard that returns false keeps the window open.
    if (closeGuard_ && !closeGuard_()) {
        e->ignore();
        return;
    }
    e->accept();
}

namespace {

// Keeps only local files whose suffix is "vormica" in any letter case, in drop order. Remote URLs
// and other files are ignored.
QStringList DroppedDesigns(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = url.toLocalFile();
        if (QFileInfo(path).suffix().compare(QLatin1String("vormica"), Qt::CaseInsensitive) == 0)
            paths << path;
    }
    return paths;
}

} // namespace

void CMainFrame::dragEnterEvent(QDragEnterEvent *e)
{
    // A drag without any design is left unaccepted, so Qt refuses the drop.
    if (!DroppedDesigns(e->mimeData()).isEmpty())
        e->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent *e)
{
    const QStringList paths = DroppedDesigns(e->mimeData());
    if (paths.isEmpty())
        return;
    e->acceptProposedAction();
    OnDropFiles(paths);
}

void CMainFrame::OnDropFiles(const QStringList &paths)
{
    // One design at a time: the first dropped file is the one opened.
    if (paths.isEmpty())
        return;
    activateWindow();
    // The frame opens nothing itself: the receiver of dropOpenRequested does. Any paths after the
    // first are ignored.
    emit dropOpenRequested(paths.first());
    UpdateCommandUi();
}

} // namespace vormica::app
