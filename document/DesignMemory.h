#pragma once

#include "render/PictureDecoder.h"

#include <QSize>
#include <QString>

#include <cstdint>

namespace vormica::document {

struct SkinDesign;

// Bytes the design holds once shown: the picture file's bytes, the decoded
// picture with its reduced copies (render::PreparedRasterBytes) and the
// text's raster.
int64_t PreparedDesignBytes(const SkinDesign &design);

// Decodes the design's picture bytes into its picture raster when the
// decoded picture, with the rest of the design, stays within
// render::kDesignMemoryBudget; the size is read from the header before
// anything is decoded. On failure the raster stays empty and pictureStatus and
// pictureProblem say why; the bytes are kept. True when the picture decoded
// (or there are no picture bytes).
bool DecodeDesignPicture(SkinDesign &design);

// Decodes `bytes` as a picture to replace the design's, when it, its bytes
// and the design's text stay within render::kDesignMemoryBudget; the design
// itself is not changed. A null image on failure, with `status` and
// `problem` saying why, and `declaredSize` (when given) the size the header
// declares, when it declared one.
QImage DecodePictureWithinBudget(const SkinDesign &design, const QByteArray &bytes,
                                 render::PictureDecoder::Status &status, QString &problem,
                                 QSize *declaredSize = nullptr);

// One sentence for the user on why a picture cannot be shown; empty for Ok.
// `declared` is the size the picture's header gives, when it was read, and
// `neededBytes` what the design would have taken with it.
QString PictureProblemText(render::PictureDecoder::Status status, QSize declared = {},
                           int64_t neededBytes = 0);

} // namespace vormica::document
