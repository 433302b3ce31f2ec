/*
 * Loads each fuzz input as a catalogue file, then asks every lookup with indices from one below to
 * one above each range, and applies pairs of case and paper indices, including the int extremes,
 * to a design. Aborts when a refused catalogue still reports cases, when an applied entry names a
 * case or paper the catalogue does not hold, or when the design does not keep the indices it was
 * given.
 */
#include "fuzz/CatalogueLoaderFuzz.h"

#include "catalogue/Catalogue.h"
#include "document/CaseAndPaper.h"
#include "document/SkinDesign.h"
#include "document/SkinRaster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace vormica::fuzz {

namespace {
// The catalogue is read from a file, so each input is written to one first,
// in memory where the system offers it.
QString InputPath()
{
    // Prefers /dev/shm, falling back to the temporary folder; the process id in the name keeps
    // parallel fuzzing processes apart.
    const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return folder + QStringLiteral("/vormica-fuzz-catalogue-%1.xml").arg(QCoreApplication::applicationPid());
}

constexpr int kMostProbed = 40;
} // namespace

int FuzzCatalogueLoader(const uint8_t *data, size_t size)
{
    // The path is computed once per process, and Truncate ensures a shorter input leaves nothing
    // of the previous one behind.
    static const QString path = InputPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
    }
    catalogue::Catalogue catalogue;
    const bool loaded = catalogue.Load(path);
    const int cases = catalogue.CaseCount();
    if (!loaded && cases != 0) // a refused catalogue offers nothing
        std::abort();

    const int lo = std::numeric_limits<int32_t>::min();
    const int hi = std::numeric_limits<int32_t>::max();
    // At most 40 cases and 40 papers per case are probed, so large catalogues stay fast; the loops
    // go from -1 to the count inclusive, so both out-of-range neighbours are asked too.
    const int probedCases = std::min(cases, kMostProbed);
    for (int c = -1; c <= probedCases; ++c) {
        (void)catalogue.CaseName(c, 1033);
        (void)catalogue.OutlinePoints(c);
        const int papers = std::min(catalogue.PaperCount(c), kMostProbed);
        for (int p = -1; p <= papers; ++p) {
            (void)catalogue.PaperName(c, p, 1031);
            (void)catalogue.PaperWidth(c, p);
            (void)catalogue.PaperLength(c, p);
        }
        for (int w = -1; w <= 1; ++w)
            for (int t = -1; t <= 3; ++t)
                (void)catalogue.TransformationPlacement(c, w, t);
    }

    document::SkinDesign design;
    // With no cases, {cases - 1, hi} becomes {-1, hi}. The design must keep the indices it was
    // given even when the entry does not match them.
    const std::pair<int, int> probes[] = {{0, 0},   {-1, -1}, {cases, 0}, {cases - 1, hi},
                                          {lo, lo}, {hi, hi}, {1, 1}};
    for (const auto &[c, p] : probes) {
        const document::CatalogueEntry entry = document::ApplyCaseAndPaper(design, catalogue, c, p);
        if (entry.HasCase() && (entry.caseIndex >= cases || !catalogue.HasCase(entry.caseIndex)))
            std::abort();
        if (entry.HasPaper() && !catalogue.HasPaper(entry.caseIndex, entry.paperIndex))
            std::abort();
        if (design.caseIndex != c || design.paperIndex != p)
            std::abort();
        (void)document::SkinRasterSize(design, catalogue);
    }
    return 0;
}

} // namespace vormica::fuzz
