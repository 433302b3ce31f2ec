#pragma once

#include "render/PictureDecoder.h"
#include "render/Placement.h"
#include "render/WorldRect.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

namespace vormica::render {

class ReducedCopies;
struct TextTag;

// The picture or the text tag as a raster placed on the workspace. This header
// holds its fields, its geometry and the life of its bitmaps, all Format_RGB32.
// The image holder and the source slot of a picture share one decoded image;
// QImage's sharing releases it once. No turned or grey copy is kept: the
// compositor samples the decoded picture through its placement, so a new
// angle costs nothing until the next composition. `width` × `height` are the
// size the turned picture would have, which sets the world bounds.
class PlacedRaster {
public:
    bool hasContent = false;
    bool rotationDirty = true;
    int32_t width = 0; // current raster: rotated once prepared, source right after loading
    int32_t height = 0;
    Placement placement;
    bool restorePending = false;
    Placement savedPlacement;

    QImage imageHolder;  // the decoded picture; unused for the text tag
    QImage sourceBitmap; // unrotated raster
    // Reduced copies of a loaded picture, made as views need them; shared by
    // copies of the raster, released with the picture.
    std::shared_ptr<ReducedCopies> reducedCopies;
    // For a picture with transparency: the picture above is kept composed over
    // white, and this raster holds its coverage (alpha in every channel) with
    // its own reduced copies, so a composition puts the picture over any
    // colour. Null for an opaque picture.
    QImage coverageBitmap;
    std::shared_ptr<ReducedCopies> coverageCopies;

    WorldPoint pivot;
    uint32_t fillColour = 0xFFFFFF; // COLORREF 0x00BBGGRR
    int32_t unrotatedWidth = 0;
    int32_t unrotatedHeight = 0;

    Placement GetPlacement() const { return placement; }
    void AssignPlacement(const Placement &p) { placement = p; }
    void SetAngle(float degrees)
    {
        placement.angle = degrees;
        rotationDirty = true;
    }
    void SetScaleAndPosition(float x, float y, float scaleX, float scaleY)
    {
        placement.x = x;
        placement.y = y;
        placement.scaleX = scaleX;
        placement.scaleY = scaleY;
    }

    // Resets the placement and size and, if it holds content, releases every
    // bitmap and reduced copy. The saved placement, pivot, unrotated size, fill colour and the
    // two flags are left as they are.
    void Clear();
    // 1 when the file decodes (PictureDecoder), else 0 with the raster empty.
    // On success: angle 0, rotationDirty set, pivot at the centre; the caller
    // then sets the placement, the saved placement and restorePending.
    int LoadPicture(const QString &path);
    // As LoadPicture; `status` (when given) says why the bytes did not decode.
    int LoadPictureFromBytes(const QByteArray &bytes, PictureDecoder::Status *status = nullptr);
    // As LoadPicture, from a picture already decoded (PictureDecoder); an
    // ARGB32 picture is split into the picture over white and its coverage.
    int LoadDecodedPicture(const QImage &picture);
    // A first look while the whole picture is still being decoded: `reduced`
    // is the picture of `fullSize` reduced 2^level times (a reduced decode).
    // The raster takes the whole picture's size and place at once; it is
    // drawn from the reduced copy and its coarser levels until CompletePicture.
    int LoadPicturePreview(const QImage &reduced, int level, QSize fullSize);
    // The whole RGB32 picture in the first look's place, with its reduced
    // copies when they were made beside it; the placement stays. False, with
    // nothing changed, when the raster shows no first look or the picture is
    // not of the size the first look announced.
    bool CompletePicture(const QImage &picture, std::shared_ptr<ReducedCopies> copies = nullptr);
    // Nothing at full resolution yet: only a first look is shown.
    bool IsPreview() const { return hasContent && sourceBitmap.isNull() && reducedCopies != nullptr; }
    // Renders the text on `fillColour` into the source bitmap and records its
    // measured extent in `textTag.width`/`height`; sets restorePending.
    void RenderTextTag(TextTag &textTag);
    // Takes the turned size and the placement as the flags ask; nothing for a
    // raster without content. Makes no bitmap.
    void PrepareForDrawing();

    WorldRect WorldBounds() const;
    WorldRect UnrotatedBounds() const;
    WorldPoint Centre() const { return WorldBounds().Centre(); }
    void UpdatePivot() { pivot = Centre(); }
    WorldPoint RotationHandlePoint() const;

private:
    int TakePicture(const QImage &decoded);
    // A picture of that size is there, unturned, its pivot at its centre.
    void ShowUnturned(QSize pictureSize);
};

} // namespace vormica::render
