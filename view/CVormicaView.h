#pragma once

#include "render/Placement.h"
#include "render/SkinCompositor.h"
#include "render/TextTag.h"
#include "render/ViewMapping.h"
#include "render/WorldRect.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>

class QPainter;

namespace vormica::catalogue {
class Catalogue;
}
namespace vormica::document {
class CVormicaDoc;
}
namespace vormica::dialogs {
class DialogSeam;
class PrinterSeam;
} // namespace vormica::dialogs
namespace vormica::render {
class PlacedRaster;
}

namespace vormica::view {

// What the view has selected. Hidden: set by the zoom steps; no frame is drawn
// and nothing is dragged, but a following press still captures the mouse.
enum class SelectionKind : int32_t { Picture = 0, Text = 1, Hidden = 2, None = 4 };

// What a mouse move does while the button is held (Hover: nothing is dragged).
enum class DragMode : int32_t {
    Move = 0,
    Rotate = 1,
    CornerTopLeft = 2,
    CornerTopRight = 3,
    CornerBottomLeft = 4,
    CornerBottomRight = 5,
    EdgeTop = 6,
    EdgeRight = 7,
    EdgeBottom = 8,
    EdgeLeft = 9,
    Hover = 11,
};

// Which fields Undo and Redo restore.
enum class UndoKind : int32_t { None = 0, PositionScale = 1, Rotation = 2 };

// The drag under way: its mode and the data every step is computed from.
struct DragState {
    DragMode dragMode = DragMode::Hover;
    render::WorldRect dragStartRect; // world bounds of the selection when the drag began
    bool moveGrab = false;           // a move drag is under way
    float grabOffsetX = 0.0f;        // pointer minus the centre of dragStartRect
    float grabOffsetY = 0.0f;
};

// The one-step undo: a raster's placement before and after the last recorded change.
struct UndoRecord {
    render::Placement undoBefore;
    render::Placement undoAfter;
    UndoKind undoKind = UndoKind::None;
    int32_t undoTarget = 0; // 1 picture, 2 text tag, 0 none yet
    bool canUndo = false;
    bool canRedo = false;
};

// Whether a command's menu item and toolbar button are enabled and checked.
struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool operator==(const CommandState &) const = default;
};

// What the view needs from around it. All optional: without a dialog seam
// commands that ask the user do nothing; without runNewDocument the document
// is emptied in place.
struct ViewServices {
    dialogs::DialogSeam *dialogs = nullptr;
    dialogs::PrinterSeam *printers = nullptr;
    // The framework's new-document procedure: the save-changes question, then
    // an empty document. The document's continueAfterPrompt tells the outcome.
    std::function<void()> runNewDocument;
};

