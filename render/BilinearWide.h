#pragma once

#include <QtGlobal>

#include <cstdint>

namespace vormica::render::sampling {

// The bilinear blends of BilinearSample.h eight pixels at a time on
// processors with 256-bit integer vectors, giving exactly what the narrow
// functions give. Every sample must have its four neighbours inside the
// picture (an interior run). A run returns how many of its `n` pixels it
// wrote: all of them, or none for fewer than eight or where the processor
// lacks the vectors; the caller then samples them itself. A turned picture's
// straight walk stays narrow: there the wide blends waited on memory longer.

// True where the wide blends run.
bool WideBlendsAvailable();

// What a walk through a table writes: the colour, the grey (BilinearGrey), or
// both packed (PictureSampler::PackedRun).
enum class WideOutput { Colour, Grey, Packed };

// Pixels i = 0 … n−1 at position (s0 + cs[i], t0 + ct[i]) in the picture,
// or, with `level` > 0, that point in its reduced copy of that level (whose
// pixel centres lie 2^level picture pixels apart). While sampling, the lines
// of pixel min(i + ahead, last) are fetched ahead, clamped into the copy.
int WideTableRun(WideOutput what, const uint32_t *bits, qsizetype stride, int64_t width, int64_t height,
                 int level, int64_t s0, int64_t t0, const int64_t *cs, const int64_t *ct, int n, int ahead,
                 int last, uint32_t *out);

} // namespace vormica::render::sampling
