#pragma once

#include "output/DesignOutput.h"
#include "output/ExportCommand.h"

#include <QString>

namespace vormica::output {

// `vormica --print DESIGN` and `vormica --print-to PRINTER DESIGN`: prints
// the design's one page without a window, as the Print command would after
// the design was opened and drawn once. An empty `printerName` is the default
// printer; a name ending in ".pdf" is a PDF file standing for a printer (its
// page is the one such a printer gives), written whole or not at all. The
// correction calibrated for the printer (for a PDF file: its file name) is
// applied.
// Messages go to `errors`; Ok when the page was printed, Failed otherwise.
ExportStatus PrintDesign(const QString &designPath, const QString &printerName, QString *errors,
                         const OutputOptions &options = {});

} // namespace vormica::output
