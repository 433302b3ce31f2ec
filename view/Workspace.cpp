#include "view/Workspace.h"

#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/DesignOutput.h"
#include "render/RasterOps.h"

#include <cmath>

namespace vormica::view {

Workspace::Workspace()
{
    constexpr float range = static_cast<float>(kScrollRange);
    mapping_.extent.Set(-range, -range, range, range);
    mapping_.visible.Set(-100.0f, -50.0f, 100.0f, 50.0f);
    mapping_.unitsPerPixel = 1.0f;
}

bool Workspace::SetWindowSize(QSize size)
{
    const render::PixelRect &r = mapping_.pixelRect;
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
    zoomFactor_ = factor;
    // The percentage magnifies: half as many world units per pixel at 200 %.
    if (std::isfinite(zoomFactor_) && zoomFactor_ > 0.0f)
        mapping_.SetZoom(1.0f / zoomFactor_);
}

void Workspace::Compose(document::CVormicaDoc *doc, bool textShown)
{
    ++compositionCount_;
    const int width = mapping_.pixelRect.Width();
    const int height = mapping_.pixelRect.Height();
    if (width <= 0 || height <= 0) {
        composition_ = QImage();
        return;
    }
    if (composition_.size() != QSize(width, height) || composition_.format() != QImage::Format_RGB32)
        composition_ = QImage(width, height, QImage::Format_RGB32);
    if (composition_.isNull())
        return;
    render::FillSolid(composition_, doc ? doc->backgroundColour : 0xFFFFFF);
    if (!doc)
        return;
    doc->picture.PrepareForDrawing();
    doc->textRaster.PrepareForDrawing();
    render::ComposeSkin(composition_, mapping_, doc->picture, doc->textRaster, doc->outline, insideOnly_,
                        textShown, doc->textTag, true, &scratch_);
}

void Workspace::RebuildSkinRaster(document::CVormicaDoc *doc, const catalogue::Catalogue *catalogue,
                                  bool textShown)
{
    skinRaster_ = QImage();
    if (!doc || !catalogue ||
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
    composition_ = QImage();
    skinRaster_ = QImage();
}

} // namespace vormica::view
