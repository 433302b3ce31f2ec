/*
 * Exercises CVormicaDoc against design files built byte by byte: the helpers in the anonymous
 * namespace spell out the layout of a file, and each test either compares SaveToBytes output with
 * such bytes or feeds them to LoadFromBytes or OnOpenDocument. A file is two flag words for
 * picture and text tag, then the picture block and text block if present, then three words for
 * case index, paper index and background colour. Failure cases check that a refused open or save
 * leaves the document, its path and the folder as they were. Memory and disk-full limits are
 * checked in child probe processes, so the test process itself is never starved.
 */
#include "base/CommandLine.h"
#include "base/LanguageSelection.h"
#include "base/NativePath.h"
#include "document/CVormicaDoc.h"
#include "document/SaveChangesSeam.h"
#include "render/RasterBudget.h"
#include "tests/support/HostilePictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using namespace vormica::document;
using app_test::GifScreenBomb;
using vormica::render::Placement;

namespace {

// QByteArray::fromHex skips characters that are not hex digits, so the spaces used below to group
// bytes into words are dropped.
QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Writes the lowest byte first: 0x01020304 becomes 04 03 02 01, which is what
// emptyDesignIsTwentyBytes expects for the paper index.
QByteArray Le32(uint32_t v)
{
    QByteArray b(4, 0);
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

QByteArray LeFloat(float f)
{
    uint32_t bits = 0;
    // Copying the bits with memcpy keeps NaN, infinities and denormals bit for bit, which
    // nonFinitePlacements relies on when it writes them into a file.
    std::memcpy(&bits, &f, 4);
    return Le32(bits);
}

QByteArray PlacementBytes(const Placement &p)
{
    // Always 20 bytes, in the order angle, scaleX, scaleY, x, y; a file built here only loads if
    // that order matches the one the document reads.
    return LeFloat(p.angle) + LeFloat(p.scaleX) + LeFloat(p.scaleY) + LeFloat(p.x) + LeFloat(p.y);
}

// The default font record as the file stores it.
QByteArray DefaultFontBytes()
{
    // A fixed 28-byte head, followed by the face name as 32 little-endian UTF-16 units padded with
    // zeros: the 15-unit name plus 17 zero units makes 64 bytes, so 92 in all.
    QByteArray b = Hex("e0ffffff 00000000 00000000 00000000 90010000 00 00 00 00 03 02 01 12");
    const QString face = QStringLiteral("Times New Roman");
    // A name longer than 32 units would be cut at 32; shorter ones are padded, so the record
    // length never changes.
    for (int i = 0; i < 32; ++i) {
        const char16_t unit = i < face.size() ? face[i].unicode() : 0;
        b.append(char(unit & 0xFF)).append(char(unit >> 8));
    }
    return b;
}

// A picture of our own with a few colour bands, encoded in `format`.
QByteArray EncodePicture(const char *format, int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // Left half red, right half blue on top and white below; w - w / 2 makes the right part cover
    // odd widths, so w = 5 gives columns of 2 and 3.
    p.fillRect(0, 0, w / 2, h, QColor(200, 40, 30));
    p.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(20, 120, 220));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // On failure this only warns and returns whatever was written, possibly nothing;
    // pictureRoundTrip checks for an empty result.
    if (!writer.write(image))
        qWarning() << "cannot encode" << format << writer.errorString();
    return bytes;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure, so a test never goes on with a half-written file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

Placement MakePlacement(float angle, float sx, float sy, float x, float y)
{
    Placement p;
    p.angle = angle;
    p.scaleX = sx;
    p.scaleY = sy;
    p.x = x;
    p.y = y;
    return p;
}

// The whole file a design with a picture and a text tag is saved as, written
// out by hand from the file layout.
QByteArray PictureAndTextFile(const QByteArray &picture, const Placement &pictureAt, const QString &text,
                              int32_t width, int32_t height, const Placement &textAt)
{
    // Picture flag 1, text flag 1, then the picture's byte count, its bytes and its placement.
    QByteArray f = Le32(1) + Le32(1) + Le32(uint32_t(picture.size())) + picture + PlacementBytes(pictureAt);
    // The shown flag of the text tag, ahead of the string.
    f += Le32(1);
    // The string uses a one-byte length after the prefix, so texts passed here must be shorter
    // than 255 characters; 0xFF would announce a wider length field, as TextDesign shows.
    f += Hex("fffeff") + char(text.size());
    for (QChar c : text)
        f.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // The stored width and height sit between the font and the colour; storedTextSizeIsIgnored
    // passes differing values here.
    f += DefaultFontBytes() + Le32(uint32_t(width)) + Le32(uint32_t(height)) + Le32(0x0000FF) +
         PlacementBytes(textAt);
    // Case index 2, paper index 1 and the background colour close the file.
    f += Le32(2) + Le32(1) + Le32(0x00C08040);
    return f;
}

// Everything a reader of the document can see, to tell that a failed open
// changed nothing.
struct Snapshot {
    // The saved bytes cover the design itself; the other fields hold state that SaveToBytes does
    // not write but that a load would touch.
    QByteArray saved;
    QString path;
    QString title;
    bool modified;
    int32_t caseApplyPending;
    int32_t openedFromFile;
    bool pictureHasContent;
    Placement picturePlacement;
    int32_t outlinePoints;
    // The defaulted comparison checks every field memberwise, so any change in the path, flags,
    // picture or outline makes two snapshots differ.
    bool operator==(const Snapshot &) const = default;
};

Snapshot Snap(const CVormicaDoc &doc)
{
    // Reads only through the document's public members and getters, so taking a snapshot changes
    // nothing.
    return {doc.SaveToBytes(),      doc.GetPathName(),          doc.GetTitle(),
            doc.IsModified(),       doc.caseApplyPending,       doc.openedFromFile,
            doc.picture.hasContent, doc.picture.GetPlacement(), doc.outline.PointCount()};
}

class ScriptedSave : public SaveChangesSeam {
public:
    // Starts at Cancel, so a test that forgets to set an answer stops at the prompt instead of
    // saving.
    Answer answer = Answer::Cancel;
    bool saveSucceeds = true;
    QStringList questions;
    int saves = 0;
    Answer AskSaveChanges(const QString &question) override
    {
        // Each question is recorded, so tests can check both how many prompts came and their
        // wording.
        questions << question;
        return answer;
    }
    bool SaveDocument(CVormicaDoc &doc) override
    {
        ++saves;
        // Like a real save, success clears the modified flag and failure leaves it set, so
        // SaveModified sees the outcome it would see in the application.
        if (saveSucceeds)
            doc.SetModifiedFlag(false);
        return saveSucceeds;
    }
};

QStringList Entries(const QString &dir)
{
    // Hidden and system entries are listed too, so a temporary file left behind by a failed save
    // shows up when two listings are compared.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QString ProbePath()
{
    // A helper program beside the test binary that saves a design at the given path with a picture
    // of the given byte count; the tests read exit code 0 as saved and 3 as refused.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/document_save_probe");
}

// A run-length BMP that declares w × h pixels and ends at once: tiny, and
// decoded it fills w × h pixels.
QByteArray RunLengthBmp(int32_t w, int32_t h)
{
    // 14 bytes of file header, 40 of info header and 8 of palette make 62; with the 2 data bytes
    // the file is 64 bytes whatever w and h are.
    constexpr uint32_t kHeaders = 14 + 40 + 8;
    const QByteArray data = Hex("0001"); // end of bitmap
    QByteArray b = "BM" + Le32(kHeaders + uint32_t(data.size())) + Le32(0) + Le32(kHeaders);
    // Info header: size 40, the declared width and height, one plane, 8 bits per pixel, RLE8
    // compression, the data size, the resolution fields, and a palette of 2 colours.
    b += Le32(40) + Le32(uint32_t(w)) + Le32(uint32_t(h)) + Hex("0100 0800") + Le32(1 /* RLE8 */) +
         Le32(uint32_t(data.size())) + Le32(2835) + Le32(2835) + Le32(2) + Le32(0);
    // Two palette entries of four bytes each, matching the 8 bytes counted in kHeaders.
    b += Hex("00000000 ffffff00") + data;
    return b;
}

// A design holding only `picture`, placed at `angle` degrees.
QByteArray PictureDesign(const QByteArray &picture, float angle)
{
    // Picture flag 1, text flag 0, then the count and bytes, a unit-scale placement at the origin,
    // and case index 0, paper index 0 and the trailing colour word.
    return Le32(1) + Le32(0) + Le32(uint32_t(picture.size())) + picture +
           PlacementBytes(MakePlacement(angle, 1, 1, 0, 0)) + Hex("00000000 00000000 ffffff00");
}

// A design holding only a text tag in the default font with `height` and `width`.
QByteArray TextDesign(const QString &text, int32_t height, int32_t width)
{
    QByteArray font = DefaultFontBytes();
    // The first 8 bytes of the font record are overwritten with height then width; the rows pass
    // negative heights such as -16384.
    font.replace(0, 8, Le32(uint32_t(height)) + Le32(uint32_t(width)));
    // Picture flag 0, text flag 1 and the shown flag 1.
    QByteArray f = Le32(0) + Le32(1) + Le32(1);
    // The 16-bit length form: the prefix, 0xFF, then two length bytes; 300 characters would give
    // ff 2c 01.
    f += Hex("fffeffff") + char(text.size() & 0xFF) + char(text.size() >> 8);
    // 0xFFFF in the 16-bit field announces a 32-bit length, so from 65535 characters on the header
    // is rebuilt in that form; 65535 itself already takes it.
    if (text.size() >= 0xFFFF)
        f = Le32(0) + Le32(1) + Le32(1) + Hex("fffeffffffff") + Le32(uint32_t(text.size()));
    for (QChar c : text)
        f.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // Stored width, height and colour as zero, then the default placement and the trailing design
    // words.
    f += font + Le32(0) + Le32(0) + Le32(0) + PlacementBytes(Placement()) + Hex("00000000 00000000 ffffff00");
    return f;
}

QString MemoryProbePath()
{
    // The memory probe prints the growth of its peak resident size in KiB, the FileResult of the
    // open and the picture status, separated by spaces.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/document_memory_probe");
}

} // namespace

// Each private slot is one QtTest function; those with a _data partner run once per row that
// partner adds.
class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void init();

    void emptyDesignIsTwentyBytes();
    void textBlockBytes_data();
    void textBlockBytes();
    void textBlockOnlyWithTextTag();
    void newStartsAnEmptyDesign();
    void oneByteTextUsesTheCodePage_data();
    void oneByteTextUsesTheCodePage();
    void storedTextSizeIsIgnored();
    void pictureRoundTrip_data();
    void pictureRoundTrip();
    void undecodablePictureBytesAreKept();
    void pictureNotDecodedSaysWhy_data();
    void pictureNotDecodedSaysWhy();
    void hostileDesignsStayWithinTheBudget_data();
    void hostileDesignsStayWithinTheBudget();
    void textLengthLimit_data();
    void textLengthLimit();
    void pathGivenAsBytes();
    void everyTruncationIsRefused();
    void pictureCountFields_data();
    void pictureCountFields();
    void stringLengthsInAFile_data();
    void stringLengthsInAFile();
    void nonFinitePlacements_data();
    void nonFinitePlacements();
    void openFailures_data();
    void openFailures();
    void saveModified_data();
    void saveModified();
    void importPictureBytesFailureHoldsNoBytes();
    void titles();
    void saveIntoAFolderPath();
    void saveIntoReadOnlyFolder();
    void saveIntoFullDisk_data();
    void saveIntoFullDisk();

private:
    // Created with the test object and shared by every function and row, so file names such as
    // cut.vormica are simply overwritten.
    QTemporaryDir dir_;
};

void TestDocument::init()
{
    // init runs before every test function, so a temporary folder that failed to appear stops each
    // test early.
    QVERIFY(dir_.isValid());
    // SelectLanguage in one test would otherwise change how the next one decodes one-byte text and
    // words its titles.
    vormica::base::ResetLanguageSelection();
}

void TestDocument::emptyDesignIsTwentyBytes()
{
    CVormicaDoc doc;
    // No picture, no text tag, case index 0, paper index 0 and the trailing colour word: 20 bytes.
    QCOMPARE(doc.SaveToBytes(), Hex("00000000 00000000 00000000 00000000 ffffff00"));

    // Indices and colour go out as they are, negative indices included.
    doc.caseIndex = -1;
    doc.paperIndex = 0x01020304;
    doc.backgroundColour = 0x00332211;
    // -1 becomes ffffffff and 0x00332211 becomes 11 22 33 00, so the last three words are case
    // index, paper index and colour.
    QCOMPARE(doc.SaveToBytes(), Hex("00000000 00000000 ffffffff 04030201 11223300"));
}

void TestDocument::textBlockBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("stringPrefix");
    // An empty text is written as the prefix and a single zero length byte.
    QTest::newRow("empty text") << QString() << Hex("fffeff00");
    // 300 = 0x012C does not fit in one byte, so 0xFF is followed by 2c 01.
    QTest::newRow("300 characters") << QString(300, u'w') << Hex("fffeffff2c01");
}

