#include "render/RasterTransforms.h"

#include "render/ColorRef.h"
#include "render/PixelRounding.h"
#include "render/RasterOps.h"

#include <algorithm>
#include <cmath>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace vormica::render {

namespace {

constexpr uint32_t kAlphaOpaque = 0xFF000000u;
constexpr int64_t kOne = int64_t(1) << 32; // 32.32 fixed point
constexpr int64_t kHalf = kOne / 2;
constexpr int64_t kWeightHalfStep = int64_t(1) << 24; // half of 1/128 in 32.32

// Bilinear blend of four pixels with 7-bit weights (0 to 127 of 128),
// channel by channel: first down the columns, top + (bottom − top) × wy / 128
// rounded down, then across in the same way. 128 steps between two pixels are
// finer than the eye can tell, and keep every product within 16 bits.
inline uint32_t Lerp(uint32_t x, uint32_t y, uint32_t w)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((x >> shift) & 0xFF);
        const int b = static_cast<int>((y >> shift) & 0xFF);
        result |= static_cast<uint32_t>(a + (((b - a) * static_cast<int>(w)) >> 7)) << shift;
    }
    return result;
}

inline uint32_t Bilinear(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t wx, uint32_t wy)
{
    return Lerp(Lerp(tl, bl, wy), Lerp(tr, br, wy), wx);
}

inline void Prefetch(const uint32_t *address)
{
#if defined(__SSE2__)
    _mm_prefetch(reinterpret_cast<const char *>(address), _MM_HINT_T0);
#else
    __builtin_prefetch(address);
#endif
}

#if defined(__SSE2__)
// The same blend for the pixel pair at `top` and the pair below it, four
// channels at a time; gives exactly what Bilinear gives.
inline uint32_t BilinearPair(const uint32_t *top, qsizetype stride, uint32_t wx, uint32_t wy)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(top)), zero);
    const __m128i b =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(top + stride)), zero);
    // Left pixel in the low four lanes, right pixel in the high four.
    const __m128i vy = _mm_set1_epi16(static_cast<short>(wy));
    const __m128i v = _mm_add_epi16(t, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b, t), vy), 7));
    const __m128i right = _mm_unpackhi_epi64(v, v);
    const __m128i vx = _mm_set1_epi16(static_cast<short>(wx));
    const __m128i h = _mm_add_epi16(v, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, v), vx), 7));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(h, h)));
}
// Two output pixels at once, A from the pairs at `a` and B from those at `b`,
// sharing the steps across: half the work of two BilinearPair calls.
inline void BilinearTwo(const uint32_t *a, const uint32_t *b, qsizetype stride, uint32_t wxA, uint32_t wyA,
                        uint32_t wxB, uint32_t wyB, uint32_t *out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ta = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(a)), zero);
    const __m128i ba =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(a + stride)), zero);
    const __m128i tb = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(b)), zero);
    const __m128i bb =
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(b + stride)), zero);
    const __m128i weights = _mm_cvtsi32_si128(static_cast<int>(wyA | (wyB << 16)));
    // Lanes A A A A B B B B.
    const __m128i wy = _mm_shuffle_epi32(_mm_unpacklo_epi16(weights, weights), 0x50);
    const __m128i vyA = _mm_unpacklo_epi64(wy, wy), vyB = _mm_unpackhi_epi64(wy, wy);
    const __m128i va = _mm_add_epi16(ta, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(ba, ta), vyA), 7));
    const __m128i vb = _mm_add_epi16(tb, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(bb, tb), vyB), 7));
    const __m128i left = _mm_unpacklo_epi64(va, vb), right = _mm_unpackhi_epi64(va, vb);
    const __m128i wxs = _mm_cvtsi32_si128(static_cast<int>(wxA | (wxB << 16)));
    const __m128i vx = _mm_shuffle_epi32(_mm_unpacklo_epi16(wxs, wxs), 0x50);
    const __m128i h = _mm_add_epi16(left, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, left), vx), 7));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(kAlphaOpaque));
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out), _mm_or_si128(_mm_packus_epi16(h, h), opaque));
}
#else
inline uint32_t BilinearPair(const uint32_t *top, qsizetype stride, uint32_t wx, uint32_t wy)
{
    return Bilinear(top[0], top[1], top[stride], top[stride + 1], wx, wy);
}

inline void BilinearTwo(const uint32_t *a, const uint32_t *b, qsizetype stride, uint32_t wxA, uint32_t wyA,
                        uint32_t wxB, uint32_t wyB, uint32_t *out)
{
    out[0] = BilinearPair(a, stride, wxA, wyA) | kAlphaOpaque;
    out[1] = BilinearPair(b, stride, wxB, wyB) | kAlphaOpaque;
}
#endif

// The 7-bit weight of a 32.32 fixed-point position.
inline uint32_t Weight(int64_t fixed)
{
    return static_cast<uint32_t>((fixed >> 25) & 0x7F);
}

