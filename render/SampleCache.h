#pragma once

#include "render/PictureSampler.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vormica::render {

// The picture's samples on a target kept between compositions: the colour and
// the grey of each pixel of the turned box the target showed, held in the
// box's own pixel coordinates (PictureSampler::PackedRun). A composition whose
// sampler has the same key reads them instead of sampling the picture again:
// a repaint for the text, the outline or the background, a scroll that keeps
// the picture's spans and, with quick samplers, every frame of a drag that
// moves the picture, which needs only the strip it uncovers. A key is kept
// only once two compositions in a row have asked for it, so turning the
// picture, a new key every frame, costs nothing extra.
class SampleCache {
public:
    // Makes the samples of the sampler's shown part ready, from what is held
    // and by sampling the rest on `threads` (0: one per core); a quick sampler
    // gets its whole reach, so the next frames of a drag find theirs held.
    // False when the key is not worth keeping yet or nothing shows: the caller
    // then samples the picture itself.
    bool Prepare(const PictureSampler &sampler, int threads);
    // The samples of target row y from target column x on, within the shown
    // part of the sampler last prepared.
    const uint32_t *Samples(int y, int x) const
    {
        return samples.data() + static_cast<size_t>((y - originY - areaTop) * areaWidth + (x - originX - areaLeft));
    }
    void Release();

private:
    std::optional<PictureSampler::Key> key, lastAsked;
    // Box pixels [areaLeft, areaLeft + areaWidth) × [areaTop, areaTop + areaHeight).
    int64_t areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
    int64_t originX = 0, originY = 0;
    std::vector<uint32_t> samples;
    std::vector<uint32_t> spare; // the buffer before, reused for the next area
};

} // namespace vormica::render