void TestDocument::textBlockBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, stringPrefix);
    CVormicaDoc doc;
    // The text block is written only while hasTextTag is set; the shown flag follows the two
    // design flags.
    doc.hasTextTag = 1;
    doc.textTag.shown = 1;
    doc.textTag.text = text;
    doc.textTag.width = 123;
    doc.textTag.height = 45;
    doc.textTag.colour = 0x00FF0000;
    const Placement at = MakePlacement(30.0f, 1.5f, 1.5f, -10.0f, 20.0f);
    // The saved text placement is taken from textRaster, not from textTag.
    doc.textRaster.AssignPlacement(at);

    QByteArray expected = Hex("00000000 01000000 01000000") + stringPrefix;
    for (QChar c : text)
        expected.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    // Stored width 123 goes before height 45, then the colour and the placement.
    expected += DefaultFontBytes() + Le32(123) + Le32(45) + Le32(0x00FF0000) + PlacementBytes(at);
    expected += Hex("00000000 00000000 ffffff00");
    QCOMPARE(doc.SaveToBytes(), expected);
}

void TestDocument::textBlockOnlyWithTextTag()
{
    CVormicaDoc doc;
    doc.textTag.shown = 1;
    doc.textTag.text = QStringLiteral("not saved");
    doc.hasTextTag = 0;
    // With hasTextTag cleared neither the shown flag nor the text is written, leaving the 20-byte
    // empty design.
    QCOMPARE(doc.SaveToBytes().size(), 20);
}

