#include "render/PictureDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QColorSpace>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace vormica::render {

namespace {

bool StartsWith(const QByteArray &bytes, const char *magic, int length, int offset = 0)
{
    return bytes.size() >= offset + length && std::memcmp(bytes.constData() + offset, magic, length) == 0;
}

bool PluginInstalled(const QByteArray &format)
{
    static const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    return formats.contains(format);
}

// Little-endian fields of a header whose length the caller has checked.
uint32_t ReadLe(const QByteArray &bytes, int offset, int size)
{
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes.at(offset + i));
    return value;
}

uint32_t ReadLe32(const QByteArray &bytes, int offset)
{
    return ReadLe(bytes, offset, 4);
}

uint16_t ReadLe16(const QByteArray &bytes, int offset)
{
    return static_cast<uint16_t>(ReadLe(bytes, offset, 2));
}

// An uncompressed BMP must hold all its rows; Qt's reader would accept a short
// one and leave the missing rows as whatever memory held. Compressed BMPs are
// read into a cleared image instead (see Decode).
bool BmpTruncated(const QByteArray &bytes)
{
    constexpr int kFileHeader = 14;
    if (bytes.size() < kFileHeader + 16)
        return true;
    const int64_t pixelOffset = ReadLe32(bytes, 10);
    const uint32_t infoSize = ReadLe32(bytes, kFileHeader);
    int64_t width, height, bitCount;
    uint32_t compression = 0;
    if (infoSize == 12) { // OS/2 core header
        width = ReadLe16(bytes, 18);
        height = ReadLe16(bytes, 20);
        bitCount = ReadLe16(bytes, 24);
    } else {
        if (bytes.size() < kFileHeader + 20)
            return true;
        width = static_cast<int32_t>(ReadLe32(bytes, 18));
        height = static_cast<int32_t>(ReadLe32(bytes, 22));
        bitCount = ReadLe16(bytes, 28);
        compression = ReadLe32(bytes, 30);
    }
    constexpr uint32_t kRgb = 0, kBitFields = 3, kAlphaBitFields = 6;
    if (compression != kRgb && compression != kBitFields && compression != kAlphaBitFields)
        return false;
    // Divided rather than multiplied: a damaged header's rows times its
    // height can pass 64 bits.
    const int64_t rowBytes = ((std::abs(width) * bitCount + 31) / 32) * 4;
    if (pixelOffset > bytes.size())
        return true;
    const int64_t available = bytes.size() - pixelOffset;
    return rowBytes > 0 && std::abs(height) > available / rowBytes;
}

// Qt's allocation limit is one global value that decoders on every thread
// read, so it is raised once, before the first decode, to what the largest
// picture we accept needs (8 bytes a pixel, the widest format a decoder may
// choose), and never put back; our own size checks come first.
void RaiseAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const int64_t megabytes = PictureDecoder::kMaxPixels * 8 / (1024 * 1024) + 1;
        QImageReader::setAllocationLimit(std::max(static_cast<int>(megabytes), QImageReader::allocationLimit()));
    });
}

// The picture's bytes as a decoder on a worker thread reads them: once the
// picture is no longer wanted, reading fails and the decoder stops.
class CancellableBuffer : public QBuffer {
public:
    CancellableBuffer(QByteArray *data, const std::atomic<bool> *cancel) : QBuffer(data), cancel_(cancel) {}

protected:
    qint64 readData(char *data, qint64 length) override
    {
        if (cancel_ && cancel_->load(std::memory_order_relaxed))
            return -1;
        return QBuffer::readData(data, length);
    }

private:
    const std::atomic<bool> *cancel_;
};

// Format_RGB32, or Format_ARGB32 (not premultiplied) for a picture with an
// alpha channel, in sRGB: a picture with another colour profile is converted
// once here, so every later sampling reads sRGB.
QImage ToRaster(QImage image)
{
    const QColorSpace colourSpace = image.colorSpace();
    if (colourSpace.isValid() && colourSpace != QColorSpace(QColorSpace::SRgb)) {
        // Converting needs 8-bit channels or more: an indexed picture is
        // expanded first.
        if (image.format() == QImage::Format_Indexed8 || image.format() == QImage::Format_Mono ||
            image.format() == QImage::Format_MonoLSB)
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
    }
    if (image.format() == QImage::Format_RGB32)
        return image;
    const bool alpha = image.hasAlphaChannel();
    image.convertTo(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (image.format() == QImage::Format_ARGB32) {
        // Fully opaque after all: the plain raster.
        bool opaque = true;
        for (int y = 0; y < image.height() && opaque; ++y) {
            const auto *row = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (row[x] < 0xFF000000u) {
                    opaque = false;
                    break;
                }
            }
        }
        if (opaque)
            image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }
    return image.format() == QImage::Format_RGB32 ? image : QImage();
}

void SetStatus(PictureDecoder::Status *status, PictureDecoder::Status value)
{
    if (status)
        *status = value;
}

} // namespace

QByteArray PictureDecoder::DetectFormat(const QByteArray &bytes)
{
    QByteArray format;
    if (StartsWith(bytes, "BM", 2))
        format = "bmp";
    else if (StartsWith(bytes, "\xFF\xD8\xFF", 3))
        format = "jpeg";
    else if (StartsWith(bytes, "\x89PNG\r\n\x1A\n", 8))
        format = "png";
    else if (StartsWith(bytes, "GIF87a", 6) || StartsWith(bytes, "GIF89a", 6))
        format = "gif";
    else if (StartsWith(bytes, "RIFF", 4) && StartsWith(bytes, "WEBP", 4, 8))
        format = "webp";
    else if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4))
        format = "tiff";
    if (!format.isEmpty() && !PluginInstalled(format))
        return {};
    return format;
}

