/*
 * Holds a skin raster and, when the design is at hand, the design it came from, and gives page
 * drawing the skin at any pixel size. The skin is either composed afresh from the design or the
 * raster smoothly rescaled. MostComposedBytes tells DrawSkin how much memory a composed page may
 * take. Outline supplies the cut line.
 */
#include "output/SkinSource.h"

#include "document/DesignMemory.h"
#include "document/SkinDesign.h"
#include "document/SkinRaster.h"
#include "render/RasterBudget.h"
#include "render/RasterOps.h"

#include <QPainter>

#include <algorithm>

namespace vormica::output {

SkinSource::SkinSource(QImage raster) : raster_(std::move(raster)) {}

SkinSource::SkinSource(QImage raster, document::SkinDesign &design, const catalogue::Catalogue &catalogue,
                       render::WorldPoint centre, bool textShown)
    : raster_(std::move(raster)), design_(&design), catalogue_(&catalogue), centre_(centre),
      textShown_(textShown)
{
}

QImage SkinSource::ComposeAt(QSize pixels) const
{
    if (raster_.isNull() || pixels.isEmpty())
        return {};
    // The raster itself is returned at its own size, with nothing composed.
    if (pixels == raster_.size())
        return raster_;
    if (design_)
        return document::ComposeSkinAt(*design_, *catalogue_, centre_, textShown_, pixels);
    // A raster alone is checked against the allowed raster size before scaling.
    if (!render::RasterSizeAllowed(pixels.width(), pixels.height()))
        return {};
    return raster_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int64_t SkinSource::MostComposedBytes() const
{
    if (!design_)
        return 0;
    const int64_t held =
        document::PreparedDesignBytes(*design_) + render::RasterBytes(raster_.width(), raster_.height());
    // Clamped at zero, so a design already over budget yields 0; ComposedSkinSize then gives an
    // empty size and the raster is drawn.
    return std::max<int64_t>(0, render::kDesignMemoryBudget - held);
}

QPolygonF SkinSource::Outline() const
{
    return design_ ? document::OutlineOnSkin(*design_, raster_.size(), centre_) : QPolygonF();
}

} // namespace vormica::output
