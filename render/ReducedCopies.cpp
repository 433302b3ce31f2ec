/*
 * Makes and keeps the reduced levels of a picture and computes their pixels by block averaging.
 * ReducedCopies holds the finest picture it was given; Level() builds a coarser level on first
 * request, under a mutex, by calling ReducePicture with the number of halvings between that level
 * and the finest, then keeps it. LevelForStep picks a level from the sampling step alone, so
 * callers pass its result to Level().
 */
#include "render/ReducedCopies.h"

#include "render/RasterOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vormica::render {

ReducedCopies::ReducedCopies(QImage picture) : picture(std::move(picture)) {}

ReducedCopies::ReducedCopies(QImage reduced, int finestLevel)
    : picture(std::move(reduced)), finest(std::clamp(finestLevel, 0, kMaxLevel))
{
}

QImage ReducedCopies::Level(int level)
{
    // Levels at or finer than the held picture all resolve to the picture itself, without taking
    // the lock.
    if (level <= finest)
        return picture;
    level = std::min(level, kMaxLevel);
    const std::lock_guard<std::mutex> lock(mutex);
    QImage &slot = levels[static_cast<size_t>(level)];
    // A slot left null because allocation failed is tried again on the next request.
    if (slot.isNull())
        slot = ReducePicture(picture, level - finest);
    return slot;
}

int ReducedCopies::LevelForStep(double step, int width, int height)
{
    if (!(step >= 2.0))
        return 0;
    int level = 0;
    // Halves the step until it drops below 2. For example, step 5 on a 100-pixel side goes 5 → 2.5
    // → 1.25 and gives level 2, as long as the halved sides stay at least 2.
    while (level < kMaxLevel && step >= 2.0 && (width >> (level + 1)) >= 2 && (height >> (level + 1)) >= 2) {
        step *= 0.5;
        ++level;
    }
    return level;
}

QImage ReducePicture(const QImage &picture, int level)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGB32 || level < 0 || level > 30)
        return {};
    const int block = 1 << level;
    const int w = picture.width(), h = picture.height();
    // Rounded up, so a 10-pixel side at level 2 (block 4) gives 3 pixels, the last covering only
    // columns 8 and 9.
    const int rw = (w + block - 1) / block, rh = (h + block - 1) / block;
    QImage reduced = CreateRaster(rw, rh);
    if (reduced.isNull())
        return {};
    // Sums of one band of `block` rows, three channels per reduced pixel.
    std::vector<uint32_t> sums(static_cast<size_t>(rw) * 3);
    for (int ry = 0; ry < rh; ++ry) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = ry * block, y1 = std::min(h, y0 + block);
        for (int y = y0; y < y1; ++y) {
            const uint32_t *in = PixelRow(picture, y);
            for (int rx = 0; rx < rw; ++rx) {
                const int x0 = rx * block, x1 = std::min(w, x0 + block);
                uint32_t b = 0, g = 0, r = 0;
                for (int x = x0; x < x1; ++x) {
                    const uint32_t p = in[x];
                    b += p & 0xFF;
                    g += (p >> 8) & 0xFF;
                    r += (p >> 16) & 0xFF;
                }
                uint32_t *s = &sums[static_cast<size_t>(rx) * 3];
                s[0] += b;
                s[1] += g;
                s[2] += r;
            }
        }
        uint32_t *out = PixelRow(reduced, ry);
        for (int rx = 0; rx < rw; ++rx) {
            // The true pixel count of the block, smaller along the right and bottom edges, so edge
            // pixels are means and not darkened.
            const uint32_t n =
                static_cast<uint32_t>((std::min(w, (rx + 1) * block) - rx * block) * (y1 - y0));
            const uint32_t *s = &sums[static_cast<size_t>(rx) * 3];
            // Adding n / 2 rounds each channel mean to nearest; alpha is forced opaque.
            out[rx] = 0xFF000000u | ((s[0] + n / 2) / n) | (((s[1] + n / 2) / n) << 8) |
                      (((s[2] + n / 2) / n) << 16);
        }
    }
    return reduced;
}

} // namespace vormica::render
