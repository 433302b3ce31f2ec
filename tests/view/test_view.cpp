/*
 * Qt Test cases for the design view cover zoom steps and wheel zoom, the scroll bars, and when the
 * workspace is recomposed. They also cover what the first paint does, the enable states of
 * commands, and the print, preview, outline test and cut line outputs. Each case builds a Fixture
 * that owns a document, a ScriptedDialogs and a FakePrinters and hands them to a CVormicaView
 * through ViewServices, so every dialog and printer choice is scripted and recorded. Commands run
 * through app::RunCommand as the menus would. Results are read back from the view's mapping,
 * session, composition counter and skin raster, from grabbed viewport pixels, or from PDF and SVG
 * files written to temporary folders.
 */
#include "app/CommandTable.h"
#include "base/CommandIds.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/SkinRaster.h"
#include "output/SkinPage.h"
#include "render/ColorRef.h"
#include "render/SkinCompositor.h"
#include "tests/support/ScriptedDialogs.h"
#include "view/CVormicaView.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace vormica;
using view::CVormicaView;
using view::SelectionKind;
namespace cmd = base::cmd;

namespace {

// The catalogue these tests use. The raster test expects its case 0 with paper 0 to give a 1000 ×
// 600 raster, and with paper 1 a 400 × 226 one.
const QString kCatalogue = QStringLiteral(VORMICA_TEST_DATA_DIR "/view/catalogue.xml");

// Answers the print dialog and the preview without a window: prints to a PDF
// file, cancels, or finds no printer; keeps the preview's page painter.
class FakePrinters : public dialogs::PrinterSeam {
public:
    // Starts as Cancelled, so a print dialog a test did not script prints nothing.
    Choice choice = Choice::Cancelled;
    QString pdfPath;
    // Copied into the page choices on every dialog call, standing in for the user ticking the
    // option.
    bool registrationMarks = false;
    int dialogs = 0;
    PagePainter previewPainter;

    // Counts the call. With Choice::Printer it also points the printer at pdfPath in PDF format,
    // so the job lands in a file the test can read.
    Choice ChoosePrinter(QPrinter &printer, QWidget *, PageChoices &choices) override
    {
        ++dialogs;
        choices.registrationMarks = registrationMarks;
        if (choice == Choice::Printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdfPath);
        }
        return choice;
    }
    // Stores the painter instead of opening a preview, so a test can later call it on its own
    // QImage.
    void ShowPreview(QWidget *, const PagePainter &drawPage) override { previewPainter = drawPage; }
};