// The workspace window: a cached composition of the design, the selection
// frame over it, zoom and scrolling, printing. Split by aspect:
//   CVormicaView.cpp           state, catalogue, command routing and states, zoom, scrolling
//   CVormicaView_Paint.cpp     paint, composition, full-size skin raster, first-paint rules
//   CVormicaView_Print.cpp     Print, Print Preview and the page drawing
//   CVormicaView_Mouse.cpp     selection, dragging, keys
//   CVormicaView_Commands.cpp  edit commands and undo
class CVormicaView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Loads the catalogue from `cataloguePath`; a catalogue that cannot be
    // loaded leaves `catalogue` null and the workspace empty.
    explicit CVormicaView(const QString &cataloguePath, QWidget *parent = nullptr);
    ~CVormicaView() override;

    void SetDocument(document::CVormicaDoc *doc);
    document::CVormicaDoc *Document() const { return document; }
    void SetServices(ViewServices services);
    const ViewServices &Services() const { return services; }

    // The framework calls this after New and Open: scroll set-up and a repaint.
    void OnInitialUpdate();

    // Carries out a command sent by the menu, the toolbar or an accelerator.
    void OnCommand(int commandId);
    // Enabled and checked state of every command the view serves, from its state only.
    CommandState QueryCommandState(int commandId) const;
    // True when the catalogue loaded and the document's case and paper name one of its entries.
    bool HasCaseModel() const;

    // --- state (Part of the view, not of the saved design) ---
    bool firstDrawPending = true;
    bool buttonDown = false;
    render::ViewMapping mapping;
    bool wizardStarted = false;
    bool insideOnly = false;
    bool caseApplied = false;
    bool textShown = false;
    QImage skinRaster; // paper width × paper length, for printing
    bool skinRasterValid = false;
    QImage workspaceBitmap; // cached composition at the window's size
    bool recompose = true;
    render::TextTag textTag;
    uint32_t textFillColour = 0xFFFFFF;
    render::PlacedRaster *selected = nullptr; // the document's picture or text raster; never owned
    int32_t scrollRangeX = 100;
    int32_t scrollRangeY = 100;
    float zoomFactor = 1.0f;
    DragState drag;
    SelectionKind selectionKind = SelectionKind::None;
    std::unique_ptr<catalogue::Catalogue> catalogueFile;
    const catalogue::Catalogue *catalogue = nullptr; // set only when the catalogue loaded
    UndoRecord undo;
    int32_t chosenCaseIndex = 0;
    int32_t chosenPaperIndex = 0;

    // How many times the workspace was composed; the paint composes only when
    // `recompose` is set.
    int compositionCount = 0;

    // --- operations shared by the paint, the commands and printing ---
    void ZoomIn();
    void ZoomOut();
    void OnMouseWheel(int delta);
    // Applies the case model and paper to the document's outline; false and no
    // change when the catalogue has no such entry.
    bool ApplyCaseAndPaper(int32_t caseIndex, int32_t paperIndex);
    // Marks the document modified.
    void MarkModified();
    // recompose := true and a repaint.
    void Redraw();
    // Paints the workspace into `target` as the window shows it (cached
    // composition, then the frame) and runs the first-paint rules.
    void PaintWorkspace(QPainter &painter);
    // Makes the skin raster for printing when no paint has made it yet
    // (output::PrepareForOutput): applies a pending case and paper and
    // composes the raster around the window's centre.
    void PrepareOffscreen();

    // --- printing (CVormicaView_Print.cpp), through output/SkinPage.h ---
    void OnFilePrint();
    void OnFilePrintPreview();

    // --- edit commands and undo (CVormicaView_Commands.cpp) ---
    void OnFileNew();
    void OnFileClose();
    void OnImportImage();
    void OnPageSetup();
    void OnAddText();
    void OnBackgroundColour();
    void OnPreviewSkin();
    void OnZoomDialog();
    void OnDefaultPosition();
    void OnRotate();
    void OnScale();
    void OnUndo();
    void OnRedo();
    void PlaceAtDefault();
    void ImportPicture(const QString &path);
    void ApplyTextTag(const render::TextTag &tag);

signals:
    // The state behind the menus and toolbar may have changed.
    void commandStateChanged();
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

    // --- direct manipulation (CVormicaView_Mouse.cpp) ---
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    // The pointer moved over the scroll bars while the mouse is not captured.
    void OnNonClientMouseMove();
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
    void UpdateScrollBars();
    void ComposeWorkspace(int width, int height);
    void RebuildSkinRaster();
    void RunFirstPaintRules();
    void DrawNoCatalogueLine(QPainter &painter);
    // Button up: recompose, back to hovering; with `recordUndo` the drag's
    // raster and its placement after the drag go into the undo record.
    void ButtonUpSteps(bool recordUndo);
    // The pointer over the selected raster's handles shows what a press does.
    void UpdateHover(QPoint pixel);
    // The view's own state of the design New replaces: selection, drag, undo, text.
    void ForgetDesign();

    document::CVormicaDoc *document = nullptr;
    ViewServices services;
    render::ComposeScratch scratch;
};

} // namespace vormica::view
