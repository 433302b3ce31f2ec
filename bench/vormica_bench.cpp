// Speed of the rendering engine, each figure beside a reference measured in
// the same run. After the run a table gives every ratio against its target.
// Build Release and run, for instance:
//   vormica_bench --benchmark_min_time=0.3 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true

#include "bench/BenchInputs.h"
#include "bench/MemoryProbe.h"
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/FullPicture.h"
#include "document/SkinDesign.h"
#include "document/SkinRaster.h"
#include "output/ExportCommand.h"
#include "output/SkinPage.h"
#include "render/KeyColours.h"
#include "render/PlacedRaster.h"
#include "render/RasterOps.h"
#include "render/RasterTransforms.h"
#include "render/SkinCompositor.h"
#include "render/TextTag.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#if defined(VORMICA_BENCH_VIPS)
// GLib's headers name a field after a word Qt defines as a macro.
#pragma push_macro("signals")
#undef signals
#include <vips/vips.h>
#pragma pop_macro("signals")
#endif

using namespace vormica;
using namespace vormica::render;

namespace {

constexpr int kWindowWidth = 1920;
constexpr int kWindowHeight = 1080;
constexpr uint32_t kBackground = 0xC0E0FF;

// A picture loaded as the program loads it and prepared at `degrees`,
// centred on the outline.
std::unique_ptr<PlacedRaster> PreparedPicture(const QByteArray &jpeg, float degrees)
{
    auto picture = std::make_unique<PlacedRaster>();
    picture->LoadPictureFromBytes(jpeg);
    picture->fillColour = kBackground;
    Placement p;
    p.angle = degrees;
    p.x = bench::BenchOutline().placement.x;
    p.y = bench::BenchOutline().placement.y;
    picture->savedPlacement = p;
    picture->AssignPlacement(p);
    picture->pivot = {p.x, p.y};
    picture->restorePending = true;
    picture->rotationDirty = true;
    picture->PrepareForDrawing();
    return picture;
}

struct TextInputs {
    TextTag tag;
    PlacedRaster raster;
};

std::unique_ptr<TextInputs> PreparedText()
{
    auto text = std::make_unique<TextInputs>();
    text->tag.shown = 1;
    text->tag.text = "My own skin";
    text->tag.colour = 0x202080;
    text->raster.RenderTextTag(text->tag);
    Placement p;
    p.angle = 12;
    p.scaleX = p.scaleY = 2.5f;
    p.x = bench::BenchOutline().placement.x - 150;
    p.y = bench::BenchOutline().placement.y + 200;
    text->raster.savedPlacement = p;
    text->raster.AssignPlacement(p);
    text->raster.pivot = {p.x, p.y};
    text->raster.PrepareForDrawing();
    return text;
}

// The window: 1920 × 1080 showing 3000 world units across, around the picture.
ViewMapping WindowMapping()
{
    ViewMapping m;
    const float cx = bench::BenchOutline().placement.x;
    const float cy = bench::BenchOutline().placement.y;
    m.visible.Set(cx - 1, cy - 1, cx + 1, cy + 1);
    m.unitsPerPixel = 3000.0f / kWindowWidth;
    m.SetPixelRect(0, 0, kWindowWidth, kWindowHeight);
    return m;
}

const PlacedRaster &Picture12mpAt30()
{
    static const std::unique_ptr<PlacedRaster> picture = PreparedPicture(bench::Photo12mpJpeg(), 30);
    return *picture;
}

const TextInputs &Text()
{
    static const std::unique_ptr<TextInputs> text = PreparedText();
    return *text;
}

// One frame of the window as the view composes it: background, picture
// outside the case in grey, text and outline.
void ComposeFrame(QImage &target, const ViewMapping &mapping, const PlacedRaster &picture,
                  ComposeScratch *scratch)
{
    const TextInputs &text = Text();
    FillSolid(target, kBackground);
    ComposeSkin(target, mapping, picture, text.raster, bench::BenchOutline(), false, true, text.tag, true,
                scratch);
    benchmark::DoNotOptimize(target.constBits());
    benchmark::ClobberMemory();
}

void ComposeWindow(benchmark::State &state, const PlacedRaster &picture, bool keepLayers)
{
    const ViewMapping mapping = WindowMapping();
    QImage target = CreateRaster(kWindowWidth, kWindowHeight);
    ComposeScratch scratch;
    for (auto _ : state)
        ComposeFrame(target, mapping, picture, keepLayers ? &scratch : nullptr);
}

// `copies` copies of a buffer of `bytes` between two buffers that already exist.
void FrameTraffic(benchmark::State &state, size_t bytes, int copies)
{
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        for (int i = 0; i < copies; ++i) {
            std::memcpy(i % 2 ? a.data() : b.data(), i % 2 ? b.data() : a.data(), bytes);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * copies * static_cast<int64_t>(bytes));
}

constexpr size_t kFrameBytes = size_t(kWindowWidth) * kWindowHeight * 4;

void compose_window_1080p(benchmark::State &state)
{
    ComposeWindow(state, Picture12mpAt30(), true);
}

void compose_window_1080p_fresh_layers(benchmark::State &state)
{
    ComposeWindow(state, Picture12mpAt30(), false);
}

void reference_frame_traffic_1080p(benchmark::State &state)
{
    FrameTraffic(state, kFrameBytes, 10);
}

const PlacedRaster &Picture48mpAt30()
{
    static const std::unique_ptr<PlacedRaster> picture = PreparedPicture(bench::Photo48mpJpeg(), 30);
    return *picture;
}

void compose_window_1080p_48mp(benchmark::State &state)
{
    ComposeWindow(state, Picture48mpAt30(), true);
}

// One frame of a drag of the 48 MP picture in the 1920 × 1080 window, as the
// view composes it while the button is down (ComposeScratch::quick): `step`
// changes the picture for the next frame.
template <typename Step> void DragFrames(benchmark::State &state, const Step &step)
{
    PlacedRaster picture = Picture48mpAt30(); // shares the decoded picture
    const ViewMapping mapping = WindowMapping();
    QImage target = CreateRaster(kWindowWidth, kWindowHeight);
    ComposeScratch scratch;
    scratch.quick = true;
    // The reduced copy a drag samples is made at its first frame, once.
    ComposeFrame(target, mapping, picture, &scratch);
    int frame = 0;
    for (auto _ : state) {
        step(picture, frame++);
        picture.PrepareForDrawing();
        ComposeFrame(target, mapping, picture, &scratch);
    }
}

// Turning: the angle follows the pointer by a fraction of a degree a frame.
void drag_frame_rotate_48mp_1080p(benchmark::State &state)
{
    DragFrames(state, [](PlacedRaster &picture, int frame) {
        const float angle = 30.0f + 0.7f * static_cast<float>(frame % 60);
        picture.savedPlacement.angle = angle;
        picture.SetAngle(angle);
    });
}

// Moving: the picture follows the pointer 6 pixels a frame to the right for
// 100 frames, then starts again where it began.
void drag_frame_move_48mp_1080p(benchmark::State &state)
{
    const float unitsPerPixel = WindowMapping().unitsPerPixel;
    const Placement start = Picture48mpAt30().placement;
    DragFrames(state, [=](PlacedRaster &picture, int frame) {
        Placement p = picture.placement;
        p.x = start.x + unitsPerPixel * 6.0f * static_cast<float>(frame % 100);
        picture.SetScaleAndPosition(p.x, p.y, p.scaleX, p.scaleY);
    });
}

// What a user waits for after Rotate or at the end of a turning drag: the
// 12 MP picture takes a new angle and the window is composed.
void change_angle_12mp_1080p(benchmark::State &state)
{
    static const std::unique_ptr<PlacedRaster> loaded = PreparedPicture(bench::Photo12mpJpeg(), 30);
    PlacedRaster &picture = *loaded;
    const ViewMapping mapping = WindowMapping();
    QImage target = CreateRaster(kWindowWidth, kWindowHeight);
    ComposeScratch scratch;
    float angle = 30;
    for (auto _ : state) {
        angle = angle >= 60 ? 30 : angle + 7;
        picture.savedPlacement.angle = angle;
        picture.SetAngle(angle);
        picture.PrepareForDrawing();
        ComposeFrame(target, mapping, picture, &scratch);
    }
}

void paint_cached_1080p(benchmark::State &state)
{
    // The cached composition copied to the window's surface, the frame on top.
    QImage cached = CreateRaster(kWindowWidth, kWindowHeight);
    const TextInputs &text = Text();
    const ViewMapping mapping = WindowMapping();
    FillSolid(cached, kBackground);
    ComposeSkin(cached, mapping, Picture12mpAt30(), text.raster, bench::BenchOutline(), false, true, text.tag,
                true);
    QImage surface = CreateRaster(kWindowWidth, kWindowHeight);
    const PlacedRaster &picture = Picture12mpAt30();
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, cached);
        DrawSelectionFrame(painter, mapping, picture.WorldBounds(), 5.0f, picture.RotationHandlePoint(),
                           false);
        painter.end();
        benchmark::DoNotOptimize(surface.constBits());
        benchmark::ClobberMemory();
    }
}

