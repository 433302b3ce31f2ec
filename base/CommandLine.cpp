/*
 * Turns the program's argument list into a CommandLine value, with no side effects. A table of
 * option rules says how many values each option takes and whether it chooses the action or only
 * qualifies one. ParseCommandLine walks the arguments once, passing over Qt's own options and
 * collecting positional arguments. After the loop it checks that the qualifiers, the positional
 * arguments and the two standalone flags fit the chosen action. Each rejected argument becomes an
 * Error result built by Failure; --help and --version return as soon as they are met.
 */
#include "base/CommandLine.h"

#include "base/NativePath.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace vormica::base {

namespace {

// One option the parser knows: its spelling, the action it selects when it is not a qualifier, and
// the names of its values, which set how many following arguments it consumes and appear in
// messages.
struct OptionRule {
    const char *name;
    CommandLine::Action action;
    QStringList valueNames;
    // Set for the options that only qualify another: the action they belong to.
    std::optional<CommandLine::Action> qualifies = std::nullopt;
};

// These two flags take no value and may be repeated. They are matched before the rule table, and
// the actions they may go with are checked after the loop.
constexpr char kSkipUnreadablePicture[] = "--skip-unreadable-picture";
constexpr char kRegistrationMarks[] = "--registration-marks";

// Built once, on first use. Names are compared whole with the part of an argument before any '=',
// so an abbreviation such as "--exp" is not accepted.
const QList<OptionRule> &Options()
{
    static const QList<OptionRule> options = {
        {"--print", CommandLine::Action::Print, {QStringLiteral("DESIGN")}},
        {"--print-to", CommandLine::Action::PrintTo, {QStringLiteral("PRINTER"), QStringLiteral("DESIGN")}},
        {"--export", CommandLine::Action::Export, {QStringLiteral("OUTPUT"), QStringLiteral("DESIGN")}},
        {"--add-case-model", CommandLine::Action::AddCaseModel, {QStringLiteral("NAME")}},
        {"--list-case-models", CommandLine::Action::ListCaseModels, {}},
        {"--size",
         CommandLine::Action::AddCaseModel,
         {QStringLiteral("WIDTHxHEIGHT")},
         CommandLine::Action::AddCaseModel},
        {"--corner-radius",
         CommandLine::Action::AddCaseModel,
         {QStringLiteral("MM")},
         CommandLine::Action::AddCaseModel},
        {"--outline",
         CommandLine::Action::AddCaseModel,
         {QStringLiteral("FILE.svg")},
         CommandLine::Action::AddCaseModel},
        {"--dpi", CommandLine::Action::Export, {QStringLiteral("N")}, CommandLine::Action::Export},
    };
    return options;
}

// Qt's own application options. The command line is parsed before the Qt
// application object takes them out, so they are passed over here.
const QStringList kQtOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
    QStringLiteral("style"),           QStringLiteral("stylesheet"),
    QStringLiteral("display"),         QStringLiteral("geometry"),
};
const QStringList kQtFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),
};

// The number of arguments a Qt option at `arg` takes up (0: not a Qt option).
int QtOptionLength(const QString &arg)
{
    // One or two leading dashes are accepted, so "-style" and "--style" name the same option.
    QStringView name = QStringView(arg).mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    if (name.startsWith(u"qmljsdebugger="))
        return 1;
    // With an inline value ("-style=fusion") the option takes one argument. A flag written with
    // '=', such as "-reverse=x", gives 0 and then fails later as an unrecognized option.
    const qsizetype equals = name.indexOf(u'=');
    if (equals >= 0)
        return kQtOptionsWithValue.contains(name.left(equals)) ? 1 : 0;
    // Without '=', an option that takes a value also swallows the next argument: "-platform
    // offscreen" gives 2.
    if (kQtOptionsWithValue.contains(name))
        return 2;
    return kQtFlags.contains(name) ? 1 : 0;
}

