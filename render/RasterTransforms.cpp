#include "render/RasterTransforms.h"

#include "render/BilinearSample.h"
#include "render/ColorRef.h"
#include "render/PixelRounding.h"
#include "render/RasterOps.h"
#include "render/RowThreads.h"
#include "render/TurnMapping.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vormica::render {

namespace {

using namespace sampling;
using RowWalk = TurnMapping::Row;

// Range of X where lo <= v0 + X·dv < hi, estimated in floating point and
// widened by two pixels; the exact fixed-point test settles the ends.
void Estimate(double v0, double dv, double lo, double hi, double &xmin, double &xmax)
{
    if (dv == 0) {
        if (!(v0 >= lo && v0 < hi)) {
            xmin = 1;
            xmax = 0;
        }
        return;
    }
    double a = (lo - v0) / dv;
    double b = (hi - v0) / dv;
    if (a > b)
        std::swap(a, b);
    xmin = std::max(xmin, a - 2);
    xmax = std::min(xmax, b + 2);
}

// The contiguous run of X in [from, to) for which `inside` holds, given that
// it lies within the estimate. Along a row each test is a pair of half-planes,
// so the pixels that pass form one run.
template <typename Inside>
void Span(const RowWalk &walk, int from, int to, int64_t sLo, int64_t sHi, int64_t tLo, int64_t tHi,
          Inside inside, int &x0, int &x1)
{
    double xmin = from;
    double xmax = to;
    Estimate(static_cast<double>(walk.s0), static_cast<double>(walk.ds), static_cast<double>(sLo),
             static_cast<double>(sHi), xmin, xmax);
    Estimate(static_cast<double>(walk.t0), static_cast<double>(walk.dt), static_cast<double>(tLo),
             static_cast<double>(tHi), xmin, xmax);
    int a =
        static_cast<int>(std::clamp(std::floor(xmin), static_cast<double>(from), static_cast<double>(to)));
    int b = static_cast<int>(std::clamp(std::ceil(xmax), static_cast<double>(from), static_cast<double>(to)));
    while (a < b && !inside(a))
        ++a;
    while (b > a && !inside(b - 1))
        --b;
    x0 = a;
    x1 = b;
}

// One destination row: where its sample positions start and step, which
// pixels are covered ([c0, c1)) and which of those have all four bilinear
// neighbours inside the source ([i0, i1)).
struct RowPlan {
    RowWalk walk;
    int c0, c1, i0, i1;
};

// The destination's rows, found once before any thread starts: asking the
// image for a row from several threads would have each detach it at once.
struct TargetRows {
    explicit TargetRows(QImage &image)
        : bits(image.bits()), stride(image.bytesPerLine()), width(image.width())
    {
    }
    uint32_t *Row(int y) const { return reinterpret_cast<uint32_t *>(bits + stride * y); }
    uchar *bits;
    qsizetype stride;
    int width;
};

// Inverse-maps every destination pixel centre into the source and samples it
// bilinearly. Pixels whose centre falls outside the source take `fill`, or
// keep their colour when there is none. `inverse` maps destination pixel
// coordinates (not centres) to source pixel coordinates.
//
// The destination is walked in bands of rows and, within a band, in tiles of
// columns: a turned row crosses thousands of source rows, and walking it whole
// would touch a new memory page for nearly every pixel. While one tile is
// sampled, the source lines of the next are fetched ahead, since no hardware
// prefetcher follows a slanted walk.
void MapRows(const TargetRows &dst, const QImage &src, const QTransform &inverse,
             std::optional<uint32_t> fill, int rowFrom, int rowTo)
{
    constexpr int kBandRows = 16;
    constexpr int kTileColumns = 64;

    const int dw = dst.width;
    const int sw = src.width();
    const int sh = src.height();
    const qsizetype stride = src.bytesPerLine() / 4;
    const uint32_t *bits = reinterpret_cast<const uint32_t *>(src.constBits());

    const int64_t sCoverLo = -kHalf, sCoverHi = static_cast<int64_t>(sw) * kOne - kHalf;
    const int64_t tCoverLo = -kHalf, tCoverHi = static_cast<int64_t>(sh) * kOne - kHalf;
    const int64_t sInnerHi = static_cast<int64_t>(sw - 1) * kOne;
    const int64_t tInnerHi = static_cast<int64_t>(sh - 1) * kOne;

    RowPlan plans[kBandRows];
    for (int band = rowFrom; band < rowTo; band += kBandRows) {
        const int rows = std::min(kBandRows, rowTo - band);
        int first = dw, last = 0;
        for (int r = 0; r < rows; ++r) {
            const int y = band + r;
            RowPlan &plan = plans[r];
            RowWalk &walk = plan.walk;
            walk = TurnMapping::RowOf(inverse, y);
            const auto covered = [&](int x) {
                const int64_t s = walk.S(x), t = walk.T(x);
                return s >= sCoverLo && s < sCoverHi && t >= tCoverLo && t < tCoverHi;
            };
            const auto interior = [&](int x) {
                const int64_t s = walk.S(x), t = walk.T(x);
                return s >= 0 && s < sInnerHi && t >= 0 && t < tInnerHi;
            };
            Span(walk, 0, dw, sCoverLo, sCoverHi, tCoverLo, tCoverHi, covered, plan.c0, plan.c1);
            plan.i0 = plan.i1 = plan.c0;
            if (plan.c0 < plan.c1 && sw > 1 && sh > 1)
                Span(walk, plan.c0, plan.c1, 0, sInnerHi, 0, tInnerHi, interior, plan.i0, plan.i1);
            if (plan.i0 >= plan.i1)
                plan.i0 = plan.i1 = plan.c1;

            uint32_t *out = dst.Row(y);
            if (fill) {
                std::fill(out, out + plan.c0, *fill);
                std::fill(out + plan.c1, out + dw, *fill);
            }
            // The few pixels along the source's border, clamped to it.
            const auto edgeSample = [&](int x) {
                const int64_t s = walk.S(x), t = walk.T(x);
                const int64_t ix = s >> 32, iy = t >> 32;
                const int x0 = static_cast<int>(std::clamp<int64_t>(ix, 0, sw - 1));
                const int x1 = static_cast<int>(std::clamp<int64_t>(ix + 1, 0, sw - 1));
                const int y0 = static_cast<int>(std::clamp<int64_t>(iy, 0, sh - 1));
                const int y1 = static_cast<int>(std::clamp<int64_t>(iy + 1, 0, sh - 1));
                const uint32_t *r0 = bits + stride * y0;
                const uint32_t *r1 = bits + stride * y1;
                out[x] = Bilinear(r0[x0], r0[x1], r1[x0], r1[x1], Weight(s), Weight(t)) | kAlphaOpaque;
            };
            for (int x = plan.c0; x < plan.i0; ++x)
                edgeSample(x);
            for (int x = plan.i1; x < plan.c1; ++x)
                edgeSample(x);
            if (plan.i0 < plan.i1) {
                first = std::min(first, plan.i0);
                last = std::max(last, plan.i1);
            }
        }
        for (int tile = first; tile < last; tile += kTileColumns) {
            const int tileEnd = std::min(last, tile + kTileColumns);
            for (int r = 0; r < rows; ++r) {
                const RowPlan &plan = plans[r];
                const int x0 = std::max(tile, plan.i0);
                const int x1 = std::min(tileEnd, plan.i1);
                if (x0 >= x1)
                    continue;
                uint32_t *out = dst.Row(band + r);
                int64_t s = plan.walk.S(x0), t = plan.walk.T(x0);
                const int64_t ds = plan.walk.ds, dt = plan.walk.dt;
                const int64_t aheadS = ds * kTileColumns, aheadT = dt * kTileColumns;
                int x = x0;
                for (; x + 1 < x1; x += 2) {
                    const int64_t s1 = s + ds, t1 = t + dt;
                    const uint32_t *p =
                        bits + stride * static_cast<qsizetype>(t >> 32) + static_cast<qsizetype>(s >> 32);
                    const uint32_t *p1 =
                        bits + stride * static_cast<qsizetype>(t1 >> 32) + static_cast<qsizetype>(s1 >> 32);
                    const int64_t ps = s + aheadS, pt = t + aheadT;
                    if (ps >= 0 && ps < sInnerHi && pt >= 0 && pt < tInnerHi) {
                        const uint32_t *q = bits + stride * static_cast<qsizetype>(pt >> 32) +
                                            static_cast<qsizetype>(ps >> 32);
                        Prefetch(q);
                        Prefetch(q + stride);
                    }
                    BilinearTwo(p, p1, stride, Weight(s), Weight(t), Weight(s1), Weight(t1), out + x);
                    s = s1 + ds;
                    t = t1 + dt;
                }
                for (; x < x1; ++x) {
                    const uint32_t *p =
                        bits + stride * static_cast<qsizetype>(t >> 32) + static_cast<qsizetype>(s >> 32);
                    out[x] = BilinearPair(p, stride, Weight(s), Weight(t)) | kAlphaOpaque;
                    s += ds;
                    t += dt;
                }
            }
        }
    }
}

// Rows [0, height) split between the processor's cores; every pixel is
// computed alone, so the split changes no result.
void MapRowsShared(QImage &dst, const QImage &src, const QTransform &inverse, std::optional<uint32_t> fill,
                   int threads)
{
    const int height = dst.height();
    threads = ThreadCount(threads, int64_t(dst.width()) * height);
    const TargetRows rows(dst);
    ForEachRowRange(height, threads, [&](int from, int to) { MapRows(rows, src, inverse, fill, from, to); });
}

} // namespace

