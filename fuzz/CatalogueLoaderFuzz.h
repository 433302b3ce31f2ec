#pragma once

#include <cstddef>
#include <cstdint>

namespace vormica::fuzz {

// Loads `data` as a catalogue file and asks it every lookup the program asks,
// with indices in and out of range, then applies cases and papers to a
// design as opening a design does.
int FuzzCatalogueLoader(const uint8_t *data, size_t size);

} // namespace vormica::fuzz
