// The road of a new design with the mouse, end to end: the wizard at the
// first paint, a picture and a text, a drag and a turn, save, open again,
// export. What is exported after opening is what was on the paper before.

#include "tests/support/EditingFixture.h"
#include "catalogue/Catalogue.h"
#include "document/CaseAndPaper.h"
#include "document/FileResult.h"
#include "document/SkinRaster.h"

using namespace editing_test;

class TestEditingRoundTrip : public QObject {
    Q_OBJECT

private:
    static int CountColour(const QImage &image, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                n += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF);
        }
        return n;
    }

private slots:
    void newEditSaveOpenExport()
    {
        EditingFixture f;
        const catalogue::Catalogue &catalogue = *f.view->Catalogue();

        // The first paint of an empty design starts the wizard by itself, once.
        f.view->FirstPaint().SetWizardStarted(false);
        f.dialogs.wizardAnswers.push_back(EditingFixture::Wizard(f.Picture(120, 80, QColor(30, 160, 60)),
                                                                 QStringLiteral("Hello"), true, 1, 0));
        f.Paint();
        QApplication::processEvents();
        f.Paint();
        QCOMPARE(f.dialogs.wizardStarts.size(), size_t(1));
        QVERIFY(f.view->FirstPaint().WizardStarted());
        QVERIFY(f.doc.picture.hasContent && f.doc.hasPictureBytes);
        QVERIFY(f.view->Session().TextShown() && f.doc.hasTextTag);

        // Drag the picture, then turn it with its rotation handle.
        const render::WorldPoint inside = {f.doc.picture.Centre().x - 20.0f,
                                           f.doc.picture.Centre().y - 15.0f};
        f.Click(f.PixelOf(inside));
        QCOMPARE(f.view->Session().Selected(), &f.doc.picture);
        f.Drag(f.PixelOf(inside), f.PixelOf(inside.x + 35.0f, inside.y - 25.0f));
        f.Paint();
        const render::WorldPoint c = f.doc.picture.Centre();
        f.Drag(f.PixelOf(f.doc.picture.RotationHandlePoint()), f.PixelOf(c.x - 60.0f, c.y + 100.0f));
        f.Paint();
        QVERIFY(f.doc.picture.placement.angle > 100.0f && f.doc.picture.placement.angle < 130.0f);
        QVERIFY(f.doc.IsModified());

        const QImage before =
            document::ComposeSkinRaster(f.doc, catalogue, {0.0f, 0.0f}, f.view->Session().TextShown());
        QVERIFY(!before.isNull());
        QCOMPARE(before.size(), QSize(500, 300)); // the Beta model's first paper
        // The view's own skin raster for printing is the same picture.
        QCOMPARE(f.view->View().SkinRaster().convertToFormat(QImage::Format_RGB32), before);
        QVERIFY(CountColour(before, qRgb(30, 160, 60)) > 1000);

        const QString path = f.dir.filePath(QStringLiteral("design.vormica"));
        QCOMPARE(f.doc.OnSaveDocument(path), document::FileResult::Ok);
        QVERIFY(!f.doc.IsModified());

        // Opened headless, as the export does.
        document::CVormicaDoc reopened;
        QCOMPARE(reopened.OnOpenDocument(path), document::FileResult::Ok);
        document::ApplyCaseAndPaper(reopened, catalogue, reopened.caseIndex, reopened.paperIndex);
        const QImage exported =
            document::ComposeSkinRaster(reopened, catalogue, {0.0f, 0.0f}, reopened.hasTextTag != 0);
        QCOMPARE(exported, before);

        // Opened in a window: the case is applied at its first paint and the
        // wizard stays away.
        EditingFixture g;
        g.view->FirstPaint().SetWizardStarted(false);
        QCOMPARE(g.doc.OnOpenDocument(path), document::FileResult::Ok);
        g.view->Redraw();
        g.Paint();
        QApplication::processEvents();
        g.Paint();
        QVERIFY(g.dialogs.wizardStarts.empty());
        QVERIFY(g.view->Session().TextShown());
        QCOMPARE(g.view->View().SkinRaster().convertToFormat(QImage::Format_RGB32), before);
    }
};

QTEST_MAIN(TestEditingRoundTrip)
#include "test_editing_roundtrip.moc"