void TestDocument::newStartsAnEmptyDesign()
{
    CVormicaDoc doc;
    doc.pictureBytes = EncodePicture("png");
    doc.hasPictureBytes = 1;
    doc.hasTextTag = 1;
    doc.textTag.text = QStringLiteral("old");
    doc.textTag.shown = 1;
    doc.backgroundColour = 0x123456;
    doc.caseIndex = 3;
    doc.paperIndex = 2;
    doc.outline.SetPoints({{0, 0}, {1, 0}, {1, 1}});
    doc.SetPathName(dir_.filePath(QStringLiteral("old.vormica")));
    doc.SetModifiedFlag(true);
    doc.openedFromFile = 1;

    // OnNewDocument clears picture, text tag, indices, colour, outline, path and modified flag,
    // but openedFromFile stays as it was.
    QVERIFY(doc.OnNewDocument());
    QCOMPARE(doc.SaveToBytes(), Hex("00000000 00000000 00000000 00000000 ffffff00"));
    QCOMPARE(doc.hasPictureBytes, 0);
    QVERIFY(doc.pictureBytes.isEmpty());
    QVERIFY(doc.textTag == vormica::render::TextTag());
    QCOMPARE(doc.outline.PointCount(), 0);
    QVERIFY(doc.GetPathName().isEmpty());
    QVERIFY(!doc.IsModified());
    // Working state of the window survives.
    QCOMPARE(doc.openedFromFile, 1);
}

void TestDocument::oneByteTextUsesTheCodePage_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("lcid");
    QTest::addColumn<QString>("text");
    // The length byte counts bytes, not characters: in the 936 row four bytes decode to two
    // characters.
    QTest::newRow("1252 e acute") << Hex("04 43 61 66 e9") << 0x0409 << QStringLiteral("Caf\u00e9");
    QTest::newRow("1251 Cyrillic") << Hex("03 cc e8 f0") << 0x0419 << QStringLiteral("\u041c\u0438\u0440");
    QTest::newRow("936 Chinese") << Hex("04 d6 d0 ce c4") << 0x0804 << QStringLiteral("\u4e2d\u6587");
}

void TestDocument::oneByteTextUsesTheCodePage()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, lcid);
    QFETCH(QString, text);
    // The selected language decides which code page the one-byte text is read with.
    vormica::base::SelectLanguage(lcid, 0, {});
    // Without the prefix, the stored bytes begin directly with the length byte of the one-byte
    // form.
    const QByteArray file = Hex("00000000 01000000 01000000") + stored + DefaultFontBytes() +
                            Hex("00000000 00000000 00000000") + PlacementBytes(Placement()) +
                            Hex("00000000 00000000 ffffff00");
    CVormicaDoc doc;
    QCOMPARE(doc.LoadFromBytes(file), ArchiveError::None);
    QCOMPARE(doc.textTag.text, text);
    // Saved again in the two-byte form.
    QVERIFY(doc.SaveToBytes().contains(Hex("fffeff") + char(text.size())));
}

void TestDocument::storedTextSizeIsIgnored()
{
    const Placement at = MakePlacement(0, 1, 1, 5, 6);
    const QByteArray a =
        PictureAndTextFile(EncodePicture("png"), Placement(), QStringLiteral("abc"), 1, 1, at);
    // The same design except for the stored width and height, 99999 and -7 instead of 1 and 1.
    const QByteArray b =
        PictureAndTextFile(EncodePicture("png"), Placement(), QStringLiteral("abc"), 99999, -7, at);
    CVormicaDoc docA;
    CVormicaDoc docB;
    QCOMPARE(docA.LoadFromBytes(a), ArchiveError::None);
    QCOMPARE(docB.LoadFromBytes(b), ArchiveError::None);
    // The loaded size is measured from the text itself, so it is larger than the 1 stored in file
    // a.
    QVERIFY(docA.textTag.width > 1);
    QVERIFY(docA.textTag.height > 1);
    QCOMPARE(docB.textTag.width, docA.textTag.width);
    QCOMPARE(docB.textTag.height, docA.textTag.height);
    QCOMPARE(docA.textRaster.unrotatedWidth, docA.textTag.width);
    QCOMPARE(docB.SaveToBytes(), docA.SaveToBytes());
}

void TestDocument::pictureRoundTrip_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("png");
    QTest::newRow("jpeg") << QByteArray("jpeg");
    QTest::newRow("bmp") << QByteArray("bmp");
}