// Encodes a w × h image of one colour as PNG bytes, as an imported picture file would hold them.
QByteArray SolidPng(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Members are declared before view, so the view is destroyed first and never outlives the
// document, dialogs or printers it was given pointers to.
struct Fixture {
    document::CVormicaDoc doc;
    dialogs::ScriptedDialogs dialogs;
    FakePrinters printers;
    int newDocumentRuns = 0;
    std::unique_ptr<CVormicaView> view;

    // With openedFromFile false the document looks like a fresh design, which the first paint
    // answers by running New (see firstPaintRules).
    explicit Fixture(const QString &catalogue = kCatalogue, bool openedFromFile = true)
    {
        doc.openedFromFile = openedFromFile ? 1 : 0;
        view = std::make_unique<CVormicaView>(catalogue);
        view::ViewServices services;
        services.dialogs = &dialogs;
        services.printers = &printers;
        // Stands in for the application's New command: it counts runs and resets the document,
        // with no frame window involved.
        services.runNewDocument = [this] {
            ++newDocumentRuns;
            doc.OnNewDocument();
        };
        view->SetServices(services);
        view->SetDocument(&doc);
        // The 400 × 300 size is what the pixel total in missingCatalogue is measured against.
        view->resize(400, 300);
    }

    // Returns false if the window is never exposed. Otherwise repaint() paints synchronously, so
    // the first-paint work has run before the caller checks anything.
    bool ShowAndPaint()
    {
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        view->viewport()->repaint();
        return true;
    }

    // A 100 × 50 picture at the centre of the workspace, selected.
    void AddSelectedPicture(QColor colour = Qt::red)
    {
        doc.picture.LoadPictureFromBytes(SolidPng(100, 50, colour));
        // Position (0, 0) at scale 1 puts the picture at the workspace centre. UpdatePivot follows
        // the placement change before the picture is selected and drawn.
        doc.picture.SetScaleAndPosition(0.0f, 0.0f, 1.0f, 1.0f);
        doc.picture.UpdatePivot();
        view->Session().Select(SelectionKind::Picture);
        view->Redraw();
    }

    // Runs the command as a menu would, with only the view in the context.
    void Command(int id) { app::RunCommand(id, {nullptr, view.get(), nullptr}); }
    app::CommandState State(int id) const
    {
        // The command lookup is dereferenced unchecked, so id must be in the command table.
        return app::StateOf(*app::FindCommand(id), {nullptr, view.get(), nullptr});
    }

    // Converted to RGB32 so comparisons ignore alpha and the viewport's own format.
    QImage Grab() { return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// Matches only the low 24 bits, so the alpha byte never affects the count.
int CountPixels(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
    return count;
}

} // namespace

// Each slot with a _data partner runs once per row of its table.
class TestView : public QObject {
    Q_OBJECT

private slots:
    void zoomSteps_data();
    void zoomSteps();
    void wheelEventsZoom_data();
    void wheelEventsZoom();
    void noFrameAfterZoom();
    void compositionOnlyWhenStale_data();
    void compositionOnlyWhenStale();
    void skinRasterIsPaperSizedAndCentred_data();
    void skinRasterIsPaperSizedAndCentred();
    void firstPaintRules_data();
    void firstPaintRules();
    void outputBeforeAPaintLeavesTheView_data();
    void outputBeforeAPaintLeavesTheView();
    void cancelledWizardLeavesTheFirstModel();
    void missingCatalogue();
    void commandStates_data();
    void commandStates();
    void scrollBarsMoveTheViewAtOnce();
    void printedSkinIgnoresScrolling();
    void printPageGeometry_data();
    void printPageGeometry();
    void printCommand_data();
    void printCommand();
    void noPrinterInstalledOffersPdf_data();
    void noPrinterInstalledOffersPdf();
    void outlineTestAndCutLine();
    void previewDrawsThePrintedPage();
    void realPreviewDialogPaintsThePage();
};

// The rows imply a start of 1.0 units per pixel and steps of 0.2. Four steps in reach 0.2, the
// floor, and nine steps out reach 2.8, the ceiling. A further step at either limit leaves the
// value alone.
void TestView::zoomSteps_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("steps");
    QTest::addColumn<float>("expected");
    QTest::newRow("in four times") << cmd::kZoomIn << 4 << 0.2f;
    QTest::newRow("in a fifth time changes nothing") << cmd::kZoomIn << 5 << 0.2f;
    QTest::newRow("out nine times") << cmd::kZoomOut << 9 << 2.8f;
    QTest::newRow("out a tenth time changes nothing") << cmd::kZoomOut << 10 << 2.8f;
    QTest::newRow("in once") << cmd::kZoomIn << 1 << 0.8f;
}

void TestView::zoomSteps()
{
    QFETCH(int, command);
    QFETCH(int, steps);
    QFETCH(float, expected);
    Fixture f;
    QVERIFY(f.ShowAndPaint());
    for (int i = 0; i < steps; ++i) {
        f.Command(command);
        // extent only grows and always holds what is visible.
        const render::WorldRect e = f.view->Mapping().extent;
        const render::WorldRect v = f.view->Mapping().visible;
        QVERIFY(e.left <= v.left && e.right >= v.right && e.bottom <= v.bottom && e.top >= v.top);
    }
    // Compared with a tolerance because repeated float steps of 0.2 do not land exactly on 0.2 or
    // 2.8.
    QVERIFY(qAbs(f.view->Mapping().unitsPerPixel - expected) < 1e-4f);
    // After any zoom the selection frame is Hidden and the workspace is stale, awaiting
    // recomposition.
    QCOMPARE(f.view->Session().Selection(), SelectionKind::Hidden);
    QVERIFY(f.view->View().Stale());
}

void TestView::wheelEventsZoom_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<float>("expected");
    // A wheel notch zooms one step: 120 away from the user gives 0.8, 120 towards gives 1.2. A
    // zero vertical delta counts as towards, while a purely sideways delta leaves 1.0.
    QTest::newRow("away from the user zooms in") << QPoint(0, 120) << 0.8f;
    QTest::newRow("towards the user zooms out") << QPoint(0, -120) << 1.2f;
    QTest::newRow("a zero delta zooms out") << QPoint(0, 0) << 1.2f;
    QTest::newRow("a sideways wheel does not zoom") << QPoint(120, 0) << 1.0f;
}

void TestView::wheelEventsZoom()
{
    QFETCH(QPoint, angleDelta);
    QFETCH(float, expected);
    Fixture f;
    QVERIFY(f.ShowAndPaint());
    const QPointF pos(200, 150);
    // Sent straight to the viewport at its centre with an empty pixel delta, so only angleDelta
    // decides the outcome.
    QWheelEvent wheel(pos, f.view->viewport()->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.view->viewport(), &wheel);
    QVERIFY(qAbs(f.view->Mapping().unitsPerPixel - expected) < 1e-4f);
    // Expected to be accepted in every row, the sideways one included.
    QVERIFY(wheel.isAccepted());
}

