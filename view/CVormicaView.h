#pragma once

#include "dialogs/PrinterSeam.h"
#include "output/SkinSource.h"
#include "view/DesignCommands.h"
#include "view/EditingSession.h"
#include "view/Workspace.h"

#include <QAbstractScrollArea>
#include <QFutureWatcher>

#include <functional>
#include <memory>
#include <optional>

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

namespace vormica::view {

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

// The workspace window: shows the Workspace's composition with the selection
// frame over it, scrolls, and forwards the pointer and keys to the
// EditingSession and the commands to DesignCommands, acting on what each
// reports in Apply(). Split by aspect:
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
    document::CVormicaDoc *Document() const { return document_; }
    void SetServices(ViewServices services);
    const ViewServices &Services() const { return services_; }

    // The framework calls this after New and Open: scroll set-up and a repaint.
    void OnInitialUpdate();
    // True when the catalogue loaded and the document's case and paper name one of its entries.
    bool HasCaseModel() const;

    EditingSession &Session() { return session_; }
    const EditingSession &Session() const { return session_; }
    DesignCommands &Commands() { return commands_; }
    // Null when the catalogue could not be loaded.
    const catalogue::Catalogue *Catalogue() const { return catalogue_; }
    // Why the user's own models were refused (naming their file); empty when
    // they loaded or there are none.
    const QString &UserModelsProblem() const { return userModelsProblem_; }
    // Reads the user's own models again after the editor changed them, and
    // puts the design's outline on its model as it is now.
    void ReloadUserModels();
    const Workspace &View() const { return workspace_; }
    const render::ViewMapping &Mapping() const { return workspace_.Mapping(); }
    bool InsideOnly() const { return workspace_.InsideOnly(); }
    float ZoomFactor() const { return workspace_.ZoomFactor(); }
    bool WizardStarted() const { return wizardStarted_; }
    void SetWizardStarted(bool started) { wizardStarted_ = started; }
    bool FirstDrawPending() const { return firstDrawPending_; }
    // The next paint composes the workspace again.
    bool RecomposePending() const { return recompose_; }
    int CompositionCount() const { return workspace_.CompositionCount(); }
    // Paper width × paper length, for printing; valid once composed with a case model.
    const QImage &SkinRaster() const { return workspace_.SkinRaster(); }
    // Never while the picture shows a first look: printing waits for the whole one.
    bool SkinRasterValid() const;

    // Acts on what an edit changed: marks the document modified, composes
    // again or repaints the frame only.
    void Apply(const EditResult &result);
    // Composes again and repaints.
    void Redraw() { Apply({.recompose = true}); }
    // The picture's pixels per inch as printed (output::PicturePrintResolution).
    double PictureResolution() const;
    // The skin as printing composes it from the design (valid with the skin raster).
    output::SkinSource PrintSource() const;
    // What the print dialog's options chose last (the registration marks).
    const dialogs::PrinterSeam::PageChoices &PrintChoices() const { return printChoices_; }
    void SetPrintChoices(const dialogs::PrinterSeam::PageChoices &choices) { printChoices_ = choices; }
    // Paints the workspace as the window shows it and runs the first-paint rules.
    void PaintWorkspace(QPainter &painter);
    // Makes the skin raster for printing when no paint has made it yet
    // (output::PrepareForOutput): applies a pending case and paper and
    // composes the raster around world (0, 0).
    void PrepareOffscreen();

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
    void OnMouseWheel(int delta, QPointF at);
    // The whole case outline fills the window.
    void OnZoomToFit();
    // A millimetre of the printed skin is a millimetre on the screen.
    void OnActualSize();
    // For the status bar: "Zoom 150%", and the selection's place, size and angle.
    QString ZoomText() const { return workspace_.ZoomText(); }
    QString SelectionText() const { return session_.SelectionReadout(); }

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
    // The bars show where the view is and step a tenth of it.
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
    // Set when the opened design's own model is gone and another stands in;
    // the window says it once.
    void NoteFallback();
    // Watches the whole decode behind the design's first look, to put it in
    // place and compose again once it is there.
    void WatchFullPicture();

    document::CVormicaDoc *document_ = nullptr;
    ViewServices services_;
    EditingSession session_;
    DesignCommands commands_{session_};
    Workspace workspace_;
    std::unique_ptr<catalogue::Catalogue> catalogueFile_;
    const catalogue::Catalogue *catalogue_ = nullptr; // set only when the catalogue loaded
    QString catalogueFilePath_;
    QString userModelsPath_;
    QString userModelsProblem_;
    QString fallbackNotice_;
    bool recompose_ = true;
    bool firstDrawPending_ = true;
    dialogs::PrinterSeam::PageChoices printChoices_;
    double pictureResolution_ = 0.0; // as last told by pictureResolutionChanged
    bool wizardStarted_ = false;
    bool spaceHeld_ = false;
    std::optional<QPointF> panFrom_;
    QFutureWatcher<document::FullPicture::Result> fullPictureWatcher_;
    std::weak_ptr<document::FullPicture> watchedFullPicture_;
};

} // namespace vormica::view
