// Opens a design and prepares it for drawing as the window does, in a process
// of its own, and reports how much its peak resident size grew, for the
// tests of the memory budget:
//   <peak growth in KiB> <FileResult> <PictureDecoder::Status>
#include "document/CVormicaDoc.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <sys/resource.h>

using namespace vormica::document;

namespace {
long PeakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // the text tag needs fonts
    const QStringList args = app.arguments();
    if (args.size() != 2)
        return 4;
    const long before = PeakKib();
    CVormicaDoc doc;
    const FileResult result = doc.OnOpenDocument(args[1]);
    doc.picture.PrepareForDrawing();
    doc.textRaster.PrepareForDrawing();
    std::printf("%ld %d %d\n", PeakKib() - before, int(result), int(doc.pictureStatus));
    return 0;
}
