#pragma once

#include "render/OutlineShape.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace vormica::bench {

// Deterministic inputs for the benchmarks, made once on first use.

// A photo-like picture: smooth gradients, soft shapes and pixel noise.
QImage MakePhoto(int width, int height);
const QImage &Photo12mp(); // 4000 × 3000
const QImage &Photo48mp(); // 8000 × 6000
// The 12 MP picture as a JPEG of quality 90.
const QByteArray &Photo12mpJpeg();
// The 48 MP picture's JPEG, for loading it as the program does.
const QByteArray &Photo48mpJpeg();

// The first outline of the shipped catalogue, placed by its workspace's first
// transformation, or a 600-point outline when the catalogue is not there.
const render::OutlineShape &BenchOutline();
bool OutlineFromCatalogue();
// The largest paper of the shipped catalogue in pixels, or 2000 × 1132.
QSize LargestPaper();

} // namespace vormica::bench