void TestView::noFrameAfterZoom()
{
    Fixture f;
    QVERIFY(f.ShowAndPaint());
    f.AddSelectedPicture();
    // Nothing but the frame is black: no outline, a red picture, white around it.
    QVERIFY(CountPixels(f.Grab(), qRgb(0, 0, 0)) > 0);
    // Zooming hides the selection, so the frame's black pixels disappear.
    f.Command(cmd::kZoomIn);
    QCOMPARE(CountPixels(f.Grab(), qRgb(0, 0, 0)), 0);
    // A click on the raster selects it again; until then the frame stays away.
    f.Command(cmd::kZoomOut);
    QCOMPARE(CountPixels(f.Grab(), qRgb(0, 0, 0)), 0);
}

// Only changes that alter what the workspace shows (size, zoom, preview mode, scrolling) should
// recompose, once each. A selection change only redraws over the kept composition.
void TestView::compositionOnlyWhenStale_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("compositions");
    QTest::newRow("repaint without a change") << "none" << 0;
    QTest::newRow("selection change only") << "select" << 0;
    QTest::newRow("window size") << "resize" << 1;
    QTest::newRow("zoom in") << "zoom" << 1;
    QTest::newRow("preview skin") << "preview" << 1;
    QTest::newRow("scroll step") << "scroll" << 1;
}

void TestView::compositionOnlyWhenStale()
{
    QFETCH(QString, change);
    QFETCH(int, compositions);
    Fixture f;
    QVERIFY(f.ShowAndPaint());
    // A second paint lets any recomposition caused by showing the window settle before the count
    // is taken.
    f.view->viewport()->repaint();
    const int before = f.view->View().CompositionCount();
    QVERIFY(before > 0);
    if (change == "select") {
        f.view->Session().Select(SelectionKind::None);
        f.view->viewport()->update();
    } else if (change == "resize") {
        f.view->resize(420, 310);
    } else if (change == "zoom") {
        f.Command(cmd::kZoomIn);
    } else if (change == "preview") {
        f.Command(cmd::kPreviewSkin);
    } else if (change == "scroll") {
        f.view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    }
    // Delivers queued resize and scroll events before painting.
    QApplication::processEvents();
    // Two paints: a composition made on the first must not repeat on the second, so the changing
    // rows see exactly one.
    f.view->viewport()->repaint();
    f.view->viewport()->repaint();
    QCOMPARE(f.view->View().CompositionCount() - before, compositions);
    QVERIFY(!f.view->View().Stale());
}

void TestView::skinRasterIsPaperSizedAndCentred_data()
{
    QTest::addColumn<int>("paperIndex");
    QTest::addColumn<QSize>("size");
    QTest::newRow("wide paper") << 0 << QSize(1000, 600);
    QTest::newRow("small paper") << 1 << QSize(400, 226);
}