void reference_memcpy_frame_1080p(benchmark::State &state)
{
    FrameTraffic(state, kFrameBytes, 1);
}

void compose_skin_raster_largest_paper(benchmark::State &state)
{
    const QSize paper = bench::LargestPaper();
    const TextInputs &text = Text();
    ViewMapping mapping;
    const float cx = bench::BenchOutline().placement.x;
    const float cy = bench::BenchOutline().placement.y;
    mapping.visible.Set(cx - 1, cy - 1, cx + 1, cy + 1);
    mapping.SetPixelRect(0, 0, paper.width(), paper.height());
    QImage target = CreateRaster(paper.width(), paper.height());
    ComposeScratch scratch;
    for (auto _ : state) {
        FillSolid(target, kBackground);
        ComposeSkin(target, mapping, Picture12mpAt30(), text.raster, bench::BenchOutline(), true, true,
                    text.tag, true, &scratch);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["width"] = paper.width();
    state.counters["height"] = paper.height();
}

void reference_frame_traffic_largest_paper(benchmark::State &state)
{
    const QSize paper = bench::LargestPaper();
    FrameTraffic(state, size_t(paper.width()) * paper.height() * 4, 10);
}

// The skin of the largest paper as a Letter page at 600 dpi takes it: 8 in
// of the page's width, 4800 pixels, at 0.566176 of that high.
constexpr int kPrintPageWidth = 4800;
constexpr int kPrintPageHeight = 2718;

// The printed page composed at the printer's resolution from the 12 MP
// picture at 45°: the skin raster's world area over the page's pixels.
void compose_print_page_600dpi(benchmark::State &state)
{
    static const std::unique_ptr<PlacedRaster> picture = PreparedPicture(bench::Photo12mpJpeg(), 45);
    const QSize paper = bench::LargestPaper();
    const TextInputs &text = Text();
    ViewMapping mapping;
    const float cx = bench::BenchOutline().placement.x;
    const float cy = bench::BenchOutline().placement.y;
    mapping.visible.Set(cx - 1, cy - 1, cx + 1, cy + 1);
    mapping.SetPixelRect(0, 0, paper.width(), paper.height());
    mapping.pixelRect = {0, 0, kPrintPageWidth, kPrintPageHeight};
    mapping.unitsPerPixel = mapping.visible.Width() / kPrintPageWidth;
    const float edge = 2.0f * kPrintPageWidth / paper.width();
    QImage target = CreateRaster(kPrintPageWidth, kPrintPageHeight);
    ComposeScratch scratch;
    for (auto _ : state) {
        FillSolid(target, kBackground);
        ComposeSkin(target, mapping, *picture, text.raster, bench::BenchOutline(), true, true, text.tag, true,
                    &scratch, edge);
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    state.counters["width"] = kPrintPageWidth;
    state.counters["height"] = kPrintPageHeight;
}

void reference_frame_traffic_print_page_600dpi(benchmark::State &state)
{
    FrameTraffic(state, size_t(kPrintPageWidth) * kPrintPageHeight * 4, 10);
}

// Printing a design with the 48 MP picture at 600 dpi as a PDF, through the
// program's own output path: the rise of the process's peak resident memory
// from before the picture is decoded to the written page.
void print_48mp_600dpi_memory(benchmark::State &state)
{
    catalogue::Catalogue catalogue;
    const bool loaded = catalogue.Load(QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat"));
    double peakRise = 0;
    qint64 pdfBytes = 0;
    for (auto _ : state) {
        if (!loaded) {
            state.SkipWithError("the shipped catalogue is missing");
            break;
        }
        const QByteArray &jpeg = bench::Photo48mpJpeg();
        const int64_t before = bench::ResidentBytes();
        bench::ResetPeak();
        {
            document::SkinDesign design;
            document::ApplyCaseAndPaper(design, catalogue, 0, 0);
            design.picture.LoadPictureFromBytes(jpeg);
            design.picture.AssignPlacement(Placement{.angle = 45, .scaleX = 0.15f, .scaleY = 0.15f});
            design.picture.rotationDirty = 1;
            const QImage raster = document::ComposeSkinRaster(design, catalogue, {0, 0}, false);
            const output::OutputPaper paper = output::PaperOf(design, catalogue);
            QTemporaryDir dir;
            const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
            output::WriteSkinPdf(output::SkinSource(raster, design, catalogue, {0, 0}, false), pdf,
                                 output::PaperPageLayout(paper, QLocale::c()), 600, paper.skinWidthMm);
            pdfBytes = QFileInfo(pdf).size();
            peakRise = static_cast<double>(bench::PeakResidentBytes() - before);
        }
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["peak_mb"] = peakRise / kMiB;
    state.counters["pdf_mb"] = double(pdfBytes) / kMiB;
}

const float kAngle45 = 45.0f * kRadiansPerDegree;

// The 45°-turned picture at full resolution, as printing it whole needs, on
// every core: its processor time counts all of its threads.
void rotate_picture_12mp_45(benchmark::State &state)
{
    const QImage &source = bench::Photo12mp();
    for (auto _ : state) {
        QImage rotated = RotateRaster(source, kAngle45, kBackground);
        benchmark::DoNotOptimize(rotated.constBits());
    }
}

void rotate_picture_12mp_45_one_thread(benchmark::State &state)
{
    const QImage &source = bench::Photo12mp();
    for (auto _ : state) {
        QImage rotated = RotateRaster(source, kAngle45, kBackground, 1);
        benchmark::DoNotOptimize(rotated.constBits());
    }
}

void reference_memcpy_rotated_12mp(benchmark::State &state)
{
    const QSize size = RotatedSize(4000, 3000, kAngle45);
    FrameTraffic(state, size_t(size.width()) * size.height() * 4, 1);
}

// Qt's own turn of the same picture, smooth (bilinear).
void reference_qpainter_rotate_12mp_45(benchmark::State &state)
{
    const QImage &source = bench::Photo12mp();
    const QTransform turn = QTransform().rotate(-45);
    for (auto _ : state) {
        QImage rotated = source.transformed(turn, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(rotated.constBits());
    }
}

#if defined(VORMICA_BENCH_VIPS)
// The same turn by the other image library: its affine transform, bilinear,
// on its own threads, the result written out to memory.
void reference_vips_rotate_12mp_45(benchmark::State &state)
{
    const QImage &source = bench::Photo12mp();
    const double c = std::cos(45.0 * M_PI / 180.0), s = std::sin(45.0 * M_PI / 180.0);
    for (auto _ : state) {
        VipsImage *in = vips_image_new_from_memory(source.constBits(), size_t(source.sizeInBytes()),
                                                   source.width(), source.height(), 4, VIPS_FORMAT_UCHAR);
        VipsImage *out = nullptr;
        if (!in || vips_affine(in, &out, c, s, -s, c, "interpolate", vips_interpolate_bilinear_static(),
                               nullptr) != 0) {
            state.SkipWithError("vips_affine failed");
            break;
        }
        size_t bytes = 0;
        void *pixels = vips_image_write_to_memory(out, &bytes);
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        g_object_unref(out);
        g_object_unref(in);
    }
}
#endif

void grey_copy_12mp(benchmark::State &state)
{
    const QImage &source = bench::Photo12mp();
    for (auto _ : state) {
        QImage grey = MakeGreyCopy(source);
        benchmark::DoNotOptimize(grey.constBits());
    }
}

void reference_copy_12mp(benchmark::State &state)
{
    const QImage &source = bench::Photo12mp();
    for (auto _ : state) {
        QImage copy = source.copy();
        benchmark::DoNotOptimize(copy.constBits());
    }
}

void LoadPicture(benchmark::State &state, const QByteArray &jpeg)
{
    for (auto _ : state) {
        PlacedRaster raster;
        const int loaded = raster.LoadPictureFromBytes(jpeg);
        benchmark::DoNotOptimize(loaded);
    }
}

void load_picture_jpeg_12mp(benchmark::State &state)
{
    LoadPicture(state, bench::Photo12mpJpeg());
}

void load_picture_jpeg_48mp(benchmark::State &state)
{
    LoadPicture(state, bench::Photo48mpJpeg());
}

// Reading a design that holds the 48 MP JPEG and composing the window showing
// the whole picture, as after Open: what the interface thread does before the
// user sees the design. The whole picture decodes on a worker meanwhile;
// between runs it is cancelled and the worker left to end, untimed.
void open_design_48mp_first_view(benchmark::State &state)
{
    static const QByteArray design = [] {
        document::CVormicaDoc doc;
        doc.pictureBytes = bench::Photo48mpJpeg();
        doc.hasPictureBytes = true;
        doc.backgroundColour = kBackground;
        return doc.SaveToBytes();
    }();
    const TextInputs &text = Text();
    ViewMapping mapping;
    mapping.visible.Set(-1, -1, 1, 1);
    mapping.unitsPerPixel = 8400.0f / kWindowWidth; // the 8000 × 6000 picture whole
    mapping.SetPixelRect(0, 0, kWindowWidth, kWindowHeight);
    QImage target = CreateRaster(kWindowWidth, kWindowHeight);
    bool firstLook = false;
    for (auto _ : state) {
        auto doc = std::make_unique<document::CVormicaDoc>();
        doc->LoadFromBytes(design);
        doc->picture.PrepareForDrawing();
        FillSolid(target, kBackground);
        ComposeSkin(target, mapping, doc->picture, text.raster, bench::BenchOutline(), false, false, text.tag,
                    true);
        benchmark::DoNotOptimize(target.constBits());
        state.PauseTiming();
        firstLook = doc->picture.IsPreview();
        doc.reset();
        document::FullPicture::WaitForAll();
        state.ResumeTiming();
    }
    state.counters["first_look"] = firstLook ? 1 : 0;
}

void reference_decode_jpeg_12mp(benchmark::State &state)
{
    QByteArray jpeg = bench::Photo12mpJpeg();
    for (auto _ : state) {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "jpeg");
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Peak memory of opening a 10,000 × 10,000 picture and composing the window
// with the whole picture in view at 45°, against the decoded picture alone.
// The JPEG is made beforehand and held outside the measure.
void open_picture_100mp_45(benchmark::State &state)
{
    static const QByteArray jpeg = [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(90);
        writer.write(bench::MakePhoto(10000, 10000));
        return bytes;
    }();
    const TextInputs &text = Text();
    ViewMapping mapping;
    mapping.visible.Set(-1, -1, 1, 1);
    mapping.unitsPerPixel = 15000.0f / kWindowHeight; // the turned picture's 14,142 units fit
    double peakRise = 0, decoded = 0;
    for (auto _ : state) {
        const int64_t before = bench::ResidentBytes();
        bench::ResetPeak();
        {
            PlacedRaster picture;
            picture.LoadPictureFromBytes(jpeg);
            Placement p;
            p.angle = 45;
            picture.savedPlacement = p;
            picture.AssignPlacement(p);
            picture.restorePending = true;
            picture.PrepareForDrawing();
            mapping.SetPixelRect(0, 0, kWindowWidth, kWindowHeight);
            QImage target = CreateRaster(kWindowWidth, kWindowHeight);
            FillSolid(target, kBackground);
            ComposeSkin(target, mapping, picture, text.raster, bench::BenchOutline(), false, true, text.tag,
                        true);
            benchmark::DoNotOptimize(target.constBits());
            decoded = static_cast<double>(picture.sourceBitmap.sizeInBytes());
            peakRise = static_cast<double>(bench::PeakResidentBytes() - before);
        }
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["peak_mb"] = peakRise / kMiB;
    state.counters["decoded_mb"] = decoded / kMiB;
}

// Keeps each run's time per iteration for the table printed at the end: the
// median when the run is repeated (--benchmark_repetitions), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Times {
        double real = 0;
        double cpu = 0;
    };
    std::map<std::string, Times> times;
    std::map<std::string, std::map<std::string, double>> counters;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const std::string &name = run.run_name.function_name;
            if (median || (run.run_type == Run::RT_Iteration && !medians.count(name))) {
                times[name] = {run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
                for (const auto &[key, counter] : run.counters)
                    counters[name][key] = counter.value;
            }
            if (median)
                medians.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::set<std::string> medians;
};

// With VORMICA_BENCH_SNAPSHOTS naming a folder, the composed window and skin
// raster are saved there, to look at what is being timed.
void SaveSnapshots()
{
    const QString folder = qEnvironmentVariable("VORMICA_BENCH_SNAPSHOTS");
    if (folder.isEmpty())
        return;
    const TextInputs &text = Text();
    QImage window = CreateRaster(kWindowWidth, kWindowHeight);
    FillSolid(window, kBackground);
    const ViewMapping mapping = WindowMapping();
    ComposeSkin(window, mapping, Picture12mpAt30(), text.raster, bench::BenchOutline(), false, true, text.tag,
                true);
    {
        QPainter painter(&window);
        DrawSelectionFrame(painter, mapping, Picture12mpAt30().WorldBounds(), 5.0f,
                           Picture12mpAt30().RotationHandlePoint(), false);
    }
    window.save(folder + "/compose_window_1080p.png");
}

void PrintRatios(const RatioReporter &reporter)
{
    // A goal on several cores is judged on wall-clock time, the others on
    // processor time. The composition shares its rows among the cores too:
    // its processor time counts every thread.
    struct Goal {
        const char *name;
        const char *reference;
        double target;
        bool wall = false;
    };
    const Goal goals[] = {
        {"compose_window_1080p", "reference_frame_traffic_1080p", 1.5},
        {"change_angle_12mp_1080p", "compose_window_1080p", 3.0},
        {"compose_window_1080p_48mp", "compose_window_1080p", 1.2},
        {"drag_frame_rotate_48mp_1080p", "compose_window_1080p", 2.0},
        {"drag_frame_move_48mp_1080p", "compose_window_1080p", 1.2},
        {"paint_cached_1080p", "reference_memcpy_frame_1080p", 2.0},
        {"compose_skin_raster_largest_paper", "reference_frame_traffic_largest_paper", 1.5},
        {"compose_print_page_600dpi", "reference_frame_traffic_print_page_600dpi", 2.0},
        {"rotate_picture_12mp_45", "reference_memcpy_rotated_12mp", 2.5, true},
        {"rotate_picture_12mp_45", "reference_qpainter_rotate_12mp_45", 0.5, true},
        {"rotate_picture_12mp_45", "reference_vips_rotate_12mp_45", 0.4, true},
        {"grey_copy_12mp", "reference_copy_12mp", 1.2},
        {"load_picture_jpeg_12mp", "reference_decode_jpeg_12mp", 1.15},
        {"open_design_48mp_first_view", "load_picture_jpeg_48mp", 0.3},
    };
    // Wall-clock ratios carry whatever else the machine is doing; the
    // processor-time ratios beside them are steadier on a shared machine.
    std::printf("\n%-34s %-38s %9s %9s %7s %9s %9s %7s %7s\n", "benchmark", "reference", "ms", "ref ms",
                "ratio", "cpu ms", "ref cpu", "ratio", "target");
    for (const Goal &g : goals) {
        const auto a = reporter.times.find(g.name);
        const auto b = reporter.times.find(g.reference);
        if (a == reporter.times.end() || b == reporter.times.end())
            continue;
        const double ratio = a->second.real / b->second.real;
        const double cpuRatio = a->second.cpu / b->second.cpu;
        const double judged = g.wall ? ratio : cpuRatio;
        std::printf("%-34s %-38s %9.3f %9.3f %7.2f %9.3f %9.3f %7.2f %7.2f %s%s\n", g.name, g.reference,
                    a->second.real, b->second.real, ratio, a->second.cpu, b->second.cpu, cpuRatio, g.target,
                    judged <= g.target ? "met" : "MISSED", g.wall ? " (wall)" : "");
    }
    const auto memory = reporter.counters.find("open_picture_100mp_45");
    if (memory != reporter.counters.end()) {
        const auto &c = memory->second;
        const double peak = c.count("peak_mb") ? c.at("peak_mb") : 0.0;
        const double decoded = c.count("decoded_mb") ? c.at("decoded_mb") : 0.0;
        std::printf(
            "\nOpening the 10000 x 10000 picture at 45 degrees: peak rise %.0f MiB, decoded %.0f MiB, "
            "ratio %.2f, target 1.60 %s\n",
            peak, decoded, decoded > 0 ? peak / decoded : 0.0,
            decoded > 0 && peak / decoded <= 1.6 ? "met" : "MISSED");
    }
    const auto printing = reporter.counters.find("print_48mp_600dpi_memory");
    if (printing != reporter.counters.end() && printing->second.count("peak_mb")) {
        const double peak = printing->second.at("peak_mb");
        std::printf("Printing a design with the 48 MP picture at 600 dpi: peak rise %.0f MiB, target below "
                    "1.2 GB %s\n",
                    peak, peak * 1024.0 * 1024.0 < 1.2e9 ? "met" : "MISSED");
    }
    std::printf("Outline: %s\n", bench::OutlineFromCatalogue() ? "first case model of the shipped catalogue"
                                                               : "600-point stand-in");
}

} // namespace

BENCHMARK(compose_window_1080p)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(compose_window_1080p_fresh_layers)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(reference_frame_traffic_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(compose_window_1080p_48mp)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(change_angle_12mp_1080p)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(drag_frame_rotate_48mp_1080p)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(drag_frame_move_48mp_1080p)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(paint_cached_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(reference_memcpy_frame_1080p)->Unit(benchmark::kMillisecond);
BENCHMARK(compose_skin_raster_largest_paper)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(reference_frame_traffic_largest_paper)->Unit(benchmark::kMillisecond);
BENCHMARK(compose_print_page_600dpi)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(reference_frame_traffic_print_page_600dpi)->Unit(benchmark::kMillisecond);
BENCHMARK(print_48mp_600dpi_memory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(rotate_picture_12mp_45)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(rotate_picture_12mp_45_one_thread)->Unit(benchmark::kMillisecond);
BENCHMARK(reference_memcpy_rotated_12mp)->Unit(benchmark::kMillisecond);
BENCHMARK(reference_qpainter_rotate_12mp_45)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
#if defined(VORMICA_BENCH_VIPS)
BENCHMARK(reference_vips_rotate_12mp_45)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
#endif
BENCHMARK(grey_copy_12mp)->Unit(benchmark::kMillisecond);
BENCHMARK(reference_copy_12mp)->Unit(benchmark::kMillisecond);
BENCHMARK(load_picture_jpeg_12mp)->Unit(benchmark::kMillisecond);
BENCHMARK(reference_decode_jpeg_12mp)->Unit(benchmark::kMillisecond);
BENCHMARK(load_picture_jpeg_48mp)->Unit(benchmark::kMillisecond);
BENCHMARK(open_design_48mp_first_view)->Unit(benchmark::kMillisecond);
BENCHMARK(open_picture_100mp_45)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    // Fonts need the application object; no window is opened.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#if defined(VORMICA_BENCH_VIPS)
    if (VIPS_INIT(argv[0]) != 0)
        return 1;
    vips_cache_set_max(0); // each turn is computed, never taken from the cache
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SaveSnapshots();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
