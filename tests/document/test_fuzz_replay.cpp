// Replays the fuzzers' seed corpora and every crasher they found, so a fixed
// fault stays fixed in ordinary builds without libFuzzer.
#include "document/CVormicaDoc.h"
#include "fuzz/CatalogueLoaderFuzz.h"
#include "fuzz/ComposeFuzz.h"
#include "fuzz/DesignReaderFuzz.h"
#include "fuzz/PictureImportFuzz.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace vormica;

namespace {
// Root of the replay inputs; each test reads one subfolder of it.
const QString kFuzzData = QStringLiteral(VORMICA_TEST_DATA_DIR "/document/fuzz");

// Adds one data row per regular file in the subfolder, sorted by name, each row named after its
// file; an empty or absent folder gives no rows.
void AddFileRows(const QString &folder)
{
    QTest::addColumn<QString>("path");
    const QDir dir(kFuzzData + QLatin1Char('/') + folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

// An unreadable file yields an empty array, so the fuzz entry still runs, with size 0.
QByteArray Read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void designs_data() { AddFileRows(QStringLiteral("design")); }
    void designs();
    void catalogues_data() { AddFileRows(QStringLiteral("catalogue")); }
    void catalogues();
    void compositions_data() { AddFileRows(QStringLiteral("compose")); }
    void compositions();
    void pictures_data() { AddFileRows(QStringLiteral("picture")); }
    void pictures();
};

void TestFuzzReplay::designs()
{
    QFETCH(QString, path);
    const QByteArray bytes = Read(path);
    // The byte array's data pointer is passed with its length, the same pair a libFuzzer entry
    // receives.
    fuzz::FuzzDesignReader(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
    // The whole open, pictures decoded and text rendered, on the same bytes.
    document::CVormicaDoc doc;
    const document::ArchiveError error = doc.LoadFromBytes(bytes);
    // On a clean load both rasters are prepared, so the picture decode and the text rendering run
    // on these bytes too.
    if (error == document::ArchiveError::None) {
        doc.picture.PrepareForDrawing();
        doc.textRaster.PrepareForDrawing();
        QCOMPARE(doc.openedFromFile, 1);
    } else {
        // A failed load must leave the document so that saving it gives exactly 20 bytes.
        QCOMPARE(doc.SaveToBytes().size(), 20);
    }
}

void TestFuzzReplay::catalogues()
{
    QFETCH(QString, path);
    const QByteArray bytes = Read(path);
    // Passing means this entry returns on these bytes; nothing else is checked here.
    fuzz::FuzzCatalogueLoader(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

void TestFuzzReplay::compositions()
{
    QFETCH(QString, path);
    const QByteArray bytes = Read(path);
    fuzz::FuzzCompose(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

void TestFuzzReplay::pictures()
{
    QFETCH(QString, path);
    const QByteArray bytes = Read(path);
    fuzz::FuzzPictureImport(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

QTEST_MAIN(TestFuzzReplay)
#include "test_fuzz_replay.moc"
