/*
 * Keeps the mapping between world units and window pixels and moves its visible area and
 * scrollable extent for scrolling, zooming, panning and fitting, reading scroll bar positions back
 * from them. Before each paint, Refresh follows the window's size and screen ratio and composes
 * the document into a cached RGB32 image at the screen's pixel size. The stale flag ties the two
 * images together: Refresh clears it only after composing and rebuilding the skin raster. Most
 * zoom and pan steps end by widening the extent to cover the visible area, so bar positions stay
 * inside their range.
 */
#include "view/Workspace.h"

#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "document/SkinRaster.h"
#include "output/DesignOutput.h"
#include "render/RasterOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vormica::view {

Workspace::Workspace()
{
    // The extent spans ±100 world units, one per scroll step, and the visible area is 200 × 50
    // until a window size arrives.
    constexpr float range = static_cast<float>(kScrollRange);
    mapping_.extent.Set(-range, -range, range, range);
    mapping_.visible.Set(-100.0f, -50.0f, 100.0f, 50.0f);
    mapping_.unitsPerPixel = 1.0f;
}

QPoint Workspace::PixelAt(QPointF position)
{
    // Flooring rather than truncating puts -0.3 on pixel -1, not 0.
    return {static_cast<int>(std::floor(position.x())), static_cast<int>(std::floor(position.y()))};
}

bool Workspace::SetWindowSize(QSize size)
{
    const render::PixelRect &r = mapping_.pixelRect;
    // An unchanged size returns false so Refresh does not mark the images stale.
    if (r.left == 0 && r.top == 0 && r.Width() == size.width() && r.Height() == size.height())
        return false;
    mapping_.SetPixelRect(0, 0, size.width(), size.height());
    return true;
}

void Workspace::ScrollToMiddle()
{
    ScrollTo(Qt::Horizontal, kScrollRange / 2);
    ScrollTo(Qt::Vertical, kScrollRange / 2);
}

void Workspace::ScrollTo(Qt::Orientation orientation, int position)
{
    // Negative positions become 0 before the unsigned conversion, which would otherwise wrap them
    // to huge values.
    const auto pos = static_cast<uint32_t>(qMax(0, position));
    const auto range = static_cast<uint32_t>(kScrollRange);
    if (orientation == Qt::Horizontal)
        mapping_.ScrollHorizontal(pos, range);
    else
        mapping_.ScrollVertical(pos, range);
}

void Workspace::ZoomStep(float delta)
{
    mapping_.ZoomBy(delta);
    mapping_.extent = render::WorldRect::Union(mapping_.extent, mapping_.visible);
}

void Workspace::SetZoomFactor(float factor)
{
    // The factor is kept even when unusable, but only a finite positive one reaches the mapping:
    // 2.0 gives 0.5 units per pixel.
    zoomFactor_ = factor;
    // The percentage magnifies: half as many world units per pixel at 200 %.
    if (std::isfinite(zoomFactor_) && zoomFactor_ > 0.0f)
        mapping_.SetZoom(1.0f / zoomFactor_);
}

void Workspace::ZoomStepAt(float delta, QPointF pixel)
{
    const float before = mapping_.unitsPerPixel;
    // Pixel y grows downward while world y grows upward, hence the minus. Visible left -100, top
    // 50, pixel (10, 20) at 1 unit per pixel holds (-90, 30).
    const render::WorldPoint held{mapping_.visible.left + float(pixel.x()) * before,
                                  mapping_.visible.top - float(pixel.y()) * before};
    mapping_.ZoomBy(delta);
    const float upp = mapping_.unitsPerPixel;
    // Continuing the example at 0.5 units per pixel: left -95 and top 40, so pixel (10, 20) still
    // maps to (-90, 30).
    const float left = held.x - float(pixel.x()) * upp;
    const float top = held.y + float(pixel.y()) * upp;
    mapping_.visible.Set(left, top - float(mapping_.pixelRect.Height()) * upp,
                         left + float(mapping_.pixelRect.Width()) * upp, top);
    mapping_.extent = render::WorldRect::Union(mapping_.extent, mapping_.visible);
}

