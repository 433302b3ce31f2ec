#pragma once

#include <QString>
#include <QStringList>

namespace vormica::base {

// What the command line asks for. Parsing has no side effects, so it can run
// before the application object exists (--help must work without a display).
struct CommandLine {
    enum class Action {
        Run,            // start normally: open `designFile`, or a new empty design
        Print,          // print `designFile` on the default printer and end
        PrintTo,        // print `designFile` on `printerName` and end
        Export,         // write `designFile` as a picture to `outputFile` without a window
        AddCaseModel,   // add `caseModelName` to the user's case models, print its index
        ListCaseModels, // print index, name and real size of every case model
        Help,           // write `text` to stdout, exit 0
        Version,        // write `text` to stdout, exit 0
        Error,          // write `text` to stderr, exit 2
    };

    Action action = Action::Run;
    QString designFile;
    QString printerName;
    QString outputFile;
    QString text;
    // --skip-unreadable-picture: Print, PrintTo and Export leave out a picture
    // that cannot be decoded instead of failing.
    bool skipUnreadablePicture = false;
    // --registration-marks: Print, PrintTo and Export (PDF and SVG) add the
    // three marks a cutting plotter finds the page by.
    bool registrationMarks = false;
    // --dpi N with --export OUTPUT.png: the picture at N dots per inch of the
    // printed page instead of the skin raster; 0 when not given.
    int dotsPerInch = 0;
    static constexpr int kMinDotsPerInch = 72;
    static constexpr int kMaxDotsPerInch = 1200;
    // --add-case-model: sizes in mm as given (checked when the model is made).
    QString caseModelName;
    double caseWidthMm = 0.0;
    double caseHeightMm = 0.0;
    double cornerRadiusMm = 0.0;
    QString outlineFile; // an SVG drawing of the outline

    // The process exit status for Help, Version and Error.
    int ExitCode() const { return action == Action::Error ? 2 : 0; }
    // True when the program ends after writing `text`.
    bool EndsAtOnce() const
    {
        return action == Action::Help || action == Action::Version || action == Action::Error;
    }
};

// Parses the arguments as QCoreApplication::arguments() gives them (the
// program name first):
//   vormica [DESIGN]
//   vormica --print DESIGN
//   vormica --print-to PRINTER DESIGN
//   vormica --export OUTPUT DESIGN
//   vormica --export OUTPUT.png DESIGN --dpi N
//   (--skip-unreadable-picture and --registration-marks may go with the last three)
//   vormica --add-case-model NAME --size WIDTHxHEIGHT [--corner-radius MM] [--outline FILE.svg]
//   vormica --list-case-models
//   vormica --help | -h | --version
// "--option=value" gives an option its first value; "--" ends the options.
// Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed over,
// so the raw argv can be parsed before the Qt application object exists.
CommandLine ParseCommandLine(const QStringList &arguments);

// The program's arguments as ParseCommandLine takes them, each file name kept
// byte for byte whatever the locale (NativePath.h).
QStringList ArgumentsFromArgv(int argc, const char *const *argv);

// The --help text for the given program name.
QString CommandLineHelp(const QString &programName);

} // namespace vormica::base
