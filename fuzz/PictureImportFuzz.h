#pragma once

#include <cstddef>
#include <cstdint>

namespace vormica::fuzz {

// Imports `data` as a picture file: the allow-list by content, the header's
// size against our limits, the decoder for the recognised format, then the
// design's memory budget and the preparation of the decoded picture at an
// angle the input picks. Aborts when the decoder and the header disagree:
// a picture decoded although its header was refused, a decoded picture of
// another size or pixel format, a refusal that gives no reason.
int FuzzPictureImport(const uint8_t *data, size_t size);

} // namespace vormica::fuzz
