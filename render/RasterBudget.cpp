#include "render/RasterBudget.h"

#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/WorldRect.h"

namespace vormica::render {

namespace {
// Far above any budget, and four of them still fit in 64 bits.
constexpr int64_t kHuge = int64_t(1) << 60;
} // namespace

int64_t RasterBytes(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        return 0;
    if (width > INT32_MAX || height > INT32_MAX || width * height > kHuge / 4)
        return kHuge;
    return width * height * 4;
}

int64_t PreparedRasterBytes(int64_t width, int64_t height, float angleDegrees)
{
    const int64_t source = RasterBytes(width, height);
    if (source == 0)
        return 0;
    int64_t total = 2 * source; // the source and its grey copy
    const float alpha = angleDegrees * kRadiansPerDegree;
    if (alpha != 0.0f && width <= INT32_MAX && height <= INT32_MAX) {
        const QSize turned = RotatedSize(static_cast<int>(width), static_cast<int>(height), alpha);
        const int64_t rotated = RasterBytes(turned.width(), turned.height());
        if (rotated <= kMaxRasterBytes)
            total += 2 * rotated;
    }
    return total;
}

QString MegabytesText(int64_t bytes)
{
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1);
}

} // namespace vormica::render