// A length in millimetres as written on a command line: digits with "." as
// the decimal point, whatever the locale.
std::optional<double> ParseMillimetres(const QString &text)
{
    // Accepts forms like "150", "150.", ".5" and a leading sign. A comma decimal or an exponent
    // fails here instead of being read by some locale's rules.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!number.match(text.trimmed()).hasMatch())
        return std::nullopt;
    // The C locale reads "72.5" as 72.5 whatever the user's locale. A negative value passes this
    // function.
    return QLocale::c().toDouble(text.trimmed());
}

// With program "vormica" and message "unrecognized option '--foo'", the text is "vormica:
// unrecognized option '--foo'", followed by a line pointing to --help.
CommandLine Failure(const QString &program, const QString &message)
{
    CommandLine result;
    result.action = CommandLine::Action::Error;
    // Arguments quoted in the message may hold bytes kept from a file name.
    result.text =
        DisplayPath(QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, message));
    return result;
}

} // namespace

QStringList ArgumentsFromArgv(int argc, const char *const *argv)
{
    QStringList arguments;
    // Argument 0, the program's path, is converted as well, since ParseCommandLine takes its file
    // name for messages.
    for (int i = 0; i < argc; ++i)
        arguments << PathFromNative(QByteArray(argv[i]));
    return arguments;
}

