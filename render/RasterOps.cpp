#include "render/RasterOps.h"

#include <QPainter>

namespace vormica::render {

QImage CreateRaster(int, int) { return {}; }
bool RasterSizeAllowed(int64_t, int64_t) { return false; }
void FillSolid(QImage &, const QRect &, uint32_t) {}
void CopyRaster(QImage &, QPoint, const QImage &, const QRect &) {}
void StretchOpaque(QImage &, const QRect &, const QImage &, const QRect &) {}
void KeyedCopy(QImage &, const QImage &, uint32_t) {}
void TransformedCopy(QImage &, const QImage &, const QTransform &) {}
void DrawLine(QImage &, QPoint, QPoint, int, uint32_t) {}
void FillPolygonWinding(QImage &, const QPolygon &, uint32_t) {}
void DrawText(QPainter &, const QTransform &, const QString &, const LogFont &, uint32_t) {}
QSize TextExtent(const QString &, const LogFont &) { return {}; }

} // namespace vormica::render
