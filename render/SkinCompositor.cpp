#include "render/SkinCompositor.h"

#include "render/PixelRounding.h"

#include <QPainter>

namespace vormica::render {

void ComposeSkin(QImage &, const ViewMapping &, const PlacedRaster &, const PlacedRaster &, const OutlineShape &,
                 bool, bool, const TextTag &, bool, ComposeScratch *)
{
}
void DrawPicture(QImage &, QImage &, const ViewMapping &, const PlacedRaster &) {}
void DrawOutlineMask(QImage &, const ViewMapping &, uint32_t, uint32_t, bool, const OutlineShape &) {}
void DrawTextTag(QImage &, const TextTag &, const ViewMapping &, const PlacedRaster &, float) {}
void DrawTextTag(QPainter &, const TextTag &, const ViewMapping &, const PlacedRaster &, float) {}
void DrawSelectionFrame(QPainter &, const ViewMapping &, const WorldRect &, float, WorldPoint, bool) {}
QRect PrintPageRect(int printableWidth)
{
    return QRect(0, 87, printableWidth, RoundToPixel(static_cast<double>(printableWidth) * 0.566176));
}
void PrintRaster(QPainter &, const QImage &, int) {}

} // namespace vormica::render