void TestView::skinRasterIsPaperSizedAndCentred()
{
    QFETCH(int, paperIndex);
    QFETCH(QSize, size);
    Fixture f;
    f.doc.caseIndex = 0;
    f.doc.paperIndex = paperIndex;
    // Marks the case and paper as still to apply, as after opening a file. The view applies them
    // once shown, which QTRY_VERIFY waits for.
    f.doc.caseApplyPending = 1;
    f.doc.backgroundColour = 0x0000FF; // red as COLORREF
    QVERIFY(f.ShowAndPaint());
    QTRY_VERIFY(f.view->Session().CaseApplied());
    f.view->viewport()->repaint();
    QVERIFY(f.view->View().SkinRasterValid());
    QCOMPARE(f.view->View().SkinRaster().size(), size);
    const QImage &raster = f.view->View().SkinRaster();
    // The raster centre lies inside the outline, so it shows the red background.
    const int cx = size.width() / 2;
    const int cy = size.height() / 2;
    QCOMPARE(raster.pixel(cx, cy) & 0xFFFFFF, qRgb(255, 0, 0) & 0xFFFFFF);
    // 795 × 8 / 10 is 636 in integer arithmetic. The wide paper at 1000 runs the edge checks; the
    // small paper at 400 skips them.
    if (size.width() > 795 * 8 / 10) {
        // The outline's left and right edges (x = ±318 world units) sit the
        // same distance from the raster's middle: centred on world (0, 0).
        int left = -1, right = -1;
        // Scans the middle row for black pixels; the first and last found are taken as the
        // outline's left and right edges.
        for (int x = 0; x < size.width(); ++x) {
            if ((raster.pixel(x, cy) & 0xFFFFFF) == 0) {
                if (left < 0)
                    left = x;
                right = x;
            }
        }
        QVERIFY(left > 0 && right > left);
        // Centred means left + right ≈ width − 1, which is 999 for the 1000-pixel raster, allowing
        // two pixels either way.
        QVERIFY2(qAbs((left + right) - (size.width() - 1)) <= 2,
                 qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        // With cx = 500 the left edge should sit near 182, 318 pixels left of centre for the
        // outline's −318 world units.
        QVERIFY(qAbs(left - (cx - 318)) <= 2);
        // Outside the outline the printed skin is white.
        QCOMPARE(raster.pixel(5, cy) & 0xFFFFFF, qRgb(255, 255, 255) & 0xFFFFFF);
    }
}

// A new, empty design runs New through the services and starts the wizard. An opened design skips
// both and instead applies its pending case and shows its text.
void TestView::firstPaintRules_data()
{
    QTest::addColumn<bool>("openedFromFile");
    QTest::newRow("empty design runs New once") << false;
    QTest::newRow("opened design applies its case instead") << true;
}

void TestView::firstPaintRules()
{
    QFETCH(bool, openedFromFile);
    Fixture f(kCatalogue, openedFromFile);
    if (openedFromFile) {
        f.doc.caseApplyPending = 1;
        f.doc.hasTextTag = 1;
    }
    QVERIFY(f.ShowAndPaint());
    // Two rounds of events and paints give any deferred first-paint step time to run before the
    // checks.
    QApplication::processEvents();
    f.view->viewport()->repaint();
    QApplication::processEvents();
    f.view->viewport()->repaint();
    QCOMPARE(f.newDocumentRuns, openedFromFile ? 0 : 1);
    QCOMPARE(f.view->FirstPaint().WizardStarted(), !openedFromFile);
    QVERIFY(!f.view->FirstPaint().FirstDrawPending());
    if (openedFromFile) {
        QCOMPARE(f.doc.caseApplyPending, 0);
        QVERIFY(f.view->Session().CaseApplied());
        QVERIFY(f.view->Session().TextShown());
        QCOMPARE(f.doc.outline.PointCount(), 4);
    }
}

void TestView::outputBeforeAPaintLeavesTheView_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("print") << int(cmd::kPrint);
    QTest::newRow("print preview") << int(cmd::kPrintPreview);
    QTest::newRow("outline test") << int(cmd::kPrintOutlineTest);
    QTest::newRow("cut line") << int(cmd::kExportCutLine);
}

// An opened design printed before the window has painted it: the skin
// raster is made and the case applied, and the view stays where the user
// scrolled it.
void TestView::outputBeforeAPaintLeavesTheView()
{
    QFETCH(int, command);
    Fixture f;
    f.doc.caseApplyPending = 1;
    // OnInitialUpdate without show() gives the view a mapping to scroll but no paint, so the skin
    // raster stays invalid until the output command makes it.
    f.view->OnInitialUpdate();
    // Three page steps right and up move the view well off centre. The command must keep both this
    // visible rect and the bar value.
    for (int i = 0; i < 3; ++i) {
        f.view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        f.view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
    const render::WorldRect scrolled = f.view->Mapping().visible;
    const int barValue = f.view->horizontalScrollBar()->value();
    QVERIFY(!f.view->View().SkinRasterValid());
    f.Command(command);
    QVERIFY(f.view->View().SkinRasterValid());
    QCOMPARE(f.doc.caseApplyPending, 0);
    QVERIFY(f.view->Session().CaseApplied());
    QCOMPARE(f.view->Mapping().visible, scrolled);
    QCOMPARE(f.view->horizontalScrollBar()->value(), barValue);
}

void TestView::cancelledWizardLeavesTheFirstModel()
{
    Fixture f(kCatalogue, false);
    QVERIFY(f.ShowAndPaint());
    // With wizardAnswers empty the wizard returns nullopt, a cancel. QTRY waits for the first
    // paint to start it.
    QTRY_COMPARE(int(f.dialogs.wizardStarts.size()), 1); // and cancelled
    // The cancel still leaves case 0 with the session's chosen paper applied, a four-point
    // outline, and an unmodified document.
    QVERIFY(f.view->Session().CaseApplied());
    QCOMPARE(f.doc.caseIndex, 0);
    QCOMPARE(f.doc.paperIndex, f.view->Session().ChosenPaper());
    QCOMPARE(f.doc.outline.PointCount(), 4);
    QVERIFY(!f.doc.IsModified());

    // A picture imported now shows in colour inside the outline, not all grey.
    QTemporaryDir dir;
    const QString picture = dir.filePath("red.png");
    QFile file(picture);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(SolidPng(100, 50, Qt::red)) > 0);
    file.close();
    // The import runs through the view's commands directly, without going through
    // ChoosePictureFile.
    QVERIFY(f.view->Commands().ImportPicture(picture));
    f.view->Session().Select(SelectionKind::None);
    f.view->Redraw();
    QVERIFY(CountPixels(f.Grab(), qRgb(255, 0, 0)) > 100);

    // Saved and opened again, the design shows the same outline.
    Fixture g(kCatalogue);
    QCOMPARE(g.doc.LoadFromBytes(f.doc.SaveToBytes()), document::ArchiveError::None);
    QVERIFY(g.ShowAndPaint());
    QTRY_VERIFY(g.view->Session().CaseApplied());
    QCOMPARE(g.doc.caseIndex, f.doc.caseIndex);
    QCOMPARE(g.doc.paperIndex, f.doc.paperIndex);
    QCOMPARE(g.doc.outline.PointCount(), f.doc.outline.PointCount());
    QCOMPARE(g.doc.outline.WorldBounds().Width(), f.doc.outline.WorldBounds().Width());
}

