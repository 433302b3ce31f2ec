/*
 * Encodes values by appending them to bytes_ in little-endian order, each Write mirroring the
 * ArchiveReader read of the same name. Composite values are written field by field in the order
 * the reader expects them.
 */
#include "document/ArchiveWriter.h"

#include "render/LogFont.h"
#include "render/Placement.h"

#include <QtEndian>

#include <cstring>

namespace vormica::document {

namespace {
template <typename T> void AppendLittleEndian(QByteArray &out, T v)
{
    char buf[sizeof(T)];
    qToLittleEndian(v, buf);
    out.append(buf, sizeof(T));
}
} // namespace

void ArchiveWriter::WriteUInt8(uint8_t v)
{
    bytes_.append(static_cast<char>(v));
}

void ArchiveWriter::WriteUInt16(uint16_t v)
{
    AppendLittleEndian(bytes_, v);
}

void ArchiveWriter::WriteInt32(int32_t v)
{
    AppendLittleEndian(bytes_, v);
}

void ArchiveWriter::WriteFlag(bool v)
{
    WriteInt32(v ? 1 : 0);
}

void ArchiveWriter::WriteUInt32(uint32_t v)
{
    AppendLittleEndian(bytes_, v);
}

void ArchiveWriter::WriteUInt64(uint64_t v)
{
    AppendLittleEndian(bytes_, v);
}

void ArchiveWriter::WriteFloat(float v)
{
    uint32_t bits = 0;
    // memcpy copies the bit pattern rather than converting the value, so the reader's matching
    // memcpy gets back the identical float.
    std::memcpy(&bits, &v, sizeof bits);
    AppendLittleEndian(bytes_, bits);
}

void ArchiveWriter::WriteBytes(const QByteArray &bytes)
{
    bytes_.append(bytes);
}

void ArchiveWriter::WritePlacement(const render::Placement &p)
{
    WriteFloat(p.angle);
    WriteFloat(p.scaleX);
    WriteFloat(p.scaleY);
    WriteFloat(p.x);
    WriteFloat(p.y);
}

void ArchiveWriter::WriteLogFont(const render::LogFont &f)
{
    WriteInt32(f.lfHeight);
    WriteInt32(f.lfWidth);
    WriteInt32(f.lfEscapement);
    WriteInt32(f.lfOrientation);
    WriteInt32(f.lfWeight);
    WriteUInt8(f.lfItalic);
    WriteUInt8(f.lfUnderline);
    WriteUInt8(f.lfStrikeOut);
    WriteUInt8(f.lfCharSet);
    WriteUInt8(f.lfOutPrecision);
    WriteUInt8(f.lfClipPrecision);
    WriteUInt8(f.lfQuality);
    WriteUInt8(f.lfPitchAndFamily);
    // Every unit of the fixed array is written, including those after the terminator, so the size
    // never depends on the name's length.
    for (char16_t unit : f.lfFaceName)
        WriteUInt16(static_cast<uint16_t>(unit));
}

void ArchiveWriter::WriteStringLength(uint64_t n)
{
    // Marker of a string of two-byte characters.
    WriteUInt8(0xFF);
    // Every string is written in the two-byte form; the one-byte form that the reader also accepts
    // is never produced here.
    WriteUInt16(0xFFFE);
    if (n < 0xFF) {
        WriteUInt8(static_cast<uint8_t>(n));
        return;
    }
    WriteUInt8(0xFF);
    // 0xFFFE itself is escaped to 32 bits. For example, 300 gives FF FE FF FF 2C 01, and 0xFFFE
    // gives FF FE FF FF FF FF FE FF 00 00.
    if (n < 0xFFFE) {
        WriteUInt16(static_cast<uint16_t>(n));
        return;
    }
    WriteUInt16(0xFFFF);
    if (n < 0xFFFFFFFFu) {
        WriteUInt32(static_cast<uint32_t>(n));
        return;
    }
    WriteUInt32(0xFFFFFFFFu);
    WriteUInt64(n);
}

void ArchiveWriter::WriteString(const QString &s)
{
    // size() counts UTF-16 code units, so a character outside the BMP counts as two, matching the
    // units the loop writes.
    WriteStringLength(static_cast<uint64_t>(s.size()));
    for (QChar c : s)
        WriteUInt16(c.unicode());
}

} // namespace vormica::document
