#include "fuzz/ComposeFuzz.h"

#include <QGuiApplication>

// The text tag needs fonts, so a GUI application without a display.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return vormica::fuzz::FuzzCompose(data, size);
}
