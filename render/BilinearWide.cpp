#include "render/BilinearWide.h"

#include "render/BilinearSample.h"

#include <algorithm>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VORMICA_WIDE_BLENDS 1
#include <immintrin.h>
#endif

namespace vormica::render::sampling {

#if defined(VORMICA_WIDE_BLENDS)

namespace {

#define VORMICA_AVX2 __attribute__((target("avx2")))

// Eight sample positions as picture offsets (y·stride + x) and 7-bit weights
// in 32-bit lanes.
struct Eight {
    alignas(32) int32_t offset[8];
    __m256i wx, wy;
};

// The low halves of the eight 64-bit values in `a` (four) and `b` (four), in
// order, and their high halves.
VORMICA_AVX2 inline void Halves(__m256i a, __m256i b, __m256i &low, __m256i &high)
{
    const __m256i order = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i pa = _mm256_permutevar8x32_epi32(a, order);
    const __m256i pb = _mm256_permutevar8x32_epi32(b, order);
    low = _mm256_permute2x128_si256(pa, pb, 0x20);
    high = _mm256_permute2x128_si256(pa, pb, 0x31);
}

VORMICA_AVX2 inline void Locate(__m256i sA, __m256i sB, __m256i tA, __m256i tB, __m256i stride, Eight &e)
{
    __m256i sLow, sHigh, tLow, tHigh;
    Halves(sA, sB, sLow, sHigh);
    Halves(tA, tB, tLow, tHigh);
    _mm256_store_si256(reinterpret_cast<__m256i *>(e.offset),
                       _mm256_add_epi32(_mm256_mullo_epi32(tHigh, stride), sHigh));
    e.wx = _mm256_srli_epi32(sLow, 25);
    e.wy = _mm256_srli_epi32(tLow, 25);
}

// The pixel pair at `a` and the pair at `b`, side by side.
VORMICA_AVX2 inline __m128i TwoPairs(const uint32_t *a, const uint32_t *b)
{
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(a));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double *>(b)));
}

// The pairs under the eight positions and the pairs below them: tops[k] holds
// those of pixels 2k and 2k + 1.
struct Neighbours {
    __m128i tops[4], bottoms[4];
};

VORMICA_AVX2 inline void Load(const uint32_t *bits, qsizetype stride, const Eight &e, Neighbours &n)
{
    for (int k = 0; k < 4; ++k) {
        const uint32_t *a = bits + e.offset[2 * k];
        const uint32_t *b = bits + e.offset[2 * k + 1];
        n.tops[k] = TwoPairs(a, b);
        n.bottoms[k] = TwoPairs(a + stride, b + stride);
    }
}

// Lerp of 16-bit lanes as Lerp does it: a + ((b − a)·w >> 7).
VORMICA_AVX2 inline __m256i Blend(__m256i a, __m256i b, __m256i w)
{
    return _mm256_add_epi16(a, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, a), w), 7));
}

