#pragma once

#include "render/Placement.h"
#include "render/TextTag.h"

#include <QByteArray>

#include <cstdint>

namespace vormica::document {

class ArchiveReader;
class ArchiveWriter;

// The values a ".vormica" file holds, in the order it holds them. The file is
// a flat little-endian sequence with no header:
//   hasPictureBytes, hasTextTag (int32 each);
//   if hasPictureBytes: byte count (uint32), the picture file's bytes, placement;
//   if hasTextTag: shown (int32), text (string), font (92 bytes), width,
//     height (int32, pixels), colour (uint32), placement;
//   caseIndex, paperIndex (int32), background colour (uint32).
// A design with neither picture nor text is 20 bytes long.
struct DesignFile {
    // A text tag holds one line; anything longer is no design this program wrote.
    static constexpr int kMaxTextLength = 65535;

    // Flags: int32 in the file (ArchiveReader::ReadFlag, ArchiveWriter::WriteFlag).
    bool hasPictureBytes = false;
    bool hasTextTag = false;

    QByteArray pictureBytes;
    render::Placement picturePlacement;

    // Only shown, text, font, width, height and colour are stored. A reader
    // measures the text again; the stored width and height are ignored.
    render::TextTag textTag;
    render::Placement textPlacement;

    int32_t caseIndex = 0;
    int32_t paperIndex = 0;
    uint32_t backgroundColour = 0xFFFFFF;

    void Write(ArchiveWriter &ar) const;
    // Reads every value; false with the reader's error set when the file ends
    // early or holds a value no design can (a NaN or infinite placement).
    // `out` is only written when the whole design was read.
    static bool Read(ArchiveReader &ar, DesignFile &out);
};

} // namespace vormica::document
