#pragma once

#include <QImage>

#include <array>
#include <mutex>

namespace vormica::render {

// Smaller copies of a decoded picture for showing it at less than half its
// size: level L is the picture reduced 2^L times on each side, each pixel the
// mean of the 2^L × 2^L block it covers. A level is made the first time it is
// asked for, straight from the picture, and kept until the copies are
// released; only the levels a view has needed ever take memory.
// Safe to share between threads.
class ReducedCopies {
public:
    static constexpr int kMaxLevel = 6;

    explicit ReducedCopies(QImage picture);
    // Only a first look is there yet: the picture already reduced to
    // `finestLevel` (a reduced decode), from which the coarser levels are made.
    ReducedCopies(QImage reduced, int finestLevel);

    // Level 0 is the picture itself; a level finer than FinestLevel gives the
    // finest there is. A null image when the level cannot be allocated;
    // callers then draw from the picture.
    QImage Level(int level);
    int FinestLevel() const { return finest; }

    // The level whose pixels are at most one and more than half a target pixel
    // wide when each target pixel covers `step` picture pixels (0 for steps
    // below 2), limited to kMaxLevel and to levels at least 2 pixels a side.
    static int LevelForStep(double step, int width, int height);

private:
    QImage picture; // the finest level there is
    int finest = 0;
    std::mutex mutex;
    std::array<QImage, kMaxLevel + 1> levels;
};

// The picture reduced 2^level times on each side by block means; the blocks
// along the right and bottom edges cover what remains of the picture.
QImage ReducePicture(const QImage &picture, int level);

} // namespace vormica::render