// Bilinear() of the eight pixels, alpha blended too, in order.
VORMICA_AVX2 inline __m256i Colours(const Neighbours &n, const Eight &e)
{
    const __m256i wy = _mm256_or_si256(e.wy, _mm256_slli_epi32(e.wy, 16));
    const __m256i wx = _mm256_or_si256(e.wx, _mm256_slli_epi32(e.wx, 16));
    // Down the columns: column k holds pixel 2k's left and right pixels in
    // its low half, pixel 2k + 1's in its high half.
    __m256i column[4];
    for (int k = 0; k < 4; ++k) {
        const __m256i w = _mm256_permutevar8x32_epi32(
            wy, _mm256_setr_epi32(2 * k, 2 * k, 2 * k, 2 * k, 2 * k + 1, 2 * k + 1, 2 * k + 1, 2 * k + 1));
        column[k] = Blend(_mm256_cvtepu8_epi16(n.tops[k]), _mm256_cvtepu8_epi16(n.bottoms[k]), w);
    }
    // Across: pixels 0 2 | 1 3, then 4 6 | 5 7.
    const __m256i wx03 = _mm256_permutevar8x32_epi32(wx, _mm256_setr_epi32(0, 0, 2, 2, 1, 1, 3, 3));
    const __m256i wx47 = _mm256_permutevar8x32_epi32(wx, _mm256_setr_epi32(4, 4, 6, 6, 5, 5, 7, 7));
    const __m256i h03 =
        Blend(_mm256_unpacklo_epi64(column[0], column[1]), _mm256_unpackhi_epi64(column[0], column[1]), wx03);
    const __m256i h47 =
        Blend(_mm256_unpacklo_epi64(column[2], column[3]), _mm256_unpackhi_epi64(column[2], column[3]), wx47);
    // Bytes 0 2 4 6 | 1 3 5 7, put in order.
    return _mm256_permutevar8x32_epi32(_mm256_packus_epi16(h03, h47),
                                       _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
}

// Blue + green + red of the four pixels in `low` and the four in `high`, as
// 32-bit lanes.
VORMICA_AVX2 inline __m256i Sums(__m128i low, __m128i high)
{
    const __m256i colourOnes = _mm256_set1_epi32(0x00010101);
    return _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_set_m128i(high, low), colourOnes),
                             _mm256_set1_epi16(1));
}

// BilinearGrey()'s levels of the eight pixels, one in the low byte of each
// 32-bit lane, in order.
VORMICA_AVX2 inline __m256i GreyLevels(const Neighbours &n, const Eight &e)
{
    const __m256i third = _mm256_set1_epi16(static_cast<short>(kThirdOf16));
    // 16-bit lanes: left right of pixels 0 1 4 5 | 2 3 6 7.
    const __m256i top =
        _mm256_mulhi_epu16(_mm256_packs_epi32(Sums(n.tops[0], n.tops[1]), Sums(n.tops[2], n.tops[3])), third);
    const __m256i bottom = _mm256_mulhi_epu16(
        _mm256_packs_epi32(Sums(n.bottoms[0], n.bottoms[1]), Sums(n.bottoms[2], n.bottoms[3])), third);
    const __m256i order = _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7);
    const __m256i wy = _mm256_permutevar8x32_epi32(_mm256_or_si256(e.wy, _mm256_slli_epi32(e.wy, 16)), order);
    const __m256i v = Blend(top, bottom, wy);
    // Each 32-bit lane: left in the low half, right in the high half.
    const __m256i h = Blend(v, _mm256_srli_epi32(v, 16), _mm256_permutevar8x32_epi32(e.wx, order));
    return _mm256_permutevar8x32_epi32(_mm256_and_si256(h, _mm256_set1_epi32(0xFF)), order);
}

VORMICA_AVX2 inline __m256i GreyPixels(__m256i levels)
{
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1, 0, 0, 0,
                                            -1, 4, 4, 4, -1, 8, 8, 8, -1, 12, 12, 12, -1);
    return _mm256_or_si256(_mm256_shuffle_epi8(levels, spread),
                           _mm256_set1_epi32(static_cast<int>(kAlphaOpaque)));
}

VORMICA_AVX2 inline void Prefetch2(const uint32_t *q, qsizetype below)
{
    Prefetch(q);
    Prefetch(q + below);
}

VORMICA_AVX2 inline __m256i Reduce(__m256i v, __m256i into, __m128i shift, __m256i back)
{
    return _mm256_add_epi64(_mm256_srl_epi64(_mm256_add_epi64(v, into), shift), back);
}

