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
// the picture take its fill colour. So the pixels are those of turning and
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
    PictureSampler(const ViewMapping &mapping, const PlacedRaster &picture);

    // The target pixels [Left, Right) × [Top, Bottom) that show the turned
    // box; empty when the picture does not show.
    bool Shows() const { return left < right && top < bottom; }
    int Left() const { return left; }
    int Right() const { return right; }
    int Top() const { return top; }
    int Bottom() const { return bottom; }
    // The reduced copy sampled (0 for the picture itself).
    int Level() const { return level; }

    // Pixels [from, to) of target row y, all within the box, in colour or in grey.
    void ColourRun(int y, int from, int to, uint32_t *out) const;
    void GreyRun(int y, int from, int to, uint32_t *out) const;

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
    template <bool Grey, bool Reduced> void Run(int y, int from, int to, uint32_t *out) const;

    int left = 0, right = 0, top = 0, bottom = 0;
    int level = 0;
    QImage source;
    const uint32_t *bits = nullptr;
    qsizetype stride = 0;
    int64_t sourceWidth = 0, sourceHeight = 0; // of the sampled picture or copy
    int64_t sCoverHi = 0, tCoverHi = 0;        // the picture's own edges
    uint32_t fill = 0;
    // Per target column (from Left) and row (from Top): where the turned pixel
    // it shows samples the picture, split into a column part and a row part.
    std::vector<int64_t> columnS, columnT, rowS, rowT;
};

} // namespace vormica::render