QString CommandLineHelp(const QString &programName)
{
    return QStringLiteral("Usage: %1 [DESIGN]\n"
                          "  or:  %1 --print DESIGN\n"
                          "  or:  %1 --print-to PRINTER DESIGN\n"
                          "  or:  %1 --export OUTPUT DESIGN\n"
                          "  or:  %1 --export OUTPUT.png DESIGN --dpi N\n"
                          "  or:  %1 --add-case-model NAME --size WIDTHxHEIGHT [--corner-radius MM]\n"
                          "                 [--outline FILE.svg]\n"
                          "  or:  %1 --list-case-models\n"
                          "Design printable skins for device cases.\n"
                          "\n"
                          "With no DESIGN, start with a new design.\n"
                          "\n"
                          "  --print DESIGN             print DESIGN on the default printer\n"
                          "  --print-to PRINTER DESIGN  print DESIGN on the printer named PRINTER\n"
                          "  --export OUTPUT DESIGN     write the skin of DESIGN to OUTPUT: .png the skin\n"
                          "                             raster, .pdf the printed page, .svg its cut line\n"
                          "    --dpi N                  with OUTPUT.png: the skin as printed at N dots\n"
                          "                             per inch (72 to 1200)\n"
                          "  --skip-unreadable-picture  with the three above: leave out a picture that\n"
                          "                             cannot be decoded instead of failing\n"
                          "  --registration-marks       with the three above: add three marks a cutting\n"
                          "                             plotter finds the page by\n"
                          "  --add-case-model NAME      add a case model of your own, print its index\n"
                          "    --size WIDTHxHEIGHT      its real size in millimetres, e.g. 150x72\n"
                          "    --corner-radius MM       the rounding of its corners (default 0)\n"
                          "    --outline FILE.svg       its outline, drawn in FILE.svg, at that width\n"
                          "  --list-case-models         print index, name and size of every case model\n"
                          "  -h, --help                 show this help and exit\n"
                          "      --version              show the version and exit\n")
        .arg(programName);
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    // Messages use the file name of argument 0, so "/usr/bin/vormica" gives "vormica". An empty
    // list falls back to the fixed name.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("vormica") : QFileInfo(arguments.first()).fileName();

    CommandLine result;
    QString actionOption;  // the option that set the action, for messages
    QStringList qualified; // the qualifying options given
    QStringList positional;
    // Set by "--". After it every argument, even one like "-x", counts as positional.
    bool optionsEnded = false;

    // Starts at 1 to pass over the program path. `i` also moves forward inside the loop when an
    // option consumes the arguments that follow it.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        // A lone "-" is treated as positional, not as an option.
        const bool isOption = !optionsEnded && arg.startsWith(u'-') && arg != u"-";
        if (!isOption) {
            positional.append(arg);
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        // Help returns at once, so nothing after it is checked. Options before it have already
        // passed their own checks.
        if (arg == u"--help" || arg == u"-h") {
            CommandLine help;
            help.action = CommandLine::Action::Help;
            help.text = CommandLineHelp(program);
            return help;
        }
        if (arg == u"--version") {
            CommandLine version;
            version.action = CommandLine::Action::Version;
            version.text =
                QStringLiteral("%1 (Brevant Duzev) %2\n").arg(program, QStringLiteral(VORMICA_VERSION));
            return version;
        }

        // The flags are only recorded here. Whether the action allows them is checked after the
        // loop, so they may come before or after the action option.
        if (arg == QLatin1String(kSkipUnreadablePicture)) {
            result.skipUnreadablePicture = true;
            continue;
        }
        if (arg == QLatin1String(kRegistrationMarks)) {
            result.registrationMarks = true;
            continue;
        }

        // A Qt option is skipped together with its value: for "-platform offscreen" the length is
        // 2, and `i` moves past "offscreen".
        if (const int qtLength = QtOptionLength(arg); qtLength > 0) {
            i += qtLength - 1;
            continue;
        }

        // An inline value is split off: "--export=out.png" gives the name "--export" and the first
        // value "out.png". The second value, DESIGN, still comes from the next argument.
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        const OptionRule *rule = nullptr;
        for (const OptionRule &candidate : Options()) {
            if (name == QLatin1String(candidate.name))
                rule = &candidate;
        }
        if (!rule)
            return Failure(program, QStringLiteral("unrecognized option '%1'").arg(name));
        // Each qualifier may appear once. An action option may appear only once and excludes every
        // other action option, so "--print a --print b" fails too.
        if (rule->qualifies) {
            if (qualified.contains(name))
                return Failure(program, QStringLiteral("option '%1' given twice").arg(name));
            qualified.append(name);
        } else if (!actionOption.isEmpty()) {
            return Failure(program,
                           QStringLiteral("'%1' cannot be combined with '%2'").arg(name, actionOption));
        }

        QStringList values;
        if (equals >= 0)
            values.append(arg.mid(equals + 1));
        // The following arguments are taken as values whatever they look like. So "--print --help"
        // takes "--help" as the design file and does not show help.
        while (values.size() < rule->valueNames.size() && i + 1 < arguments.size())
            values.append(arguments[++i]);
        // When the arguments run out, the message lists the value names, e.g. "option '--print-to'
        // needs PRINTER DESIGN".
        if (values.size() < rule->valueNames.size()) {
            return Failure(program,
                           QStringLiteral("option '%1' needs %2").arg(name, rule->valueNames.join(u' ')));
        }
        // An empty argument such as "" is refused as a value, and the message names which value it
        // was.
        for (qsizetype v = 0; v < values.size(); ++v) {
            if (values[v].isEmpty())
                return Failure(program,
                               QStringLiteral("option '%1': %2 is empty").arg(name, rule->valueNames[v]));
        }

        if (rule->qualifies) {
            if (name == u"--size") {
                // Needs exactly one separator ('x', 'X' or '×') between two non-empty parts.
                // "150x72" gives width 150 and height 72; "150x72x3" does not match. Spaces around
                // each part are trimmed by ParseMillimetres, so "150 x 72" is accepted.
                static const QRegularExpression size(QStringLiteral("^([^xX×]+)[xX×]([^xX×]+)$"));
                const QRegularExpressionMatch m = size.match(values[0]);
                const std::optional<double> w = m.hasMatch() ? ParseMillimetres(m.captured(1)) : std::nullopt;
                const std::optional<double> h = m.hasMatch() ? ParseMillimetres(m.captured(2)) : std::nullopt;
                if (!w || !h)
                    return Failure(program,
                                   QStringLiteral("option '--size': '%1' is not WIDTHxHEIGHT in millimetres")
                                       .arg(values[0]));
                result.caseWidthMm = *w;
                result.caseHeightMm = *h;
            } else if (name == u"--corner-radius") {
                const std::optional<double> r = ParseMillimetres(values[0]);
                if (!r)
                    return Failure(
                        program,
                        QStringLiteral("option '--corner-radius': '%1' is not a number of millimetres")
                            .arg(values[0]));
                result.cornerRadiusMm = *r;
            } else if (name == u"--dpi") {
                bool ok = false;
                // Only a whole number in the range is accepted: "300" passes, while "300.5" and
                // "50" fail.
                const int dpi = values[0].trimmed().toInt(&ok);
                if (!ok || dpi < CommandLine::kMinDotsPerInch || dpi > CommandLine::kMaxDotsPerInch)
                    return Failure(program, QStringLiteral("option '--dpi': '%1' is not a whole number from %2 to %3")
                                                .arg(values[0])
                                                .arg(CommandLine::kMinDotsPerInch)
                                                .arg(CommandLine::kMaxDotsPerInch));
                result.dotsPerInch = dpi;
            } else {
                // The remaining qualifier is --outline. Its file name is stored here without
                // opening the file.
                result.outlineFile = values[0];
            }
            continue;
        }
        // Recording the option makes any later action option fail, and its name appears in later
        // messages.
        actionOption = name;
        result.action = rule->action;
        // Values map by position to the usage forms. --print-to PRINTER DESIGN puts values[0] in
        // printerName and values[1] in designFile. --list-case-models has no values and falls to
        // the default case.
        switch (rule->action) {
        case CommandLine::Action::Print:
            result.designFile = values[0];
            break;
        case CommandLine::Action::PrintTo:
            result.printerName = values[0];
            result.designFile = values[1];
            break;
        case CommandLine::Action::Export:
            result.outputFile = values[0];
            result.designFile = values[1];
            break;
        case CommandLine::Action::AddCaseModel:
            result.caseModelName = values[0];
            break;
        default:
            break;
        }
    }

    // Qualifiers are checked only now because they may come before their action: "--size 150x72
    // --add-case-model Phone" is accepted.
    for (const QString &option : qualified) {
        if (option == u"--dpi") {
            // --dpi goes only with --export, and only when OUTPUT ends in ".png" in any letter
            // case, so "OUT.PNG" passes.
            if (result.action != CommandLine::Action::Export)
                return Failure(program, QStringLiteral("option '--dpi' needs '--export OUTPUT.png'"));
            if (!result.outputFile.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
                return Failure(program, QStringLiteral("option '--dpi' goes with a .png OUTPUT"));
        } else if (result.action != CommandLine::Action::AddCaseModel) {
            return Failure(program, QStringLiteral("option '%1' needs '--add-case-model'").arg(option));
        }
    }
    // --size is the one required qualifier of --add-case-model. The corner radius keeps its
    // default of 0 when not given.
    if (result.action == CommandLine::Action::AddCaseModel && !qualified.contains(QStringLiteral("--size")))
        return Failure(program, QStringLiteral("option '--add-case-model' needs '--size WIDTHxHEIGHT'"));

    // A positional design file belongs only to the plain Run form. With any action option,
    // --list-case-models included, it is an error.
    if (!positional.isEmpty()) {
        if (!actionOption.isEmpty())
            return Failure(
                program,
                QStringLiteral("unexpected argument '%1' after '%2'").arg(positional.first(), actionOption));
        if (positional.size() > 1)
            return Failure(
                program,
                QStringLiteral("only one design file can be opened; unexpected '%1'").arg(positional[1]));
        // An empty argument, for example one given after "--", is not accepted as a file name.
        if (positional.first().isEmpty())
            return Failure(program, QStringLiteral("the design file name is empty"));
        result.designFile = positional.first();
    }
    // Both flags need one of the three output actions. An empty actionOption means Run, where they
    // are refused as well.
    if (result.skipUnreadablePicture &&
        (actionOption.isEmpty() || result.action == CommandLine::Action::AddCaseModel ||
         result.action == CommandLine::Action::ListCaseModels))
        return Failure(program, QStringLiteral("'%1' goes with --print, --print-to or --export")
                                    .arg(QLatin1String(kSkipUnreadablePicture)));
    if (result.registrationMarks &&
        (actionOption.isEmpty() || result.action == CommandLine::Action::AddCaseModel ||
         result.action == CommandLine::Action::ListCaseModels))
        return Failure(program, QStringLiteral("'%1' goes with --print, --print-to or --export")
                                    .arg(QLatin1String(kRegistrationMarks)));
    return result;
}

} // namespace vormica::base