void Workspace::SetUnitsPerPixel(float unitsPerPixel)
{
    // The check also rejects NaN, which the clamp alone would pass through.
    if (!std::isfinite(unitsPerPixel) || unitsPerPixel <= 0.0f)
        return;
    mapping_.unitsPerPixel = std::clamp(unitsPerPixel, kFewestUnitsPerPixel, kMostUnitsPerPixel);
    mapping_.SetPixelRect(0, 0, mapping_.pixelRect.Width(), mapping_.pixelRect.Height());
    mapping_.extent = render::WorldRect::Union(mapping_.extent, mapping_.visible);
}

void Workspace::ZoomToFit(const render::WorldRect &area)
{
    const int w = mapping_.pixelRect.Width();
    const int h = mapping_.pixelRect.Height();
    // The negated comparisons also reject NaN sizes.
    if (w <= 0 || h <= 0 || !(area.Width() > 0.0f) || !(area.Height() > 0.0f))
        return;
    // A twentieth of the window stays free around the area.
    constexpr float kRoom = 1.1f;
    const render::WorldPoint c = area.Centre();
    // The visible area shrinks to a unit square on the centre so the new scale is applied around
    // that point.
    mapping_.visible.Set(c.x - 0.5f, c.y - 0.5f, c.x + 0.5f, c.y + 0.5f);
    // An area of 400 × 100 in an 800 × 400 window needs max(0.5, 0.25) = 0.5, and 0.55 with the
    // room.
    SetUnitsPerPixel(std::max(area.Width() / float(w), area.Height() / float(h)) * kRoom);
}

void Workspace::FitDesign(const document::CVormicaDoc *doc)
{
    // An outline with points wins over the picture; with neither nothing changes.
    if (doc && doc->outline.PointCount() > 0)
        ZoomToFit(doc->outline.WorldBounds());
    else if (doc && doc->picture.hasContent)
        ZoomToFit(doc->picture.WorldBounds());
}

bool Workspace::ShowActualSize(double mmPerUnit, double dpi)
{
    if (!(mmPerUnit > 0.0) || !(dpi > 0.0))
        return false;
    constexpr double kMmPerInch = 25.4;
    // At 96 dpi and 0.1 mm per unit: 25.4 / 96 / 0.1 ≈ 2.65 units per pixel, then clamped.
    SetUnitsPerPixel(float(kMmPerInch / dpi / mmPerUnit));
    return true;
}

void Workspace::PanBy(QPointF pixels)
{
    const float upp = mapping_.unitsPerPixel;
    // Dragging 10 pixels right at 2 units per pixel moves the visible area 20 units left, so the
    // content follows the pointer.
    const float dx = -float(pixels.x()) * upp;
    const float dy = float(pixels.y()) * upp;
    render::WorldRect &v = mapping_.visible;
    v.Set(v.left + dx, v.bottom + dy, v.right + dx, v.top + dy);
    mapping_.extent = render::WorldRect::Union(mapping_.extent, mapping_.visible);
}

int Workspace::BarPosition(Qt::Orientation orientation) const
{
    const render::WorldRect &e = mapping_.extent;
    const render::WorldPoint c = mapping_.visible.Centre();
    // The bar reads where the visible centre sits in the extent, from the top vertically because
    // world y grows upward: centre x 0 in an extent of -100 to 100 gives 0.5, position 50.
    const float f = orientation == Qt::Horizontal ? (e.Width() > 0.0f ? (c.x - e.left) / e.Width() : 0.5f)
                                                  : (e.Height() > 0.0f ? (e.top - c.y) / e.Height() : 0.5f);
    return std::clamp(int(std::lround(f * kScrollRange)), 0, kScrollRange);
}

int Workspace::ScrollStep(Qt::Orientation orientation) const
{
    const render::WorldRect &e = mapping_.extent;
    const float seen = orientation == Qt::Horizontal ? mapping_.visible.Width() : mapping_.visible.Height();
    const float whole = orientation == Qt::Horizontal ? e.Width() : e.Height();
    if (!(whole > 0.0f))
        return 1;
    // Visible width 200 in an extent of width 200 gives 0.1 × 1 × 100 = 10.
    return std::clamp(int(std::lround(0.1f * seen / whole * kScrollRange)), 1, kScrollRange);
}