void TestDocument::pictureRoundTrip()
{
    QFETCH(QByteArray, format);
    // A 64×48 picture, so the decoded width and height can be checked after reopening.
    const QByteArray picture = EncodePicture(format.constData(), 64, 48);
    QVERIFY(!picture.isEmpty());
    const QString picturePath = dir_.filePath(QStringLiteral("picture.") + format);
    QVERIFY(WriteFile(picturePath, picture));

    CVormicaDoc doc;
    // The imported file's bytes are kept as they are, not re-encoded.
    QVERIFY(doc.ImportPictureBytes(picturePath));
    QCOMPARE(doc.pictureBytes, picture);
    const Placement pictureAt = MakePlacement(33.5f, 0.75f, 1.25f, -12.5f, 40.0f);
    doc.picture.AssignPlacement(pictureAt);
    doc.hasTextTag = 1;
    doc.textTag.shown = 1;
    doc.textTag.text = QStringLiteral("Hello \u00e9\u4e2d");
    doc.textTag.font.lfWeight = 700;
    doc.textTag.colour = 0x0000FF;
    // Measuring the text gives the raster the size that the saved placement refers to.
    doc.textRaster.RenderTextTag(doc.textTag); // as Add Text does; measures the text
    const Placement textAt = MakePlacement(-90.0f, 2.0f, 2.0f, 100.0f, -50.0f);
    doc.textRaster.AssignPlacement(textAt);
    doc.caseIndex = 1;
    doc.paperIndex = 2;
    doc.backgroundColour = 0x00804020;
    doc.SetModifiedFlag(true);

    const QString first = dir_.filePath(QStringLiteral("first.vormica"));
    // A successful save clears the modified flag and writes exactly what SaveToBytes returns.
    QCOMPARE(doc.OnSaveDocument(first), FileResult::Ok);
    QVERIFY(!doc.IsModified());
    QCOMPARE(ReadFile(first), doc.SaveToBytes());

    CVormicaDoc reopened;
    QCOMPARE(reopened.OnOpenDocument(first), FileResult::Ok);
    QCOMPARE(reopened.pictureBytes, picture);
    QCOMPARE(reopened.hasPictureBytes, 1);
    // Opening from a file sets both flags, which a design built in memory does not have.
    QCOMPARE(reopened.caseApplyPending, 1);
    QCOMPARE(reopened.openedFromFile, 1);
    QCOMPARE(reopened.caseIndex, 1);
    QCOMPARE(reopened.paperIndex, 2);
    QCOMPARE(reopened.backgroundColour, 0x00804020u);
    // The background colour is also handed to the picture as its fill colour.
    QCOMPARE(reopened.picture.fillColour, 0x00804020u);
    QCOMPARE(reopened.textTag.text, doc.textTag.text);
    QCOMPARE(reopened.textTag.font.lfWeight, 700);
    // The path is stored in absolute form and the title is only the file name.
    QCOMPARE(reopened.GetPathName(), QFileInfo(first).absoluteFilePath());
    QCOMPARE(reopened.GetTitle(), QStringLiteral("first.vormica"));

    // The picture is decoded from the stored bytes and put back where it was.
    QVERIFY(reopened.picture.hasContent);
    QCOMPARE(reopened.picture.unrotatedWidth, 64);
    QCOMPARE(reopened.picture.unrotatedHeight, 48);
    QVERIFY(reopened.picture.GetPlacement() == pictureAt);
    QVERIFY(reopened.picture.savedPlacement == pictureAt);
    // Both flags stay set after the open, ready for the first draw.
    QVERIFY(reopened.picture.restorePending);
    QVERIFY(reopened.picture.rotationDirty);
    QVERIFY(reopened.textRaster.hasContent);
    QVERIFY(reopened.textRaster.savedPlacement == textAt);
    // Restoring puts the pivot at the centre of the raster's bounds.
    QCOMPARE(reopened.picture.pivot.x, reopened.picture.Centre().x);
    QCOMPARE(reopened.picture.pivot.y, reopened.picture.Centre().y);

    // Preparing for drawing keeps the stored placement.
    reopened.picture.PrepareForDrawing();
    QVERIFY(reopened.picture.GetPlacement() == pictureAt);

    const QString second = dir_.filePath(QStringLiteral("second.vormica"));
    QCOMPARE(reopened.OnSaveDocument(second), FileResult::Ok);
    // Saving again gives the same bytes even for JPEG, because the stored picture bytes are
    // written back instead of the decoded image.
    QCOMPARE(ReadFile(second), ReadFile(first));
}

void TestDocument::undecodablePictureBytesAreKept()
{
    const QByteArray junk("not a picture at all");
    const Placement at = MakePlacement(10, 2, 2, 1, 1);
    // Picture flag 1, text flag 0, twenty bytes that no decoder accepts, and the placement.
    const QByteArray file = Le32(1) + Le32(0) + Le32(uint32_t(junk.size())) + junk + PlacementBytes(at) +
                            Hex("00000000 00000000 ffffff00");
    CVormicaDoc doc;
    QCOMPARE(doc.LoadFromBytes(file), ArchiveError::None);
    QVERIFY(!doc.picture.hasContent);
    QCOMPARE(doc.pictureBytes, junk);
    // Bytes that could not be decoded still go out unchanged with the design.
    QCOMPARE(doc.SaveToBytes(), file);
}

void TestDocument::pictureNotDecodedSaysWhy_data()
{
    using Status = vormica::render::PictureDecoder::Status;
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("named"); // a word the message must hold
    const QByteArray png = EncodePicture("png");
    QTest::newRow("not a picture") << QByteArray("not a picture at all") << 0.0f << int(Status::UnknownFormat)
                                   << "BMP, JPEG, PNG";
    QTest::newRow("cut bmp") << EncodePicture("bmp").left(100) << 0.0f << int(Status::Truncated) << "ends";
    // 11000 × 10000 = 110,000,000 pixels, past the limit; the message has to name the declared
    // size.
    QTest::newRow("over 100 megapixels")
        << RunLengthBmp(11000, 10000) << 0.0f << int(Status::TooLarge) << "11000 × 10000";
    // Dropping the last 20 bytes leaves a PNG that starts right but cannot be decoded.
    QTest::newRow("damaged png") << png.left(png.size() - 20) << 0.0f << int(Status::DecodeFailed)
                                 << "damaged";
}

