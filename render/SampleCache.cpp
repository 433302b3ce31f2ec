/*
 * Keeps a block of sampler output, in coordinates relative to the sampler's origin, so repeated
 * draws under the same sample key copy from memory instead of sampling again. Prepare() either
 * finds the shown box already held, or rebuilds the held area from the sampler's reach, reusing
 * the overlap with what was held and sampling only the strips around it, spread over threads. A
 * new key is filled only when it is asked on two Prepare() calls in a row. Two buffers alternate,
 * so a rebuild writes into the previous one. Release() drops the samples and both buffers.
 */
#include "render/SampleCache.h"

#include "render/RowThreads.h"

#include <algorithm>
#include <cstring>

namespace vormica::render {

namespace {

// A window with room around it: a target larger than this (a page) is
// composed once and keeps nothing.
constexpr int64_t kMaxHeldPixels = int64_t(12) << 20;

// Band and tile sizes of the sampling walk, as the compositor's.
constexpr int kBandRows = 48;
constexpr int kTileColumns = 64;

// Half-open box: left and top inclusive, right and bottom exclusive.
struct BoxRect {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
};

} // namespace

bool SampleCache::Prepare(const PictureSampler &sampler, int threads)
{
    if (!sampler.Shows())
        return false;
    const PictureSampler::Key &asked = sampler.SampleKey();
    const int64_t ox = sampler.OriginX(), oy = sampler.OriginY();
    const bool same = key && *key == asked;
    const BoxRect shown{sampler.Left() - ox, sampler.Top() - oy, sampler.Right() - ox, sampler.Bottom() - oy};
    const BoxRect held{areaLeft, areaTop, areaLeft + areaWidth, areaTop + areaHeight};
    // Same key and the shown box inside the held area: nothing is sampled and only the new origin
    // is recorded.
    if (same && shown.left >= held.left && shown.right <= held.right && shown.top >= held.top &&
        shown.bottom <= held.bottom) {
        originX = ox;
        originY = oy;
        return true;
    }
    const bool askedBefore = lastAsked && *lastAsked == asked;
    lastAsked = asked;
    // The first request for a new key gets false and samples nothing.
    if (!same && !askedBefore)
        return false;

    const BoxRect area{sampler.ReachLeft() - ox, sampler.ReachTop() - oy, sampler.ReachRight() - ox,
                       sampler.ReachBottom() - oy};
    const int64_t width = area.right - area.left, height = area.bottom - area.top;
    // An empty area, or one over kMaxHeldPixels, drops everything held.
    if (width <= 0 || height <= 0 || width * height > kMaxHeldPixels) {
        Release();
        return false;
    }
    // The buffer of the time before, when it fits, so the area is not cleared first.
    std::vector<uint32_t> fresh = std::move(spare);
    // Every pixel is then written, either copied or sampled, so the resized buffer needs no
    // clearing.
    fresh.resize(static_cast<size_t>(width * height));

    // What is held and still in the area is copied, the rest sampled.
    BoxRect kept{std::max(area.left, held.left), std::max(area.top, held.top), std::min(area.right, held.right),
                 std::min(area.bottom, held.bottom)};
    // Under a different key the held samples do not apply, so kept becomes an empty box and
    // nothing is copied.
    if (!same || kept.Empty())
        kept = {area.left, area.top, area.left, area.top};
    for (int64_t y = kept.top; y < kept.bottom; ++y)
        std::memcpy(fresh.data() + (y - area.top) * width + (kept.left - area.left),
                    samples.data() + (y - held.top) * areaWidth + (kept.left - held.left),
                    static_cast<size_t>(kept.right - kept.left) * 4);
    // The strips above and below kept span the full width; the left and right strips span only
    // kept's rows. When kept is empty, the first strip is the whole area and the other three are
    // empty.
    const BoxRect missing[] = {
        {area.left, area.top, area.right, kept.Empty() ? area.bottom : kept.top},
        {area.left, kept.Empty() ? area.bottom : kept.bottom, area.right, area.bottom},
        {area.left, kept.top, kept.left, kept.bottom},
        {kept.right, kept.top, area.right, kept.bottom},
    };
    for (const BoxRect &r : missing) {
        if (r.Empty())
            continue;
        const int bands = static_cast<int>((r.bottom - r.top + kBandRows - 1) / kBandRows);
        const int64_t pixels = (r.right - r.left) * (r.bottom - r.top);
        // The threads split the bands, so each thread writes only its own rows of `fresh`.
        ForEachRowRange(bands, ThreadCount(threads, pixels), [&](int firstBand, int lastBand) {
            const int64_t y0 = r.top + int64_t(firstBand) * kBandRows;
            const int64_t y1 = std::min(r.bottom, r.top + int64_t(lastBand) * kBandRows);
            for (int64_t band = y0; band < y1; band += kBandRows) {
                const int64_t bandEnd = std::min(y1, band + kBandRows);
                for (int64_t tile = r.left; tile < r.right; tile += kTileColumns) {
                    const int64_t tileEnd = std::min(r.right, tile + kTileColumns);
                    // The sampler is asked in absolute coordinates, which are the origin-relative
                    // positions plus the origin.
                    for (int64_t y = band; y < bandEnd; ++y)
                        sampler.PackedRun(static_cast<int>(y + oy), static_cast<int>(tile + ox),
                                          static_cast<int>(tileEnd + ox),
                                          fresh.data() + (y - area.top) * width + (tile - area.left));
                }
            }
        });
    }

    samples.swap(fresh);
    // The old samples become the spare buffer for the next rebuild.
    spare = std::move(fresh);
    key = asked;
    areaLeft = area.left;
    areaTop = area.top;
    areaWidth = width;
    areaHeight = height;
    originX = ox;
    originY = oy;
    return true;
}

void SampleCache::Release()
{
    key.reset();
    // Assigning empty vectors frees the memory; lastAsked is kept, so a key asked again is filled.
    samples = std::vector<uint32_t>();
    spare = std::vector<uint32_t>();
    areaLeft = areaTop = areaWidth = areaHeight = 0;
}

} // namespace vormica::render
