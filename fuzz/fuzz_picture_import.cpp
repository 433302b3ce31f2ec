#include "fuzz/PictureImportFuzz.h"

#include <QGuiApplication>

// The image plugins are found through the application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return vormica::fuzz::FuzzPictureImport(data, size);
}
