#include "render/PictureSampler.h"

#include "render/BilinearSample.h"
#include "render/BilinearWide.h"
#include "render/ColorRef.h"
#include "render/KeyColours.h"
#include "render/PixelRounding.h"
#include "render/PlacedRaster.h"
#include "render/RasterOps.h"
#include "render/ReducedCopies.h"

#include <algorithm>
#include <cmath>

namespace vormica::render {

using namespace sampling;

namespace {

constexpr int kPrefetchAhead = 64;

// The shown part [first, last) of a span on a target `limit` pixels long.
void ShownPart(const PictureSampler::Span &span, int limit, int &first, int &last)
{
    first = static_cast<int>(std::clamp<int64_t>(span.dstStart, 0, limit));
    last = static_cast<int>(std::clamp<int64_t>(span.dstStart + span.dstLength, 0, limit));
}

} // namespace

void PictureSampler::Spans(const ViewMapping &mapping, const PlacedRaster &picture, Span &x, Span &y)
{
    const WorldRect P = picture.WorldBounds();
    const WorldRect &V = mapping.visible;
    const WorldRect I = WorldRect::Intersection(P, V);
    const WorldRect D = WorldRect::Normalise(I, V);
    const WorldRect S = WorldRect::Normalise(I, P);
    const float fw = static_cast<float>(mapping.pixelRect.Width());
    const float fh = static_cast<float>(mapping.pixelRect.Height());
    const float w = static_cast<float>(picture.width), h = static_cast<float>(picture.height);
    const int64_t x0 = RoundToPixel(fw * D.left), x1 = RoundToPixel(fw * D.right);
    const int64_t y0 = RoundToPixel(fh * (1.0f - D.top)), y1 = RoundToPixel(fh * (1.0f - D.bottom));
    const int64_t sx0 = RoundToPixel(w * S.left), sx1 = RoundToPixel(w * S.right);
    const int64_t sy0 = RoundToPixel(h * (1.0f - S.top)), sy1 = RoundToPixel(h * (1.0f - S.bottom));
    x = {x0, x1 - x0, sx0, sx1 - sx0};
    y = {y0, y1 - y0, sy0, sy1 - sy0};
}

namespace {

// Quick spans: the whole turned box placed on the target before clipping, so
// that moving the picture by whole pixels only moves the spans. False when
// the box reaches too far for that; the exact spans are used then.
bool WholeBoxSpans(const ViewMapping &mapping, const PlacedRaster &picture, PictureSampler::Span &x,
                   PictureSampler::Span &y)
{
    constexpr double kFar = double(1 << 30);
    const WorldRect P = picture.WorldBounds();
    const WorldRect &V = mapping.visible;
    if (!(V.Width() > 0) || !(V.Height() > 0))
        return false;
    const double kx = mapping.pixelRect.Width() / double(V.Width());
    const double ky = mapping.pixelRect.Height() / double(V.Height());
    // The length from the size alone, so that a move never changes it.
    const double x0 = std::floor((double(P.left) - V.left) * kx + 0.5);
    const double x1 = x0 + std::floor((double(P.right) - P.left) * kx + 0.5);
    const double y0 = std::floor((double(V.top) - P.top) * ky + 0.5);
    const double y1 = y0 + std::floor((double(P.top) - P.bottom) * ky + 0.5);
    for (const double v : {x0, x1, y0, y1})
        if (!(std::abs(v) < kFar))
            return false;
    x = {int64_t(x0), int64_t(x1 - x0), 0, picture.width};
    y = {int64_t(y0), int64_t(y1 - y0), 0, picture.height};
    return true;
}

} // namespace

PictureSampler::PictureSampler(const ViewMapping &mapping, const PlacedRaster &picture, bool quick)
{
    const int W = mapping.pixelRect.Width();
    const int H = mapping.pixelRect.Height();
    // A first look has only a reduced copy: it is sampled as that level of
    // the picture it stands for.
    const bool preview = picture.IsPreview();
    const QImage decoded = preview ? picture.reducedCopies->Level(0) : picture.sourceBitmap;
    if (!picture.hasContent || W <= 0 || H <= 0 || decoded.isNull() ||
        decoded.format() != QImage::Format_RGB32)
        return;
    const int fullWidth = preview ? picture.unrotatedWidth : decoded.width();
    const int fullHeight = preview ? picture.unrotatedHeight : decoded.height();
    Span sx, sy;
    if (!quick || !WholeBoxSpans(mapping, picture, sx, sy))
        Spans(mapping, picture, sx, sy);
    if (sx.Empty() || sy.Empty())
        return;
    int x0, x1, y0, y1;
    ShownPart(sx, W, x0, x1);
    ShownPart(sy, H, y0, y1);
    if (x0 >= x1 || y0 >= y1)
        return;

    const TurnMapping turn(fullWidth, fullHeight, picture.placement.angle * kRadiansPerDegree);
    if (turn.Width() <= 0 || turn.Height() <= 0)
        return;

    // A quick sampler also reaches a little beyond the target, within the box.
    const int reach = quick ? kQuickReach : 0;
    const auto within = [reach](int shown, int64_t boxEnd, int sign) {
        const int64_t r = int64_t(shown) + int64_t(sign) * reach;
        return static_cast<int>(sign < 0 ? std::max(r, boxEnd) : std::min(r, boxEnd));
    };
    reachLeft = within(x0, sx.dstStart, -1);
    reachRight = within(x1, sx.dstStart + sx.dstLength, 1);
    reachTop = within(y0, sy.dstStart, -1);
    reachBottom = within(y1, sy.dstStart + sy.dstLength, 1);

    // The turned pixel under each target pixel's centre, as a stretch picks it.
    std::vector<int> columns, rows;
    NearestSourceIndices(columns, reachLeft, reachRight, sx.dstStart, sx.dstLength, sx.srcStart, sx.srcLength,
                         turn.Width());
    NearestSourceIndices(rows, reachTop, reachBottom, sy.dstStart, sy.dstLength, sy.srcStart, sy.srcLength,
                         turn.Height());

    const TurnMapping::Row first = turn.RowAt(0);
    columnS.resize(columns.size());
    columnT.resize(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        columnS[i] = first.ds * columns[i];
        columnT[i] = first.dt * columns[i];
    }
    rowS.resize(rows.size());
    rowT.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const TurnMapping::Row row = turn.RowAt(rows[i]);
        rowS[i] = row.s0;
        rowT[i] = row.t0;
    }

