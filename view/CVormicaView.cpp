#include "view/CVormicaView.h"

#include "base/CommandIds.h"
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace vormica::view {

namespace cmd = base::cmd;

CVormicaView::CVormicaView(const QString &cataloguePath, QWidget *parent)
    : QAbstractScrollArea(parent), catalogueFile(std::make_unique<catalogue::Catalogue>())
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

    mapping.extent.Set(-static_cast<float>(scrollRangeX), -static_cast<float>(scrollRangeY),
                       static_cast<float>(scrollRangeX), static_cast<float>(scrollRangeY));
    mapping.visible.Set(-100.0f, -50.0f, 100.0f, 50.0f);
    mapping.unitsPerPixel = 1.0f;

    if (!cataloguePath.isEmpty() && catalogueFile->Load(cataloguePath))
        catalogue = catalogueFile.get();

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
    workspaceBitmap = QImage();
    skinRaster = QImage();
    skinRasterValid = false;
    catalogue = nullptr;
    if (catalogueFile)
        catalogueFile->Release();
}

void CVormicaView::SetDocument(document::CVormicaDoc *doc)
{
    document = doc;
    selected = nullptr;
    recompose = true;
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
    recompose = true;
    viewport()->update();
    emit commandStateChanged();
}

bool CVormicaView::HasCaseModel() const
{
    return catalogue && document &&
           document::ClampToCatalogue(*catalogue, document->caseIndex, document->paperIndex).HasPaper();
}

CommandState CVormicaView::QueryCommandState(int commandId) const
{
    const bool rasterSelected = selectionKind == SelectionKind::Picture || selectionKind == SelectionKind::Text;
    // Commands that read the catalogue are refused while it is not loaded.
    const bool haveCatalogue = catalogue && catalogue->CaseCount() > 0;
    switch (commandId) {
    case cmd::kDefaultPosition:
    case cmd::kDefaultPositionAlt:
        return {rasterSelected && haveCatalogue, false};
    case cmd::kRotate:
    case cmd::kScale:
        return {rasterSelected, false};
    case cmd::kUndo:
        return {undo.canUndo, false};
    case cmd::kRedo:
        return {undo.canRedo, false};
    case cmd::kPreviewSkin:
        return {true, insideOnly};
    case cmd::kNew:
    case cmd::kImportImage:
    case cmd::kImportImageAlt:
    case cmd::kAddText:
    case cmd::kAddTextAlt:
    case cmd::kPageSetup:
        return {haveCatalogue, false};
    case cmd::kPrint:
    case cmd::kPrintPreview:
        return {HasCaseModel(), false};
    default:
        return {true, false};
    }
}

void CVormicaView::OnCommand(int commandId)
{
    if (!QueryCommandState(commandId).enabled)
        return;
    switch (commandId) {
    case cmd::kNew: OnFileNew(); break;
    case cmd::kClose: OnFileClose(); break;
    case cmd::kImportImage:
    case cmd::kImportImageAlt: OnImportImage(); break;
    case cmd::kPageSetup: OnPageSetup(); break;
    case cmd::kAddText:
    case cmd::kAddTextAlt: OnAddText(); break;
    case cmd::kBackgroundColor: OnBackgroundColour(); break;
    case cmd::kPreviewSkin: OnPreviewSkin(); break;
    case cmd::kZoom: OnZoomDialog(); break;
    case cmd::kZoomIn: ZoomIn(); break;
    case cmd::kZoomOut: ZoomOut(); break;
    case cmd::kDefaultPosition:
    case cmd::kDefaultPositionAlt: OnDefaultPosition(); break;
    case cmd::kRotate: OnRotate(); break;
    case cmd::kScale: OnScale(); break;
    case cmd::kUndo: OnUndo(); break;
    case cmd::kRedo: OnRedo(); break;
    case cmd::kPrint: OnFilePrint(); break;
    case cmd::kPrintPreview: OnFilePrintPreview(); break;
    default: return;
    }
    emit commandStateChanged();
}

void CVormicaView::MarkModified()
{
    if (document)
        document->SetModifiedFlag(true);
}

void CVormicaView::Redraw()
{
    recompose = true;
    viewport()->update();
}

bool CVormicaView::ApplyCaseAndPaper(int32_t caseIndex, int32_t paperIndex)
{
    // Without a case model in the catalogue there is no outline to apply.
    if (!document || !catalogue || !document::ClampToCatalogue(*catalogue, caseIndex, paperIndex).HasCase())
        return false;
    document::ApplyCaseAndPaper(*document, *catalogue, caseIndex, paperIndex);
    caseApplied = true;
    Redraw();
    return true;
}

// --- zoom ---

void CVormicaView::ZoomIn()
{
    mapping.ZoomBy(-render::ViewMapping::kZoomStep);
    selectionKind = SelectionKind::Hidden;
    mapping.extent = render::WorldRect::Union(mapping.extent, mapping.visible);
    Redraw();
}

void CVormicaView::ZoomOut()
{
    mapping.ZoomBy(render::ViewMapping::kZoomStep);
    selectionKind = SelectionKind::Hidden;
    mapping.extent = render::WorldRect::Union(mapping.extent, mapping.visible);
    Redraw();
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
    mapping.SetPixelRect(0, 0, size.width(), size.height());
    recompose = true;
    viewport()->update();
}

void CVormicaView::UpdateScrollBars()
{
    QScrollBar *h = horizontalScrollBar();
    QScrollBar *v = verticalScrollBar();
    h->setRange(0, scrollRangeX);
    v->setRange(0, scrollRangeY);
    h->setPageStep(qMax(1, scrollRangeX / 10));
    v->setPageStep(qMax(1, scrollRangeY / 10));
    h->setSingleStep(qMax(1, scrollRangeX / 100));
    v->setSingleStep(qMax(1, scrollRangeY / 100));
}

void CVormicaView::ScrollSetUp()
{
    UpdateScrollBars();
    const QSignalBlocker blockH(horizontalScrollBar());
    const QSignalBlocker blockV(verticalScrollBar());
    horizontalScrollBar()->setValue(scrollRangeX / 2);
    verticalScrollBar()->setValue(scrollRangeY / 2);
    mapping.ScrollHorizontal(static_cast<uint32_t>(scrollRangeX / 2), static_cast<uint32_t>(scrollRangeX));
    mapping.ScrollVertical(static_cast<uint32_t>(scrollRangeY / 2), static_cast<uint32_t>(scrollRangeY));
}

void CVormicaView::OnScrollAction(Qt::Orientation orientation)
{
    // actionTriggered comes before the bar takes its new value, so the
    // position read here is the one from before this scroll step.
    if (orientation == Qt::Horizontal) {
        const int pos = qMax(0, horizontalScrollBar()->value());
        mapping.ScrollHorizontal(static_cast<uint32_t>(pos), static_cast<uint32_t>(scrollRangeX));
    } else {
        const int pos = qMax(0, verticalScrollBar()->value());
        mapping.ScrollVertical(static_cast<uint32_t>(pos), static_cast<uint32_t>(scrollRangeY));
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
        if (buttonDown)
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
        e->type() == QEvent::MouseMove && !buttonDown) {
        OnNonClientMouseMove();
        emit commandStateChanged();
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

} // namespace vormica::view
