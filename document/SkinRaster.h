#pragma once

#include "render/ViewMapping.h"
#include "render/WorldRect.h"

#include <QImage>
#include <QPolygonF>
#include <QSize>
#include <QString>

namespace vormica::catalogue {
class Catalogue;
}
namespace vormica::render {
class ComposeScratch;
}

namespace vormica::document {

struct SkinDesign;

// Size in pixels of the full-size skin raster of a design: the width and the
// length of its paper, each truncated to an integer. The paper is looked up
// with the design's indices clamped (CaseAndPaper.h); an empty size when the
// catalogue has no such paper.
QSize SkinRasterSize(const SkinDesign &design, const catalogue::Catalogue &catalogue);

// Why the design's skin raster cannot be made, one sentence for the user:
// its paper is missing from the catalogue, or the raster with the rest of the
// design would pass render::kDesignMemoryBudget. Empty when it can be made.
QString SkinRasterRefusal(const SkinDesign &design, const catalogue::Catalogue &catalogue);

// The full-size skin raster that printing and the export send to the page:
// SkinRasterSize() pixels at one world unit per pixel, centred on the world
// point `centre` (world (0, 0) for every print and export), filled
// with the background colour, the picture inside the outline only, the
// outline drawn, the text tag when `textShown`.
// Prepares both rasters first (PrepareForDrawing), which the view's paint has
// usually done already. Returns a null image when SkinRasterRefusal() gives
// a reason, or when the raster cannot be allocated.
QImage ComposeSkinRaster(SkinDesign &design, const catalogue::Catalogue &catalogue, render::WorldPoint centre,
                         bool textShown, render::ComposeScratch *scratch = nullptr);

// The mapping the skin raster is composed with: `rasterSize` pixels at one
// world unit per pixel, centred on `centre`.
render::ViewMapping SkinRasterMapping(QSize rasterSize, render::WorldPoint centre);

// The same skin as ComposeSkinRaster, the same world area, composed at
// `pixels` instead (a printed page's resolution): the picture sampled from its
// decoded pixels, the text drawn at that size, the outline's edge as wide as
// the raster's two pixels at that scale. A null image when the skin raster
// cannot be made or `pixels` cannot be allocated.
QImage ComposeSkinAt(SkinDesign &design, const catalogue::Catalogue &catalogue, render::WorldPoint centre,
                     bool textShown, QSize pixels, render::ComposeScratch *scratch = nullptr);

// The outline as the skin raster places it, in fractions of the skin's width
// and height from its top-left (y down), closed; empty without an outline.
QPolygonF OutlineOnSkin(const SkinDesign &design, QSize rasterSize, render::WorldPoint centre);

} // namespace vormica::document
