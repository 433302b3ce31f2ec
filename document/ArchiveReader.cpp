/*
 * Reads little-endian values either from a byte view or from a QIODevice. Take is the one gate
 * that checks the count left, advances pos_ and hands back a pointer to the bytes. Fixed-size
 * reads sit on Take through ReadLittleEndian. Composite reads chain them and test once at the end,
 * since the kept error makes every read after the first failure return false. ReadString parses an
 * escaped length, checks it against the bytes left and maxLength, then decodes UTF-16LE units or
 * ANSI bytes.
 */
#include "document/ArchiveReader.h"

#include "render/LogFont.h"
#include "render/Placement.h"

#include <QIODevice>
#include <QStringDecoder>
#include <QtEndian>

#include <cstring>

namespace vormica::document {

namespace {
// Builds a codec name from the code page; for example, 1251 gives "windows-1251". When the decoder
// does not know that name it falls back to windows-1252, and if that is unknown too the bytes are
// read as Latin-1, so a string always decodes to something.
QString DecodeAnsi(QByteArrayView bytes, int codePage)
{
    QStringDecoder decoder(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}
} // namespace

ArchiveReader::ArchiveReader(QByteArrayView data, int ansiCodePage)
    : data_(data), size_(data.size()), ansiCodePage_(ansiCodePage)
{
}

ArchiveReader::ArchiveReader(QIODevice &device, qint64 size, int ansiCodePage)
    : device_(&device), size_(size < 0 ? 0 : size), ansiCodePage_(ansiCodePage)
{
}

// Loops because a device may return fewer bytes than asked. A zero or negative return stops with a
// Generic error, and pos_ is left as it was because callers advance it only after success.
bool ArchiveReader::ReadFromDevice(char *to, qsizetype n)
{
    qsizetype done = 0;
    while (done < n) {
        const qint64 got = device_->read(to + done, n - done);
        if (got <= 0) {
            Fail(ArchiveError::Generic);
            return false;
        }
        done += got;
    }
    return true;
}

void ArchiveReader::Fail(ArchiveError error)
{
    // Only the first error is kept, so a later EndOfFile cannot hide the cause that stopped
    // reading.
    if (error_ == ArchiveError::None)
        error_ = error;
}

// In device mode the pointer points into scratch_ and stays valid only until the next Take. In
// memory mode it points into data_ at pos_. A negative n is refused as EndOfFile too.
bool ArchiveReader::Take(qsizetype n, const char *&at)
{
    if (error_ != ArchiveError::None)
        return false;
    if (n < 0 || n > Remaining()) {
        Fail(ArchiveError::EndOfFile);
        return false;
    }
    if (device_) {
        scratch_.resize(n);
        if (!ReadFromDevice(scratch_.data(), n))
            return false;
        at = scratch_.constData();
    } else {
        at = data_.data() + pos_;
    }
    pos_ += n;
    return true;
}

template <typename T> bool ArchiveReader::ReadLittleEndian(T &v)
{
    const char *at = nullptr;
    if (!Take(sizeof(T), at))
        return false;
    v = qFromLittleEndian<T>(at);
    return true;
}

bool ArchiveReader::ReadUInt8(uint8_t &v)
{
    return ReadLittleEndian(v);
}

bool ArchiveReader::ReadUInt16(uint16_t &v)
{
    return ReadLittleEndian(v);
}

bool ArchiveReader::ReadInt32(int32_t &v)
{
    return ReadLittleEndian(v);
}

bool ArchiveReader::ReadFlag(bool &v)
{
    int32_t stored = 0;
    if (!ReadInt32(stored))
        return false;
    v = stored != 0;
    return true;
}

bool ArchiveReader::ReadUInt32(uint32_t &v)
{
    return ReadLittleEndian(v);
}

bool ArchiveReader::ReadUInt64(uint64_t &v)
{
    return ReadLittleEndian(v);
}

bool ArchiveReader::ReadFloat(float &v)
{
    uint32_t bits = 0;
    if (!ReadLittleEndian(bits))
        return false;
    std::memcpy(&v, &bits, sizeof v);
    return true;
}

bool ArchiveReader::ReadBytes(uint64_t count, QByteArray &out)
{
    if (error_ != ArchiveError::None)
        return false;
    if (count > static_cast<uint64_t>(Remaining())) {
        Fail(ArchiveError::EndOfFile);
        return false;
    }
    // From a device the bytes go straight into the result instead of scratch_, so Take is bypassed
    // and pos_ is advanced here instead.
    if (device_) {
        QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
        if (!ReadFromDevice(bytes.data(), bytes.size()))
            return false;
        pos_ += bytes.size();
        out = std::move(bytes);
        return true;
    }
    const char *at = nullptr;
    if (!Take(static_cast<qsizetype>(count), at))
        return false;
    out = QByteArray(at, static_cast<qsizetype>(count));
    return true;
}

bool ArchiveReader::ReadPlacement(render::Placement &p)
{
    render::Placement read;
    // Only the last read is tested: any earlier failure makes every later read fail, so a false
    // from y covers all five. p is assigned only when all five succeeded.
    ReadFloat(read.angle);
    ReadFloat(read.scaleX);
    ReadFloat(read.scaleY);
    ReadFloat(read.x);
    if (!ReadFloat(read.y))
        return false;
    p = read;
    return true;
}

bool ArchiveReader::ReadLogFont(render::LogFont &f)
{
    render::LogFont read;
    ReadInt32(read.lfHeight);
    ReadInt32(read.lfWidth);
    ReadInt32(read.lfEscapement);
    ReadInt32(read.lfOrientation);
    ReadInt32(read.lfWeight);
    ReadUInt8(read.lfItalic);
    ReadUInt8(read.lfUnderline);
    ReadUInt8(read.lfStrikeOut);
    ReadUInt8(read.lfCharSet);
    ReadUInt8(read.lfOutPrecision);
    ReadUInt8(read.lfClipPrecision);
    ReadUInt8(read.lfQuality);
    ReadUInt8(read.lfPitchAndFamily);
    // Every unit of the fixed face-name array is read, whatever comes after its terminator,
    // matching the fixed size the writer emits.
    for (char16_t &unit : read.lfFaceName) {
        uint16_t u = 0;
        ReadUInt16(u);
        unit = static_cast<char16_t>(u);
    }
    if (!Ok())
        return false;
    f = read;
    return true;
}

bool ArchiveReader::ReadLengthFrom16(uint64_t &length)
{
    uint16_t w = 0;
    if (!ReadUInt16(w))
        return false;
    // 0xFFFF escapes to 32 bits and 0xFFFFFFFF to 64. For example, FF FF 00 00 01 00 gives 65536.
    // A 64-bit value over kMaxStringLength is refused, which keeps every length below 2^31.
    if (w < 0xFFFF) {
        length = w;
        return true;
    }
    uint32_t d = 0;
    if (!ReadUInt32(d))
        return false;
    if (d < 0xFFFFFFFFu) {
        length = d;
        return true;
    }
    uint64_t q = 0;
    if (!ReadUInt64(q))
        return false;
    if (q > kMaxStringLength) {
        Fail(ArchiveError::Generic);
        return false;
    }
    length = q;
    return true;
}

bool ArchiveReader::ReadString(QString &s, uint64_t maxLength)
{
    // The length: a byte, escaping through 0xFF to 16, 32 and 64 bits. The
    // 16-bit value 0xFFFE right after the first 0xFF marks two-byte characters,
    // and their length follows in the same escaped form.
    int charWidth = 1;
    uint64_t length = 0;
    uint8_t b = 0;
    if (!ReadUInt8(b))
        return false;
    if (b < 0xFF) {
        length = b;
    } else {
        const qsizetype before = pos_;
        uint16_t w = 0;
        if (!ReadUInt16(w))
            return false;
        // Example: FF FE FF 05 gives charWidth 2 and length 5, so 10 bytes follow. FF 2C 01 is not
        // the marker and gives a one-byte string of 300 characters.
        if (w == 0xFFFE) {
            charWidth = 2;
            if (!ReadUInt8(b))
                return false;
            if (b < 0xFF)
                length = b;
            else if (!ReadLengthFrom16(length))
                return false;
        } else {
            pos_ = before; // the 16-bit value is the length itself
            if (!ReadLengthFrom16(length))
                return false;
        }
    }

    // length < 2^32 here, so the product cannot overflow.
    const uint64_t byteCount = length * static_cast<uint64_t>(charWidth);
    // End of file is tested before maxLength, so a length that is both too long and past the end
    // reports EndOfFile, not BadFormat.
    if (byteCount > static_cast<uint64_t>(Remaining())) {
        Fail(ArchiveError::EndOfFile);
        return false;
    }
    if (length > maxLength) {
        Fail(ArchiveError::BadFormat);
        return false;
    }
    const char *at = nullptr;
    if (!Take(static_cast<qsizetype>(byteCount), at))
        return false;
    if (charWidth == 2) {
        QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
        char16_t *units = reinterpret_cast<char16_t *>(text.data());
        // Each unit is built from two little-endian bytes written into the QString's buffer
        // without checks, so lone surrogates survive as stored.
        for (uint64_t i = 0; i < length; ++i)
            units[i] = static_cast<char16_t>(qFromLittleEndian<quint16>(at + 2 * i));
        s = text;
    } else {
        s = DecodeAnsi(QByteArrayView(at, static_cast<qsizetype>(byteCount)), ansiCodePage_);
    }
    return true;
}

} // namespace vormica::document
