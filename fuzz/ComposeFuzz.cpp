/*
 * Opens each fuzz input as a design, applies its case and paper from a test catalogue loaded once,
 * and composes it into a 96x64 window and into the full-size skin raster. Inputs whose picture
 * declares more than 2^22 pixels are skipped before the design is loaded. The input's size chooses
 * the zoom and whether the picture is clipped to the outline. Aborts when the skin raster is null
 * but SkinRasterRefusal gave no reason, or the other way round.
 */
#include "fuzz/ComposeFuzz.h"

#include "catalogue/Catalogue.h"
#include "document/ArchiveReader.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignFile.h"
#include "document/SkinRaster.h"
#include "render/PictureDecoder.h"
#include "render/RasterOps.h"
#include "render/SkinCompositor.h"
#include "render/ViewMapping.h"

#include <QByteArrayView>

#include <cstdlib>
#include <iterator>

namespace vormica::fuzz {

namespace {
// Pictures above this many pixels are valid designs but take a second each
// to decode and prepare; the picture-import target covers their headers.
constexpr int64_t kMostFuzzedPixels = int64_t(1) << 22;
constexpr int kWindowWidth = 96;
constexpr int kWindowHeight = 64;
// The zooms the window steps through, and one far beyond them.
constexpr float kZooms[] = {1.0f, 0.3f, 2.8f, 0.01f};

const catalogue::Catalogue &TestCatalogue()
{
    // Allocated on the first call and kept for the whole process; a catalogue that fails to load
    // aborts, because every run depends on it.
    static catalogue::Catalogue *catalogue = [] {
        auto *c = new catalogue::Catalogue;
        if (!c->Load(QStringLiteral(VORMICA_FUZZ_CATALOGUE)))
            std::abort();
        return c;
    }();
    return *catalogue;
}

// True for designs the reader refuses and for designs without a picture, both cheap to run;
// otherwise true only when the header declares at most 4,194,304 pixels, e.g. 2048x2048, with the
// product formed in 64 bits so that it cannot overflow.
bool PictureWorthFuzzing(QByteArrayView bytes)
{
    document::ArchiveReader reader(bytes);
    document::DesignFile file;
    if (!document::DesignFile::Read(reader, file))
        return true; // refused before any picture is decoded
    if (file.hasPictureBytes == 0)
        return true;
    const QSize size = render::PictureDecoder::DeclaredSize(file.pictureBytes);
    return int64_t(size.width()) * size.height() <= kMostFuzzedPixels;
}
} // namespace

int FuzzCompose(const uint8_t *data, size_t size)
{
    const catalogue::Catalogue &catalogue = TestCatalogue();
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    if (!PictureWorthFuzzing(bytes))
        return 0;
    document::CVormicaDoc doc;
    if (doc.LoadFromBytes(bytes, 1252) != document::ArchiveError::None)
        return 0;
    document::ApplyCaseAndPaper(doc, catalogue, doc.caseIndex, doc.paperIndex);
    doc.picture.PrepareForDrawing();
    doc.textRaster.PrepareForDrawing();

    render::ViewMapping mapping;
    // size % 4 picks the zoom: an input of 10 bytes gets index 2, i.e. 2.8; an odd size clips the
    // picture to the outline.
    mapping.unitsPerPixel = kZooms[size % std::size(kZooms)];
    mapping.visible.Set(0.0f, 0.0f, 0.0f, 0.0f);
    mapping.SetPixelRect(0, 0, kWindowWidth, kWindowHeight);
    QImage window = render::CreateRaster(kWindowWidth, kWindowHeight);
    render::FillSolid(window, doc.backgroundColour);
    render::ComposeSkin(window, mapping, doc.picture, doc.textRaster, doc.outline,
                        /*insideOnly=*/(size & 1) != 0, doc.textTag.shown != 0, doc.textTag,
                        /*drawOutline=*/true);

    // The check at the end needs SkinRasterRefusal and ComposeSkinRaster to agree: null exactly
    // when a reason is given.
    const bool refused = !document::SkinRasterRefusal(doc, catalogue).isEmpty();
    const QImage skin = document::ComposeSkinRaster(doc, catalogue, {0.0f, 0.0f}, doc.textTag.shown != 0);
    if (skin.isNull() != refused)
        std::abort();
    return 0;
}

} // namespace vormica::fuzz
