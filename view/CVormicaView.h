#pragma once

#include "view/DesignCommands.h"
#include "view/EditingSession.h"
#include "view/FirstPaintRules.h"
#include "view/ViewCatalogue.h"
#include "view/ViewNavigation.h"
#include "view/ViewOutput.h"
#include "view/ViewServices.h"
#include "view/Workspace.h"

#include <QAbstractScrollArea>
#include <QFutureWatcher>

#include <memory>
#include <optional>

class QPainter;

namespace vormica::view {

// The workspace window: shows the Workspace's composition with the selection
// frame over it, scrolls, and forwards the pointer and keys to the
// EditingSession and ViewNavigation and the commands to DesignCommands,
// acting on what each reports in Apply(). Split by aspect:
//   CVormicaView.cpp           state, zoom, scrolling, events
//   CVormicaView_Paint.cpp     paint and the first-paint rules
//   CVormicaView_Mouse.cpp     pointer, pointer shapes, keys
//   CVormicaView_Commands.cpp  the window's own commands, dropped pictures
class CVormicaView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int32_t kScrollRange = Workspace::kScrollRange;

    // Loads the catalogue from `cataloguePath`, and the user's own models from
    // `userModelsPath` after it; a catalogue that cannot be loaded leaves
    // Catalogue() null and the workspace empty.
    explicit CVormicaView(const QString &cataloguePath, QWidget *parent = nullptr,
                          const QString &userModelsPath = QString());
    ~CVormicaView() override;

    void SetDocument(document::CVormicaDoc *doc);
    document::CVormicaDoc *Document() const { return session_.Document(); }
    void SetServices(ViewServices services);
    const ViewServices &Services() const { return services_; }

    // The framework calls this after New and Open: scroll set-up and a repaint.
    void OnInitialUpdate();

    EditingSession &Session() { return session_; }
    const EditingSession &Session() const { return session_; }
    DesignCommands &Commands() { return commands_; }
    // Null when the catalogue could not be loaded.
    const catalogue::Catalogue *Catalogue() const { return catalogue_.Catalogue(); }
    const ViewCatalogue &Catalogues() const { return catalogue_; }
    // Reads the user's own models again after the editor changed them, and
    // puts the design's outline on its model as it is now.
    void ReloadUserModels();
    const Workspace &View() const { return workspace_; }
    // Printing's sources and choices.
    ViewOutput &Output() { return output_; }
    const ViewOutput &Output() const { return output_; }
    const render::ViewMapping &Mapping() const { return workspace_.Mapping(); }
    FirstPaintRules &FirstPaint() { return firstPaint_; }

    // Acts on what an edit changed: marks the document modified, composes
    // again or repaints the frame only.
    void Apply(const EditResult &result);
    // Composes again and repaints.
    void Redraw() { Apply({.recompose = true}); }
    // Paints the workspace as the window shows it and runs the first-paint rules.
    void PaintWorkspace(QPainter &painter);

    // --- the window's own commands ---
    void OnFileNew();
    void OnFileClose();
    void OnPreviewSkin();
    void OnZoomDialog();
    // Image > Case Models...: the user's own models, read again when they changed.
    void OnCaseModels();
    // Zoom steps keep the point under the pointer still (the window's centre
    // when the pointer is elsewhere).
    void ZoomIn();
    void ZoomOut();
    // The whole case outline fills the window.
    void OnZoomToFit();
    // A millimetre of the printed skin is a millimetre on the screen.
    void OnActualSize();

signals:
    // The state behind the menus and toolbar may have changed.
    void commandStateChanged();
    // The picture's pixels per printed inch changed (0: no picture).
    void pictureResolutionChanged(double pixelsPerInch);
    // F1 in the view.
    void helpRequested();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *e) override;
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    // Leaving the view with no button held ends a drag whose release was missed.
    void leaveEvent(QEvent *e) override;
    // Picture files dropped onto the workspace are imported; design files are
    // left to the main window, which opens them.
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    void ScrollSetUp();
    void OnScrollAction(Qt::Orientation orientation);
    void ZoomStep(float delta, std::optional<QPointF> at);
    void SyncScrollBars();
    // Middle button, or the left one with Space held: the view follows the pointer.
    bool Pan(QMouseEvent *e);
    void RunFirstPaintRules();
    void DrawNoCatalogueLine(QPainter &painter);
    // The pointer moved over the scroll bars, or left, with no button held.
    void OnNonClientMouseMove();
    // The pointer at rest shows what a press would do.
    void UpdateHover(QPoint pixel);
    void ShowPointer(Qt::CursorShape shape);
    // Watches the whole decode behind the design's first look, to put it in
    // place and compose again once it is there.
    void WatchFullPicture();

    ViewServices services_;
    ViewCatalogue catalogue_;
    EditingSession session_;
    DesignCommands commands_{session_};
    Workspace workspace_;
    ViewNavigation navigation_{workspace_};
    ViewOutput output_{workspace_, session_};
    FirstPaintRules firstPaint_;
    QFutureWatcher<document::FullPicture::Result> fullPictureWatcher_;
    std::weak_ptr<document::FullPicture> watchedFullPicture_;
};

} // namespace vormica::view
