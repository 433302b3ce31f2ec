#include "view/CVormicaView.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "output/DesignOutput.h"

#include <QCursor>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace vormica::view {

CVormicaView::CVormicaView(const QString &cataloguePath, QWidget *parent, const QString &userModelsPath)
    : QAbstractScrollArea(parent), catalogueFile_(std::make_unique<catalogue::Catalogue>()),
      catalogueFilePath_(cataloguePath), userModelsPath_(userModelsPath)
{
    setObjectName(QStringLiteral("CVormicaView"));
    // The paint covers the whole window with the cached composition, so
    // nothing is erased first (no flicker).
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true); // pictures dropped onto the workspace (CVormicaView_Commands.cpp)
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);

    if (catalogue::LoadCatalogues(*catalogueFile_, cataloguePath, userModelsPath, &userModelsProblem_))
        catalogue_ = catalogueFile_.get();
    session_.SetCatalogue(catalogue_);

    // The scroll bars stay whatever the window's size: they span `extent`.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { OnScrollAction(Qt::Horizontal); });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { OnScrollAction(Qt::Vertical); });
    // Undo and Redo change the design behind the window; the modified flag
    // is the history's: back at the saved state nothing is unsaved.
    const auto historyChanged = [this] {
        if (document_)
            document_->SetModifiedFlag(!session_.History().isClean());
        Redraw();
        emit commandStateChanged();
    };
    connect(&session_.History(), &QUndoStack::indexChanged, this, historyChanged);
    connect(&session_.History(), &QUndoStack::cleanChanged, this, historyChanged);
    // The whole picture is put in place on this thread, between events.
    connect(&fullPictureWatcher_, &QFutureWatcherBase::finished, this, [this] {
        if (document_ && document::CompleteDesignPicture(*document_, false))
            Redraw();
    });
    ScrollSetUp();
}

CVormicaView::~CVormicaView()
{
    workspace_.Release();
    catalogue_ = nullptr;
    session_.SetCatalogue(nullptr);
    if (catalogueFile_)
        catalogueFile_->Release();
    // The history is emptied as it goes: nobody may hear of it from a view half gone.
    session_.History().blockSignals(true);
}

void CVormicaView::SetDocument(document::CVormicaDoc *doc)
{
    document_ = doc;
    session_.SetDocument(doc);
    recompose_ = true;
    viewport()->update();
}

void CVormicaView::SetServices(ViewServices newServices)
{
    services_ = std::move(newServices);
    commands_.SetDialogs(services_.dialogs);
    commands_.SetRunNewDocument(services_.runNewDocument);
}

void CVormicaView::OnInitialUpdate()
{
    // Another design is in the document now: nothing of the previous one may
    // stay selected or undoable, or Undo would move the new design's raster.
    session_.Forget();
    ScrollSetUp();
    recompose_ = true;
    viewport()->update();
    emit commandStateChanged();
}

void CVormicaView::ReloadUserModels()
{
    auto reloaded = std::make_unique<catalogue::Catalogue>();
    userModelsProblem_.clear();
    if (!catalogue::LoadCatalogues(*reloaded, catalogueFilePath_, userModelsPath_, &userModelsProblem_))
        return;
    catalogue_ = nullptr;
    catalogueFile_->Release();
    catalogueFile_ = std::move(reloaded);
    catalogue_ = catalogueFile_.get();
    session_.SetCatalogue(catalogue_);
    if (document_ && session_.CaseApplied() &&
        session_.ApplyCaseAndPaper(document_->caseIndex, document_->paperIndex))
        Redraw();
    emit commandStateChanged();
}

bool CVormicaView::HasCaseModel() const
{
    return catalogue_ && document_ &&
           document::ClampToCatalogue(*catalogue_, document_->caseIndex, document_->paperIndex).HasPaper();
}

void CVormicaView::Apply(const EditResult &result)
{
    // During a drag the design differs from the saved one until the history
    // knows at button-up whether it changed.
    if (result.modified && document_)
        document_->SetModifiedFlag(!session_.History().isClean() || session_.PointerDown());
    if (result.recompose) {
        recompose_ = true;
        const double resolution = PictureResolution();
        if (resolution != pictureResolution_) {
            pictureResolution_ = resolution;
            emit pictureResolutionChanged(resolution);
        }
    }
    viewport()->update();
}

double CVormicaView::PictureResolution() const
{
    return document_ && catalogue_ && HasCaseModel() ? output::PicturePrintResolution(*document_, *catalogue_)
                                                     : 0.0;
}

bool CVormicaView::SkinRasterValid() const
{
    return workspace_.SkinRasterValid() && !(document_ && document::ShowsFirstLook(*document_));
}

void CVormicaView::WatchFullPicture()
{
    if (!document_ || !document::ShowsFirstLook(*document_) || watchedFullPicture_.lock() == document_->fullPicture)
        return;
    watchedFullPicture_ = document_->fullPicture;
    fullPictureWatcher_.setFuture(document_->fullPicture->Future());
}

