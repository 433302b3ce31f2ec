#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

namespace vormica::render {

// Decodes the pictures users import. Only formats on the allow-list are ever
// handed to a decoder, recognised by their content, never by a file name: BMP,
// JPEG, PNG, GIF, and WebP and TIFF where Qt's image plugins are installed.
// The size declared in the header is checked before anything is decoded, with
// limits of our own that no environment setting lifts.
class PictureDecoder {
public:
    static constexpr int64_t kMaxPixels = 100'000'000;
    // The picture rotated by 45 degrees, the worst case, must fit in 1 GiB of
    // 32-bit pixels: ((w + h) × 0.7071)² × 4 bytes.
    static constexpr int64_t kMaxRotatedBytes = int64_t(1) << 30;

    enum class Status {
        Ok,
        Unreadable,    // the file cannot be read
        UnknownFormat, // not a format on the allow-list (or its plugin is missing)
        NoSize,        // the header declares no usable size
        TooLarge,      // over kMaxPixels or kMaxRotatedBytes
        OverBudget,    // would take the design past its memory budget (RasterBudget.h)
        Truncated,     // the pixel data ends early
        DecodeFailed,  // the decoder gave no image
    };

    // "bmp", "jpeg", "png", "gif", "webp", "tiff", or empty when the bytes
    // begin like none of them (or the plugin for it is not installed).
    static QByteArray DetectFormat(const QByteArray &bytes);
    // The usual file name extensions of the formats DetectFormat can answer
    // here, lower case without the dot ("bmp", "jpg", "jpeg", ...).
    static QStringList FileSuffixes();
    static bool SizeAccepted(QSize size);
    // The size the header declares, checked as Decode checks it, without
    // decoding a pixel. `status` says why Decode would refuse; the size is
    // still given when the header declared one (TooLarge), else empty.
    static QSize DeclaredSize(const QByteArray &bytes, Status *status = nullptr);

    // The picture with its EXIF orientation applied, converted to sRGB when it
    // carries another colour profile, or a null image: Format_RGB32, or
    // Format_ARGB32 when some pixel is not opaque (PlacedRaster then keeps
    // the picture over white and its coverage apart). The bytes are not changed.
    static QImage Decode(const QByteArray &bytes, Status *status = nullptr);
    // As Decode, giving up (DecodeFailed) once `cancel` turns true: the
    // decoder then reads no further bytes and ends at once.
    static QImage Decode(const QByteArray &bytes, Status *status, const std::atomic<bool> &cancel);
    // A JPEG reduced 2^level times on each side (1 to 3; the size
    // ReducePicture gives, turned upright as Decode turns it), scaled by the
    // decoder while it decodes, far quicker than the whole picture. A null
    // image for other formats, other levels, or bytes that do not decode.
    static QImage DecodeReduced(const QByteArray &bytes, int level);
    static QImage DecodeFile(const QString &path, Status *status = nullptr);
};

} // namespace vormica::render
