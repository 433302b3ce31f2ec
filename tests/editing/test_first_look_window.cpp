// A large photo in the design window: shown at once from its first look, the
// whole picture put in place when its decode ends, and the undo history
// across that swap.

#include "tests/support/EditingFixture.h"
#include "document/DesignMemory.h"
#include "document/FullPicture.h"

#include <QBuffer>
#include <QFile>
#include <QUndoStack>

using namespace editing_test;

namespace {

enum class Step { NudgedThenUndoneAfterTheSwap, NudgedThenUndoneBeforeTheSwap, DeletedThenUndoneAfterTheSwap };

QByteArray DesignWith(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "jpeg", 90);
    document::CVormicaDoc design;
    design.pictureBytes = jpeg;
    design.hasPictureBytes = true;
    return design.SaveToBytes();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(Step)

class TestFirstLookWindow : public QObject {
    Q_OBJECT

    static bool Open(EditingFixture &f, const QString &path)
    {
        if (f.doc.OnOpenDocument(path) != document::FileResult::Ok)
            return false;
        f.view->OnInitialUpdate();
        f.Paint();
        return true;
    }

private slots:
    void cleanup() { document::FullPicture::WaitForAll(); }

    // The whole picture replaces the first look in the window, composed
    // again, without an undo step or a change to save. A design opened
    // meanwhile never shows the first one's picture.
    void wholePictureReplacesTheFirstLook()
    {
        EditingFixture f;
        const QString first = f.dir.filePath(QStringLiteral("first.vormica"));
        const QString second = f.dir.filePath(QStringLiteral("second.vormica"));
        QVERIFY(WriteFile(first, DesignWith(3000, 2000, qRgb(250, 0, 0))));
        QVERIFY(WriteFile(second, DesignWith(2600, 2200, qRgb(0, 0, 250))));
        QVERIFY(Open(f, first));
        QVERIFY(f.doc.picture.IsPreview());
        // Never printed from the first look.
        QVERIFY(!f.view->View().SkinRasterValid());
        QVERIFY(Open(f, second));
        QVERIFY(f.doc.picture.IsPreview());
        const int before = f.view->View().CompositionCount();
        QTRY_VERIFY_WITH_TIMEOUT(!f.doc.picture.IsPreview(), 20000);
        QCOMPARE(f.doc.picture.sourceBitmap.size(), QSize(2600, 2200));
        QVERIFY(qBlue(f.doc.picture.sourceBitmap.pixel(5, 5)) > 240);
        f.Paint();
        QVERIFY(f.view->View().CompositionCount() > before);
        QVERIFY(f.view->View().SkinRasterValid());
        QVERIFY(!f.doc.IsModified());
        QCOMPARE(f.view->Session().History().count(), 0);
        // The first design's decode ended unused.
        document::FullPicture::WaitForAll();
        QApplication::processEvents();
        QCOMPARE(f.doc.picture.sourceBitmap.size(), QSize(2600, 2200));
    }

    // Printing at once from a design just opened waits for the whole picture.
    void printedAtOnceFromTheWindow()
    {
        EditingFixture f;
        const QString path = f.dir.filePath(QStringLiteral("big.vormica"));
        QVERIFY(WriteFile(path, DesignWith(3000, 2000, qRgb(0, 160, 0))));
        QVERIFY(Open(f, path));
        QVERIFY(f.doc.picture.IsPreview());
        QVERIFY(f.view->Output().Source().ComposeAt({400, 200}).isNull());
        QVERIFY(f.view->Output().PrepareSkinRaster());
        QVERIFY(!f.doc.picture.IsPreview());
        QCOMPARE(f.doc.picture.sourceBitmap.size(), QSize(3000, 2000));
        QVERIFY(f.view->View().SkinRasterValid());
        const QImage &raster = f.view->View().SkinRaster();
        QCOMPARE(f.view->Output().Source().ComposeAt(raster.size()), raster);
    }

