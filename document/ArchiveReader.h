#pragma once

#include "document/ArchiveError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

class QIODevice;

namespace vormica::render {
struct Placement;
struct LogFont;
} // namespace vormica::render

namespace vormica::document {

// Reads the values of a design file from bytes in memory, little-endian. Every
// read returns false once anything failed, and the first failure is kept in
// Error(), so a caller may read a run of values and test once. No count is
// trusted: a length larger than the bytes left is an end-of-file error before
// anything is allocated.
class ArchiveReader {
public:
    static constexpr uint64_t kMaxStringLength = 0x7FFFFFFF;

    // `ansiCodePage` decodes strings stored with one-byte characters (1252,
    // 1251, 936, 950, 932, 949, ...): the code page of the selected
    // user-interface language.
    explicit ArchiveReader(QByteArrayView data, int ansiCodePage = 1252);
    // Reads from an open file of `size` bytes, from its current position. A
    // block of bytes is read straight into the value that keeps it, so a
    // design holds its picture's bytes once, not also in a file buffer. A
    // read that fails or comes short is a Generic error.
    ArchiveReader(QIODevice &device, qint64 size, int ansiCodePage = 1252);

    bool ReadUInt8(uint8_t &v);
    bool ReadUInt16(uint16_t &v);
    bool ReadInt32(int32_t &v);
    // A flag: an int32 in the file, any value but 0 true in memory.
    bool ReadFlag(bool &v);
    bool ReadUInt32(uint32_t &v);
    bool ReadUInt64(uint64_t &v);
    // The four stored bytes as they are; NaN and infinities included.
    bool ReadFloat(float &v);
    // `count` bytes; refused without allocating when fewer remain.
    bool ReadBytes(uint64_t count, QByteArray &out);

    bool ReadPlacement(render::Placement &p);
    bool ReadLogFont(render::LogFont &f);
    // Either string form: two-byte characters after the FF FE FF marker, or
    // one-byte characters decoded from the ANSI code page. A length over
    // `maxLength` is a BadFormat error, found before anything is read.
    bool ReadString(QString &s, uint64_t maxLength = kMaxStringLength);

    // Records a failure found by the caller (a value no design can hold).
    void Fail(ArchiveError error);

    ArchiveError Error() const { return error_; }
    bool Ok() const { return error_ == ArchiveError::None; }
    qsizetype Position() const { return pos_; }
    qsizetype Remaining() const { return size_ - pos_; }

private:
    bool Take(qsizetype n, const char *&at);
    bool ReadFromDevice(char *to, qsizetype n);
    bool ReadLengthFrom16(uint64_t &length);
    template <typename T> bool ReadLittleEndian(T &v);

    QByteArrayView data_;
    QIODevice *device_ = nullptr;
    QByteArray scratch_; // what Take last read from the device
    qsizetype size_ = 0;
    qsizetype pos_ = 0;
    int ansiCodePage_;
    ArchiveError error_ = ArchiveError::None;
};

} // namespace vormica::document
