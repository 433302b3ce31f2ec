/*
 * Checks byte for byte the encodings that ArchiveWriter produces and ArchiveReader accepts for the
 * design file. Most tests write values, compare the bytes against hex literals, then read them
 * back and expect the same values with nothing left over. Strings are the intricate part. A wide
 * string starts with ff fe ff and a one-byte string does not. Both carry a length that grows from
 * one byte to 16, 32 and 64 bits through all-ones escapes. The failure tests check that a reader
 * refuses lengths beyond its bytes, leaves its output untouched and keeps the first error it met.
 */
#include "document/ArchiveReader.h"
#include "document/ArchiveWriter.h"
#include "render/LogFont.h"
#include "render/Placement.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vormica::document;
using vormica::render::LogFont;
using vormica::render::Placement;

// The value encodings of the design file, byte for byte.
class TestArchive : public QObject {
    Q_OBJECT
private slots:
    void integersAreLittleEndian();
    void floatsKeepTheirBits_data();
    void floatsKeepTheirBits();
    void placementBlock();
    void logFontBlock();
    void stringEncoding_data();
    void stringEncoding();
    void stringLengthEscapes_data();
    void stringLengthEscapes();
    void oneByteStrings_data();
    void oneByteStrings();
    void stringLengthsPastTheEnd_data();
    void stringLengthsPastTheEnd();
    void byteCountsPastTheEnd_data();
    void byteCountsPastTheEnd();
    void firstErrorSticks();
};

// Mixes widths in one stream, so the expected 19 bytes also show that nothing pads between values;
// -2 as int32 is fe ff ff ff, lowest byte first.
void TestArchive::integersAreLittleEndian()
{
    ArchiveWriter w;
    w.WriteInt32(-2);
    w.WriteUInt32(0x11223344u);
    w.WriteUInt16(0xABCD);
    w.WriteUInt8(0x7F);
    w.WriteUInt64(0x0102030405060708ull);
    QCOMPARE(w.Bytes(), QByteArray::fromHex("feffffff"
                                            "44332211"
                                            "cdab"
                                            "7f"
                                            "0807060504030201"));

    ArchiveReader r(w.Bytes());
    int32_t i = 0;
    uint32_t u = 0;
    uint16_t s = 0;
    uint8_t b = 0;
    uint64_t q = 0;
    // Reading in the written order must consume exactly the 19 bytes, hence the Remaining() of 0
    // below.
    QVERIFY(r.ReadInt32(i) && r.ReadUInt32(u) && r.ReadUInt16(s) && r.ReadUInt8(b) && r.ReadUInt64(q));
    QCOMPARE(i, -2);
    QCOMPARE(u, 0x11223344u);
    QCOMPARE(s, uint16_t(0xABCD));
    QCOMPARE(b, uint8_t(0x7F));
    QCOMPARE(q, 0x0102030405060708ull);
    QCOMPARE(r.Remaining(), 0);
    QVERIFY(r.Ok());
}

// Bit patterns that arithmetic could alter: the sign of zero, a denormal, and NaNs whose payload
// and quiet bit must survive, so floats have to travel as their raw 32 bits.
void TestArchive::floatsKeepTheirBits_data()
{
    QTest::addColumn<quint32>("bits");
    QTest::newRow("one") << quint32(0x3F800000);
    QTest::newRow("negative zero") << quint32(0x80000000);
    QTest::newRow("denormal") << quint32(0x00000001);
    QTest::newRow("infinity") << quint32(0x7F800000);
    QTest::newRow("quiet NaN with payload") << quint32(0x7FC12345);
    QTest::newRow("signalling NaN") << quint32(0x7F800001);
}

void TestArchive::floatsKeepTheirBits()
{
    QFETCH(quint32, bits);
    float f = 0;
    // memcpy sets the exact bits without any float conversion, and the same is done on the way
    // back so bits are compared rather than values, since a NaN never compares equal.
    std::memcpy(&f, &bits, 4);
    ArchiveWriter w;
    w.WriteFloat(f);
    QByteArray le(4, 0);
    // The expected bytes are the bit pattern split lowest byte first, e.g. 0x3F800000 gives 00 00
    // 80 3f.
    for (int i = 0; i < 4; ++i)
        le[i] = char((bits >> (8 * i)) & 0xFF);
    QCOMPARE(w.Bytes(), le);
    ArchiveReader r(w.Bytes());
    float back = 0;
    QVERIFY(r.ReadFloat(back));
    quint32 backBits = 0;
    std::memcpy(&backBits, &back, 4);
    QCOMPARE(backBits, bits);
}