    // The whole picture put in place while the button is down: a click that
    // moved nothing leaves nothing to undo and nothing to save.
    void swapDuringAClickIsNoStep()
    {
        EditingFixture f;
        const QString path = f.dir.filePath(QStringLiteral("big.vormica"));
        QVERIFY(WriteFile(path, DesignWith(3000, 2000, qRgb(90, 90, 200))));
        QVERIFY(Open(f, path));
        f.Press(f.PixelOf(0.0f, 0.0f));
        QVERIFY(f.doc.picture.IsPreview());
        QCOMPARE(f.view->Session().Selection(), SelectionKind::Picture);
        document::FullPicture::WaitForAll();
        QApplication::processEvents();
        QVERIFY(!f.doc.picture.IsPreview());
        f.Release(f.PixelOf(0.0f, 0.0f));
        QCOMPARE(f.view->Session().History().count(), 0);
        QVERIFY(!f.doc.IsModified());
    }

    void undoAcrossTheSwap_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("nudged, undone after the swap") << Step::NudgedThenUndoneAfterTheSwap;
        QTest::newRow("nudged, undone before the swap") << Step::NudgedThenUndoneBeforeTheSwap;
        QTest::newRow("deleted, undone after the swap") << Step::DeletedThenUndoneAfterTheSwap;
    }

    // A step taken while only the first look exists, undone and redone: the
    // whole picture comes back, never the first look.
    void undoAcrossTheSwap()
    {
        QFETCH(Step, step);
        EditingFixture f;
        const QString path = f.dir.filePath(QStringLiteral("big.vormica"));
        QVERIFY(WriteFile(path, DesignWith(3000, 2000, qRgb(250, 120, 0))));
        QVERIFY(Open(f, path));
        QVERIFY(f.doc.picture.IsPreview());
        const render::Placement opened = f.doc.picture.GetPlacement();
        f.view->Session().Select(SelectionKind::Picture);
        if (step == Step::DeletedThenUndoneAfterTheSwap)
            f.Key(Qt::Key_Delete);
        else
            f.Key(Qt::Key_Right);
        QCOMPARE(f.view->Session().History().count(), 1);
        QVERIFY(f.doc.IsModified());

        const auto wholeShown = [&f] {
            return f.doc.picture.hasContent && !f.doc.picture.IsPreview() &&
                   f.doc.picture.sourceBitmap.size() == QSize(3000, 2000);
        };
        if (step == Step::NudgedThenUndoneBeforeTheSwap) {
            QVERIFY(f.doc.picture.IsPreview());
            f.Command(cmd::kUndo);
            QVERIFY(f.doc.picture.IsPreview());
            QTRY_VERIFY_WITH_TIMEOUT(wholeShown(), 20000);
        } else {
            // The whole decode goes on for the undo step's sake.
            document::FullPicture::WaitForAll();
            QApplication::processEvents();
            if (step == Step::NudgedThenUndoneAfterTheSwap)
                QVERIFY(wholeShown());
            f.Command(cmd::kUndo);
            QVERIFY(wholeShown());
        }
        const qint64 whole = f.doc.picture.sourceBitmap.cacheKey();
        QCOMPARE(f.doc.picture.GetPlacement(), opened);
        QVERIFY(!f.doc.IsModified());
        f.Command(cmd::kRedo);
        if (step == Step::DeletedThenUndoneAfterTheSwap) {
            QVERIFY(!f.doc.picture.hasContent);
        } else {
            QVERIFY(wholeShown());
            QCOMPARE(f.doc.picture.sourceBitmap.cacheKey(), whole);
            QVERIFY(f.doc.picture.GetPlacement() != opened);
        }
        f.Command(cmd::kUndo);
        QVERIFY(wholeShown());
        QCOMPARE(f.doc.picture.sourceBitmap.cacheKey(), whole);
        // The swap itself is no step of its own.
        QCOMPARE(f.view->Session().History().count(), 1);
        f.Paint();
        QVERIFY(f.view->View().SkinRasterValid());
    }
};

QTEST_MAIN(TestFirstLookWindow)
#include "test_first_look_window.moc"
