#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace vormica::render {
struct Placement;
struct LogFont;
} // namespace vormica::render

namespace vormica::document {

// Appends the values of a design file to a byte array, little-endian, in the
// encodings the file has always used. With ArchiveReader it is the only code
// that knows the byte layout.
class ArchiveWriter {
public:
    void WriteUInt8(uint8_t v);
    void WriteUInt16(uint16_t v);
    void WriteInt32(int32_t v);
    // A flag as the file holds it: an int32, 1 or 0.
    void WriteFlag(bool v);
    void WriteUInt32(uint32_t v);
    void WriteUInt64(uint64_t v);
    // The four bytes of the float as they are, NaN payloads included.
    void WriteFloat(float v);
    void WriteBytes(const QByteArray &bytes);

    // 20 bytes: angle, scaleX, scaleY, x, y.
    void WritePlacement(const render::Placement &p);
    // 92 bytes: five int32, eight bytes, then all 32 face-name units.
    void WriteLogFont(const render::LogFont &f);
    // The Unicode string form: FF FE FF, the length with its escapes, then
    // the UTF-16LE code units without a terminator.
    void WriteString(const QString &s);
    // The same form with a length given directly; lets tests reach escapes
    // that no real text would.
    void WriteStringLength(uint64_t units);

    const QByteArray &Bytes() const { return bytes_; }
    QByteArray TakeBytes() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

} // namespace vormica::document