void TestArchive::placementBlock()
{
    Placement p;
    p.angle = 90.0f;
    p.scaleX = 0.5f;
    p.scaleY = 2.0f;
    p.x = -1.0f;
    p.y = 100.0f;
    ArchiveWriter w;
    // Five floats in the order angle, scaleX, scaleY, x, y, 20 bytes in all; 90.0f is 0x42B40000,
    // written 00 00 b4 42.
    w.WritePlacement(p);
    // angle, scaleX, scaleY, x, y
    QCOMPARE(w.Bytes(), QByteArray::fromHex("0000b442"
                                            "0000003f"
                                            "00000040"
                                            "000080bf"
                                            "0000c842"));
    ArchiveReader r(w.Bytes());
    Placement back;
    QVERIFY(r.ReadPlacement(back));
    QVERIFY(back == p);
}

void TestArchive::logFontBlock()
{
    LogFont f;
    f.lfHeight = -32;
    f.lfWeight = 700;
    f.lfItalic = 1;
    f.lfCharSet = 204;
    // Zero-filled first, so the units not set below are known zeros in the expected bytes.
    f.lfFaceName.fill(0);
    const char16_t face[] = u"Arial";
    for (int i = 0; i < 5; ++i)
        f.lfFaceName[i] = face[i];
    // Whatever follows the terminator is kept and written too.
    f.lfFaceName[6] = u'x';
    f.lfFaceName[31] = 0xFFFF;

    ArchiveWriter w;
    w.WriteLogFont(f);
    const QByteArray &b = w.Bytes();
    // 92 bytes: five int32 fields (20), eight single bytes (8) and 32 UTF-16 face units (64).
    QCOMPARE(b.size(), 92);
    // Height -32 is e0ffffff and weight 700 is 0x2bc; the three int32 fields between them are not
    // set here and are written as zero.
    QCOMPARE(b.left(20), QByteArray::fromHex("e0ffffff"
                                             "00000000"
                                             "00000000"
                                             "00000000"
                                             "bc020000"));
    // Italic is 01 and character set 204 is cc; the remaining bytes are whatever LogFont holds by
    // default, since this test does not set them.
    QCOMPARE(b.mid(20, 8), QByteArray::fromHex("01 00 00 cc 03 02 01 12"));
    // The face starts at offset 28: Arial in UTF-16LE, then the terminator at unit 5.
    QCOMPARE(b.mid(28, 12), QByteArray::fromHex("4100 7200 6900 6100 6c00 0000"));
    // Unit 6 sits at 28 + 2 * 6 = 40, and unit 31 at offset 90 is the last two bytes.
    QCOMPARE(b.mid(40, 2), QByteArray::fromHex("7800"));
    QCOMPARE(b.right(2), QByteArray::fromHex("ffff"));

    ArchiveReader r(b);
    LogFont back;
    // Prefilled with '?' so that the equality below proves every one of the 32 units was read
    // rather than left over from construction.
    back.lfFaceName.fill(u'?');
    QVERIFY(r.ReadLogFont(back));
    QVERIFY(back == f);
}

void TestArchive::stringEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("prefix");
    // Wide strings begin ff fe ff and then give a length in UTF-16 units. It takes one byte up to
    // 254. ff escapes to a 16-bit length up to 65533, and ffff escapes to a 32-bit length, e.g.
    // 300 is ff then 2c01.
    QTest::newRow("empty") << QString() << QByteArray::fromHex("fffeff00");
    QTest::newRow("one") << QStringLiteral("A") << QByteArray::fromHex("fffeff01");
    QTest::newRow("254 units, last one-byte length") << QString(254, u'a') << QByteArray::fromHex("fffefffe");
    QTest::newRow("255 units, first 16-bit length")
        << QString(255, u'a') << QByteArray::fromHex("fffeffffff00");
    QTest::newRow("300 units") << QString(300, u'b') << QByteArray::fromHex("fffeffff2c01");
    QTest::newRow("65533 units, last 16-bit length")
        << QString(0xFFFD, u'c') << QByteArray::fromHex("fffefffffdff");
    QTest::newRow("65534 units, first 32-bit length") << QString(0xFFFE, u'c')
                                                      << QByteArray::fromHex("fffeffffffff"
                                                                             "feff0000");
    // U+1F600 is two UTF-16 units, so its length is 2, not one character.
    QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600") << QByteArray::fromHex("fffeff02");
}

