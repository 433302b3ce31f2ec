#pragma once

#include "render/PictureDecoder.h"

#include <QImage>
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
// A large JPEG shows at once from a first look (ReadFirstLook) and is decoded
// whole on a worker thread; CompleteDesignPicture puts it in place.
bool DecodeDesignPicture(SkinDesign &design);

// Pictures of more pixels than this get a first look; smaller ones decode at
// once. A first look is reduced until its longer side is at most
// kFirstLookSide, as a window showing the whole picture samples it.
inline constexpr int64_t kFirstLookPixels = 4'000'000;
inline constexpr int kFirstLookSide = 2048;

// The first look at picture `bytes` for `design`: the reduced decode, its
// level and the whole picture's size (turned upright); level 0 when the
// picture gets none (small, not a JPEG, refused, over the design's budget,
// or not decoding).
struct FirstLook {
    QImage reduced;
    int level = 0;
    QSize fullSize;
};
FirstLook ReadFirstLook(const SkinDesign &design, const QByteArray &bytes);

// Shows `look` as the design's picture and starts decoding `bytes` whole;
// pictureBytes are left to the caller. False, nothing changed, for an empty look.
bool ShowFirstLook(SkinDesign &design, const FirstLook &look, const QByteArray &bytes);

// Puts the whole picture in place of the first look once its decode has
// ended, or waits for it with `wait` (printing and export wait). A picture
// that does not decode whole leaves the raster empty, saying why, as
// DecodeDesignPicture would. True when the design's picture changed.
bool CompleteDesignPicture(SkinDesign &design, bool wait);

// The design's picture is a first look whose whole decode has not been put in place.
bool ShowsFirstLook(const SkinDesign &design);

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
