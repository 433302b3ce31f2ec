#pragma once

#include <QtGlobal>

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace vormica::render {

// The bilinear sampling every turned or placed picture is drawn with. Sample
// positions are 32.32 fixed point in source pixel indices: the centre of
// source pixel i is at i.
namespace sampling {

inline constexpr uint32_t kAlphaOpaque = 0xFF000000u;
inline constexpr int64_t kOne = int64_t(1) << 32;
inline constexpr int64_t kHalf = kOne / 2;
inline constexpr int64_t kWeightHalfStep = int64_t(1) << 24; // half of 1/128 in 32.32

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

// One channel of the same blend, for grey pixels whose three channels agree.
inline uint32_t LerpChannel(uint32_t a, uint32_t b, uint32_t w)
{
    return static_cast<uint32_t>(static_cast<int>(a) +
                                 (((static_cast<int>(b) - static_cast<int>(a)) * static_cast<int>(w)) >> 7));
}

// (blue + green + red) / 3 for a sum of at most 765, as the high half of a
// 16-bit product: exact over that range.
inline constexpr uint32_t kThirdOf16 = 21846;

inline uint32_t GreyLevel(uint32_t p)
{
    const uint32_t sum = (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF);
    return (sum * kThirdOf16) >> 16;
}

inline uint32_t GreyPixel(uint32_t p)
{
    const uint32_t g = GreyLevel(p);
    return kAlphaOpaque | g | (g << 8) | (g << 16);
}

// What Bilinear gives for the grey copies of the four pixels: the grey copy is
// never made, its pixels are computed where they are needed.
inline uint32_t BilinearGrey(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, uint32_t wx, uint32_t wy)
{
    const uint32_t left = LerpChannel(GreyLevel(tl), GreyLevel(bl), wy);
    const uint32_t right = LerpChannel(GreyLevel(tr), GreyLevel(br), wy);
    const uint32_t g = LerpChannel(left, right, wx);
    return kAlphaOpaque | g | (g << 8) | (g << 16);
}

#if defined(__SSE2__)
// BilinearGrey for two output pixels at once, A from the pairs at `a` and B
// from those at `b`: the same grey levels and the same blends, four and two
// lanes at a time. Gives exactly what two BilinearGrey calls give.
inline void BilinearGreyTwo(const uint32_t *a, const uint32_t *b, qsizetype stride, uint32_t wxA, uint32_t wyA,
                            uint32_t wxB, uint32_t wyB, uint32_t *out)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i colourOnes = _mm_set_epi16(0, 1, 1, 1, 0, 1, 1, 1);
    const auto load = [](const uint32_t *p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i *>(p)); };
    // The sums blue + green + red of the four pixels in `four`, as 32-bit lanes.
    const auto sums = [&](__m128i four) {
        const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(four, zero), colourOnes);
        const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(four, zero), colourOnes);
        return _mm_madd_epi16(_mm_packs_epi32(lo, hi), ones);
    };
    const __m128i top = sums(_mm_unpacklo_epi64(load(a), load(b)));                   // tlA trA tlB trB
    const __m128i bottom = sums(_mm_unpacklo_epi64(load(a + stride), load(b + stride))); // blA brA blB brB
    const __m128i grey = _mm_mulhi_epu16(_mm_packs_epi32(top, bottom), _mm_set1_epi16(short(kThirdOf16)));
    const __m128i below = _mm_srli_si128(grey, 8);
    const __m128i wy = _mm_set_epi16(0, 0, 0, 0, short(wyB), short(wyB), short(wyA), short(wyA));
    const __m128i v = _mm_add_epi16(grey, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(below, grey), wy), 7));
    // lA rA lB rB to lA lB rA rB.
    const __m128i left = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i right = _mm_srli_epi64(left, 32);
    const __m128i wx = _mm_set_epi16(0, 0, 0, 0, 0, 0, short(wxB), short(wxA));
    const __m128i h = _mm_add_epi16(left, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(right, left), wx), 7));
    const uint32_t both = static_cast<uint32_t>(_mm_cvtsi128_si32(h));
    out[0] = kAlphaOpaque | (both & 0xFF) * 0x010101u;
    out[1] = kAlphaOpaque | ((both >> 16) & 0xFF) * 0x010101u;
}
#else
inline void BilinearGreyTwo(const uint32_t *a, const uint32_t *b, qsizetype stride, uint32_t wxA, uint32_t wyA,
                            uint32_t wxB, uint32_t wyB, uint32_t *out)
{
    out[0] = BilinearGrey(a[0], a[1], a[stride], a[stride + 1], wxA, wyA);
    out[1] = BilinearGrey(b[0], b[1], b[stride], b[stride + 1], wxB, wyB);
}
#endif

} // namespace sampling

} // namespace vormica::render