// Sample coordinates along one destination row, in source pixel indices (the
// centre of source pixel i is at i): s = s0 + X·ds, t = t0 + X·dt.
struct RowWalk {
    int64_t s0, ds, t0, dt;
    int64_t S(int x) const { return s0 + ds * x; }
    int64_t T(int x) const { return t0 + dt * x; }
};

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
void MapRows(QImage &dst, const QImage &src, const QTransform &inverse, std::optional<uint32_t> fill)
{
    constexpr int kBandRows = 16;
    constexpr int kTileColumns = 64;

    const int dw = dst.width();
    const int dh = dst.height();
    const int sw = src.width();
    const int sh = src.height();
    const qsizetype stride = src.bytesPerLine() / 4;
    const uint32_t *bits = reinterpret_cast<const uint32_t *>(src.constBits());

    const int64_t sCoverLo = -kHalf, sCoverHi = static_cast<int64_t>(sw) * kOne - kHalf;
    const int64_t tCoverLo = -kHalf, tCoverHi = static_cast<int64_t>(sh) * kOne - kHalf;
    const int64_t sInnerHi = static_cast<int64_t>(sw - 1) * kOne;
    const int64_t tInnerHi = static_cast<int64_t>(sh - 1) * kOne;

    const double m11 = inverse.m11(), m21 = inverse.m21(), m12 = inverse.m12(), m22 = inverse.m22();
    const double dx = inverse.dx(), dy = inverse.dy();
    const auto toFixed = [](double v) {
        return static_cast<int64_t>(std::llround(v * static_cast<double>(kOne)));
    };

    RowPlan plans[kBandRows];
    for (int band = 0; band < dh; band += kBandRows) {
        const int rows = std::min(kBandRows, dh - band);
        int first = dw, last = 0;
        for (int r = 0; r < rows; ++r) {
            const int y = band + r;
            RowPlan &plan = plans[r];
            RowWalk &walk = plan.walk;
            // Source position of the centre of destination pixel (0, y), as a sample index.
            const double cy = y + 0.5;
            // Half a weight step added: positions round to the nearest 1/128,
            // so a quarter turn, whose sines are a hair off, copies exactly.
            walk.s0 = toFixed(m11 * 0.5 + m21 * cy + dx - 0.5) + kWeightHalfStep;
            walk.ds = toFixed(m11);
            walk.t0 = toFixed(m12 * 0.5 + m22 * cy + dy - 0.5) + kWeightHalfStep;
            walk.dt = toFixed(m12);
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

            uint32_t *out = PixelRow(dst, y);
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
                uint32_t *out = PixelRow(dst, band + r);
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

struct RotationFrame {
    float c, s, minX, minY;
    int width, height;
};

RotationFrame FrameFor(int w, int h, float alpha)
{
    RotationFrame f;
    f.c = std::cos(alpha);
    f.s = std::sin(alpha);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float xs[3] = {fh * f.s, fw * f.c, fw * f.c + fh * f.s};
    const float ys[3] = {fh * f.c, -fw * f.s, fh * f.c - fw * f.s};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 3; ++i) {
        minX = std::min(minX, xs[i]);
        maxX = std::max(maxX, xs[i]);
        minY = std::min(minY, ys[i]);
        maxY = std::max(maxY, ys[i]);
    }
    f.minX = minX;
    f.minY = minY;
    f.width = RoundToPixel(maxX - minX);
    f.height = RoundToPixel(maxY - minY);
    return f;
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
    MapRows(dst, src, inverse, std::nullopt);
}

QSize RotatedSize(int width, int height, float alphaRadians)
{
    const RotationFrame f = FrameFor(width, height, alphaRadians);
    return {f.width, f.height};
}

QImage RotateRaster(const QImage &source, float alphaRadians, uint32_t fillColorRef)
{
    if (source.isNull() || source.format() != QImage::Format_RGB32)
        return {};
    const RotationFrame f = FrameFor(source.width(), source.height(), alphaRadians);
    QImage rotated = CreateRaster(f.width, f.height);
    if (rotated.isNull())
        return {};
    // x' = x·c + y·s − minX, y' = −x·s + y·c − minY; its inverse turns back by α.
    const QTransform inverse(f.c, f.s, -f.s, f.c, f.minX * f.c - f.minY * f.s, f.minX * f.s + f.minY * f.c);
    MapRows(rotated, source, inverse, ColorRefToQRgb(fillColorRef));
    return rotated;
}

namespace {

// (blue + green + red) / 3 for a sum of at most 765, as the high half of a
// 16-bit product: exact over that range.
constexpr uint32_t kThirdOf16 = 21846;

inline uint32_t GreyPixel(uint32_t p)
{
    const uint32_t sum = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
    const uint32_t g = (sum * kThirdOf16) >> 16;
    return kAlphaOpaque | g | (g << 8) | (g << 16);
}

// Plain enough for the compiler to vectorise; built once more for AVX2, which
// the processor picks at run time where it has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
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
