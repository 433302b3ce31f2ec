#pragma once

#include <cstddef>
#include <cstdint>

namespace vormica::fuzz {

// Reads `data` as a design file. Whatever it holds must be refused cleanly or
// read; a design that was read must write and read back to the same bytes.
// Aborts when that does not hold.
int FuzzDesignReader(const uint8_t *data, size_t size);

} // namespace vormica::fuzz