void TestArchive::stringEncoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, prefix);
    ArchiveWriter w;
    w.WriteString(text);
    const QByteArray &b = w.Bytes();
    QCOMPARE(b.left(prefix.size()), prefix);
    // Two bytes per unit after the prefix and no terminator, so the size pins down the whole
    // encoding.
    QCOMPARE(b.size(), prefix.size() + 2 * text.size());
    // UTF-16LE, no terminator.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const uint16_t unit =
            uint8_t(b[prefix.size() + 2 * i]) | (uint8_t(b[prefix.size() + 2 * i + 1]) << 8);
        QCOMPARE(unit, text[i].unicode());
    }
    ArchiveReader r(b);
    QString back;
    QVERIFY(r.ReadString(back));
    QCOMPARE(back, text);
    QCOMPARE(r.Remaining(), 0);
}

// Lengths too large to write as real text: the escapes themselves.
void TestArchive::stringLengthEscapes_data()
{
    QTest::addColumn<quint64>("length");
    QTest::addColumn<QByteArray>("prefix");
    // 0xFFFFFFFE is the largest 32-bit length; all ones, 0xFFFFFFFF, escapes once more to an
    // eight-byte little-endian length.
    QTest::newRow("32-bit, largest") << quint64(0xFFFFFFFEull)
                                     << QByteArray::fromHex("fffeffffffff"
                                                            "feffffff");
    QTest::newRow("64-bit") << quint64(0xFFFFFFFFull)
                            << QByteArray::fromHex("fffeffffffff"
                                                   "ffffffff"
                                                   "ffffffff00000000");
    QTest::newRow("64-bit, huge") << quint64(0x123456789ABCull)
                                  << QByteArray::fromHex("fffeffffffff"
                                                         "ffffffff"
                                                         "bc9a785634120000");
}

void TestArchive::stringLengthEscapes()
{
    QFETCH(quint64, length);
    QFETCH(QByteArray, prefix);
    ArchiveWriter w;
    // Only the length is written, since no real string of these sizes could be built for the test.
    w.WriteStringLength(length);
    QCOMPARE(w.Bytes(), prefix);
}

void TestArchive::oneByteStrings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    // Without the ff fe ff marker a string is one-byte: a length counting bytes, then the bytes
    // decoded with the reader's code page.
    QTest::newRow("empty") << QByteArray::fromHex("00") << 1252 << QString();
    QTest::newRow("1252 e acute") << QByteArray::fromHex("03 43 61 e9") << 1252 << QStringLiteral("Ca\u00e9");
    QTest::newRow("1252 euro") << QByteArray::fromHex("01 80") << 1252 << QStringLiteral("\u20ac");
    QTest::newRow("1251 Cyrillic") << QByteArray::fromHex("03 c4 e0 e9") << 1251
                                   << QStringLiteral("\u0414\u0430\u0439");
    // Four bytes give two characters under 932, so the length counts bytes, not characters.
    QTest::newRow("932 Japanese") << QByteArray::fromHex("04 93 fa 96 7b") << 932
                                  << QStringLiteral("\u65e5\u672c");
    // ff escapes to a 16-bit length, here 0x0100 = 256 bytes.
    QTest::newRow("16-bit length") << (QByteArray::fromHex("ff 0001") + QByteArray(256, 'z')) << 1252
                                   << QString(256, u'z');
    QTest::newRow("unknown code page falls back to 1252")
        << QByteArray::fromHex("01 e9") << 12345 << QStringLiteral("\u00e9");
}

void TestArchive::oneByteStrings()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, codePage);
    QFETCH(QString, text);
    // The second argument is the code page the reader decodes one-byte strings with.
    ArchiveReader r(bytes, codePage);
    QString back;
    QVERIFY(r.ReadString(back));
    QCOMPARE(back, text);
    QCOMPARE(r.Remaining(), 0);
}

