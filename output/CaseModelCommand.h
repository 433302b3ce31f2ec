#pragma once

#include "base/CommandLine.h"

#include <QString>

namespace vormica::output {

// `vormica --add-case-model NAME --size WxH [--corner-radius MM] [--outline FILE.svg]`
// and `vormica --list-case-models`, without a window. The process exit
// status: 0 done, 1 refused (the reason on standard error).
int RunCaseModelCommand(int &argc, char **argv, const base::CommandLine &commandLine);

// The commands themselves, with a Qt GUI application running; what they
// print goes to `out`, messages to `errors`. `userModelsPath` is the user's
// catalogue file.
int AddCaseModel(const base::CommandLine &commandLine, const QString &userModelsPath, QString *out,
                 QString *errors);
int ListCaseModels(const QString &userModelsPath, QString *out, QString *errors);

} // namespace vormica::output
