#pragma once

#include <QString>

namespace vormica::base {

// Where the program's shipped data lies. The build tree stages its data with
// the layout of an installed copy (<prefix>/bin/vormica beside
// <prefix>/share/brevant-duzev/), so both are found without set-up.
class DataPaths {
public:
    // <executable folder>/../share/brevant-duzev, canonical when it exists,
    // always ending in '/'.
    static QString DataFolder();
    // The installation folder: the "InstallPath" setting exactly as written
    // (callers append file names to it, so it should end in a separator) when
    // it is set and not empty, otherwise DataFolder().
    static QString InstallFolder();
};

} // namespace vormica::base
