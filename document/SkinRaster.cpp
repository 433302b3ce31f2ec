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
    const CatalogueEntry entry = ClampToCatalogue(catalogue, design.caseIndex, design.paperIndex);
    if (!entry.HasPaper())
        return {};
    const int32_t w = render::TruncateToInt(catalogue.PaperWidth(entry.caseIndex, entry.paperIndex));
    const int32_t h = render::TruncateToInt(catalogue.PaperLength(entry.caseIndex, entry.paperIndex));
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
    const int64_t needed = PreparedDesignBytes(design) + skin;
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

    // One world unit per pixel around `centre`: SetPixelRect keeps the
    // centre of `visible`.
    render::ViewMapping mapping;
    mapping.unitsPerPixel = 1.0f;
    mapping.visible.Set(centre.x, centre.y, centre.x, centre.y);
    mapping.SetPixelRect(0, 0, size.width(), size.height());

    design.picture.PrepareForDrawing();
    design.textRaster.PrepareForDrawing();
    render::FillSolid(raster, design.backgroundColour);
    render::ComposeSkin(raster, mapping, design.picture, design.textRaster, design.outline,
                        /*insideOnly=*/true, textShown, design.textTag, /*drawOutline=*/true, scratch);
    return raster;
}

} // namespace vormica::document
