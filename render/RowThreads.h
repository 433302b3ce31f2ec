#pragma once

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace vormica::render {

// Below this many pixels a raster is done on the calling thread alone:
// starting a thread would cost more than it saves.
inline constexpr int64_t kPixelsWorthAThread = int64_t(1) << 18;

// How many threads `threads` asks for: 0 means one per processor core.
inline int ThreadCount(int threads, int64_t pixels)
{
    if (pixels < kPixelsWorthAThread)
        return 1;
    if (threads > 0)
        return threads;
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Calls work(from, to) for consecutive ranges of rows covering [0, rows), one
// range per thread, the first on the calling thread, and waits for all.
// The work must write each row from its own range only.
template <typename Work> void ForEachRowRange(int rows, int threads, const Work &work)
{
    threads = std::clamp(threads, 1, std::max(1, rows));
    if (threads == 1) {
        work(0, rows);
        return;
    }
    std::vector<std::thread> helpers;
    helpers.reserve(static_cast<size_t>(threads - 1));
    const auto bound = [&](int i) { return static_cast<int>(int64_t(rows) * i / threads); };
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back([&work, from = bound(i), to = bound(i + 1)] { work(from, to); });
    work(0, bound(1));
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace vormica::render