void TransformedCopy(QImage &dst, const QImage &src, const QTransform &world)
{
    if (dst.isNull() || src.isNull() || dst.format() != QImage::Format_RGB32 ||
        src.format() != QImage::Format_RGB32)
        return;
    bool invertible = false;
    const QTransform inverse = world.inverted(&invertible);
    if (!invertible)
        return;
    MapRows(TargetRows(dst), src, inverse, std::nullopt, 0, dst.height());
}

QSize RotatedSize(int width, int height, float alphaRadians)
{
    const TurnMapping turn(width, height, alphaRadians);
    return {turn.Width(), turn.Height()};
}

QImage RotateRaster(const QImage &source, float alphaRadians, uint32_t fillColorRef, int threads)
{
    if (source.isNull() || source.format() != QImage::Format_RGB32)
        return {};
    const TurnMapping turn(source.width(), source.height(), alphaRadians);
    QImage rotated = CreateRaster(turn.Width(), turn.Height());
    if (rotated.isNull())
        return {};
    MapRowsShared(rotated, source, turn.Inverse(), ColorRefToQRgb(fillColorRef), threads);
    return rotated;
}

namespace {

// Plain enough for the compiler to vectorise; built once more for AVX2, which
// the processor picks at run time where it has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__) &&         \
    !defined(__SANITIZE_THREAD__)
__attribute__((target_clones("avx2", "default")))
#endif
void GreyRow(const uint32_t *in, uint32_t *out, int width)
{
    for (int x = 0; x < width; ++x)
        out[x] = GreyPixel(in[x]);
}

} // namespace

QImage MakeGreyCopy(const QImage &source)
{
    if (source.isNull() || source.format() != QImage::Format_RGB32)
        return {};
    QImage grey = CreateRaster(source.width(), source.height());
    if (grey.isNull())
        return {};
    for (int y = 0; y < source.height(); ++y)
        GreyRow(PixelRow(source, y), PixelRow(grey, y), source.width());
    return grey;
}

} // namespace vormica::render
