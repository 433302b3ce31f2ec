#pragma once

#include <cstddef>
#include <cstdint>

namespace vormica::fuzz {

// Opens `data` as a design file as the window does: reads it, applies its
// case and paper from the test catalogue, prepares the picture and the text,
// composes a small window at a zoom the input picks, and the full-size skin
// raster. Anything may be refused; nothing may crash, overflow or hang.
// Aborts when a design that opened gives no skin raster although nothing
// refused it.
int FuzzCompose(const uint8_t *data, size_t size);

} // namespace vormica::fuzz
