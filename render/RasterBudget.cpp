#include "render/RasterBudget.h"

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

int64_t PreparedRasterBytes(int64_t width, int64_t height)
{
    const int64_t picture = RasterBytes(width, height);
    if (picture >= kHuge)
        return kHuge;
    // 1/4 + 1/16 + ... < 1/3; rounded up for the copies' odd edges.
    return picture + (picture + 2) / 3;
}

QString MegabytesText(int64_t bytes)
{
    return QStringLiteral("%1 MB").arg(static_cast<double>(bytes) / 1e6, 0, 'f', 1);
}

} // namespace vormica::render
