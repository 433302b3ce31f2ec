/*
 * Builds the benchmarks' inputs: a synthetic photo, its JPEG encodings, a case outline and the
 * largest paper size. Each shared input is made in a function-local static on first use and kept
 * for the process. Each function that needs the catalogue loads it again from the build's source
 * folder. When the catalogue is absent, fixed values take its place, so the benchmarks still run.
 */
#include "bench/BenchInputs.h"

#include "catalogue/Catalogue.h"
#include "render/PixelRounding.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cmath>

namespace vormica::bench {

namespace {

QString CataloguePath()
{
    // The folder macro is joined to the literal at compile time, so the path is fixed by the
    // build.
    return QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");
}

QByteArray Jpeg(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    return bytes;
}

render::OutlineShape MakeOutline()
{
    render::OutlineShape outline;
    catalogue::Catalogue catalogue;
    // Each test guards the next: Load only when the file exists, and the points of case 0 only
    // when that case exists.
    if (QFile::exists(CataloguePath()) && catalogue.Load(CataloguePath()) && catalogue.HasCase(0)) {
        const std::vector<render::OutlinePoint> points = catalogue.OutlinePoints(0);
        if (!points.empty()) {
            outline.SetPoints(points);
            // Only the catalogue outline gets a placement; the generated one keeps the default
            // placement.
            outline.placement =
                catalogue.TransformationPlacement(0, 0, catalogue::Catalogue::kOutlineTransformation);
            return outline;
        }
    }
    // A rounded case shape with 600 points.
    std::vector<render::OutlinePoint> points;
    constexpr int kPoints = 600;
    for (int i = 0; i < kPoints; ++i) {
        // 6.2831853 is 2π, so the 600 points are 0.6° apart.
        const float a = 6.2831853f * i / kPoints;
        const float c = std::cos(a), s = std::sin(a);
        // A superellipse: nearly a rectangle with rounded corners.
        const float u = 0.5f + 0.5f * std::copysign(std::pow(std::fabs(c), 0.3f), c);
        const float v = 0.5f + 0.5f * std::copysign(std::pow(std::fabs(s), 0.3f), s);
        points.push_back({u, v});
    }
    outline.SetPoints(points);
    return outline;
}

} // namespace

QImage MakePhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed and a linear congruential step that wraps modulo 2^32 give the same pixels on
    // every run.
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(image.scanLine(y));
        const float fy = static_cast<float>(y) / h;
        for (int x = 0; x < w; ++x) {
            const float fx = static_cast<float>(x) / w;
            seed = seed * 1664525u + 1013904223u;
            // The top five bits (0 to 31) minus 16 give noise from -16 to 15.
            const int noise = static_cast<int>((seed >> 24) & 0x1F) - 16;
            // Sky-to-ground gradient with a soft round shape and some ripples.
            const float dx = fx - 0.6f, dy = fy - 0.4f;
            // A Gaussian bright patch centred at 0.6 of the width and 0.4 of the height.
            const float blob = std::exp(-(dx * dx + dy * dy) * 18.0f);
            const float ripple = 0.5f + 0.5f * std::sin(fx * 40.0f + fy * 13.0f);
            const int r = static_cast<int>(60 + 150 * fy + 40 * blob + 10 * ripple) + noise;
            const int g = static_cast<int>(90 + 90 * fx + 60 * blob) + noise;
            const int b = static_cast<int>(200 - 120 * fy + 30 * ripple) + noise;
            // Noise can push a channel outside 0 to 255, so each channel is clamped.
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return image;
}

const QImage &Photo12mp()
{
    // 4000 × 3000 × 4 bytes is 48,000,000 bytes, held until exit; the 48 MP picture holds
    // 192,000,000.
    static const QImage image = MakePhoto(4000, 3000);
    return image;
}

const QImage &Photo48mp()
{
    static const QImage image = MakePhoto(8000, 6000);
    return image;
}

const QByteArray &Photo12mpJpeg()
{
    // Asking for the JPEG also creates and keeps the raw picture.
    static const QByteArray bytes = Jpeg(Photo12mp());
    return bytes;
}

const QByteArray &Photo48mpJpeg()
{
    static const QByteArray bytes = Jpeg(Photo48mp());
    return bytes;
}

const render::OutlineShape &BenchOutline()
{
    static const render::OutlineShape outline = MakeOutline();
    return outline;
}

bool OutlineFromCatalogue()
{
    // Repeats MakeOutline's checks to report where BenchOutline came from; the catalogue is loaded
    // again on each call.
    catalogue::Catalogue catalogue;
    return QFile::exists(CataloguePath()) && catalogue.Load(CataloguePath()) && catalogue.HasCase(0) &&
           !catalogue.OutlinePoints(0).empty();
}

QSize LargestPaper()
{
    QSize largest(2000, 1132);
    catalogue::Catalogue catalogue;
    if (!QFile::exists(CataloguePath()) || !catalogue.Load(CataloguePath()))
        return largest;
    int64_t area = 0;
    for (int c = 0; c < catalogue.CaseCount(); ++c) {
        for (int p = 0; p < catalogue.PaperCount(c); ++p) {
            const int w = render::RoundToPixel(catalogue.PaperWidth(c, p));
            const int h = render::RoundToPixel(catalogue.PaperLength(c, p));
            // The area is taken in 64 bits so large pixel sizes cannot overflow int. Sizes
            // rounding to zero or below are skipped, and a tie keeps the paper found first. A
            // loaded catalogue with no usable paper returns the default.
            if (w > 0 && h > 0 && int64_t(w) * h > area) {
                area = int64_t(w) * h;
                largest = QSize(w, h);
            }
        }
    }
    return largest;
}

} // namespace vormica::bench
