#include "document/DesignMemory.h"

#include "document/SkinDesign.h"
#include "render/RasterBudget.h"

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
    if (status == Status::Ok) {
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
    problem = PictureProblemText(status, declared, needed);
    return status == Status::Ok ? picture : QImage();
}

bool DecodeDesignPicture(SkinDesign &design)
{
    using Status = render::PictureDecoder::Status;
    design.picture.Clear();
    design.pictureStatus = Status::Ok;
    design.pictureProblem.clear();
    if (!design.hasPictureBytes)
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
    return QStringLiteral("The picture cannot be shown.");
}

} // namespace vormica::document