void TestView::missingCatalogue()
{
    Fixture f(QStringLiteral(VORMICA_TEST_DATA_DIR "/view/no-such-catalogue.xml"), false);
    // A missing catalogue file leaves the view with no catalogue rather than failing.
    QVERIFY(f.view->Catalogue() == nullptr);
    QVERIFY(f.ShowAndPaint());
    QApplication::processEvents();
    // No wizard without case models to choose from.
    QCOMPARE(f.newDocumentRuns, 0);
    // Commands that need case models are disabled. Zoom, preview, the zoom dialog and background
    // colour stay enabled.
    for (int id : {cmd::kNew, cmd::kImportImage, cmd::kAddText, cmd::kPageSetup, cmd::kPrint,
                   cmd::kPrintPreview, cmd::kDefaultPosition})
        QVERIFY2(!f.State(id).enabled, qPrintable(QString::number(id)));
    for (int id : {cmd::kZoomIn, cmd::kZoomOut, cmd::kZoom, cmd::kPreviewSkin, cmd::kBackgroundColor})
        QVERIFY2(f.State(id).enabled, qPrintable(QString::number(id)));
    // Even with a case pending, no raster can be made without a catalogue, and Print returns
    // before any printer dialog opens.
    f.doc.caseApplyPending = 1;
    f.view->viewport()->repaint();
    QVERIFY(!f.view->View().SkinRasterValid());
    f.Command(cmd::kPrint);
    QCOMPARE(f.printers.dialogs, 0);
    // The explanatory line is drawn over the empty (white) workspace.
    QVERIFY(CountPixels(f.Grab(), qRgb(255, 255, 255)) < 400 * 300 - 100);
}

// Rotate, Scale and Default position need a picture or text selected; Hidden and None disable
// them. Undo and Redo follow the undo stack. Preview skin is enabled in every row and checked only
// in inside-only mode.
void TestView::commandStates_data()
{
    QTest::addColumn<int>("selection");
    QTest::addColumn<bool>("canUndo");
    QTest::addColumn<bool>("canRedo");
    QTest::addColumn<bool>("insideOnly");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");
    const int picture = int(SelectionKind::Picture), text = int(SelectionKind::Text),
              hidden = int(SelectionKind::Hidden), none = int(SelectionKind::None);
    QTest::newRow("rotate, picture") << picture << false << false << false << cmd::kRotate << true << false;
    QTest::newRow("scale, text") << text << false << false << false << cmd::kScale << true << false;
    QTest::newRow("default position, text")
        << text << false << false << false << cmd::kDefaultPosition << true << false;
    QTest::newRow("rotate, hidden") << hidden << false << false << false << cmd::kRotate << false << false;
    QTest::newRow("scale, none") << none << false << false << false << cmd::kScale << false << false;
    QTest::newRow("undo off") << none << false << true << false << cmd::kUndo << false << false;
    QTest::newRow("undo on") << none << true << false << false << cmd::kUndo << true << false;
    QTest::newRow("redo on") << none << false << true << false << cmd::kRedo << true << false;
    QTest::newRow("redo off") << none << true << false << false << cmd::kRedo << false << false;
    QTest::newRow("preview skin on") << none << false << false << true << cmd::kPreviewSkin << true << true;
    QTest::newRow("preview skin off")
        << none << false << false << false << cmd::kPreviewSkin << true << false;
    QTest::newRow("zoom dialog") << none << false << false << false << cmd::kZoom << true << false;
}

void TestView::commandStates()
{
    QFETCH(int, selection);
    QFETCH(bool, canUndo);
    QFETCH(bool, canRedo);
    QFETCH(bool, insideOnly);
    QFETCH(int, command);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);
    Fixture f;
    // OnPreviewSkin switches the view into the mode in which Preview skin shows as checked.
    if (insideOnly)
        f.view->OnPreviewSkin();
    f.view->Session().Select(SelectionKind(selection));
    // A recorded step offers Undo; undone, it offers Redo instead.
    QUndoStack &history = f.view->Session().History();
    if (canUndo || canRedo)
        history.push(new QUndoCommand(QStringLiteral("step")));
    if (canRedo)
        history.undo();
    // CommandState compares as the pair {enabled, checked}.
    QCOMPARE(f.State(command), (app::CommandState{enabled, checked}));
}

