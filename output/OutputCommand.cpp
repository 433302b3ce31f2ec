/*
 * Runs the export and print commands in a window-less Qt application, turning their ExportStatus
 * into the process exit status and sending their messages to standard error.
 */
#include "output/OutputCommand.h"

#include "base/LanguageSelection.h"
#include "output/ExportCommand.h"
#include "output/PrintCommand.h"

#include <QGuiApplication>

#include <cstdio>

namespace vormica::output {

int RunOutputCommand(int &argc, char **argv, const base::CommandLine &commandLine)
{
    // A platform chosen in the environment is kept; otherwise offscreen is used, so no display is
    // needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // The messages and the one-byte strings of old designs follow the
    // user-interface language.
    base::SelectLanguage();
    // The command line's output switches are copied into the options that every command reads.
    OutputOptions options;
    options.skipUnreadablePicture = commandLine.skipUnreadablePicture;
    options.registrationMarks = commandLine.registrationMarks;
    options.dotsPerInch = commandLine.dotsPerInch;
    QString errors;
    // Stays Failed, exit status 1, for an action that is none of the three below.
    ExportStatus status = ExportStatus::Failed;
    switch (commandLine.action) {
    case base::CommandLine::Action::Export:
        status = ExportDesign(commandLine.outputFile, commandLine.designFile, &errors, options);
        break;
    case base::CommandLine::Action::Print:
        // An empty printer name makes PrintDesign use the default printer.
        status = PrintDesign(commandLine.designFile, QString(), &errors, options);
        break;
    case base::CommandLine::Action::PrintTo:
        status = PrintDesign(commandLine.designFile, commandLine.printerName, &errors, options);
        break;
    default:
        break;
    }
    if (!errors.isEmpty())
        std::fputs(errors.toLocal8Bit().constData(), stderr);
    // The enum's values are the exit codes 0, 1 and 2.
    return static_cast<int>(status);
}

} // namespace vormica::output
