/*
 * Builds a design's skin raster, one pixel per world unit, at the size of the catalogue paper
 * chosen by caseIndex and paperIndex. SkinRasterRefusal decides whether the raster may be made,
 * adding it to the prepared picture and text against the design's memory budget. Both compose
 * functions check that refusal first and return a null image when it refuses. ComposeSkinRaster
 * draws at full size, ComposeSkinAt draws the same world area scaled to a given pixel size, and
 * OutlineOnSkin gives the outline as fractions of the raster's width and height.
 */
#include "document/SkinRaster.h"

#include "catalogue/Catalogue.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "document/SkinDesign.h"
#include "render/PixelRounding.h"
#include "render/RasterBudget.h"
#include "render/RasterOps.h"
#include "render/SkinCompositor.h"
#include "render/ViewMapping.h"

namespace vormica::document {

QSize SkinRasterSize(const SkinDesign &design, const catalogue::Catalogue &catalogue)
{
    // The stored indices may name no catalogue entry, so they are clamped before the paper is
    // looked up.
    const CatalogueEntry entry = ClampToCatalogue(catalogue, design.caseIndex, design.paperIndex);
    if (!entry.HasPaper())
        return {};
    const int32_t w = render::TruncateToInt(catalogue.PaperWidth(entry.caseIndex, entry.paperIndex));
    const int32_t h = render::TruncateToInt(catalogue.PaperLength(entry.caseIndex, entry.paperIndex));
    // A paper side that comes to 0 or less gives an empty size, which SkinRasterRefusal reports as
    // paper not in the catalogue.
    if (w <= 0 || h <= 0)
        return {};
    return {w, h};
}

QString SkinRasterRefusal(const SkinDesign &design, const catalogue::Catalogue &catalogue)
{
    const QSize size = SkinRasterSize(design, catalogue);
    if (size.isEmpty())
        return QStringLiteral("The design's paper is not in the catalogue.");
    const int64_t skin = render::RasterBytes(size.width(), size.height());
    // The skin raster is added to what the design already holds, since both stay in memory
    // together.
    const int64_t needed = PreparedDesignBytes(design) + skin;
    // Either limit refuses: the raster's own size limit or the whole design's budget.
    if (!render::RasterSizeAllowed(size.width(), size.height()) || needed > render::kDesignMemoryBudget) {
        return QStringLiteral(
                   "The skin raster (%1 × %2 pixels) is too large: with the picture and the text it "
                   "would need %3 of memory, more than the %4 a design may use.")
            .arg(size.width())
            .arg(size.height())
            .arg(render::MegabytesText(needed), render::MegabytesText(render::kDesignMemoryBudget));
    }
    return {};
}

QImage ComposeSkinRaster(SkinDesign &design, const catalogue::Catalogue &catalogue, render::WorldPoint centre,
                         bool textShown, render::ComposeScratch *scratch)
{
    if (!SkinRasterRefusal(design, catalogue).isEmpty())
        return {};
    const QSize size = SkinRasterSize(design, catalogue);
    QImage raster = render::CreateRaster(size.width(), size.height());
    if (raster.isNull())
        return {};

    const render::ViewMapping mapping = SkinRasterMapping(size, centre);
    design.picture.PrepareForDrawing();
    design.textRaster.PrepareForDrawing();
    // The background fills the whole raster first; the picture, text and outline are drawn over
    // it.
    render::FillSolid(raster, design.backgroundColour);
    render::ComposeSkin(raster, mapping, design.picture, design.textRaster, design.outline,
                        /*insideOnly=*/true, textShown, design.textTag, /*drawOutline=*/true, scratch);
    return raster;
}

render::ViewMapping SkinRasterMapping(QSize rasterSize, render::WorldPoint centre)
{
    // One world unit per pixel around `centre`: SetPixelRect keeps the
    // centre of `visible`.
    render::ViewMapping mapping;
    mapping.unitsPerPixel = 1.0f;
    // A zero-size rectangle at the centre, which SetPixelRect widens to the raster's pixel size at
    // 1 unit per pixel.
    mapping.visible.Set(centre.x, centre.y, centre.x, centre.y);
    mapping.SetPixelRect(0, 0, rasterSize.width(), rasterSize.height());
    return mapping;
}

QImage ComposeSkinAt(SkinDesign &design, const catalogue::Catalogue &catalogue, render::WorldPoint centre,
                     bool textShown, QSize pixels, render::ComposeScratch *scratch)
{
    if (!SkinRasterRefusal(design, catalogue).isEmpty() || pixels.isEmpty())
        return {};
    const QSize size = SkinRasterSize(design, catalogue);
    QImage target = render::CreateRaster(pixels.width(), pixels.height());
    if (target.isNull())
        return {};
    // The raster's world area over the page's pixels.
    render::ViewMapping mapping = SkinRasterMapping(size, centre);
    mapping.pixelRect = {0, 0, pixels.width(), pixels.height()};
    // The world area stays the full raster's, spread over the page's width: a raster 2000 pixels
    // wide drawn on 500 pixels gives 4 units per pixel.
    mapping.unitsPerPixel = mapping.visible.Width() / float(pixels.width());
    // Two raster pixels measured in page pixels: 1000 page pixels over a 2000-pixel raster gives
    // 1.0.
    const float edgePixels = 2.0f * float(pixels.width()) / float(size.width());

    design.picture.PrepareForDrawing();
    design.textRaster.PrepareForDrawing();
    render::FillSolid(target, design.backgroundColour);
    render::ComposeSkin(target, mapping, design.picture, design.textRaster, design.outline,
                        /*insideOnly=*/true, textShown, design.textTag, /*drawOutline=*/true, scratch, edgePixels);
    return target;
}

QPolygonF OutlineOnSkin(const SkinDesign &design, QSize rasterSize, render::WorldPoint centre)
{
    const int n = design.outline.PointCount();
    if (n == 0 || rasterSize.isEmpty())
        return {};
    const render::ViewMapping mapping = SkinRasterMapping(rasterSize, centre);
    const render::WorldRect B = design.outline.WorldBounds();
    const render::WorldRect &V = mapping.visible;
    QPolygonF polygon;
    polygon.reserve(n + 1);
    for (int i = 0; i < n; ++i) {
        const render::OutlinePoint &p = design.outline.points[size_t(i)];
        const double x = B.left + double(p.u) * B.Width();
        // Outline points are fractions u and v of the outline's world bounds; v is measured down
        // from the top, so it is subtracted from B.top.
        const double y = B.top - double(p.v) * B.Height();
        // Dividing by the visible area's size turns world units into fractions of the raster, with
        // y flipped so it grows downward.
        polygon << QPointF((x - V.left) / V.Width(), (V.top - y) / V.Height());
    }
    // The first point is repeated to close the polygon, which is why n + 1 points were reserved.
    polygon << polygon.first();
    return polygon;
}

} // namespace vormica::document
