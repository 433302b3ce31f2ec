#pragma once

#include "render/TurnMapping.h"
#include "render/ViewMapping.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace vormica::render {

class PlacedRaster;

// The picture as a target raster shows it, sampled straight from the decoded
// picture through the inverse of its placement. The target shows `visible`
// of the workspace over the mapping's W × H pixels, at any size: the window,
// the full-size skin raster or a printed page.
//
// The picture's turned box lands on the target as the turned picture would be
// stretched there (each target pixel takes the turned pixel under its
// centre), and each turned pixel is the bilinear sample of the picture under
// its own centre, as turning the picture gives it; pixels of the box outside
// the picture take its fill colour in colour and white in grey, so outside
// the outline the turned box's corners look like the rest of the outside. So the pixels are those of turning and
// then stretching, without a turned copy of the picture. Where one target
// pixel spans two or more picture pixels, the samples come from a reduced
// copy of the picture instead, which averages what the pixel covers.
// The grey pixels are computed the same way from the grey of each sampled
// picture pixel, with no grey copy kept.
//
// Every size and position is clipped to the target in 64-bit arithmetic, so
// a placement of any size or distance is safe.
class PictureSampler {
public:
    // `picture` must have been prepared (PrepareForDrawing) for its angle.
    // A `quick` sampler stands in for a frame of a drag: it samples a reduced
    // copy one level coarser than the exact one, its nearest pixels, and
    // places the whole turned
    // box by the placement before the target clips it, so that a picture
    // moved by whole pixels keeps its samples (SampleCache reuses them).
    PictureSampler(const ViewMapping &mapping, const PlacedRaster &picture, bool quick = false);

    // The target pixels [Left, Right) × [Top, Bottom) that show the turned
    // box; empty when the picture does not show.
    bool Shows() const { return left < right && top < bottom; }
    int Left() const { return left; }
    int Right() const { return right; }
    int Top() const { return top; }
    int Bottom() const { return bottom; }
    // The reduced copy sampled (0 for the picture itself).
    int Level() const { return level; }

    // The target pixels the runs may be asked for: the shown part and, for a
    // quick sampler, up to kQuickReach pixels of the box beyond it (which may
    // lie outside the target).
    static constexpr int kQuickReach = 128;
    int ReachLeft() const { return reachLeft; }
    int ReachRight() const { return reachRight; }
    int ReachTop() const { return reachTop; }
    int ReachBottom() const { return reachBottom; }

    // Pixels [from, to) of target row y, within the reach, in colour or in grey.
    void ColourRun(int y, int from, int to, uint32_t *out) const;
    void GreyRun(int y, int from, int to, uint32_t *out) const;
    // Both at once, packed: the colour in the low 24 bits, the grey level in
    // the top 8 (PackedColour, PackedGrey unpack them).
    void PackedRun(int y, int from, int to, uint32_t *out) const;
    static uint32_t PackedColour(uint32_t packed) { return packed | 0xFF000000u; }
    static uint32_t PackedGrey(uint32_t packed) { return 0xFF000000u | (packed >> 24) * 0x010101u; }

    // What the samples depend on besides where the box lies: equal keys give
    // equal samples at equal distances from the box's top-left pixel
    // (OriginX, OriginY, which may lie outside the target).
    struct Key {
        int64_t image = 0;
        int level = 0;
        uint32_t fill = 0;
        float angle = 0;
        bool quick = false;
        int64_t xLength = 0, xSrcStart = 0, xSrcLength = 0;
        int64_t yLength = 0, ySrcStart = 0, ySrcLength = 0;
        bool operator==(const Key &) const = default;
    };
    const Key &SampleKey() const { return key; }
    int64_t OriginX() const { return originX; }
    int64_t OriginY() const { return originY; }

    // One axis of the turned box on the target: target pixels
    // [dstStart, dstStart + dstLength) show turned pixels
    // [srcStart, srcStart + srcLength). The ends are the rounded, saturated
    // 32-bit values of the placement; lengths are exact in 64 bits.
    struct Span {
        int64_t dstStart = 0, dstLength = 0, srcStart = 0, srcLength = 0;
        bool Empty() const { return dstLength <= 0 || srcLength <= 0; }
    };
    // The two spans of a picture on a target, by the placement's rectangles.
    static void Spans(const ViewMapping &mapping, const PlacedRaster &picture, Span &x, Span &y);

private:
    enum class Output { Colour, Grey, Packed };
    template <Output What, bool Reduced, bool Nearest> void Run(int y, int from, int to, uint32_t *out) const;
    template <Output What> void Dispatch(int y, int from, int to, uint32_t *out) const;

    int left = 0, right = 0, top = 0, bottom = 0;
    int reachLeft = 0, reachRight = 0, reachTop = 0, reachBottom = 0;
    int level = 0;
    bool nearest = false;
    QImage source;
    const uint32_t *bits = nullptr;
    qsizetype stride = 0;
    int64_t sourceWidth = 0, sourceHeight = 0; // of the sampled picture or copy
    int64_t sCoverHi = 0, tCoverHi = 0;        // the picture's own edges
    uint32_t fill = 0;
    uint32_t outsideGrey = 0;
    Key key;
    int64_t originX = 0, originY = 0;
    // Per target column (from Left) and row (from Top): where the turned pixel
    // it shows samples the picture, split into a column part and a row part.
    std::vector<int64_t> columnS, columnT, rowS, rowT;
};

} // namespace vormica::render