int Workspace::ZoomPercent() const
{
    // 0.5 units per pixel reads as 200.
    return mapping_.unitsPerPixel > 0.0f ? int(std::lround(100.0f / mapping_.unitsPerPixel)) : 0;
}

bool Workspace::SetDevicePixelRatio(qreal ratio)
{
    // Anything odd is read as an ordinary screen.
    const qreal sane = std::isfinite(ratio) && ratio >= 1.0 && ratio <= 8.0 ? ratio : 1.0;
    if (sane == devicePixelRatio_)
        return false;
    devicePixelRatio_ = sane;
    return true;
}

QString Workspace::ZoomText() const
{
    return base::LoadLocalizedString(base::str::kZoomLevel).arg(ZoomPercent());
}

void Workspace::Compose(document::CVormicaDoc *doc, bool textShown, bool dragFrame)
{
    // Counted on every call, including those that end early.
    ++compositionCount_;
    scratch_.quick = dragFrame;
    const qreal ratio = devicePixelRatio_;
    const int width = int(std::lround(mapping_.pixelRect.Width() * ratio));
    const int height = int(std::lround(mapping_.pixelRect.Height() * ratio));
    // The same area of the world in the screen's pixels.
    render::ViewMapping screen = mapping_;
    // A 800 × 600 window at ratio 2 gives 1600 × 1200 image pixels, with half the units per pixel,
    // so the world area stays the same.
    screen.pixelRect = {0, 0, width, height};
    screen.unitsPerPixel = float(mapping_.unitsPerPixel / ratio);
    if (width <= 0 || height <= 0) {
        composition_ = QImage();
        return;
    }
    // The image is reallocated only when its size or format differs, so ordinary repaints reuse
    // it.
    if (composition_.size() != QSize(width, height) || composition_.format() != QImage::Format_RGB32)
        composition_ = QImage(width, height, QImage::Format_RGB32);
    if (composition_.isNull())
        return;
    // The ratio makes a painter draw the image at the window's size.
    composition_.setDevicePixelRatio(ratio);
    render::FillSolid(composition_, doc ? doc->backgroundColour : 0xFFFFFF);
    if (!doc)
        return;
    doc->picture.PrepareForDrawing();
    doc->textRaster.PrepareForDrawing();
    render::ComposeSkin(composition_, screen, doc->picture, doc->textRaster, doc->outline, insideOnly_,
                        textShown, doc->textTag, true, &scratch_);
}

const QImage &Workspace::Refresh(QSize window, qreal ratio, document::CVormicaDoc *doc,
                                 const catalogue::Catalogue *catalogue, bool textShown, bool dragFrame)
{
    if (SetWindowSize(window))
        stale_ = true;
    if (SetDevicePixelRatio(ratio))
        stale_ = true;
    // Also composes when the image no longer matches the window, as after Release.
    if (stale_ || composition_.deviceIndependentSize().toSize() != window)
        Compose(doc, textShown, dragFrame);
    // The exchange clears the flag only after composing; a size change alone does not rebuild the
    // skin raster.
    if (std::exchange(stale_, false))
        RebuildSkinRaster(doc, catalogue, textShown);
    return composition_;
}

void Workspace::RebuildSkinRaster(document::CVormicaDoc *doc, const catalogue::Catalogue *catalogue,
                                  bool textShown)
{
    // Each early return leaves the raster null, so SkinRasterValid reports false.
    skinRaster_ = QImage();
    // Not from a first look: printing makes its own from the whole picture.
    if (!doc || !catalogue || document::ShowsFirstLook(*doc) ||
        !document::ClampToCatalogue(*catalogue, doc->caseIndex, doc->paperIndex).HasPaper())
        return;
    // Paper width × paper length world units around world (0, 0), at one
    // unit per pixel, inside the outline only: scrolling never moves the print.
    skinRaster_ = document::ComposeSkinRaster(*doc, *catalogue, output::kSkinCentre, textShown);
}

void Workspace::SetSkinRaster(QImage raster)
{
    skinRaster_ = std::move(raster);
}

void Workspace::Release()
{
    // Both images are dropped; Refresh composes again at the next paint because the null image no
    // longer matches the window size.
    composition_ = QImage();
    skinRaster_ = QImage();
}

} // namespace vormica::view
