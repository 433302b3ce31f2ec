#pragma once

#include "render/SkinCompositor.h"
#include "render/ViewMapping.h"

#include <QImage>
#include <QPointF>
#include <QSize>

#include <cstdint>

namespace vormica::catalogue {
class Catalogue;
}
namespace vormica::document {
class CVormicaDoc;
}

namespace vormica::view {

// What the workspace window shows, apart from the window: the mapping between
// world units and pixels with its zoom and scroll position, the composition
// cached at the window's size, and the full-size skin raster for printing.
class Workspace {
public:
    // The scroll bars' range; the workspace is centred at its middle.
    static constexpr int32_t kScrollRange = 100;
    // The widest and narrowest zoom that fit and actual size may choose.
    static constexpr float kFewestUnitsPerPixel = 0.02f;
    static constexpr float kMostUnitsPerPixel = 50.0f;

    Workspace();

    const render::ViewMapping &Mapping() const { return mapping_; }
    float ZoomFactor() const { return zoomFactor_; }
    bool InsideOnly() const { return insideOnly_; }
    void SetInsideOnly(bool insideOnly) { insideOnly_ = insideOnly; }

    // The window pixel a pointer position falls on (10.7 is on pixel 10).
    static QPoint PixelAt(QPointF position);
    // The window's size in pixels; true when it changed.
    bool SetWindowSize(QSize size);
    // Both scroll positions at the middle of their range.
    void ScrollToMiddle();
    void ScrollTo(Qt::Orientation orientation, int position);
    // One zoom step (ViewMapping::kZoomStep, negative zooms in); the area seen
    // stays inside the scrollable extent.
    void ZoomStep(float delta);
    // The Zoom dialog's factor: 200 % shows the workspace twice as large.
    void SetZoomFactor(float factor);
    // One zoom step that keeps the world point under `pixel` where it is.
    void ZoomStepAt(float delta, QPointF pixel);
    // Shows `area` whole in the middle of the window, with a little room.
    void ZoomToFit(const render::WorldRect &area);
    // Zoom to Fit: the design's outline, or without one its picture.
    void FitDesign(const document::CVormicaDoc *doc);
    // Actual Size: a millimetre of the printed skin (`mmPerUnit` a world
    // unit) a millimetre on a screen of `dpi`; false when either is unknown.
    bool ShowActualSize(double mmPerUnit, double dpi);
    // World units per pixel, about the window's centre (kept within reason).
    void SetUnitsPerPixel(float unitsPerPixel);
    // Moves what is shown with the pointer by `pixels`.
    void PanBy(QPointF pixels);
    // The scroll bar's position for what is shown, and a tenth of the window
    // in the bar's units (at least one).
    int BarPosition(Qt::Orientation orientation) const;
    int ScrollStep(Qt::Orientation orientation) const;
    // The zoom as a percentage: 100 shows one world unit per pixel; and as the
    // status bar says it.
    int ZoomPercent() const;
    QString ZoomText() const;

    // The screen's pixels per window pixel; true when it changed.
    bool SetDevicePixelRatio(qreal ratio);
    qreal DevicePixelRatio() const { return devicePixelRatio_; }
    // Composes the design at the window's size in the screen's pixels (its
    // device pixel ratio set), so outlines and photos stay sharp on a dense
    // screen; an empty workspace without a document.
    // A frame of a drag (`dragFrame`) may be sampled quickly; the frame at
    // button-up is composed exactly.
    void Compose(document::CVormicaDoc *doc, bool textShown, bool dragFrame = false);
    const QImage &Composition() const { return composition_; }
    int CompositionCount() const { return compositionCount_; }
    // The composition and the skin raster no longer show the design: the
    // next Refresh composes both again.
    void SetStale(bool stale) { stale_ = stale; }
    bool Stale() const { return stale_; }
    // Before a paint: follows the window's size and screen, composes when
    // stale or when the window changed, and rebuilds the skin raster when
    // stale. Returns the composition to show.
    const QImage &Refresh(QSize window, qreal ratio, document::CVormicaDoc *doc,
                          const catalogue::Catalogue *catalogue, bool textShown, bool dragFrame);

    // Paper width × paper length, for printing: composed around the window's
    // centre, or given by the output path.
    void RebuildSkinRaster(document::CVormicaDoc *doc, const catalogue::Catalogue *catalogue, bool textShown);
    void SetSkinRaster(QImage raster);
    const QImage &SkinRaster() const { return skinRaster_; }
    bool SkinRasterValid() const { return !skinRaster_.isNull(); }
    void Release();

private:
    render::ViewMapping mapping_;
    render::ComposeScratch scratch_;
    QImage composition_;
    QImage skinRaster_;
    int compositionCount_ = 0;
    bool insideOnly_ = false;
    bool stale_ = true;
    float zoomFactor_ = 1.0f;
    qreal devicePixelRatio_ = 1.0;
};

} // namespace vormica::view
