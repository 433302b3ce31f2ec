#include "render/RasterTransforms.h"

namespace vormica::render {

QSize RotatedSize(int, int, float) { return {}; }
QImage RotateRaster(const QImage &, float, uint32_t) { return {}; }
QImage MakeGreyCopy(const QImage &) { return {}; }

} // namespace vormica::render