void TestDocument::pictureNotDecodedSaysWhy()
{
    QFETCH(QByteArray, picture);
    QFETCH(float, angle);
    QFETCH(int, status);
    QFETCH(QString, named);
    const QByteArray file = PictureDesign(picture, angle);
    CVormicaDoc doc;
    QCOMPARE(doc.LoadFromBytes(file), ArchiveError::None);
    QVERIFY(!doc.picture.hasContent);
    QCOMPARE(int(doc.pictureStatus), status);
    // The message is printed if the check fails, to show what it actually said.
    QVERIFY2(doc.pictureProblem.contains(named), qPrintable(doc.pictureProblem));
    // The user's picture is kept and saved again as it was.
    QCOMPARE(doc.pictureBytes, picture);
    QCOMPARE(doc.SaveToBytes(), file);

    // A design whose picture decodes says nothing, and New forgets the reason.
    QCOMPARE(doc.LoadFromBytes(PictureDesign(EncodePicture("png"), angle)), ArchiveError::None);
    QVERIFY(doc.picture.hasContent);
    QCOMPARE(int(doc.pictureStatus), int(vormica::render::PictureDecoder::Status::Ok));
    QVERIFY(doc.pictureProblem.isEmpty());
}

void TestDocument::hostileDesignsStayWithinTheBudget_data()
{
    using Status = vormica::render::PictureDecoder::Status;
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("maxMegabytes"); // growth of the peak resident size
    QTest::addColumn<bool>("composed");    // the window and the skin raster composed too
    const int ok = int(Status::Ok);
    // A 100 MP photo opens at any angle: the picture is held once, with its
    // reduced copies, and never turned.
    QTest::newRow("100 MP picture at 45°")
        << PictureDesign(RunLengthBmp(10000, 10000), 45) << ok << 600 << false;
    QTest::newRow("100 MP picture at 90°")
        << PictureDesign(RunLengthBmp(10000, 10000), 90) << ok << 600 << false;
    // Each would take gigabytes if read without counting first.
    QTest::newRow("giant condensed font")
        << TextDesign(QString(64, QChar('A')), -16384, 1) << ok << 400 << false;
    QTest::newRow("three giant letters")
        << TextDesign(QStringLiteral("abc"), -16384, 0) << ok << 400 << false;
    QTest::newRow("longest text") << TextDesign(QString(65535, QChar('W')), -32, 0) << ok << 400 << false;
    // A picture file is held once, not also as the file it came in.
    QByteArray junk(96 << 20, 'x');
    QTest::newRow("96 MB of picture bytes")
        << PictureDesign(junk, 0) << int(Status::UnknownFormat) << 140 << false;
    // A malformed GIF whose frame looks small and whose screen is 190 MP.
    QTest::newRow("25-byte GIF screen bomb")
        << PictureDesign(GifScreenBomb(), 0) << int(Status::TooLarge) << 100 << false;
    // A picture that fits opens.
    QTest::newRow("4 MP picture") << PictureDesign(RunLengthBmp(2000, 2000), 30) << ok << 200 << false;
    // Glyphs no installed face has, in a giant font, drawn in the window at
    // every zoom and on the paper: each was an em-square image of its own.
    const QString missing = QString::fromUtf16(u"\u0710\u0A15\u0995ww").repeated(20);
    QTest::newRow("giant missing glyphs") << TextDesign(missing, -16384, 0) << ok << 150 << true;
    QTest::newRow("giant stretched missing glyphs")
        << TextDesign(missing, -16384, 100000) << ok << 150 << true;
    QTest::newRow("longest giant text")
        << TextDesign(QString(65535, QChar('W')), -16384, 1) << ok << 250 << true;
    // What the fuzzer found: the same in a file, placed at a giant scale, and
    // stretched as far as a font goes (9 GB before).
    for (const char *name : {"found-giant-stretched-missing-glyphs", "found-giant-missing-glyphs-far-off"}) {
        // VORMICA_TEST_DATA_DIR is a string given to the build; each file found there becomes a
        // row under its own name.
        QFile found(QStringLiteral(VORMICA_TEST_DATA_DIR "/document/fuzz/compose/") + QLatin1String(name));
        QVERIFY(found.open(QIODevice::ReadOnly));
        QTest::newRow(name) << found.readAll() << ok << 150 << true;
    }
}

void TestDocument::hostileDesignsStayWithinTheBudget()
{
    QFETCH(QByteArray, file);
    QFETCH(int, status);
    QFETCH(int, maxMegabytes);
    QFETCH(bool, composed);
    const QString path = dir_.filePath(QStringLiteral("hostile.vormica"));
    QVERIFY(WriteFile(path, file));
    // The test's own copy, up to 96 MiB in one row, is released once written; the probe reads the
    // file from disk.
    file = QByteArray();
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the probe draw without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    QStringList arguments{path};
    if (composed)
        arguments << QStringLiteral(VORMICA_TEST_DATA_DIR "/document/skin-catalogue.xml");
    probe.start(MemoryProbePath(), arguments);
    // The probe gets 60 seconds; a timeout fails the row.
    QVERIFY(probe.waitForFinished(60000));
    QCOMPARE(probe.exitCode(), 0);
    // Exactly three fields are expected: KiB grown, FileResult, picture status.
    const QList<QByteArray> fields = probe.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields[1].toInt(), int(FileResult::Ok));
    QCOMPARE(fields[2].toInt(), status);
    const long grownKib = fields[0].toLong();
    // The budget is in MiB and the reading in KiB: 400 MiB allows 409,600 KiB.
    QVERIFY2(grownKib < maxMegabytes * 1024L,
             qPrintable(QStringLiteral("peak grew by %1 MiB").arg(grownKib / 1024)));
}

void TestDocument::textLengthLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("result");
    QTest::newRow("65,535 characters") << 65535 << int(FileResult::Ok);
    // TextDesign writes 65536 and a million with the same 32-bit length field as 65535, so the
    // limit is enforced by the document, not by the field's width.
    QTest::newRow("65,536 characters") << 65536 << int(FileResult::UnexpectedFileFormat);
    QTest::newRow("a million characters") << 1000000 << int(FileResult::UnexpectedFileFormat);
}

void TestDocument::textLengthLimit()
{
    QFETCH(int, length);
    QFETCH(int, result);
    const QString path = dir_.filePath(QStringLiteral("long.vormica"));
    QVERIFY(WriteFile(path, TextDesign(QString(length, QChar('x')), -32, 0)));
    CVormicaDoc doc;
    // A rejected open leaves the document without a text tag.
    QCOMPARE(int(doc.OnOpenDocument(path)), result);
    if (result == int(FileResult::Ok))
        QCOMPARE(doc.textTag.text.size(), length);
    else
        QCOMPARE(doc.hasTextTag, 0);
}

