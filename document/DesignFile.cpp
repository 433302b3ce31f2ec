/*
 * Writes a DesignFile in the flat layout its header describes and reads it back. Write puts out
 * each value in a fixed order, with the picture group and the text group present only when their
 * flags are set. Read has to take the same values in the same order, reading both flags before
 * either group. Read fills a local design and moves it into `out` only at the end, and it rejects
 * any placement with a value that is not finite.
 */
#include "document/DesignFile.h"

#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"

#include <cmath>

namespace vormica::document {

namespace {
// True only when all five numbers of the placement are finite; one NaN or infinity in any of them
// rejects it.
bool IsFinite(const render::Placement &p)
{
    return std::isfinite(p.angle) && std::isfinite(p.scaleX) && std::isfinite(p.scaleY) &&
           std::isfinite(p.x) && std::isfinite(p.y);
}

// A placement with NaN or infinity would poison every bound computed from it.
bool ReadFinitePlacement(ArchiveReader &ar, render::Placement &p)
{
    if (!ar.ReadPlacement(p))
        return false;
    if (!IsFinite(p)) {
        // BadFormat on the reader lets the caller report a wrong format rather than a bare false.
        ar.Fail(ArchiveError::BadFormat);
        return false;
    }
    return true;
}
} // namespace

void DesignFile::Write(ArchiveWriter &ar) const
{
    ar.WriteFlag(hasPictureBytes);
    ar.WriteFlag(hasTextTag);
    if (hasPictureBytes) {
        // The count comes before the bytes so Read knows how many to take: a 1500-byte picture is
        // written as 1500, then those 1500 bytes.
        ar.WriteUInt32(static_cast<uint32_t>(pictureBytes.size()));
        ar.WriteBytes(pictureBytes);
        ar.WritePlacement(picturePlacement);
    }
    if (hasTextTag) {
        ar.WriteFlag(textTag.shown);
        ar.WriteString(textTag.text);
        ar.WriteLogFont(textTag.font);
        ar.WriteInt32(textTag.width);
        ar.WriteInt32(textTag.height);
        ar.WriteUInt32(textTag.colour);
        ar.WritePlacement(textPlacement);
    }
    ar.WriteInt32(caseIndex);
    ar.WriteInt32(paperIndex);
    ar.WriteUInt32(backgroundColour);
}

bool DesignFile::Read(ArchiveReader &ar, DesignFile &out)
{
    // A fresh default design: a group absent from the file keeps its defaults, and `out` is
    // untouched on any early return.
    DesignFile d;
    ar.ReadFlag(d.hasPictureBytes);
    if (!ar.ReadFlag(d.hasTextTag))
        return false;
    if (d.hasPictureBytes) {
        uint32_t count = 0;
        if (!ar.ReadUInt32(count) || !ar.ReadBytes(count, d.pictureBytes))
            return false;
        if (!ReadFinitePlacement(ar, d.picturePlacement))
            return false;
    }
    if (d.hasTextTag) {
        ar.ReadFlag(d.textTag.shown);
        ar.ReadString(d.textTag.text, kMaxTextLength);
        ar.ReadLogFont(d.textTag.font);
        ar.ReadInt32(d.textTag.width);
        ar.ReadInt32(d.textTag.height);
        if (!ar.ReadUInt32(d.textTag.colour))
            return false;
        if (!ReadFinitePlacement(ar, d.textPlacement))
            return false;
    }
    ar.ReadInt32(d.caseIndex);
    ar.ReadInt32(d.paperIndex);
    if (!ar.ReadUInt32(d.backgroundColour))
        return false;
    out = std::move(d);
    return true;
}

} // namespace vormica::document
