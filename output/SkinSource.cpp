#include "output/SkinSource.h"

#include "document/SkinDesign.h"
#include "document/SkinRaster.h"
#include "render/RasterOps.h"

#include <QPainter>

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
    if (pixels == raster_.size())
        return raster_;
    if (design_)
        return document::ComposeSkinAt(*design_, *catalogue_, centre_, textShown_, pixels);
    if (!render::RasterSizeAllowed(pixels.width(), pixels.height()))
        return {};
    return raster_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QPolygonF SkinSource::Outline() const
{
    return design_ ? document::OutlineOnSkin(*design_, raster_.size(), centre_) : QPolygonF();
}

} // namespace vormica::output
