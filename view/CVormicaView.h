#pragma once

#include "dialogs/PrinterSeam.h"
#include "output/SkinPage.h"
#include "output/SkinSource.h"
#include "render/SkinCompositor.h"
#include "render/ViewMapping.h"
#include "view/EditingSession.h"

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

// The workspace window: a cached composition of the design, the selection
// frame over it, zoom and scrolling, printing. The editing itself lives in
// its EditingSession; the window forwards the pointer and keys to it and acts
// on what each edit reports. Split by aspect:
//   CVormicaView.cpp           state, zoom, scrolling, events
//   CVormicaView_Paint.cpp     paint, composition, full-size skin raster, first-paint rules
//   CVormicaView_Print.cpp     Print, Print Preview and the page drawing
//   CVormicaView_Mouse.cpp     pointer, pointer shapes, keys
//   CVormicaView_Commands.cpp  the commands that ask a dialog, dropped pictures
class CVormicaView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // The scroll bars' range; the workspace is centred at its middle.
    static constexpr int32_t kScrollRange = 100;

    // Loads the catalogue from `cataloguePath`, and the user's own models from
    // `userModelsPath` after it; a catalogue that cannot be loaded leaves
    // Catalogue() null and the workspace empty.
    explicit CVormicaView(const QString &cataloguePath, QWidget *parent = nullptr,
                          const QString &userModelsPath = QString());
    ~CVormicaView() override;

    void SetDocument(document::CVormicaDoc *doc);
    document::CVormicaDoc *Document() const { return document_; }
    void SetServices(ViewServices services);
    const ViewServices &Services() const { return services; }

    // The framework calls this after New and Open: scroll set-up and a repaint.
    void OnInitialUpdate();
    // True when the catalogue loaded and the document's case and paper name one of its entries.
    bool HasCaseModel() const;

    EditingSession &Session() { return session_; }
    const EditingSession &Session() const { return session_; }
    // Null when the catalogue could not be loaded.
    const catalogue::Catalogue *Catalogue() const { return catalogue_; }
    // Why the user's own models were refused (naming their file); empty when
    // they loaded or there are none.
    const QString &UserModelsProblem() const { return userModelsProblem_; }
    // Reads the user's own models again after the editor changed them, and
    // puts the design's outline on its model as it is now.
    void ReloadUserModels();
    const render::ViewMapping &Mapping() const { return mapping_; }
    bool InsideOnly() const { return insideOnly_; }
    bool WizardStarted() const { return wizardStarted_; }
    void SetWizardStarted(bool started) { wizardStarted_ = started; }
    bool FirstDrawPending() const { return firstDrawPending_; }
    float ZoomFactor() const { return zoomFactor_; }
    // The next paint composes the workspace again.
    bool RecomposePending() const { return recompose_; }
    // How many times the workspace was composed.
    int CompositionCount() const { return compositionCount_; }
    // Paper width × paper length, for printing; valid once composed with a case model.
    const QImage &SkinRaster() const { return skinRaster; }
    bool SkinRasterValid() const { return skinRasterValid; }

    // Acts on what an edit changed: marks the document modified, composes
    // again or repaints the frame only.
    void Apply(const EditResult &result);
    // Composes again and repaints.
    void Redraw();
    // Paints the workspace as the window shows it (cached composition, then
    // the frame) and runs the first-paint rules.
    void PaintWorkspace(QPainter &painter);
    // Makes the skin raster for printing when no paint has made it yet
    // (output::PrepareForOutput): applies a pending case and paper and
    // composes the raster around the window's centre.
    void PrepareOffscreen();
    // The picture's pixels per inch as printed (output::PicturePrintResolution).
    double PictureResolution() const;
    // The skin as printing composes it from the design (valid with the skin raster).
    output::SkinSource PrintSource();

    // --- printing (CVormicaView_Print.cpp), through output/SkinPage.h ---
    void OnFilePrint();
    void OnFilePrintPreview();
    // File > Print Outline Test: only the cut line, where the skin's would be.
    void OnPrintOutlineTest();
    // File > Export Cut Line...: the outline as an SVG drawing of the sheet.
    void OnExportCutLine();
    // File > Printer Calibration...
    void OnPrinterCalibration();
    // What the print dialog's options chose last (the registration marks).
    const dialogs::PrinterSeam::PageChoices &PrintChoices() const { return printChoices_; }

    // --- commands (CVormicaView_Commands.cpp and zoom) ---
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
    // Image > Case Models...: the user's own models, read again when they changed.
    void OnCaseModels();
    // Undo or Redo, whichever the one-step history offers.
    void OnUndoOrRedo();
    void ZoomIn();
    void ZoomOut();
    void OnMouseWheel(int delta);
    // Imports a picture as Import Image does, reporting a missing file.
    // True when the picture was imported; otherwise the user is told why.
    bool ImportPicture(const QString &path);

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

    // --- the pointer and keys (CVormicaView_Mouse.cpp) ---
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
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
    void ZoomStep(float delta);
    void ComposeWorkspace(int width, int height);
    void RebuildSkinRaster();
    void RunFirstPaintRules();
    void DrawNoCatalogueLine(QPainter &painter);
    // Applies the case model and paper and composes again; false when the
    // catalogue has no such entry.
    bool ApplyCaseAndPaper(int32_t caseIndex, int32_t paperIndex);
    // The pointer moved over the scroll bars, or left, with no button held.
    void OnNonClientMouseMove();
    // The pointer at rest shows what a press would do.
    void UpdateHover(QPoint pixel);
    void ShowPointer(Qt::CursorShape shape);
    // "The image file you entered does not exist."
    void ShowImageMissing();
    void ReportImport(ImportOutcome outcome, const QString &path, const ImportRefusal &refusal);
    // A new or opened design: nothing of the old one selected or undoable.
    void ForgetDesign();
    // Set when the opened design's own model is gone and another stands in;
    // the window says it once.
    void NoteFallback();
    // Print and Print Outline Test: the print dialog, then the page; without
    // any printer the page is offered as a PDF file.
    void PrintPage(bool outlineOnly);
    // Asks whether to save the page as a PDF and writes it; true when written.
    bool OfferPdfInstead(const output::PageOptions &options);
    void ReportNotWritten(const QString &path, const QString &reason);

    document::CVormicaDoc *document_ = nullptr;
    // services, skinRaster and skinRasterValid keep the names the printing
    // code reads until the printing moves out of the view.
    ViewServices services;
    EditingSession session_;
    std::unique_ptr<catalogue::Catalogue> catalogueFile_;
    const catalogue::Catalogue *catalogue_ = nullptr; // set only when the catalogue loaded
    QString catalogueFilePath_;
    QString userModelsPath_;
    QString userModelsProblem_;
    QString fallbackNotice_;
    render::ViewMapping mapping_;
    render::ComposeScratch scratch_;
    QImage workspaceBitmap_; // cached composition at the window's size
    QImage skinRaster;       // paper width × paper length, for printing
    render::WorldPoint skinCentre_; // the world point the skin raster is centred on
    dialogs::PrinterSeam::PageChoices printChoices_;
    double pictureResolution_ = 0.0; // as last told by pictureResolutionChanged
    bool skinRasterValid = false;
    bool recompose_ = true;
    int compositionCount_ = 0;
    bool firstDrawPending_ = true;
    bool wizardStarted_ = false;
    bool insideOnly_ = false;
    float zoomFactor_ = 1.0f;
};

} // namespace vormica::view
