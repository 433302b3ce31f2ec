/*
 * Converts byte file names to QString and back without losing any byte. PathFromNative decodes
 * each valid UTF-8 sequence and maps each byte that starts none to a lone low surrogate in
 * U+DC80..U+DCFF. NativeFromPath encodes the runs between such lone surrogates as UTF-8 and writes
 * each one back as its byte. QtCanName and DisplayPath use the same test for a kept byte.
 */
#include "base/NativePath.h"

#include <QFile>

namespace vormica::base {

namespace {
// Only bytes 0x80..0xFF need this, because every byte below 0x80 is a valid one-byte sequence.
constexpr char16_t kFirstKeptByte = 0xDC80; // stands for the byte 0x80
constexpr char16_t kLastKeptByte = 0xDCFF;  // stands for the byte 0xFF

bool IsContinuation(uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0; its code point in `codePoint`.
int ValidSequence(const uint8_t *at, qsizetype left, char32_t &codePoint)
{
    const uint8_t b = at[0];
    int length;
    char32_t min;
    // The lead byte fixes the length and the smallest code point allowed, so the overlong C0 80
    // decodes to 0, falls below 0x80 and is rejected.
    if (b < 0x80) {
        codePoint = b;
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
        codePoint = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
        codePoint = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
        codePoint = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the data is invalid, so its bytes are kept one by one.
    if (left < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(at[i]))
            return 0;
        codePoint = (codePoint << 6) | (at[i] & 0x3F);
    }
    // ED A0 80 decodes to 0xD800 and is rejected, so an encoded surrogate never collides with a
    // kept byte.
    if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

bool IsKeptByte(char16_t unit)
{
    return unit >= kFirstKeptByte && unit <= kLastKeptByte;
}
} // namespace

QString PathFromNative(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    const auto *at = reinterpret_cast<const uint8_t *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t codePoint = 0;
        const int length = ValidSequence(at + i, n - i, codePoint);
        if (length == 0) {
            // Only this one byte is kept and decoding restarts at the next byte. Bytes E9 61 give
            // U+DCE9 followed by "a".
            path.append(QChar(static_cast<char16_t>(kFirstKeptByte + (at[i] - 0x80))));
            ++i;
            continue;
        }
        path.append(QString::fromUcs4(&codePoint, 1));
        i += length;
    }
    return path;
}

QByteArray NativeFromPath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    const qsizetype n = path.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = path.at(i).unicode();
        // A kept byte is a low surrogate with no high surrogate before it.
        const bool paired = i > 0 && path.at(i - 1).isHighSurrogate();
        if (IsKeptByte(unit) && !paired) {
            // The run of ordinary text before the kept byte is flushed as UTF-8 first, so the
            // bytes stay in order.
            bytes += QStringView(path).mid(runStart, i - runStart).toUtf8();
            bytes += static_cast<char>(unit - kFirstKeptByte + 0x80);
            runStart = i + 1;
        }
    }
    bytes += QStringView(path).mid(runStart).toUtf8();
    return bytes;
}

bool QtCanName(const QString &path)
{
    // The byte-for-byte comparison fails whenever Qt's encoding differs, for example on a kept
    // byte.
    return QFile::encodeName(path) == NativeFromPath(path);
}

QString DisplayPath(const QString &path)
{
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // The pairing test reads the unchanged path, so it uses the same rule as NativeFromPath.
        const bool paired = i > 0 && path.at(i - 1).isHighSurrogate();
        if (IsKeptByte(shown.at(i).unicode()) && !paired)
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

} // namespace vormica::base