// A length larger than the bytes left is an end-of-file error found before
// anything is allocated; a 64-bit length beyond 2^31 - 1 is an archive error.
void TestArchive::stringLengthsPastTheEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("error");
    const int eof = int(ArchiveError::EndOfFile);
    // Each case is cut short somewhere, in the marker, the length or the text, e.g. a wide length
    // of 1 needs two bytes but has only one.
    QTest::newRow("nothing") << QByteArray() << eof;
    QTest::newRow("marker only") << QByteArray::fromHex("fffeff") << eof;
    QTest::newRow("wide, one unit missing") << QByteArray::fromHex("fffeff02 4100") << eof;
    QTest::newRow("wide, half a unit") << QByteArray::fromHex("fffeff01 41") << eof;
    QTest::newRow("one-byte, 8-bit length") << QByteArray::fromHex("05 41424344") << eof;
    QTest::newRow("one-byte, 16-bit cut") << QByteArray::fromHex("ff 01") << eof;
    QTest::newRow("wide 16-bit, 0x7fff") << QByteArray::fromHex("fffeffff ff7f 4100") << eof;
    QTest::newRow("wide 32-bit, 0x7fffffff") << QByteArray::fromHex("fffeffffffff ffffff7f 4100") << eof;
    QTest::newRow("wide 32-bit, 0xfffffffe") << QByteArray::fromHex("fffeffffffff feffffff") << eof;
    // One-byte strings escape through ff and ffff to a 32-bit length the same way wide ones do.
    QTest::newRow("one-byte 32-bit, 0x7fffffff") << QByteArray::fromHex("ffffff ffffff7f 41") << eof;
    // 0x7fffffff is still an end-of-file error, while 0x80000000 and above are refused as archive
    // errors whatever bytes are left.
    QTest::newRow("wide 64-bit, 0x7fffffff")
        << QByteArray::fromHex("fffeffffffff ffffffff ffffff7f00000000") << eof;
    QTest::newRow("wide 64-bit, 0x80000000")
        << QByteArray::fromHex("fffeffffffff ffffffff 0000008000000000") << int(ArchiveError::Generic);
    QTest::newRow("wide 64-bit, all ones")
        << QByteArray::fromHex("fffeffffffff ffffffff ffffffffffffffff") << int(ArchiveError::Generic);
    QTest::newRow("64-bit length cut") << QByteArray::fromHex("fffeffffffff ffffffff ffff") << eof;
}

void TestArchive::stringLengthsPastTheEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, error);
    ArchiveReader r(bytes);
    QString s = QStringLiteral("unchanged");
    QVERIFY(!r.ReadString(s));
    QCOMPARE(int(r.Error()), error);
    // A failed read leaves the destination as it was.
    QCOMPARE(s, QStringLiteral("unchanged"));
}

void TestArchive::byteCountsPastTheEnd_data()
{
    QTest::addColumn<quint64>("count");
    QTest::addColumn<int>("available");
    QTest::addColumn<bool>("ok");
    QTest::newRow("zero") << quint64(0) << 0 << true;
    QTest::newRow("exactly what is left") << quint64(10) << 10 << true;
    QTest::newRow("one less than left") << quint64(9) << 10 << true;
    // The large counts check that the comparison with what is left holds for values beyond 32 bits
    // and beyond the largest signed 64-bit size.
    QTest::newRow("one more than left") << quint64(11) << 10 << false;
    QTest::newRow("0x7fffffff") << quint64(0x7FFFFFFF) << 10 << false;
    QTest::newRow("0xffffffff") << quint64(0xFFFFFFFF) << 10 << false;
    QTest::newRow("2^63") << (quint64(1) << 63) << 10 << false;
}

void TestArchive::byteCountsPastTheEnd()
{
    QFETCH(quint64, count);
    QFETCH(int, available);
    QFETCH(bool, ok);
    const QByteArray data(available, 'p');
    ArchiveReader r(data);
    QByteArray out("old");
    QCOMPARE(r.ReadBytes(count, out), ok);
    if (ok) {
        // On success the bytes come from the reader's position, here the start, and the count is
        // consumed.
        QCOMPARE(out, data.left(qsizetype(count)));
        QCOMPARE(r.Remaining(), available - qsizetype(count));
    } else {
        QCOMPARE(r.Error(), ArchiveError::EndOfFile);
        QCOMPARE(out, QByteArray("old"));
        // On failure nothing is consumed and the output keeps its old contents.
        QCOMPARE(r.Position(), 0);
    }
}

void TestArchive::firstErrorSticks()
{
    // Two bytes cannot hold an int32, so the first read fails with end of file and leaves v at 7.
    ArchiveReader r(QByteArray::fromHex("0100"));
    int32_t v = 7;
    QVERIFY(!r.ReadInt32(v));
    QCOMPARE(v, 7);
    // A later failure does not replace the first error.
    r.Fail(ArchiveError::BadFormat);
    QCOMPARE(r.Error(), ArchiveError::EndOfFile);
    uint8_t b = 0;
    QVERIFY(!r.ReadUInt8(b)); // bytes remain, but the archive has failed
}

// No application object is created; the archive code here needs none.
QTEST_APPLESS_MAIN(TestArchive)
#include "test_archive.moc"