void TestView::scrollBarsMoveTheViewAtOnce()
{
    Fixture f;
    f.view->resize(900, 700);
    QVERIFY(f.ShowAndPaint());
    QScrollBar *h = f.view->horizontalScrollBar();
    QScrollBar *v = f.view->verticalScrollBar();
    // Shown and spanning the scroll area whatever the window's size.
    QVERIFY(h->isVisible() && v->isVisible());
    QCOMPARE(h->minimum(), 0);
    // The bar spans 0 … kScrollRange and starts in the middle, with the visible rect centred in
    // the extent.
    QCOMPARE(h->maximum(), CVormicaView::kScrollRange);
    QCOMPARE(h->value(), CVormicaView::kScrollRange / 2);
    const render::WorldRect extent = f.view->Mapping().extent;
    const float centreX = f.view->Mapping().visible.Centre().x;
    QVERIFY(qAbs(centreX - extent.Centre().x) < 1e-3f);

    // A single step is a tenth of the window; every step shows where the bar
    // now stands, the first one too.
    const render::WorldRect seen = f.view->Mapping().visible;
    // In bar units, the step is the visible width over the extent width times kScrollRange times
    // 0.1, rounded and kept within 1 … kScrollRange.
    QCOMPARE(h->singleStep(),
             qBound(1, int(std::lround(0.1f * seen.Width() / extent.Width() * CVormicaView::kScrollRange)),
                    CVormicaView::kScrollRange));
    for (int step = 1; step <= 2; ++step) {
        h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(h->value(),
                 qMin(CVormicaView::kScrollRange, CVormicaView::kScrollRange / 2 + step * h->singleStep()));
        // Bar values map linearly to the view centre: 0 is extent.left and kScrollRange is
        // extent.right.
        const float expectedX = extent.left + extent.Width() * float(h->value()) / CVormicaView::kScrollRange;
        QVERIFY(qAbs(f.view->Mapping().visible.Centre().x - expectedX) < 1e-3f);
    }
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The vertical bar grows downward while world y grows upward, hence 1 − value/range. A value
    // of 0 puts the centre at extent.top.
    const float expectedY =
        extent.bottom + extent.Height() * (1.0f - float(v->value()) / CVormicaView::kScrollRange);
    QVERIFY(qAbs(f.view->Mapping().visible.Centre().y - expectedY) < 1e-3f);
    // Dragging the slider moves the view with it.
    h->setSliderPosition(20);
    QVERIFY(qAbs(f.view->Mapping().visible.Centre().x - (extent.left + extent.Width() * 0.2f)) < 1e-3f);
}

