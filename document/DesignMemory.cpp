/*
 * Works out how much memory a design takes once shown, and whether a picture may be decoded within
 * render::kDesignMemoryBudget. The budget test adds the picture file's bytes, the text raster and
 * the prepared raster for the size the header declares, before any pixel is decoded. A large JPEG
 * takes two stages: ReadFirstLook decodes a reduced copy, ShowFirstLook shows it and starts a
 * FullPicture decode, and CompleteDesignPicture later puts the whole picture in place or records
 * why it failed. DecodeDesignPicture resets the design's picture state and tries a first look
 * before decoding whole on the calling thread.
 */
#include "document/DesignMemory.h"

#include "document/SkinDesign.h"
#include "render/RasterBudget.h"

#include <algorithm>

namespace vormica::document {

namespace {
int64_t PictureBytes(const render::PlacedRaster &picture)
{
    if (!picture.hasContent)
        return 0;
    const int64_t bytes = render::PreparedRasterBytes(picture.unrotatedWidth, picture.unrotatedHeight);
    // A picture with transparency keeps its coverage beside it, with its own reduced copies.
    return picture.coverageBitmap.isNull() ? bytes : 2 * bytes;
}

int64_t TextBytes(const render::PlacedRaster &text)
{
    if (!text.hasContent)
        return 0;
    return render::RasterBytes(text.unrotatedWidth, text.unrotatedHeight);
}
} // namespace

int64_t PreparedDesignBytes(const SkinDesign &design)
{
    // The file's bytes count as well, because pictureBytes stays in memory beside the decoded
    // raster.
    return design.pictureBytes.size() + PictureBytes(design.picture) + TextBytes(design.textRaster);
}

QImage DecodePictureWithinBudget(const SkinDesign &design, const QByteArray &bytes,
                                 render::PictureDecoder::Status &status, QString &problem,
                                 QSize *declaredSize)
{
    using Status = render::PictureDecoder::Status;
    status = Status::Ok;
    const QSize declared = render::PictureDecoder::DeclaredSize(bytes, &status);
    if (declaredSize)
        *declaredSize = declared;
    int64_t needed = 0;
    // Only a header that gave a size is budgeted; otherwise `needed` stays 0, and that 0 is what
    // PictureProblemText receives.
    if (status == Status::Ok) {
        // The design's current picture is left out of the sum, since this picture would replace
        // it.
        needed = bytes.size() + TextBytes(design.textRaster) +
                 render::PreparedRasterBytes(declared.width(), declared.height());
        if (needed > render::kDesignMemoryBudget)
            status = Status::OverBudget;
    }
    QImage picture;
    if (status == Status::Ok) {
        picture = render::PictureDecoder::Decode(bytes, &status);
        if (status == Status::Ok && picture.isNull())
            status = Status::DecodeFailed;
    }
    // The problem text is set on every path, empty for Ok, so an earlier problem never lingers in
    // the caller's string.
    problem = PictureProblemText(status, declared, needed);
    return status == Status::Ok ? picture : QImage();
}

namespace {

// The reduced decode's level for a first look at a picture of `size`, or 0
// when it decodes whole at once.
int FirstLookLevel(QSize size)
{
    // Example: 2000 × 2000 is 4,000,000 pixels, not more than kFirstLookPixels, so the level is 0
    // and the picture decodes whole at once.
    if (int64_t(size.width()) * size.height() <= kFirstLookPixels)
        return 0;
    int level = 1;
    // Each level halves the sides, up to level 3. Example: 6000 × 4000 has 24M pixels; 6000 > 2048
    // << 1 = 4096, but 6000 ≤ 2048 << 2 = 8192, so the level is 2.
    while (level < 3 && std::max(size.width(), size.height()) > (kFirstLookSide << level))
        ++level;
    return level;
}

} // namespace

FirstLook ReadFirstLook(const SkinDesign &design, const QByteArray &bytes)
{
    using Status = render::PictureDecoder::Status;
    // Only JPEG gets a first look; every other format is decoded whole by DecodeDesignPicture.
    if (render::PictureDecoder::DetectFormat(bytes) != "jpeg")
        return {};
    Status status = Status::Ok;
    const QSize declared = render::PictureDecoder::DeclaredSize(bytes, &status);
    const int level = status == Status::Ok ? FirstLookLevel(declared) : 0;
    if (level == 0)
        return {};
    // Over the budget the whole decode would be refused: so is the first look.
    const int64_t needed =
        bytes.size() + TextBytes(design.textRaster) + render::PreparedRasterBytes(declared.width(), declared.height());
    // The same sum as DecodePictureWithinBudget, so a picture refused there never shows a first
    // look here.
    if (needed > render::kDesignMemoryBudget)
        return {};
    FirstLook look;
    look.reduced = render::PictureDecoder::DecodeReduced(bytes, level);
    if (look.reduced.isNull())
        return {};
    const int block = 1 << level;
    // The reduced decode rounds each side up per block: a declared 6000 × 4001 at level 2 (block
    // 4) is stored as 1500 × 1001. A reduced image of any other size was turned upright, so the
    // whole size is transposed to match.
    const QSize stored((declared.width() + block - 1) / block, (declared.height() + block - 1) / block);
    // Turned upright by its orientation tag, the picture swaps its sides.
    look.fullSize = look.reduced.size() == stored ? declared : declared.transposed();
    look.level = level;
    return look;
}

bool ShowFirstLook(SkinDesign &design, const FirstLook &look, const QByteArray &bytes)
{
    if (look.level == 0 || !design.picture.LoadPicturePreview(look.reduced, look.level, look.fullSize))
        return false;
    // The FullPicture shares the bytes and starts decoding on a worker at once; the level is
    // passed so the worker builds the same reduced copy the first look stood for.
    design.fullPicture = std::make_shared<FullPicture>(bytes, look.level);
    design.pictureStatus = render::PictureDecoder::Status::Ok;
    design.pictureProblem.clear();
    return true;
}

bool ShowsFirstLook(const SkinDesign &design)
{
    return design.fullPicture && design.picture.IsPreview();
}

bool CompleteDesignPicture(SkinDesign &design, bool wait)
{
    // Without `wait`, a decode still running returns false, so the caller can try again later
    // without blocking.
    if (!ShowsFirstLook(design) || (!wait && !design.fullPicture->Ready()))
        return false;
    const FullPicture::Result result = design.fullPicture->Wait();
    if (design.picture.CompletePicture(result.picture, result.copies))
        return true;
    // Decoded short of the whole picture: shown as a picture that does not decode.
    const render::Placement placement = design.picture.placement;
    design.picture.Clear();
    design.picture.placement = placement;
    // A decode reporting Ok that CompletePicture still refuses becomes DecodeFailed, so the status
    // never says Ok for an empty raster.
    design.pictureStatus = result.status == render::PictureDecoder::Status::Ok
                               ? render::PictureDecoder::Status::DecodeFailed
                               : result.status;
    design.pictureProblem = PictureProblemText(design.pictureStatus);
    return true;
}

bool DecodeDesignPicture(SkinDesign &design)
{
    using Status = render::PictureDecoder::Status;
    // Everything about the previous picture is reset first, so a failed decode leaves neither an
    // old raster nor a pending full decode.
    design.picture.Clear();
    design.fullPicture.reset();
    design.pictureStatus = Status::Ok;
    design.pictureProblem.clear();
    if (!design.hasPictureBytes)
        return true;
    // A first look is taken when one applies; otherwise the picture is decoded whole here, on the
    // calling thread.
    if (ShowFirstLook(design, ReadFirstLook(design, design.pictureBytes), design.pictureBytes))
        return true;
    const QImage picture =
        DecodePictureWithinBudget(design, design.pictureBytes, design.pictureStatus, design.pictureProblem);
    if (picture.isNull())
        return false;
    design.picture.LoadDecodedPicture(picture);
    return true;
}

QString PictureProblemText(render::PictureDecoder::Status status, QSize declared, int64_t neededBytes)
{
    using Status = render::PictureDecoder::Status;
    // The size phrase, such as "6000 × 4000 pixels", is used only when the header gave a non-empty
    // size.
    const QString size = declared.isValid() && !declared.isEmpty()
                             ? QStringLiteral("%1 × %2 pixels").arg(declared.width()).arg(declared.height())
                             : QString();
    switch (status) {
    case Status::Ok:
        return {};
    case Status::Unreadable:
        return QStringLiteral("The picture file cannot be read.");
    case Status::UnknownFormat:
        return QStringLiteral(
            "The picture is not a BMP, JPEG, PNG, GIF, WebP or TIFF file this program can read.");
    case Status::NoSize:
        return QStringLiteral("The picture's header gives no size.");
    case Status::TooLarge:
        return size.isEmpty()
                   ? QStringLiteral("The picture is too large: at most %1 megapixels are shown.")
                         .arg(render::PictureDecoder::kMaxPixels / 1'000'000)
                   : QStringLiteral("The picture is too large (%1): at most %2 megapixels are shown.")
                         .arg(size)
                         .arg(render::PictureDecoder::kMaxPixels / 1'000'000);
    case Status::OverBudget:
        return QStringLiteral("The picture (%1) is too large for this design: it would need %2 of memory, "
                              "more than the %3 a design may use.")
            .arg(size, render::MegabytesText(neededBytes),
                 render::MegabytesText(render::kDesignMemoryBudget));
    case Status::Truncated:
        return QStringLiteral("The picture file ends before its last pixel.");
    case Status::DecodeFailed:
        return QStringLiteral("The picture's data is damaged and cannot be decoded.");
    }
    // Reached only for a status outside the cases handled above.
    return QStringLiteral("The picture cannot be shown.");
}

} // namespace vormica::document
