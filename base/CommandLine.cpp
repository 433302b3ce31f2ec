#include "base/CommandLine.h"

#include "base/NativePath.h"

#include <QFileInfo>

namespace vormica::base {

namespace {

struct OptionRule {
    const char *name;
    CommandLine::Action action;
    QStringList valueNames;
};

constexpr char kSkipUnreadablePicture[] = "--skip-unreadable-picture";

const QList<OptionRule> &Options()
{
    static const QList<OptionRule> options = {
        {"--print", CommandLine::Action::Print, {QStringLiteral("DESIGN")}},
        {"--print-to", CommandLine::Action::PrintTo, {QStringLiteral("PRINTER"), QStringLiteral("DESIGN")}},
        {"--export", CommandLine::Action::Export, {QStringLiteral("OUTPUT"), QStringLiteral("DESIGN")}},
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
    QStringView name = QStringView(arg).mid(arg.startsWith(QStringLiteral("--")) ? 2 : 1);
    if (name.startsWith(u"qmljsdebugger="))
        return 1;
    const qsizetype equals = name.indexOf(u'=');
    if (equals >= 0)
        return kQtOptionsWithValue.contains(name.left(equals)) ? 1 : 0;
    if (kQtOptionsWithValue.contains(name))
        return 2;
    return kQtFlags.contains(name) ? 1 : 0;
}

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
                          "Design printable skins for device cases.\n"
                          "\n"
                          "With no DESIGN, start with a new design.\n"
                          "\n"
                          "  --print DESIGN             print DESIGN on the default printer\n"
                          "  --print-to PRINTER DESIGN  print DESIGN on the printer named PRINTER\n"
                          "  --export OUTPUT DESIGN     write the skin of DESIGN as a picture to OUTPUT\n"
                          "  --skip-unreadable-picture  with the three above: leave out a picture that\n"
                          "                             cannot be decoded instead of failing\n"
                          "  -h, --help                 show this help and exit\n"
                          "      --version              show the version and exit\n")
        .arg(programName);
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    const QString program =
        arguments.isEmpty() ? QStringLiteral("vormica") : QFileInfo(arguments.first()).fileName();

    CommandLine result;
    QString actionOption; // the option that set the action, for messages
    QStringList positional;
    bool optionsEnded = false;

    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        const bool isOption = !optionsEnded && arg.startsWith(u'-') && arg != u"-";
        if (!isOption) {
            positional.append(arg);
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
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

        if (arg == QLatin1String(kSkipUnreadablePicture)) {
            result.skipUnreadablePicture = true;
            continue;
        }

        if (const int qtLength = QtOptionLength(arg); qtLength > 0) {
            i += qtLength - 1;
            continue;
        }

        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals < 0 ? arg : arg.left(equals);
        const OptionRule *rule = nullptr;
        for (const OptionRule &candidate : Options()) {
            if (name == QLatin1String(candidate.name))
                rule = &candidate;
        }
        if (!rule)
            return Failure(program, QStringLiteral("unrecognized option '%1'").arg(name));
        if (!actionOption.isEmpty())
            return Failure(program,
                           QStringLiteral("'%1' cannot be combined with '%2'").arg(name, actionOption));

        QStringList values;
        if (equals >= 0)
            values.append(arg.mid(equals + 1));
        while (values.size() < rule->valueNames.size() && i + 1 < arguments.size())
            values.append(arguments[++i]);
        if (values.size() < rule->valueNames.size()) {
            return Failure(program,
                           QStringLiteral("option '%1' needs %2").arg(name, rule->valueNames.join(u' ')));
        }
        for (qsizetype v = 0; v < values.size(); ++v) {
            if (values[v].isEmpty())
                return Failure(program,
                               QStringLiteral("option '%1': %2 is empty").arg(name, rule->valueNames[v]));
        }

        actionOption = name;
        result.action = rule->action;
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
        default:
            break;
        }
    }

    if (!positional.isEmpty()) {
        if (!actionOption.isEmpty())
            return Failure(
                program,
                QStringLiteral("unexpected argument '%1' after '%2'").arg(positional.first(), actionOption));
        if (positional.size() > 1)
            return Failure(
                program,
                QStringLiteral("only one design file can be opened; unexpected '%1'").arg(positional[1]));
        if (positional.first().isEmpty())
            return Failure(program, QStringLiteral("the design file name is empty"));
        result.designFile = positional.first();
    }
    if (result.skipUnreadablePicture && actionOption.isEmpty())
        return Failure(program, QStringLiteral("'%1' goes with --print, --print-to or --export")
                                    .arg(QLatin1String(kSkipUnreadablePicture)));
    return result;
}

} // namespace vormica::base
