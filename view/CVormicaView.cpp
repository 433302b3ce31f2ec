#include "view/CVormicaView.h"

#include "document/CVormicaDoc.h"
#include "document/DesignMemory.h"

#include <QCursor>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace vormica::view {

CVormicaView::CVormicaView(const QString &cataloguePath, QWidget *parent, const QString &userModelsPath)
    : QAbstractScrollArea(parent), catalogue_(cataloguePath, userModelsPath)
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
    session_.SetCatalogue(catalogue_.Catalogue());

    // The scroll bars stay whatever the window's size: they span `extent`.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setRange(0, kScrollRange);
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
        if (Document())
            Document()->SetModifiedFlag(!session_.History().isClean());
        Redraw();
        emit commandStateChanged();
    };
    connect(&session_.History(), &QUndoStack::indexChanged, this, historyChanged);
    connect(&session_.History(), &QUndoStack::cleanChanged, this, historyChanged);
    // The whole picture is put in place on this thread, between events.
    connect(&fullPictureWatcher_, &QFutureWatcherBase::finished, this, [this] {
        if (Document() && document::CompleteDesignPicture(*Document(), false))
            Redraw();
    });
    ScrollSetUp();
}

CVormicaView::~CVormicaView()
{
    workspace_.Release();
    session_.SetCatalogue(nullptr);
    catalogue_.Release();
    // The history is emptied as it goes: nobody may hear of it from a view half gone.
    session_.History().blockSignals(true);
}

void CVormicaView::SetDocument(document::CVormicaDoc *doc)
{
    session_.SetDocument(doc);
    workspace_.SetStale(true);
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
    workspace_.SetStale(true);
    viewport()->update();
    emit commandStateChanged();
}

void CVormicaView::ReloadUserModels()
{
    if (!catalogue_.Reload())
        return;
    session_.SetCatalogue(catalogue_.Catalogue());
    if (Document() && session_.CaseApplied() &&
        session_.ApplyCaseAndPaper(Document()->caseIndex, Document()->paperIndex))
        Redraw();
    emit commandStateChanged();
}

void CVormicaView::Apply(const EditResult &result)
{
    // During a drag the design differs from the saved one until the history
    // knows at button-up whether it changed.
    if (result.modified && Document())
        Document()->SetModifiedFlag(!session_.History().isClean() || session_.PointerDown());
    if (result.recompose) {
        workspace_.SetStale(true);
        if (const std::optional<double> resolution = output_.ResolutionChange())
            emit pictureResolutionChanged(*resolution);
    }
    viewport()->update();
}

void CVormicaView::WatchFullPicture()
{
    document::CVormicaDoc *doc = Document();
    if (!doc || !document::ShowsFirstLook(*doc) || watchedFullPicture_.lock() == doc->fullPicture)
        return;
    watchedFullPicture_ = doc->fullPicture;
    fullPictureWatcher_.setFuture(doc->fullPicture->Future());
}

// --- zoom ---

void CVormicaView::ZoomStep(float delta, std::optional<QPointF> at)
{
    if (!at && viewport()->underMouse())
        at = viewport()->mapFromGlobal(QCursor::pos()).toPointF();
    navigation_.ZoomStep(delta, at);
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

void CVormicaView::OnZoomToFit()
{
    workspace_.FitDesign(Document());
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
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()}) {
        const QSignalBlocker block(bar);
        const ViewNavigation::BarSettings settings = navigation_.Bar(bar->orientation());
        bar->setSingleStep(settings.singleStep);
        bar->setPageStep(settings.pageStep);
        bar->setValue(settings.value);
    }
}

void CVormicaView::wheelEvent(QWheelEvent *e)
{
    if (ViewNavigation::IsWheelTurn(e->angleDelta(), e->phase())) {
        ZoomStep(ViewNavigation::WheelStep(e->angleDelta().y()), e->position());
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
    workspace_.SetStale(true);
    viewport()->update();
}

void CVormicaView::ScrollSetUp()
{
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
