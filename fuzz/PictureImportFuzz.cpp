/*
 * Checks each fuzz input as a picture file against the decoder and then against the design import.
 * The detected format must be empty exactly when the header status is UnknownFormat; the decode
 * must match its own status, repeat a header refusal, and give RGB32 or ARGB32 at the declared
 * size or its transpose. Inputs declaring more than 2^22 pixels stop after the header checks. A
 * decoded picture is imported into a design, must agree with the decoder and leave no problem
 * text, and is prepared at an angle chosen by size % 6.
 */
#include "fuzz/PictureImportFuzz.h"

#include "document/DesignMemory.h"
#include "document/SkinDesign.h"
#include "render/PictureDecoder.h"

#include <cstdlib>
#include <iterator>

namespace vormica::fuzz {

namespace {
using Status = render::PictureDecoder::Status;

// Larger pictures are accepted by the limits but take a second each; their
// headers are still checked.
constexpr int64_t kMostDecodedPixels = int64_t(1) << 22;
constexpr float kAngles[] = {0.0f, 90.0f, 45.0f, -30.0f, 180.0f, 1e-3f};
} // namespace

int FuzzPictureImport(const uint8_t *data, size_t size)
{
    // fromRawData wraps the fuzzer's buffer without copying; the design below gets its own copy.
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    Status declaredStatus = Status::Ok;
    const QSize declared = render::PictureDecoder::DeclaredSize(bytes, &declaredStatus);
    const QByteArray format = render::PictureDecoder::DetectFormat(bytes);
    if (format.isEmpty() != (declaredStatus == Status::UnknownFormat))
        std::abort();
    if (declaredStatus == Status::Ok && int64_t(declared.width()) * declared.height() > kMostDecodedPixels)
        return 0;

    Status status = Status::Ok;
    const QImage picture = render::PictureDecoder::Decode(bytes, &status);
    if (picture.isNull() == (status == Status::Ok))
        std::abort();
    if (declaredStatus != Status::Ok && status != declaredStatus)
        std::abort();
    if (!picture.isNull()) {
        if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
            std::abort();
        if (picture.size() != declared && picture.size() != declared.transposed())
            std::abort();
    }

    // The same bytes imported into a design, within its budget, and prepared.
    document::SkinDesign design;
    design.pictureBytes = QByteArray(bytes.constData(), bytes.size());
    design.hasPictureBytes = 1;
    const float angle = kAngles[size % std::size(kAngles)];
    // CompleteDesignPicture returns true only when there is a whole decode left to do, and then
    // hasContent decides whether the picture was decoded.
    bool decoded = document::DecodeDesignPicture(design);
    // A first look is followed by its whole decode, which may still fail.
    if (document::CompleteDesignPicture(design, true))
        decoded = design.picture.hasContent;
    if (decoded != !picture.isNull() || decoded != design.pictureProblem.isEmpty())
        std::abort();
    if (decoded) {
        // The angle is put on both the raster and savedPlacement, with restorePending, before
        // preparing; the prepared picture must have a positive width and height.
        design.picture.SetAngle(angle);
        design.picture.restorePending = true;
        design.picture.savedPlacement.angle = angle;
        design.picture.PrepareForDrawing();
        if (design.picture.width <= 0 || design.picture.height <= 0)
            std::abort();
    }
    return 0;
}

} // namespace vormica::fuzz