output::SkinSource CVormicaView::PrintSource() const
{
    if (!SkinRasterValid() || !document_ || !catalogue_)
        return {};
    return output::SkinSource(SkinRaster(), *document_, *catalogue_, output::kSkinCentre, session_.TextShown());
}

// --- zoom ---

void CVormicaView::ZoomStep(float delta, std::optional<QPointF> at)
{
    if (!at && viewport()->underMouse())
        at = viewport()->mapFromGlobal(QCursor::pos()).toPointF();
    if (at && viewport()->rect().contains(at->toPoint()))
        workspace_.ZoomStepAt(delta, *at);
    else
        workspace_.ZoomStep(delta);
    session_.Select(SelectionKind::Hidden);
    SyncScrollBars();
    Redraw();
}

void CVormicaView::ZoomIn()
{
    ZoomStep(-render::ViewMapping::kZoomStep, std::nullopt);
}

void CVormicaView::ZoomOut()
{
    ZoomStep(render::ViewMapping::kZoomStep, std::nullopt);
}

void CVormicaView::OnMouseWheel(int delta, QPointF at)
{
    // The delta is read as a signed 16-bit value; zero zooms out.
    ZoomStep(static_cast<int16_t>(delta) > 0 ? -render::ViewMapping::kZoomStep
                                             : render::ViewMapping::kZoomStep,
             at);
}

void CVormicaView::OnZoomToFit()
{
    workspace_.FitDesign(document_);
    SyncScrollBars();
    Redraw();
}

void CVormicaView::OnActualSize()
{
    if (!workspace_.ShowActualSize(session_.MillimetresPerUnit(),
                                   screen() ? screen()->physicalDotsPerInchX() : 0.0))
        return;
    SyncScrollBars();
    Redraw();
}

void CVormicaView::SyncScrollBars()
{
    const std::pair<QScrollBar *, Qt::Orientation> bars[] = {{horizontalScrollBar(), Qt::Horizontal},
                                                             {verticalScrollBar(), Qt::Vertical}};
    for (const auto &[bar, orientation] : bars) {
        const QSignalBlocker block(bar);
        bar->setSingleStep(workspace_.ScrollStep(orientation));
        bar->setPageStep(qMax(bar->singleStep(), kScrollRange / 10));
        bar->setValue(workspace_.BarPosition(orientation));
    }
}

void CVormicaView::wheelEvent(QWheelEvent *e)
{
    const QPoint delta = e->angleDelta();
    // A purely sideways wheel and the empty begin/end events of touchpads
    // are not wheel turns.
    const bool sideways = delta.y() == 0 && delta.x() != 0;
    const bool phaseMarker = e->phase() == Qt::ScrollBegin || e->phase() == Qt::ScrollEnd;
    if (!sideways && !(phaseMarker && delta.isNull())) {
        OnMouseWheel(delta.y(), e->position());
        emit commandStateChanged();
    }
    e->accept();
}

// --- window size and scrolling ---

void CVormicaView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    workspace_.SetWindowSize(viewport()->size());
    SyncScrollBars();
    recompose_ = true;
    viewport()->update();
}

void CVormicaView::ScrollSetUp()
{
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const QSignalBlocker block(bar);
        bar->setRange(0, kScrollRange);
    }
    workspace_.ScrollToMiddle();
    SyncScrollBars();
}

void CVormicaView::OnScrollAction(Qt::Orientation orientation)
{
    // actionTriggered comes before the bar takes its new value; the slider
    // position already holds it, so the view goes where the bar says.
    const QScrollBar *bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    workspace_.ScrollTo(orientation, bar->sliderPosition());
    // The cached composition shows the old area; compose it again so the
    // workspace really moves with the bar.
    Redraw();
}

void CVormicaView::scrollContentsBy(int, int)
{
    // The paint draws the workspace from the mapping; no pixels are moved.
}

// --- events that may change the command states ---

bool CVormicaView::viewportEvent(QEvent *e)
{
    const bool handled = QAbstractScrollArea::viewportEvent(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        emit commandStateChanged();
        break;
    case QEvent::MouseMove:
        if (session_.PointerDown())
            emit commandStateChanged();
        break;
    default:
        break;
    }
    return handled;
}

bool CVormicaView::event(QEvent *e)
{
    const bool handled = QAbstractScrollArea::event(e);
    if (e->type() == QEvent::KeyPress)
        emit commandStateChanged();
    return handled;
}

bool CVormicaView::eventFilter(QObject *watched, QEvent *e)
{
    if ((watched == horizontalScrollBar() || watched == verticalScrollBar()) &&
        e->type() == QEvent::MouseMove && !session_.PointerDown()) {
        OnNonClientMouseMove();
        emit commandStateChanged();
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

} // namespace vormica::view
