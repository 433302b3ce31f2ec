#pragma once

#include <cstdint>

namespace vormica::bench {

// The process's resident memory, current and peak, from /proc/self/status (0
// where the system does not offer it). ResetPeak starts a new peak from now.
int64_t ResidentBytes();
int64_t PeakResidentBytes();
bool ResetPeak();

} // namespace vormica::bench