template <WideOutput What>
VORMICA_AVX2 int TableRunAvx2(const uint32_t *bits, qsizetype stride, int64_t width, int64_t height,
                              int level, int64_t s0, int64_t t0, const int64_t *cs, const int64_t *ct, int n,
                              int ahead, int last, uint32_t *out)
{
    const __m256i strideV = _mm256_set1_epi32(static_cast<int>(stride));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kAlphaOpaque));
    const __m256i sOrigin = _mm256_set1_epi64x(s0), tOrigin = _mm256_set1_epi64x(t0);
    // Into the reduced copy's pixels as PictureSampler does it; within an
    // interior run the shifted values are never negative.
    const __m256i into = _mm256_set1_epi64x(kHalf - kWeightHalfStep);
    const __m256i back = _mm256_set1_epi64x(kWeightHalfStep - kHalf);
    const __m128i shift = _mm_cvtsi32_si128(level);
    const auto position = [&](int i, int64_t &s, int64_t &t) {
        s = s0 + cs[i];
        t = t0 + ct[i];
        if (level > 0) {
            s = ((s - kWeightHalfStep + kHalf) >> level) - kHalf + kWeightHalfStep;
            t = ((t - kWeightHalfStep + kHalf) >> level) - kHalf + kWeightHalfStep;
        }
    };
    const int64_t lastS = width - 1, lastT = height - 2;
    const qsizetype below = lastT >= 0 ? stride : 0;
    Eight e;
    Neighbours nb;
    // The last few pixels by the eight that end with them.
    for (int next = 0; next < n; next += 8) {
        const int i = std::min(next, n - 8);
        for (int j = i; last > 0 && j < i + 8; j += 4) {
            int64_t ps, pt;
            position(std::min(j + ahead, last), ps, pt);
            Prefetch2(bits + stride * std::clamp<int64_t>(pt >> 32, 0, std::max<int64_t>(lastT, 0)) +
                          std::clamp<int64_t>(ps >> 32, 0, lastS),
                      below);
        }
        __m256i sA = _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(cs + i)), sOrigin);
        __m256i sB =
            _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(cs + i + 4)), sOrigin);
        __m256i tA = _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(ct + i)), tOrigin);
        __m256i tB =
            _mm256_add_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(ct + i + 4)), tOrigin);
        if (level > 0) {
            sA = Reduce(sA, into, shift, back);
            sB = Reduce(sB, into, shift, back);
            tA = Reduce(tA, into, shift, back);
            tB = Reduce(tB, into, shift, back);
        }
        Locate(sA, sB, tA, tB, strideV, e);
        Load(bits, stride, e, nb);
        __m256i result;
        if constexpr (What == WideOutput::Colour) {
            result = _mm256_or_si256(Colours(nb, e), opaque);
        } else if constexpr (What == WideOutput::Grey) {
            result = GreyPixels(GreyLevels(nb, e));
        } else {
            result = _mm256_or_si256(_mm256_and_si256(Colours(nb, e), _mm256_set1_epi32(0x00FFFFFF)),
                                     _mm256_slli_epi32(GreyLevels(nb, e), 24));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + i), result);
    }
    return n;
}

} // namespace

bool WideBlendsAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

int WideTableRun(WideOutput what, const uint32_t *bits, qsizetype stride, int64_t width, int64_t height,
                 int level, int64_t s0, int64_t t0, const int64_t *cs, const int64_t *ct, int n, int ahead,
                 int last, uint32_t *out)
{
    if (n < 8 || !WideBlendsAvailable())
        return 0;
    switch (what) {
    case WideOutput::Colour:
        return TableRunAvx2<WideOutput::Colour>(bits, stride, width, height, level, s0, t0, cs, ct, n, ahead,
                                                last, out);
    case WideOutput::Grey:
        return TableRunAvx2<WideOutput::Grey>(bits, stride, width, height, level, s0, t0, cs, ct, n, ahead,
                                              last, out);
    case WideOutput::Packed:
        return TableRunAvx2<WideOutput::Packed>(bits, stride, width, height, level, s0, t0, cs, ct, n, ahead,
                                                last, out);
    }
    return 0;
}

#else

bool WideBlendsAvailable()
{
    return false;
}

int WideTableRun(WideOutput, const uint32_t *, qsizetype, int64_t, int64_t, int, int64_t, int64_t,
                 const int64_t *, const int64_t *, int, int, int, uint32_t *)
{
    return 0;
}

#endif

} // namespace vormica::render::sampling