    // Turned pixels per target pixel; the turned pixels are the picture's own size.
    const double step = std::min(static_cast<double>(sx.srcLength) / static_cast<double>(sx.dstLength),
                                 static_cast<double>(sy.srcLength) / static_cast<double>(sy.dstLength));
    level = ReducedCopies::LevelForStep(quick ? 2 * step : step, fullWidth, fullHeight);
    nearest = quick;
    if (preview)
        level = std::max(level, picture.reducedCopies->FinestLevel());
    if (level > 0 && picture.reducedCopies)
        source = picture.reducedCopies->Level(level);
    if (source.isNull()) {
        if (preview)
            return;
        level = 0;
        source = decoded;
    }
    bits = reinterpret_cast<const uint32_t *>(source.constBits());
    stride = source.bytesPerLine() / 4;
    sourceWidth = source.width();
    sourceHeight = source.height();
    sCoverHi = static_cast<int64_t>(fullWidth) * kOne - kHalf;
    tCoverHi = static_cast<int64_t>(fullHeight) * kOne - kHalf;
    fill = ColorRefToQRgb(picture.fillColour) | kAlphaOpaque;
    outsideGrey = ColorRefToQRgb(kColourWhite) | kAlphaOpaque;
    left = x0;
    right = x1;
    top = y0;
    bottom = y1;
    originX = sx.dstStart;
    originY = sy.dstStart;
    key = {decoded.cacheKey(), level, fill, picture.placement.angle, quick,
           sx.dstLength, sx.srcStart, sx.srcLength, sy.dstLength, sy.srcStart, sy.srcLength};
}

