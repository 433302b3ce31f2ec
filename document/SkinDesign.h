#pragma once

#include "document/FullPicture.h"
#include "render/OutlineShape.h"
#include "render/PictureDecoder.h"
#include "render/PlacedRaster.h"
#include "render/TextTag.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

namespace vormica::document {

// The state of one skin design: what a ".vormica" file restores, plus the
// outline rebuilt from the catalogue. CVormicaDoc is one of these; a default
// value is the empty design that New and Open start from (no picture, no
// picture bytes, no text tag, white background, indices 0, no outline).
struct SkinDesign {
    render::PlacedRaster picture;
    render::PlacedRaster textRaster;
    // Working copy of the chosen case outline; never stored.
    render::OutlineShape outline;
    // Set by Open: the view applies caseIndex and paperIndex at its next
    // drawing, rebuilding the outline, and clears it. Never stored.
    bool caseApplyPending = false;
    // As read from a file, possibly naming no catalogue entry: lookups clamp
    // (CaseAndPaper.h), the values themselves are kept until the user changes them.
    int32_t caseIndex = 0;
    int32_t paperIndex = 0;
    bool hasTextTag = false;
    render::TextTag textTag;
    uint32_t backgroundColour = 0xFFFFFF; // COLORREF 0x00BBGGRR
    // The imported picture file, byte for byte; its count is its size.
    QByteArray pictureBytes;
    // The picture bytes are present and are saved.
    bool hasPictureBytes = false;
    // Why the picture bytes show no picture: Ok when they decoded (or there
    // are none). The bytes are kept and saved again either way. Never stored.
    render::PictureDecoder::Status pictureStatus = render::PictureDecoder::Status::Ok;
    // The same for the user, one sentence naming what is wrong; empty when Ok.
    QString pictureProblem;
    // The whole decode behind a first look of the picture (DesignMemory.h),
    // kept after it is put in place so that an undo step copied while the
    // first look showed gets the whole picture back. Null when the picture
    // was decoded at once. Never stored.
    std::shared_ptr<FullPicture> fullPicture;
};

} // namespace vormica::document
