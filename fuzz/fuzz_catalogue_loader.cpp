/*
 * libFuzzer entry point handing each input to the catalogue loader target.
 */
#include "fuzz/CatalogueLoaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return vormica::fuzz::FuzzCatalogueLoader(data, size);
}
