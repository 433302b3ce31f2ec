#pragma once

namespace vormica::document {

// Why reading a design file stopped. The GUI turns these into the framework's
// messages (see FileResult.h).
enum class ArchiveError {
    None,
    EndOfFile, // a value or a count runs past the end of the file
    BadFormat, // a value no design can hold (a NaN placement, ...)
    Generic,   // any other archive error (a string length beyond 2^31 - 1)
};

} // namespace vormica::document
