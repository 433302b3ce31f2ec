#pragma once

#include "base/CommandLine.h"

namespace vormica::output {

// Carries out --export, --print and --print-to after the command line was
// parsed: creates a Qt GUI application (on the offscreen platform unless one
// was chosen, so no display is needed and no window is built), selects the
// language, runs the command and writes its messages to standard error.
// The process exit status: 0 done, 1 failed, 2 an output format we do not write.
int RunOutputCommand(int &argc, char **argv, const base::CommandLine &commandLine);

} // namespace vormica::output