void TestDocument::pathGivenAsBytes()
{
    // Under the C locale, a name whose bytes are not UTF-8 (Latin-1 "désign").
    qputenv("LC_ALL", "C");
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray name = folder + "/d\xe9sign.vormica";
    const QByteArray design = PictureDesign(EncodePicture("png"), 0);
    // The file is created with the raw byte name through POSIX calls, so no file name conversion
    // touches it.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, design.constData(), size_t(design.size())), ssize_t(design.size()));
    ::close(fd);

    const char *argv[] = {"vormica", name.constData()};
    const vormica::base::CommandLine line =
        vormica::base::ParseCommandLine(vormica::base::ArgumentsFromArgv(2, argv));
    // The parsed path converts back to exactly the bytes given on the command line.
    QCOMPARE(vormica::base::NativeFromPath(line.designFile), name);
    CVormicaDoc doc;
    QCOMPARE(doc.OnOpenDocument(line.designFile), FileResult::Ok);
    QVERIFY(doc.picture.hasContent);
    // The byte that is not valid UTF-8 is shown as U+FFFD in the title.
    QVERIFY(vormica::base::DisplayPath(doc.GetTitle()).startsWith(QStringLiteral("d\uFFFDsign")));
    // Saving under that name would write another file: it is refused, not redirected.
    QCOMPARE(doc.OnSaveDocument(line.designFile), FileResult::FailedToSave);
    // Entries are counted with readdir on the raw folder bytes; exactly one means the refused save
    // created no second file.
    int entries = 0;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d))
            entries += std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 ? 1 : 0;
        ::closedir(d);
    }
    QCOMPARE(entries, 1);
    qunsetenv("LC_ALL");
}

void TestDocument::everyTruncationIsRefused()
{
    // A small 8×8 picture keeps the loop over every prefix length short.
    const QByteArray full = PictureAndTextFile(EncodePicture("png", 8, 8), MakePlacement(1, 1, 1, 1, 1),
                                               QStringLiteral("tag"), 0, 0, MakePlacement(2, 2, 2, 2, 2));
    CVormicaDoc check;
    // The full file must load, so every failure below comes from the truncation alone.
    QCOMPARE(check.LoadFromBytes(full), ArchiveError::None);

    // The design open before each attempt, with a path and unsaved changes.
    CVormicaDoc doc;
    const QString current = dir_.filePath(QStringLiteral("current.vormica"));
    QVERIFY(WriteFile(current, PictureAndTextFile(EncodePicture("bmp", 5, 5), MakePlacement(0, 3, 3, 7, 7),
                                                  QStringLiteral("current"), 0, 0, Placement())));
    QCOMPARE(doc.OnOpenDocument(current), FileResult::Ok);
    // State beyond the file contents is set so the snapshot also covers flags, outline and colour
    // that a load would reset.
    doc.picture.PrepareForDrawing();
    doc.outline.SetPoints({{0, 0}, {1, 1}, {0, 1}});
    doc.caseApplyPending = 0;
    doc.backgroundColour = 0x0000FF00;
    doc.SetModifiedFlag(true);
    const Snapshot before = Snap(doc);

    const QString cut = dir_.filePath(QStringLiteral("cut.vormica"));
    // Every strict prefix, from the empty file up to one byte short, must be refused.
    for (qsizetype n = 0; n < full.size(); ++n) {
        QVERIFY(WriteFile(cut, full.left(n)));
        const FileResult result = doc.OnOpenDocument(cut);
        if (result != FileResult::UnexpectedFileFormat)
            QFAIL(qPrintable(QStringLiteral("length %1 gave %2").arg(n).arg(int(result))));
        // Each refusal must leave the open design exactly as it was before the first attempt.
        if (!(Snap(doc) == before))
            QFAIL(qPrintable(QStringLiteral("length %1 changed the open design").arg(n)));
    }
}

// A file with a picture whose count field says `count` while `payload` bytes
// follow it: the placement and the last three values.
void TestDocument::pictureCountFields_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<int>("result");
    const int eof = int(FileResult::UnexpectedFileFormat);
    // 20 bytes of placement and 12 of indices and colour follow the count.
    QTest::newRow("zero") << quint32(0) << int(FileResult::Ok);
    // After the count come 32 bytes: 31 leaves one byte for the placement, 32 leaves none and 33
    // runs one past the end.
    QTest::newRow("remaining - 1") << quint32(31) << eof;
    QTest::newRow("remaining") << quint32(32) << eof;
    QTest::newRow("remaining + 1") << quint32(33) << eof;
    // Counts far beyond the file size must be refused in the same way.
    QTest::newRow("0x7fffffff") << quint32(0x7FFFFFFF) << eof;
    QTest::newRow("0xffffffff") << quint32(0xFFFFFFFF) << eof;
}

void TestDocument::pictureCountFields()
{
    QFETCH(quint32, count);
    QFETCH(int, result);
    const QByteArray file = Le32(1) + Le32(0) + Le32(count) + PlacementBytes(MakePlacement(0, 1, 1, 0, 0)) +
                            Hex("00000000 00000000 ffffff00");
    const QString path = dir_.filePath(QStringLiteral("count.vormica"));
    QVERIFY(WriteFile(path, file));
    CVormicaDoc doc;
    QCOMPARE(int(doc.OnOpenDocument(path)), result);
    if (result == int(FileResult::Ok)) {
        QCOMPARE(doc.hasPictureBytes, 1);
        QVERIFY(doc.pictureBytes.isEmpty());
        // An empty picture still has its flag set and saves back to the same bytes.
        QCOMPARE(doc.SaveToBytes(), file);
    }
}

void TestDocument::stringLengthsInAFile_data()
{
    QTest::addColumn<QByteArray>("length");
    QTest::addColumn<int>("result");
    const int eof = int(FileResult::UnexpectedFileFormat);
    // 0xFE asks for 254 two-byte characters, 508 bytes, while only 136 bytes of font, sizes,
    // placement and design words follow.
    QTest::newRow("8-bit, past the end") << Hex("fffeff fe") << eof;
    // 0xFF then fdff asks for 65533 characters.
    QTest::newRow("16-bit, past the end") << Hex("fffeff ff fdff") << eof;
    QTest::newRow("32-bit, 0x7fffffff") << Hex("fffeff ff ffff ffffff7f") << eof;
    QTest::newRow("32-bit, 0xfffffffe") << Hex("fffeff ff ffff feffffff") << eof;
    QTest::newRow("64-bit, 0x7fffffff") << Hex("fffeff ff ffff ffffffff ffffff7f00000000") << eof;
    // The only row expected to fail with FailedToOpen instead of UnexpectedFileFormat.
    QTest::newRow("64-bit, 0x80000000")
        << Hex("fffeff ff ffff ffffffff 0000008000000000") << int(FileResult::FailedToOpen);
    // Without the prefix the one-byte form is read, and its 0xFF also escapes to a 16-bit length.
    QTest::newRow("one-byte 16-bit, past the end") << Hex("ff fdff") << eof;
}

