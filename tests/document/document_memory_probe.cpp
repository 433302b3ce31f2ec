// Opens a design and prepares it for drawing as the window does, in a process
// of its own, and reports how much its peak resident size grew, for the
// tests of the memory budget:
//   <peak growth in KiB> <FileResult> <PictureDecoder::Status>
// Given a catalogue as well, it then also composes the design as the window
// and the export do: a small window at each zoom the view steps through and
// one far out, then the full-size skin raster.
#include "catalogue/Catalogue.h"
#include "document/CVormicaDoc.h"
#include "document/CaseAndPaper.h"
#include "document/DesignMemory.h"
#include "document/SkinRaster.h"
#include "render/RasterOps.h"
#include "render/SkinCompositor.h"
#include "render/ViewMapping.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <sys/resource.h>

using namespace vormica;
using namespace vormica::document;

namespace {
long PeakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Compose(CVormicaDoc &doc, const catalogue::Catalogue &catalogue)
{
    ApplyCaseAndPaper(doc, catalogue, doc.caseIndex, doc.paperIndex);
    for (const float unitsPerPixel : {1.0f, 0.3f, 2.8f, 0.01f}) {
        render::ViewMapping mapping;
        mapping.unitsPerPixel = unitsPerPixel;
        mapping.visible.Set(0.0f, 0.0f, 0.0f, 0.0f);
        mapping.SetPixelRect(0, 0, 96, 64);
        QImage window = render::CreateRaster(96, 64);
        render::FillSolid(window, doc.backgroundColour);
        render::ComposeSkin(window, mapping, doc.picture, doc.textRaster, doc.outline, false, true,
                            doc.textTag, true);
    }
    ComposeSkinRaster(doc, catalogue, {0.0f, 0.0f}, true);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // the text tag needs fonts
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3)
        return 4;
    catalogue::Catalogue catalogue;
    if (args.size() == 3 && !catalogue.Load(args[2]))
        return 5;
    // A fault that would take gigabytes fails here rather than swamping the
    // machine. AddressSanitizer reserves terabytes of address space for its
    // shadow, so there the peak measured below has to do.
#if !defined(__SANITIZE_ADDRESS__)
    const rlim_t limit = rlim_t(3) << 30;
    const rlimit addressSpace{limit, limit};
    setrlimit(RLIMIT_AS, &addressSpace);
#endif
    const long before = PeakKib();
    CVormicaDoc doc;
    const FileResult result = doc.OnOpenDocument(args[1]);
    // The whole picture too, when it decodes behind a first look.
    CompleteDesignPicture(doc, true);
    doc.picture.PrepareForDrawing();
    doc.textRaster.PrepareForDrawing();
    if (args.size() == 3 && result == FileResult::Ok)
        Compose(doc, catalogue);
    std::printf("%ld %d %d\n", PeakKib() - before, int(result), int(doc.pictureStatus));
    return 0;
}