QStringList PictureDecoder::FileSuffixes()
{
    struct FormatSuffixes {
        const char *format;
        QStringList suffixes;
    };
    static const QList<FormatSuffixes> allowed = {
        {"bmp", {QStringLiteral("bmp"), QStringLiteral("dib")}},
        {"jpeg",
         {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("jpe"), QStringLiteral("jfif")}},
        {"png", {QStringLiteral("png")}},
        {"gif", {QStringLiteral("gif")}},
        {"webp", {QStringLiteral("webp")}},
        {"tiff", {QStringLiteral("tif"), QStringLiteral("tiff")}},
    };
    QStringList suffixes;
    for (const FormatSuffixes &entry : allowed) {
        if (PluginInstalled(entry.format))
            suffixes += entry.suffixes;
    }
    return suffixes;
}

bool PictureDecoder::SizeAccepted(QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return false;
    const int64_t w = size.width();
    const int64_t h = size.height();
    if (w * h > kMaxPixels)
        return false;
    // ((w + h)·√½)² · 4 = (w + h)² · 2 bytes for the 45° bounding box.
    const int64_t sum = w + h;
    return sum * sum * 2 <= kMaxRotatedBytes;
}

QSize PictureDecoder::DeclaredSize(const QByteArray &bytes, Status *status)
{
    const QByteArray format = DetectFormat(bytes);
    if (format.isEmpty()) {
        SetStatus(status, Status::UnknownFormat);
        return {};
    }
    if (format == "bmp" && BmpTruncated(bytes)) {
        SetStatus(status, Status::Truncated);
        return {};
    }
    QByteArray data(bytes); // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty()) {
        SetStatus(status, Status::NoSize);
        return {};
    }
    if (format == "gif" && bytes.size() >= 10) {
        // The decoder allocates the logical screen the header gives, which a
        // malformed file makes far larger than the frame the reader reports:
        // 25 bytes took 750 MB before they were refused.
        const auto byte = [&bytes](int i) { return int(static_cast<uchar>(bytes[i])); };
        declared = declared.expandedTo(QSize(byte(6) | byte(7) << 8, byte(8) | byte(9) << 8));
    }
    SetStatus(status, SizeAccepted(declared) ? Status::Ok : Status::TooLarge);
    return declared;
}

namespace {

QImage DecodeChecked(const QByteArray &bytes, PictureDecoder::Status *status, const std::atomic<bool> *cancel)
{
    using Status = PictureDecoder::Status;
    Status probed = Status::Ok;
    const QSize declared = PictureDecoder::DeclaredSize(bytes, &probed);
    if (probed != Status::Ok) {
        SetStatus(status, probed);
        return {};
    }

    QByteArray data(bytes); // shared, not copied
    CancellableBuffer buffer(&data, cancel);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, PictureDecoder::DetectFormat(bytes));
    // Only the handler for the recognised format ever sees the bytes.
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);

    RaiseAllocationLimit();

    QImage image;
    if (reader.format() == "bmp") {
        // Run-length BMPs may skip pixels or end early. The reader fills this
        // image in place, so whatever it leaves out stays cleared, whichever
        // compression the header names.
        const QImage::Format pixelFormat = reader.imageFormat();
        if (pixelFormat != QImage::Format_Invalid) {
            image = QImage(declared, pixelFormat);
            if (!image.isNull())
                image.fill(0);
        }
    }
    if (!reader.read(&image) || image.isNull() || (cancel && cancel->load())) {
        SetStatus(status, Status::DecodeFailed);
        return {};
    }
    if (image.size() != declared && image.size() != declared.transposed()) {
        SetStatus(status, Status::DecodeFailed);
        return {};
    }
    image = ToRaster(std::move(image));
    SetStatus(status, image.isNull() ? Status::DecodeFailed : Status::Ok);
    return image;
}

} // namespace

QImage PictureDecoder::Decode(const QByteArray &bytes, Status *status)
{
    return DecodeChecked(bytes, status, nullptr);
}

QImage PictureDecoder::Decode(const QByteArray &bytes, Status *status, const std::atomic<bool> &cancel)
{
    return DecodeChecked(bytes, status, &cancel);
}

QImage PictureDecoder::DecodeReduced(const QByteArray &bytes, int level)
{
    if (level < 1 || level > 3 || DetectFormat(bytes) != "jpeg")
        return {};
    Status probed = Status::Ok;
    const QSize declared = DeclaredSize(bytes, &probed);
    if (probed != Status::Ok)
        return {};
    QByteArray data(bytes); // shared, not copied
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    RaiseAllocationLimit();
    // The decoder scales by 1/2, 1/4 or 1/8 itself, rounding up as
    // ReducePicture does, so nothing is resampled afterwards.
    const int block = 1 << level;
    const QSize reduced((declared.width() + block - 1) / block, (declared.height() + block - 1) / block);
    reader.setScaledSize(reduced);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return {};
    if (image.size() != reduced && image.size() != reduced.transposed())
        return {};
    image = ToRaster(std::move(image));
    return image.format() == QImage::Format_RGB32 ? image : QImage();
}

QImage PictureDecoder::DecodeFile(const QString &path, Status *status)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        SetStatus(status, Status::Unreadable);
        return {};
    }
    // Refuse before reading a file far larger than any picture we accept.
    constexpr qint64 kMaxFileBytes = qint64(2) << 30;
    if (file.size() > kMaxFileBytes) {
        SetStatus(status, Status::TooLarge);
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        SetStatus(status, Status::Unreadable);
        return {};
    }
    return Decode(bytes, status);
}

} // namespace vormica::render
