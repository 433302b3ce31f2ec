#include "view/CVormicaView.h"

#include "catalogue/Catalogue.h"
#include "catalogue/CatalogueLocator.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "output/DesignOutput.h"

#include <QResizeEvent>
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

    constexpr float range = static_cast<float>(kScrollRange);
    mapping_.extent.Set(-range, -range, range, range);
    mapping_.visible.Set(-100.0f, -50.0f, 100.0f, 50.0f);
    mapping_.unitsPerPixel = 1.0f;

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
    ScrollSetUp();
}

CVormicaView::~CVormicaView()
{
    workspaceBitmap_ = QImage();
    skinRaster = QImage();
    skinRasterValid = false;
    catalogue_ = nullptr;
    session_.SetCatalogue(nullptr);
    if (catalogueFile_)
        catalogueFile_->Release();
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
    services = std::move(newServices);
}

void CVormicaView::OnInitialUpdate()
{
    // Another design is in the document now: nothing of the previous one may
    // stay selected or undoable, or Undo would move the new design's raster.
    ForgetDesign();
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
    if (document_ && session_.CaseApplied())
        ApplyCaseAndPaper(document_->caseIndex, document_->paperIndex);
    emit commandStateChanged();
}

bool CVormicaView::HasCaseModel() const
{
    return catalogue_ && document_ &&
           document::ClampToCatalogue(*catalogue_, document_->caseIndex, document_->paperIndex).HasPaper();
}

void CVormicaView::Apply(const EditResult &result)
{
    if (result.modified && document_)
        document_->SetModifiedFlag(true);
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

void CVormicaView::Redraw()
{
    Apply({.recompose = true});
}

bool CVormicaView::ApplyCaseAndPaper(int32_t caseIndex, int32_t paperIndex)
{
    if (!session_.ApplyCaseAndPaper(caseIndex, paperIndex))
        return false;
    Redraw();
    return true;
}

// --- zoom ---

void CVormicaView::ZoomStep(float delta)
{
    mapping_.ZoomBy(delta);
    session_.Select(SelectionKind::Hidden);
    mapping_.extent = render::WorldRect::Union(mapping_.extent, mapping_.visible);
    Redraw();
}

void CVormicaView::ZoomIn()
{
    ZoomStep(-render::ViewMapping::kZoomStep);
}

void CVormicaView::ZoomOut()
{
    ZoomStep(render::ViewMapping::kZoomStep);
}

void CVormicaView::OnMouseWheel(int delta)
{
    // The delta is read as a signed 16-bit value; zero zooms out.
    if (static_cast<int16_t>(delta) > 0)
        ZoomIn();
    else
        ZoomOut();
}

void CVormicaView::wheelEvent(QWheelEvent *e)
{
    const QPoint delta = e->angleDelta();
    // A purely sideways wheel and the empty begin/end events of touchpads
    // are not wheel turns.
    const bool sideways = delta.y() == 0 && delta.x() != 0;
    const bool phaseMarker = e->phase() == Qt::ScrollBegin || e->phase() == Qt::ScrollEnd;
    if (!sideways && !(phaseMarker && delta.isNull())) {
        OnMouseWheel(delta.y());
        emit commandStateChanged();
    }
    e->accept();
}

// --- window size and scrolling ---

void CVormicaView::resizeEvent(QResizeEvent *e)
{
    QAbstractScrollArea::resizeEvent(e);
    const QSize size = viewport()->size();
    mapping_.SetPixelRect(0, 0, size.width(), size.height());
    recompose_ = true;
    viewport()->update();
}

void CVormicaView::UpdateScrollBars()
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, kScrollRange);
    v->setRange(0, kScrollRange);
    h->setPageStep(qMax(1, kScrollRange / 10));
    v->setPageStep(qMax(1, kScrollRange / 10));
    h->setSingleStep(qMax(1, kScrollRange / 100));
    v->setSingleStep(qMax(1, kScrollRange / 100));
}

void CVormicaView::ScrollSetUp()
{
    UpdateScrollBars();
    const QSignalBlocker blockH(horizontalScrollBar());
    const QSignalBlocker blockV(verticalScrollBar());
    horizontalScrollBar()->setValue(kScrollRange / 2);
    verticalScrollBar()->setValue(kScrollRange / 2);
    mapping_.ScrollHorizontal(static_cast<uint32_t>(kScrollRange / 2), static_cast<uint32_t>(kScrollRange));
    mapping_.ScrollVertical(static_cast<uint32_t>(kScrollRange / 2), static_cast<uint32_t>(kScrollRange));
}

void CVormicaView::OnScrollAction(Qt::Orientation orientation)
{
    // actionTriggered comes before the bar takes its new value, so the
    // position read here is the one from before this scroll step.
    if (orientation == Qt::Horizontal) {
        const int pos = qMax(0, horizontalScrollBar()->value());
        mapping_.ScrollHorizontal(static_cast<uint32_t>(pos), static_cast<uint32_t>(kScrollRange));
    } else {
        const int pos = qMax(0, verticalScrollBar()->value());
        mapping_.ScrollVertical(static_cast<uint32_t>(pos), static_cast<uint32_t>(kScrollRange));
    }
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