void TestDocument::stringLengthsInAFile()
{
    QFETCH(QByteArray, length);
    QFETCH(int, result);
    // The rest of a valid text block and design follows the length.
    const QByteArray file = Hex("00000000 01000000 01000000") + length + DefaultFontBytes() +
                            Hex("00000000 00000000 00000000") + PlacementBytes(Placement()) +
                            Hex("00000000 00000000 ffffff00");
    const QString path = dir_.filePath(QStringLiteral("string.vormica"));
    QVERIFY(WriteFile(path, file));
    CVormicaDoc doc;
    QCOMPARE(int(doc.OnOpenDocument(path)), result);
    // Whatever the failure, the document is not marked as opened from a file and holds no text
    // tag.
    QCOMPARE(doc.openedFromFile, 0);
    QCOMPARE(doc.hasTextTag, 0);
}

void TestDocument::nonFinitePlacements_data()
{
    QTest::addColumn<bool>("inText");
    QTest::addColumn<int>("field");
    QTest::addColumn<float>("value");
    QTest::addColumn<bool>("accepted");
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const char *names[] = {"angle", "scaleX", "scaleY", "x", "y"};
    // NaN in each of the five fields, in the picture and in the text placement: ten rows.
    for (int field = 0; field < 5; ++field) {
        QTest::addRow("picture %s NaN", names[field]) << false << field << nan << false;
        QTest::addRow("text %s NaN", names[field]) << true << field << nan << false;
    }
    QTest::newRow("picture x infinite") << false << 3 << inf << false;
    QTest::newRow("text scaleY minus infinity") << true << 2 << -inf << false;
    // Finite extremes, the largest, lowest and smallest denormal float, must be accepted.
    QTest::newRow("picture scaleX largest float") << false << 1 << std::numeric_limits<float>::max() << true;
    QTest::newRow("text y lowest float") << true << 4 << std::numeric_limits<float>::lowest() << true;
    QTest::newRow("picture angle denormal") << false << 0 << std::numeric_limits<float>::denorm_min() << true;
}

void TestDocument::nonFinitePlacements()
{
    QFETCH(bool, inText);
    QFETCH(int, field);
    QFETCH(float, value);
    QFETCH(bool, accepted);
    Placement pictureAt;
    Placement textAt;
    Placement &p = inText ? textAt : pictureAt;
    // The order matches names[] in the data function, so field 3 is x.
    float *fields[] = {&p.angle, &p.scaleX, &p.scaleY, &p.x, &p.y};
    *fields[field] = value;
    const QByteArray file =
        PictureAndTextFile(EncodePicture("png", 4, 4), pictureAt, QStringLiteral("t"), 0, 0, textAt);
    const QString path = dir_.filePath(QStringLiteral("nan.vormica"));
    QVERIFY(WriteFile(path, file));
    CVormicaDoc doc;
    const FileResult result = doc.OnOpenDocument(path);
    QCOMPARE(result, accepted ? FileResult::Ok : FileResult::UnexpectedFileFormat);
    if (accepted) {
        // Extreme values load and save unchanged; drawing them is the
        // geometry's business.
        QVERIFY(doc.picture.GetPlacement() == pictureAt);
        QVERIFY(doc.textRaster.GetPlacement() == textAt);
        CVormicaDoc again;
        // Loading the saved bytes and saving again must give the same bytes, so extreme values
        // survive unchanged.
        QCOMPARE(again.LoadFromBytes(doc.SaveToBytes()), ArchiveError::None);
        QCOMPARE(again.SaveToBytes(), doc.SaveToBytes());
        // Called on the extreme values to exercise drawing preparation; no result is checked.
        doc.picture.PrepareForDrawing();
        doc.textRaster.PrepareForDrawing();
    } else {
        // A rejected open leaves the empty 20-byte design and no path.
        QCOMPARE(doc.SaveToBytes().size(), 20);
        QVERIFY(doc.GetPathName().isEmpty());
    }
}

void TestDocument::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.vormica");
    QTest::newRow("a folder") << QStringLiteral("folder.vormica");
}

void TestDocument::openFailures()
{
    QFETCH(QString, name);
    // The folder is made for both rows; the missing-file row names a different file.
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.vormica")));
    CVormicaDoc doc;
    doc.SetModifiedFlag(true);
    QCOMPARE(doc.OnOpenDocument(dir_.filePath(name)), FileResult::FailedToOpen);
    // A failed open leaves the modified flag set.
    QVERIFY(doc.IsModified());
    QCOMPARE(doc.openedFromFile, 0);
}

void TestDocument::saveModified_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveSucceeds");
    QTest::addColumn<bool>("continues");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("saves");
    using A = SaveChangesSeam::Answer;
    // Unmodified documents continue without a question or a save.
    QTest::newRow("not modified") << false << int(A::Cancel) << true << true << 0 << 0;
    QTest::newRow("yes, saved") << true << int(A::Yes) << true << true << 1 << 1;
    // A failed save stops the caller, like Cancel.
    QTest::newRow("yes, save failed") << true << int(A::Yes) << false << false << 1 << 1;
    QTest::newRow("no") << true << int(A::No) << true << true << 1 << 0;
    QTest::newRow("cancel") << true << int(A::Cancel) << true << false << 1 << 0;
}

void TestDocument::saveModified()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, saveSucceeds);
    QFETCH(bool, continues);
    QFETCH(int, asked);
    QFETCH(int, saves);
    ScriptedSave seam;
    seam.answer = SaveChangesSeam::Answer(answer);
    seam.saveSucceeds = saveSucceeds;
    CVormicaDoc doc;
    doc.SetSaveChangesSeam(&seam);
    doc.SetPathName(dir_.filePath(QStringLiteral("sunset.vormica")));
    doc.SetModifiedFlag(modified);
    // continueAfterPrompt starts at the opposite value, so the check below proves SaveModified
    // wrote it.
    doc.continueAfterPrompt = continues ? 0 : 1;

    QCOMPARE(doc.SaveModified(), continues);
    QCOMPARE(doc.continueAfterPrompt, continues ? 1 : 0);
    QCOMPARE(seam.questions.size(), asked);
    QCOMPARE(seam.saves, saves);
    if (asked)
        QCOMPARE(seam.questions.first(), QStringLiteral("Save changes to sunset.vormica?"));
}