void TestView::printedSkinIgnoresScrolling()
{
    // The skin as the export makes it: centred on world (0, 0).
    auto design = [](Fixture &f) {
        f.doc.caseIndex = 0;
        f.doc.paperIndex = 0;
        f.doc.caseApplyPending = 1;
        f.AddSelectedPicture(Qt::green);
        f.doc.picture.SetScaleAndPosition(-150.0f, 40.0f, 1.0f, 1.0f);
        f.doc.picture.UpdatePivot();
    };
    Fixture reference;
    design(reference);
    // Applies the pending case with no window at all, so the reference raster is composed straight
    // from the document.
    document::ApplyPendingCaseAndPaper(reference.doc, reference.view->Catalogue());
    // Composed around world (0, 0). The scrolled view's raster must match it pixel for pixel.
    const QImage exported = document::ComposeSkinRaster(reference.doc, *reference.view->Catalogue(),
                                                        render::WorldPoint{0.0f, 0.0f}, false);
    QVERIFY(!exported.isNull());
    // The green picture must land in the reference, so the comparison covers the picture too.
    QVERIFY(CountPixels(exported, qRgb(0, 255, 0)) > 1000);

    Fixture f;
    design(f);
    f.view->resize(600, 400);
    QVERIFY(f.ShowAndPaint());
    // Scrolled well away from the middle both ways.
    for (int i = 0; i < 3; ++i) {
        f.view->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        f.view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
    // At least 10 world units off centre, confirming the scroll really moved the view.
    QVERIFY(qAbs(f.view->Mapping().visible.Centre().x) > 10.0f);
    f.view->viewport()->repaint();
    QVERIFY(f.view->View().SkinRasterValid());
    QCOMPARE(f.view->View().SkinRaster().convertToFormat(QImage::Format_RGB32),
             exported.convertToFormat(QImage::Format_RGB32));
}

void TestView::printPageGeometry_data()
{
    QTest::addColumn<int>("printableWidth");
    QTest::newRow("A4 at 300 dpi") << 2400;
    QTest::newRow("narrow") << 1000;
    QTest::newRow("odd width") << 1237;
}

void TestView::printPageGeometry()
{
    QFETCH(int, printableWidth);
    Fixture f;
    // A raster of another aspect ratio is stretched to the fixed page height.
    QImage raster(300, 300, QImage::Format_RGB32);
    raster.fill(qRgb(0, 0, 255));
    // The skin height for the width, rounded. For 2400: 2400 × 0.566176 + 0.5 = 1359.3, giving
    // 1359 pixels.
    const int height = int(printableWidth * 0.566176 + 0.5);
    // The page is 20 pixels wider and taller than the skin, so the white just past its right and
    // bottom edges can be checked.
    QImage page(printableWidth + 20, 87 + height + 20, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // At 600 dpi, where the 3.68 mm above the skin are 87 device pixels; no
    // width from the paper: the printable width.
    output::DrawSkinPage(painter, raster,
                         render::PageGeometry{.paintRect = QRect(0, 0, printableWidth, 5000),
                                              .paperRect = {},
                                              .dotsPerInch = 600});
    painter.end();
    const QRgb blue = qRgb(0, 0, 255);
    auto isBlue = [&](int x, int y) { return page.pixel(x, y) == blue; };
    auto isWhite = [&](int x, int y) { return page.pixel(x, y) == qRgb(255, 255, 255); };
    // Row 86 stays white and row 87 starts the skin. The square raster is stretched to fill
    // columns 0 … printableWidth − 1 and rows 87 … 87 + height − 1 exactly.
    QVERIFY(isWhite(printableWidth / 2, 86));
    QVERIFY(isBlue(printableWidth / 2, 87));
    QVERIFY(isBlue(0, 87 + height / 2));
    QVERIFY(isBlue(printableWidth - 1, 87 + height / 2));
    QVERIFY(isWhite(printableWidth, 87 + height / 2));
    QVERIFY(isBlue(printableWidth / 2, 87 + height - 1));
    QVERIFY(isWhite(printableWidth / 2, 87 + height));
}

void TestView::printCommand_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("messages");
    // Only Choice::Printer writes the PDF. NoPrinter shows one message; Cancelled shows none.
    QTest::newRow("printer chosen") << int(dialogs::PrinterSeam::Choice::Printer) << true << 0;
    QTest::newRow("cancelled") << int(dialogs::PrinterSeam::Choice::Cancelled) << false << 0;
    QTest::newRow("no printer") << int(dialogs::PrinterSeam::Choice::NoPrinter) << false << 1;
}

void TestView::noPrinterInstalledOffersPdf_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chooseFile");
    QTest::addColumn<bool>("written");
    // Yes followed by a file writes page.pdf. Yes with a cancelled save dialog, or No, writes
    // nothing.
    QTest::newRow("yes, a file") << int(dialogs::MessageAnswer::Yes) << true << true;
    QTest::newRow("yes, then cancelled") << int(dialogs::MessageAnswer::Yes) << false << false;
    QTest::newRow("no") << int(dialogs::MessageAnswer::No) << true << false;
}

