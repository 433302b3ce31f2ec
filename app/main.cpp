/*
 * Starts the program in one of three ways, chosen by the parsed command line. It prints help or an
 * error and stops; or it runs an export, print or case-model command without any window; or it
 * builds the Qt application and CVormicaApp and runs the event loop.
 */
#include "app/CVormicaApp.h"
#include "base/CommandLine.h"
#include "base/RuntimeFolder.h"
#include "output/CaseModelCommand.h"
#include "output/OutputCommand.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    using vormica::base::CommandLine;
    // Parsed before any Qt application exists, so --help works without a display.
    const CommandLine commandLine =
        vormica::base::ParseCommandLine(vormica::base::ArgumentsFromArgv(argc, argv));
    if (commandLine.EndsAtOnce()) {
        // The text goes to stdout for a zero exit code and to stderr otherwise.
        std::fputs(qPrintable(commandLine.text), commandLine.ExitCode() == 0 ? stdout : stderr);
        return commandLine.ExitCode();
    }
    // Runs before every path below, headless or not, so each finds the runtime folder in place.
    vormica::base::EnsureRuntimeFolder();
    // Headless: no window, no display needed.
    if (commandLine.action == CommandLine::Action::Export ||
        commandLine.action == CommandLine::Action::Print ||
        commandLine.action == CommandLine::Action::PrintTo)
        return vormica::output::RunOutputCommand(argc, argv, commandLine);
    if (commandLine.action == CommandLine::Action::AddCaseModel ||
        commandLine.action == CommandLine::Action::ListCaseModels)
        return vormica::output::RunCaseModelCommand(argc, argv, commandLine);

    QApplication application(argc, argv);
    vormica::app::CVormicaApp app;
    // A failed start ends with exit code 1 and never enters the event loop.
    if (!app.InitInstance(commandLine))
        return 1;
    const int status = application.exec();
    // Runs after the event loop returns but while QApplication still exists.
    app.ExitInstance();
    return status;
}