void TestDocument::importPictureBytesFailureHoldsNoBytes()
{
    CVormicaDoc doc;
    const QString path = dir_.filePath(QStringLiteral("p.png"));
    QVERIFY(WriteFile(path, EncodePicture("png")));
    QVERIFY(doc.ImportPictureBytes(path));
    QCOMPARE(doc.hasPictureBytes, 1);
    // A failed import also drops the bytes of the earlier import, so the save shrinks back to 20
    // bytes.
    QVERIFY(!doc.ImportPictureBytes(dir_.filePath(QStringLiteral("gone.png"))));
    QCOMPARE(doc.hasPictureBytes, 0);
    QVERIFY(doc.pictureBytes.isEmpty());
    QCOMPARE(doc.SaveToBytes().size(), 20);

    QVERIFY(doc.ImportPictureBytes(path));
    doc.ClearPictureBytes();
    // ClearPictureBytes resets the flag and the bytes together.
    QCOMPARE(doc.hasPictureBytes, 0);
    QVERIFY(doc.pictureBytes.isEmpty());
}

void TestDocument::titles()
{
    ScriptedSave seam;
    seam.answer = SaveChangesSeam::Answer::No;
    CVormicaDoc doc;
    doc.SetSaveChangesSeam(&seam);
    QVERIFY(doc.OnNewDocument());
    QCOMPARE(doc.GetTitle(), QStringLiteral("Untitled"));
    doc.SetModifiedFlag(true);
    // Answering No continues without saving.
    QVERIFY(doc.SaveModified());
    QCOMPARE(seam.questions.value(0), QStringLiteral("Save changes to Untitled?"));

    // A name holding "%1" is shown as it is.
    doc.SetTitle(QStringLiteral("50%1 off"));
    QVERIFY(doc.SaveModified());
    QCOMPARE(seam.questions.value(1), QStringLiteral("Save changes to 50%1 off?"));

    // The question and the title follow the selected language.
    vormica::base::SelectLanguage(0x0407, 0, {});
    QVERIFY(doc.OnNewDocument());
    QVERIFY(!doc.GetTitle().isEmpty());
}

void TestDocument::saveIntoAFolderPath()
{
    const QString folder = dir_.filePath(QStringLiteral("taken.vormica"));
    QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("taken.vormica")));
    const QStringList before = Entries(dir_.path());
    CVormicaDoc doc;
    doc.SetModifiedFlag(true);
    // The save is refused, and the modified flag and empty path stay.
    QCOMPARE(doc.OnSaveDocument(folder), FileResult::FailedToSave);
    QVERIFY(doc.IsModified());
    QVERIFY(doc.GetPathName().isEmpty());
    QVERIFY(QFileInfo(folder).isDir());
    // The folder listing is unchanged, so no temporary file was left beside the folder.
    QCOMPARE(Entries(dir_.path()), before);
}

void TestDocument::saveIntoReadOnlyFolder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString folder = tmp.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString old = folder + QStringLiteral("/design.vormica");
    const QByteArray oldBytes = Hex("00000000 00000000 00000000 00000000 ffffff00");
    QVERIFY(WriteFile(old, oldBytes));
    // Read and execute only, so nobody but root can create or replace files in it.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    // Execute for others on the parent lets user 65534 reach the locked folder.
    QVERIFY(QFile::setPermissions(tmp.path(), QFile::permissions(tmp.path()) | QFile::ExeOther));

    int status = -1;
    // Root bypasses permissions, so the direct check runs only for other users; status 3 is then
    // set to match the probe's exit code for a refused save.
    if (geteuid() != 0) {
        CVormicaDoc doc;
        doc.SetModifiedFlag(true);
        QCOMPARE(doc.OnSaveDocument(old), FileResult::FailedToSave);
        QVERIFY(doc.IsModified());
        status = 3;
    } else {
        // Root writes anywhere: save as an ordinary user instead.
        QProcess child;
        // setpriv drops to uid and gid 65534 with no groups before running the probe with a
        // 1000-byte picture.
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                     QStringLiteral("--clear-groups"), ProbePath(), old, QStringLiteral("1000")});
        if (!child.waitForStarted())
            QSKIP("running as root without setpriv: cannot make a folder read-only");
        QVERIFY(child.waitForFinished());
        status = child.exitCode();
    }
    // Owner write is restored so the temporary folder can be removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(status, 3);
    QCOMPARE(ReadFile(old), oldBytes);
    // Only the old file is present; the refused save left nothing behind.
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("design.vormica")});
}

void TestDocument::saveIntoFullDisk_data()
{
    // With the shell's limit of 8 blocks (4 or 8 KiB), the first design fails
    // in a write that cannot take all its bytes, the second only when the
    // buffered bytes are flushed.
    QTest::addColumn<int>("pictureBytes");
    // Two million picture bytes are far past a limit of 4 or 8 KiB.
    QTest::newRow("short write") << 2'000'000;
    // 12,000 picture bytes make a 12,044-byte design, still above the limit.
    QTest::newRow("final flush") << 12'000;
}

void TestDocument::saveIntoFullDisk()
{
    QFETCH(int, pictureBytes);
    const QString old = dir_.filePath(QStringLiteral("full.vormica"));
    // The old file is distinct from any design the probe writes, so any overwrite would show.
    const QByteArray oldBytes = Hex("00000000 00000000 07000000 00000000 ffffff00");
    QVERIFY(WriteFile(old, oldBytes));
    const QStringList before = Entries(dir_.path());

    QProcess child;
    // SIGXFSZ ignored: a write past the limit then fails with EFBIG, as on a full disk.
    child.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\""),
                 ProbePath(), old, QString::number(pictureBytes)});
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 3);
    QCOMPARE(ReadFile(old), oldBytes);
    // The listing equals the one before, so a failed save left no temporary file.
    QCOMPARE(Entries(dir_.path()), before);

    // The same save without the limit succeeds.
    QProcess free;
    free.start(ProbePath(), {old, QString::number(pictureBytes)});
    QVERIFY(free.waitForFinished());
    QCOMPARE(free.exitCode(), 0);
    // Two flag words, the count, the picture, the placement and three design words: 12,000 picture
    // bytes give 12,044.
    QCOMPARE(ReadFile(old).size(), 8 + 4 + pictureBytes + 20 + 12);
}

// Creates the application object that applicationDirPath and the painting helpers need, then runs
// every private slot in order.
QTEST_MAIN(TestDocument)
#include "test_document.moc"