// Without any printer, Print asks to save the page as a PDF instead, the page
// the export would write, and no dead end.
void TestView::noPrinterInstalledOffersPdf()
{
    QFETCH(int, answer);
    QFETCH(bool, chooseFile);
    QFETCH(bool, written);
    QTemporaryDir dir;
    Fixture f;
    f.doc.caseApplyPending = 1;
    QVERIFY(f.ShowAndPaint());
    QTRY_VERIFY(f.view->View().SkinRasterValid());
    // NoneInstalled, unlike NoPrinter, leads to a Yes/No question offering a PDF instead of the
    // plain 'No printer found!' message.
    f.printers.choice = dialogs::PrinterSeam::Choice::NoneInstalled;
    f.dialogs.messageAnswers.push_back(dialogs::MessageAnswer(answer));
    // The path is given without a suffix; the checks look for path + ".pdf".
    const QString path = dir.filePath("page"); // the suffix is added
    f.dialogs.saveAnswers.push_back(chooseFile ? std::optional<QString>(path) : std::nullopt);
    f.Command(cmd::kPrint);
    QCOMPARE(int(f.dialogs.messages.size()), 1);
    QCOMPARE(f.dialogs.messages.front().buttons, dialogs::MessageButtons::YesNo);
    QVERIFY(f.dialogs.messages.front().text.contains(QStringLiteral("PDF")));
    QVERIFY(f.dialogs.messages.front().text != QStringLiteral("No printer found!"));
    QCOMPARE(QFile::exists(path + ".pdf"), written);
    if (written) {
        QFile pdf(path + ".pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.readAll().startsWith("%PDF"));
    }
}

// The outline test print and the cut line carry only the outline, the marks
// when the print dialog's options asked for them.
void TestView::outlineTestAndCutLine()
{
    QTemporaryDir dir;
    Fixture f;
    f.doc.caseApplyPending = 1;
    f.doc.backgroundColour = 0x0000FF;
    QVERIFY(f.ShowAndPaint());
    QTRY_VERIFY(f.view->View().SkinRasterValid());
    f.printers.choice = dialogs::PrinterSeam::Choice::Printer;
    // Ticking registration marks in the print dialog must carry over into the output choices and
    // also into the later SVG export.
    f.printers.registrationMarks = true;
    f.printers.pdfPath = dir.filePath("outline.pdf");
    f.Command(cmd::kPrintOutlineTest);
    QVERIFY(QFile::exists(f.printers.pdfPath));
    QVERIFY(f.view->Output().Choices().registrationMarks);
    // No picture and no background: the page holds only lines, no image.
    QFile pdf(f.printers.pdfPath);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A PDF image object would mean a raster was printed; only vector lines are expected.
    QVERIFY(!pdf.readAll().contains("/Subtype /Image"));

    // A name without a suffix: the export adds .svg, the same suffix the suggested name ends with.
    f.dialogs.saveAnswers.push_back(dir.filePath("cut"));
    f.Command(cmd::kExportCutLine);
    QCOMPARE(f.dialogs.saveStarts.back().right(4), QStringLiteral(".svg"));
    QFile svg(dir.filePath("cut.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    QVERIFY(text.contains("id=\"cut-line\""));
    QVERIFY(text.contains("id=\"registration-marks\""));
    // Neither successful output shows a message box.
    QVERIFY(f.dialogs.messages.empty());
}

void TestView::printCommand()
{
    QFETCH(int, choice);
    QFETCH(bool, printed);
    QFETCH(int, messages);
    QTemporaryDir dir;
    Fixture f;
    f.doc.caseApplyPending = 1;
    QVERIFY(f.ShowAndPaint());
    QTRY_VERIFY(f.view->View().SkinRasterValid());
    f.printers.choice = dialogs::PrinterSeam::Choice(choice);
    f.printers.pdfPath = dir.filePath("skin.pdf");
    f.Command(cmd::kPrint);
    // The dialog opens exactly once in every row, even when no printer is found.
    QCOMPARE(f.printers.dialogs, 1);
    QCOMPARE(QFile::exists(f.printers.pdfPath), printed);
    QCOMPARE(int(f.dialogs.messages.size()), messages);
    if (messages)
        QCOMPARE(f.dialogs.messages.front().text, QStringLiteral("No printer found!"));
    if (printed) {
        QFile pdf(f.printers.pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // One page per job.
        QCOMPARE(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))),
                 1);
        // The written PDF carries a document title entry.
        QVERIFY(bytes.contains("/Title"));
    }
}

void TestView::previewDrawsThePrintedPage()
{
    Fixture f;
    f.doc.caseApplyPending = 1;
    f.doc.backgroundColour = 0x00FF00;
    QVERIFY(f.ShowAndPaint());
    QTRY_VERIFY(f.view->View().SkinRasterValid());
    const int compositions = f.view->View().CompositionCount();
    f.Command(cmd::kPrintPreview);
    // The preview only stored its painter. Calling it on a 1600 × 1100 image must give the same
    // pixels as DrawSkinPage on the view's output source.
    QVERIFY(f.printers.previewPainter);
    const render::PageGeometry page{.paintRect = QRect(0, 0, 1600, 2200), .paperRect = {}};
    QImage preview(1600, 1100, QImage::Format_RGB32);
    preview.fill(Qt::white);
    QImage printed = preview;
    {
        QPainter p(&preview);
        f.printers.previewPainter(p, page);
    }
    {
        QPainter p(&printed);
        output::DrawSkinPage(p, f.view->Output().Source(), page);
    }
    QCOMPARE(preview, printed);
    QVERIFY(preview != QImage(preview.size(), QImage::Format_RGB32));
    // The page is composed from the design; the window's own composition stays.
    QCOMPARE(f.view->View().CompositionCount(), compositions);
}

void TestView::realPreviewDialogPaintsThePage()
{
    int paints = 0;
    bool sawDialog = false;
    // Queued before the preview runs, so it fires inside the dialog's modal loop and rejects it.
    // sawDialog shows that the dialog really was the active modal widget.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            sawDialog = true;
            dialog->reject();
        }
    });
    dialogs::CPrintDialogs real;
    // Counts only paints given a real page geometry, with a positive width and resolution.
    real.ShowPreview(nullptr, [&](QPainter &, const render::PageGeometry &page) {
        if (page.paintRect.width() > 0 && page.dotsPerInch > 0)
            ++paints;
    });
    QVERIFY(sawDialog);
    QVERIFY(paints >= 1);
}

QTEST_MAIN(TestView)
#include "test_view.moc"