template <PictureSampler::Output What, bool Reduced, bool Nearest>
void PictureSampler::Run(int y, int from, int to, uint32_t *out) const
{
    const int64_t s0 = rowS[static_cast<size_t>(y - reachTop)];
    const int64_t t0 = rowT[static_cast<size_t>(y - reachTop)];
    const int64_t *cs = columnS.data() + (from - reachLeft);
    const int64_t *ct = columnT.data() + (from - reachLeft);
    const int n = to - from;
    const int64_t innerS = (sourceWidth - 1) * kOne, innerT = (sourceHeight - 1) * kOne;
    // The sample position of pixel i in the sampled picture or copy.
    const auto position = [&](int i, int64_t &s, int64_t &t) {
        s = s0 + cs[i];
        t = t0 + ct[i];
        if constexpr (Reduced) {
            // The same point in the reduced copy's pixels, whose centres lie
            // 2^level picture pixels apart.
            s = ((s - kWeightHalfStep + kHalf) >> level) - kHalf + kWeightHalfStep;
            t = ((t - kWeightHalfStep + kHalf) >> level) - kHalf + kWeightHalfStep;
        }
    };
    const auto inner = [&](int i) {
        int64_t s, t;
        position(i, s, t);
        return s >= 0 && s < innerS && t >= 0 && t < innerT;
    };
    // Any pixel: outside the picture the fill colour, along its border the
    // neighbours clamped into it.
    const auto sampleAny = [&](int i) {
        const int64_t fs = s0 + cs[i], ft = t0 + ct[i];
        if (fs < -kHalf || fs >= sCoverHi || ft < -kHalf || ft >= tCoverHi) {
            if constexpr (What == Output::Grey)
                out[i] = outsideGrey;
            else if constexpr (What == Output::Packed)
                out[i] = (fill & 0xFFFFFFu) | 0xFF000000u; // white in grey
            else
                out[i] = fill;
            return;
        }
        int64_t s, t;
        position(i, s, t);
        const uint32_t wx = Weight(s), wy = Weight(t);
        const int64_t ix = s >> 32, iy = t >> 32;
        const qsizetype xa = static_cast<qsizetype>(std::clamp<int64_t>(ix, 0, sourceWidth - 1));
        const qsizetype xb = static_cast<qsizetype>(std::clamp<int64_t>(ix + 1, 0, sourceWidth - 1));
        const uint32_t *ra = bits + stride * std::clamp<int64_t>(iy, 0, sourceHeight - 1);
        const uint32_t *rb = bits + stride * std::clamp<int64_t>(iy + 1, 0, sourceHeight - 1);
        if constexpr (What == Output::Grey)
            out[i] = BilinearGrey(ra[xa], ra[xb], rb[xa], rb[xb], wx, wy);
        else if constexpr (What == Output::Packed)
            out[i] = (Bilinear(ra[xa], ra[xb], rb[xa], rb[xb], wx, wy) & 0xFFFFFFu) |
                     (BilinearGrey(ra[xa], ra[xb], rb[xa], rb[xb], wx, wy) << 24);
        else
            out[i] = Bilinear(ra[xa], ra[xb], rb[xa], rb[xb], wx, wy) | kAlphaOpaque;
    };
    // Along a row the positions move one way in each axis, so the pixels
    // whose four neighbours all lie inside the picture form one run: found
    // from both ends, the rest sampled without a test.
    int a = 0, b = n;
    while (a < b && !inner(a))
        sampleAny(a++);
    while (b > a && !inner(b - 1))
        sampleAny(--b);
    const auto address = [&](int64_t s, int64_t t) {
        return bits + stride * static_cast<qsizetype>(t >> 32) + static_cast<qsizetype>(s >> 32);
    };
    // The walk crosses the picture's rows at a slant, which no hardware
    // prefetcher follows: the lines the row needs a tile further on (where
    // the compositor comes back to it) are fetched while this one is sampled,
    // clamped into the picture.
    if constexpr (Nearest) {
        // A quick frame: the nearest pixel of a copy about the target's own
        // size, the lines a tile further on fetched ahead as below.
        const int last = reachRight - from - 1;
        for (int i = a; i < b; ++i) {
            if ((i & 7) == 0 && last > i) {
                int64_t ps, pt;
                position(std::min(i + kPrefetchAhead, last), ps, pt);
                Prefetch(address(std::clamp<int64_t>(ps + kHalf, 0, innerS), std::clamp<int64_t>(pt + kHalf, 0, innerT)));
            }
            int64_t s, t;
            position(i, s, t);
            const uint32_t p = *address(s + kHalf, t + kHalf);
            if constexpr (What == Output::Grey)
                out[i] = GreyPixel(p);
            else if constexpr (What == Output::Packed)
                out[i] = (p & 0xFFFFFFu) | (GreyLevel(p) << 24);
            else
                out[i] = p | kAlphaOpaque;
        }
        return;
    }
    const int ahead = std::min(kPrefetchAhead, reachRight - from - 1);
    const int64_t lastS = sourceWidth - 1, lastT = sourceHeight - 2;
    constexpr WideOutput kWide = What == Output::Grey
                                     ? WideOutput::Grey
                                     : (What == Output::Packed ? WideOutput::Packed : WideOutput::Colour);
    a += WideTableRun(kWide, bits, stride, sourceWidth, sourceHeight, Reduced ? level : 0, s0, t0, cs + a,
                      ct + a, b - a, kPrefetchAhead, reachRight - from - 1 - a, out + a);
    for (int i = a; i < b; ++i) {
        if (ahead > 0 && (i & 3) == 0) {
            int64_t ps, pt;
            position(std::min(i + kPrefetchAhead, reachRight - from - 1), ps, pt);
            const uint32_t *q = bits +
                                stride * std::clamp<int64_t>(pt >> 32, 0, std::max<int64_t>(lastT, 0)) +
                                std::clamp<int64_t>(ps >> 32, 0, lastS);
            Prefetch(q);
            Prefetch(q + (lastT >= 0 ? stride : 0));
        }
        int64_t s, t;
        position(i, s, t);
        const uint32_t *p = address(s, t);
        if constexpr (What == Output::Grey) {
            if (i + 1 < b) {
                int64_t s1, t1;
                position(i + 1, s1, t1);
                BilinearGreyTwo(p, address(s1, t1), stride, Weight(s), Weight(t), Weight(s1), Weight(t1), out + i);
                ++i;
            } else {
                out[i] = BilinearGrey(p[0], p[1], p[stride], p[stride + 1], Weight(s), Weight(t));
            }
        } else if constexpr (What == Output::Packed) {
            out[i] = (BilinearPair(p, stride, Weight(s), Weight(t)) & 0xFFFFFFu) |
                     (BilinearGrey(p[0], p[1], p[stride], p[stride + 1], Weight(s), Weight(t)) << 24);
        } else if (i + 1 < b) {
            int64_t s1, t1;
            position(i + 1, s1, t1);
            BilinearTwo(p, address(s1, t1), stride, Weight(s), Weight(t), Weight(s1), Weight(t1), out + i);
            ++i;
        } else {
            out[i] = BilinearPair(p, stride, Weight(s), Weight(t)) | kAlphaOpaque;
        }
    }
}

template <PictureSampler::Output What> void PictureSampler::Dispatch(int y, int from, int to, uint32_t *out) const
{
    if (nearest)
        Run<What, true, true>(y, from, to, out);
    else if (level > 0)
        Run<What, true, false>(y, from, to, out);
    else
        Run<What, false, false>(y, from, to, out);
}

void PictureSampler::ColourRun(int y, int from, int to, uint32_t *out) const
{
    Dispatch<Output::Colour>(y, from, to, out);
}

void PictureSampler::GreyRun(int y, int from, int to, uint32_t *out) const
{
    Dispatch<Output::Grey>(y, from, to, out);
}

void PictureSampler::PackedRun(int y, int from, int to, uint32_t *out) const
{
    Dispatch<Output::Packed>(y, from, to, out);
}

} // namespace vormica::render
