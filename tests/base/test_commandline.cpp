/*
 * Data-driven Qt tests for ParseCommandLine. Each _data slot fills a table of rows, and its
 * partner slot fetches one row, puts a program name in front, parses, and compares the action and
 * the fields it sets. The rows cover options with separate and "=" values, Qt's own options being
 * passed over, error messages and exit codes, file names that must keep their exact bytes through
 * ArgumentsFromArgv and the path helpers, and the export resolution, registration mark and case
 * model options.
 */
#include "base/CommandLine.h"
#include "base/NativePath.h"

#include <QSizeF>
#include <QTest>

using namespace vormica::base;
using Action = CommandLine::Action;

// Registering Action as a metatype lets it serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        // Each newRow streams its values in this column order; an empty string expects the field
        // to be empty.
        QTest::addColumn<QStringList>("arguments"); // after the program name
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("designFile");
        QTest::addColumn<QString>("printerName");
        QTest::addColumn<QString>("outputFile");
        // An empty textPart is always contained, so those rows check the text only through the
        // switch in parse().
        QTest::addColumn<QString>("textPart"); // must appear in `text`

        // No arguments at all still means Run, with an empty design file.
        QTest::newRow("nothing: new design") << QStringList{} << Action::Run << ""
                                             << ""
                                             << ""
                                             << "";
        // A lone file name means run with that design.
        QTest::newRow("design file") << QStringList{"a.vormica"} << Action::Run << "a.vormica"
                                     << ""
                                     << ""
                                     << "";
        // A name with blanks is one list element, so it must come through whole.
        QTest::newRow("design file with blanks")
            << QStringList{"/home/u/My Skins/a b.vormica"} << Action::Run << "/home/u/My Skins/a b.vormica"
            << ""
            << ""
            << "";
        // --print takes the design as the next argument.
        QTest::newRow("print") << QStringList{"--print", "a.vormica"} << Action::Print << "a.vormica"
                               << ""
                               << ""
                               << "";
        // The value may follow an "=" in the same argument instead of being the next one.
        QTest::newRow("print with =") << QStringList{"--print=a.vormica"} << Action::Print << "a.vormica"
                                      << ""
                                      << ""
                                      << "";
        // --print-to takes two values in order, the printer and then the design.
        QTest::newRow("print-to") << QStringList{"--print-to", "Office Laser", "a.vormica"} << Action::PrintTo
                                  << "a.vormica"
                                  << "Office Laser"
                                  << ""
                                  << "";
        QTest::newRow("print-to with =")
            << QStringList{"--print-to=PDF", "a.vormica"} << Action::PrintTo << "a.vormica"
            << "PDF"
            << ""
            << "";
        // --export takes OUTPUT first and then the design.
        QTest::newRow("export") << QStringList{"--export", "out.png", "a.vormica"} << Action::Export
                                << "a.vormica"
                                << ""
                                << "out.png"
                                << "";
        QTest::newRow("export with =")
            << QStringList{"--export=out.png", "a.vormica"} << Action::Export << "a.vormica"
            << ""
            << "out.png"
            << "";
        // After "--" every argument is a file, even one that looks like an option.
        QTest::newRow("-- ends the options") << QStringList{"--", "--print"} << Action::Run << "--print"
                                             << ""
                                             << ""
                                             << "";
        // A lone "-" is taken as a file name, not as an option.
        QTest::newRow("lone dash is a file") << QStringList{"-"} << Action::Run << "-"
                                             << ""
                                             << ""
                                             << "";

        // Qt's own options are passed over together with the values they take, so "offscreen" and
        // "fusion" are not read as the design; "-reverse" takes none.
        QTest::newRow("Qt options passed over")
            << QStringList{"-platform", "offscreen", "--style", "fusion", "-reverse", "a.vormica"}
            << Action::Run << "a.vormica"
            << ""
            << ""
            << "";
        QTest::newRow("Qt option with =")
            << QStringList{"-style=fusion", "--print", "a.vormica"} << Action::Print << "a.vormica"
            << ""
            << ""
            << "";
        // The value of -session must be skipped as well, leaving no design file.
        QTest::newRow("Qt option value is not the design")
            << QStringList{"-session", "abc123"} << Action::Run << ""
            << ""
            << ""
            << "";

        QTest::newRow("help") << QStringList{"--help"} << Action::Help << ""
                              << ""
                              << ""
                              << "Usage: vormica";
        // -h gives the same help, which documents the PRINTER value of --print-to.
        QTest::newRow("-h") << QStringList{"-h"} << Action::Help << ""
                            << ""
                            << ""
                            << "--print-to PRINTER";
        // --help wins over a design given before it, and the design field stays empty.
        QTest::newRow("help after a file") << QStringList{"a.vormica", "--help"} << Action::Help << ""
                                           << ""
                                           << ""
                                           << "Usage:";
        // VORMICA_VERSION comes from the build; the version text must contain it.
        QTest::newRow("version") << QStringList{"--version"} << Action::Version << ""
                                 << ""
                                 << "" << QStringLiteral(VORMICA_VERSION);

        // The error quotes the option as it was given.
        QTest::newRow("unknown long option") << QStringList{"--bogus"} << Action::Error << ""
                                             << ""
                                             << ""
                                             << "unrecognized option '--bogus'";
        QTest::newRow("unknown short option") << QStringList{"-x", "a.vormica"} << Action::Error << ""
                                              << ""
                                              << ""
                                              << "unrecognized option '-x'";
        // Qt options match whole names only, so a longer name is unknown.
        QTest::newRow("near miss of a Qt option") << QStringList{"-platforms", "x"} << Action::Error << ""
                                                  << ""
                                                  << ""
                                                  << "unrecognized option '-platforms'";
        QTest::newRow("unknown option with value") << QStringList{"--colour=red"} << Action::Error << ""
                                                   << ""
                                                   << ""
                                                   << "'--colour'";
        // An unknown option earlier in the list is reported even though --help follows it.
        QTest::newRow("unknown before help") << QStringList{"--bogus", "--help"} << Action::Error << ""
                                             << ""
                                             << ""
                                             << "--bogus";
        // --print with nothing after it reports the value it needs.
        QTest::newRow("print without file") << QStringList{"--print"} << Action::Error << ""
                                            << ""
                                            << ""
                                            << "'--print' needs DESIGN";
        QTest::newRow("print-to without file") << QStringList{"--print-to", "P"} << Action::Error << ""
                                               << ""
                                               << ""
                                               << "'--print-to' needs PRINTER DESIGN";
        QTest::newRow("export without design") << QStringList{"--export", "out.png"} << Action::Error << ""
                                               << ""
                                               << ""
                                               << "needs OUTPUT DESIGN";
        // "--print=" supplies an empty value, which is reported differently from a missing one.
        QTest::newRow("print with empty file") << QStringList{"--print="} << Action::Error << ""
                                               << ""
                                               << ""
                                               << "DESIGN is empty";
        // An empty printer name is an error even though a design follows.
        QTest::newRow("empty printer name")
            << QStringList{"--print-to", "", "a.vormica"} << Action::Error << ""
            << ""
            << ""
            << "PRINTER is empty";
        // An empty argument as the design is an error, not the new-design case.
        QTest::newRow("empty design file") << QStringList{""} << Action::Error << ""
                                           << ""
                                           << ""
                                           << "design file name is empty";
        // Only one design file is allowed; the second is the one reported.
        QTest::newRow("two design files") << QStringList{"a.vormica", "b.vormica"} << Action::Error << ""
                                          << ""
                                          << ""
                                          << "unexpected 'b.vormica'";
        QTest::newRow("print and a second file")
            << QStringList{"--print", "a.vormica", "b.vormica"} << Action::Error << ""
            << ""
            << ""
            << "'b.vormica'";
        // In either order the message quotes b.vormica, the file that is not --print's.
        QTest::newRow("file then print")
            << QStringList{"b.vormica", "--print", "a.vormica"} << Action::Error << ""
            << ""
            << ""
            << "'b.vormica'";
        // The message names the later action and the one it clashes with.
        QTest::newRow("two actions") << QStringList{"--print", "a", "--export", "o.png", "d"} << Action::Error
                                     << ""
                                     << ""
                                     << ""
                                     << "'--export' cannot be combined with '--print'";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, designFile);
        QFETCH(QString, printerName);
        QFETCH(QString, outputFile);
        QFETCH(QString, textPart);

        // ParseCommandLine takes the whole argument list with the program name first, so one is
        // put in front.
        arguments.prepend(QStringLiteral("/usr/bin/vormica"));
        const CommandLine result = ParseCommandLine(arguments);
        QCOMPARE(result.action, action);
        QCOMPARE(result.designFile, designFile);
        QCOMPARE(result.printerName, printerName);
        QCOMPARE(result.outputFile, outputFile);
        // QVERIFY2 prints the whole text when the part is missing.
        QVERIFY2(result.text.contains(textPart), qPrintable(result.text));

        // Errors must exit with 2, end at once, start with the program name and point to --help;
        // help and version exit with 0 and end in a newline.
        switch (action) {
        case Action::Error:
            QCOMPARE(result.ExitCode(), 2);
            QVERIFY(result.EndsAtOnce());
            QVERIFY2(result.text.startsWith(QStringLiteral("vormica: ")), qPrintable(result.text));
            QVERIFY(result.text.contains(QStringLiteral("--help")));
            break;
        case Action::Help:
        case Action::Version:
            QCOMPARE(result.ExitCode(), 0);
            QVERIFY(result.EndsAtOnce());
            QVERIFY(result.text.endsWith(u'\n'));
            break;
        default:
            // In these rows the default covers Run, Print, PrintTo and Export, which go on to do
            // work and carry no text.
            QVERIFY(!result.EndsAtOnce());
            QVERIFY(result.text.isEmpty());
            break;
        }
    }

    // File names are bytes: every argument turns back into the bytes it came
    // as, UTF-8 or not, and shows readably.
    void argumentsKeepTheirBytes_data()
    {
        // Raw argument bytes, as the system passes them in argv.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QByteArray("design.vormica") << QStringLiteral("design.vormica");
        QTest::newRow("utf-8") << QByteArray("d\xc3\xa9sign") << QStringLiteral("d\u00e9sign");
        // A byte that cannot start valid UTF-8 shows as one replacement character.
        QTest::newRow("latin-1") << QByteArray("d\xe9sign") << QStringLiteral("d\uFFFDsign");
        // A sequence cut short shows one replacement character per leftover byte.
        QTest::newRow("cut utf-8 sequence") << QByteArray("a\xe2\x82") << QStringLiteral("a\uFFFD\uFFFD");
        // An overlong form is not decoded: each of its bytes shows as a replacement.
        QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\uFFFD\uFFFD");
        QTest::newRow("encoded surrogate")
            << QByteArray("\xed\xb2\x80") << QStringLiteral("\uFFFD\uFFFD\uFFFD");
        // A valid four-byte sequence shows as the same character.
        QTest::newRow("four-byte utf-8")
            << QByteArray("\xf0\x9f\x98\x80") << QString::fromUtf8("\xf0\x9f\x98\x80");
        // Four stray high bytes give four replacement characters.
        QTest::newRow("every high byte")
            << QByteArray("\x80\xbf\xfe\xff") << QString(4, QChar::ReplacementCharacter);
    }
    void argumentsKeepTheirBytes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        const QByteArray option("--print");
        // No row's bytes hold a zero byte, so constData ends each argument exactly where the row's
        // bytes end.
        const char *argv[] = {"vormica", option.constData(), bytes.constData()};
        const CommandLine line = ParseCommandLine(ArgumentsFromArgv(3, argv));
        QCOMPARE(line.action, Action::Print);
        // Whatever the encoding, the stored design file must convert back to the very bytes given.
        QCOMPARE(NativeFromPath(line.designFile), bytes);
        QCOMPARE(DisplayPath(line.designFile), shown);
        // QtCanName is expected true exactly when the bytes survive a UTF-8 decode and re-encode,
        // which here holds for the ascii, utf-8 and four-byte rows.
        QCOMPARE(QtCanName(line.designFile), QString::fromUtf8(bytes).toUtf8() == bytes);
        // A message that quotes it shows it readably.
        const char *twice[] = {"vormica", bytes.constData(), bytes.constData()};
        // The same file twice is an error whose message quotes the argument.
        const CommandLine error = ParseCommandLine(ArgumentsFromArgv(3, twice));
        QVERIFY(error.text.contains(shown));
    }

    void skipUnreadablePicture_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("skip");
        // Without the flag, skipUnreadablePicture stays false.
        QTest::newRow("not given") << QStringList{"--export", "o.png", "d"} << Action::Export << false;
        QTest::newRow("before export")
            << QStringList{"--skip-unreadable-picture", "--export", "o.png", "d"} << Action::Export << true;
        // The flag may come before or after the action and its values.
        QTest::newRow("after export")
            << QStringList{"--export", "o.pdf", "d", "--skip-unreadable-picture"} << Action::Export << true;
        QTest::newRow("print") << QStringList{"--print", "d", "--skip-unreadable-picture"} << Action::Print
                               << true;
        QTest::newRow("print-to") << QStringList{"--skip-unreadable-picture", "--print-to", "P", "d"}
                                  << Action::PrintTo << true;
        // The window keeps a picture it cannot show; the flag would mean nothing there.
        QTest::newRow("with a design only")
            << QStringList{"--skip-unreadable-picture", "d"} << Action::Error << false;
        // The flag with no action at all is an error too.
        QTest::newRow("alone") << QStringList{"--skip-unreadable-picture"} << Action::Error << false;
    }

    void skipUnreadablePicture()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(bool, skip);
        arguments.prepend(QStringLiteral("vormica"));
        const CommandLine result = ParseCommandLine(arguments);
        QCOMPARE(result.action, action);
        // For an error only the message is checked; the flag field means nothing then.
        if (action == Action::Error)
            QVERIFY2(result.text.contains(QStringLiteral("'--skip-unreadable-picture' goes with")),
                     qPrintable(result.text));
        else
            QCOMPARE(result.skipUnreadablePicture, skip);
        // Checked in every row: the help text must list the flag.
        QVERIFY(
            CommandLineHelp(QStringLiteral("vormica")).contains(QStringLiteral("--skip-unreadable-picture")));
    }

    void printOutputOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<QString>("message"); // part of the error, for Error
        // dpi 0 is what a result without --dpi must carry, and message stays empty on success
        // rows.
        QTest::newRow("png at 300 dpi") << QStringList{"--export", "o.png", "d", "--dpi", "300"} << Action::Export
                                        << 300 << false << QString();
        // The .png check ignores case, so o.PNG counts.
        QTest::newRow("dpi first, =") << QStringList{"--dpi=1200", "--export", "o.PNG", "d"} << Action::Export
                                      << 1200 << false << QString();
        // 72 and 1200 are accepted; 71 and 1201 in the next rows are not.
        QTest::newRow("lowest") << QStringList{"--export", "o.png", "d", "--dpi", "72"} << Action::Export << 72
                                << false << QString();
        QTest::newRow("below") << QStringList{"--export", "o.png", "d", "--dpi", "71"} << Action::Error << 0
                               << false << "'71' is not a whole number from 72 to 1200";
        QTest::newRow("above") << QStringList{"--export", "o.png", "d", "--dpi", "1201"} << Action::Error << 0
                               << false << "from 72 to 1200";
        // 3e2 is 300 as a float but is rejected: only plain whole numbers are read.
        QTest::newRow("not a number") << QStringList{"--export", "o.png", "d", "--dpi", "3e2"} << Action::Error
                                      << 0 << false << "not a whole number";
        // --dpi is refused for a .pdf OUTPUT and for printing.
        QTest::newRow("for a pdf") << QStringList{"--export", "o.pdf", "d", "--dpi", "300"} << Action::Error << 0
                                   << false << "goes with a .png OUTPUT";
        QTest::newRow("printing") << QStringList{"--print", "d", "--dpi", "300"} << Action::Error << 0 << false
                                  << "'--dpi' needs '--export OUTPUT.png'";
        // --registration-marks is accepted with --print-to and with an export to .svg, before or
        // after the action.
        QTest::newRow("marks on a print") << QStringList{"--registration-marks", "--print-to", "P", "d"}
                                          << Action::PrintTo << 0 << true << QString();
        QTest::newRow("marks on a cut line") << QStringList{"--export", "o.svg", "d", "--registration-marks"}
                                             << Action::Export << 0 << true << QString();
        // With no print or export action the flag is an error.
        QTest::newRow("marks alone") << QStringList{"--registration-marks", "d"} << Action::Error << 0 << false
                                     << "'--registration-marks' goes with";
    }

    void printOutputOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(int, dpi);
        QFETCH(bool, marks);
        QFETCH(QString, message);
        arguments.prepend(QStringLiteral("vormica"));
        const CommandLine result = ParseCommandLine(arguments);
        QCOMPARE(result.action, action);
        if (action == Action::Error) {
            QVERIFY2(result.text.contains(message), qPrintable(result.text));
            return;
        }
        // Compared only on success; every success row here uses the design d.
        QCOMPARE(result.dotsPerInch, dpi);
        QCOMPARE(result.registrationMarks, marks);
        QCOMPARE(result.designFile, QStringLiteral("d"));
    }

    void caseModelOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<double>("radius");
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("textPart"); // must appear in `text`
        // A default QSizeF is invalid, marking rows whose size is not compared.
        const QSizeF none;
        QTest::newRow("list") << QStringList{"--list-case-models"} << Action::ListCaseModels << "" << none
                              << 0.0 << ""
                              << "";
        QTest::newRow("add") << QStringList{"--add-case-model", "My phone", "--size", "150x72"}
                             << Action::AddCaseModel << "My phone" << QSizeF(150, 72) << 0.0 << ""
                             << "";
        // Options come in any order, with or without "="; X may be upper case and sides may have
        // decimals.
        QTest::newRow("add, all options, any order")
            << QStringList{"--corner-radius=8.5", "--outline", "p.svg", "--add-case-model=P",
                           "--size=146.5X70.25"}
            << Action::AddCaseModel << "P" << QSizeF(146.5, 70.25) << 8.5 << "p.svg"
            << "";
        // The multiplication sign is accepted as the separator too.
        QTest::newRow("times sign") << QStringList{"--add-case-model", "P", "--size", "96×52"}
                                    << Action::AddCaseModel << "P" << QSizeF(96, 52) << 0.0 << ""
                                    << "";
        // --add-case-model without --size is an error.
        QTest::newRow("no size") << QStringList{"--add-case-model", "P"} << Action::Error << "" << none << 0.0
                                 << ""
                                 << "needs '--size WIDTHxHEIGHT'";
        QTest::newRow("size without model")
            << QStringList{"--size", "1x2"} << Action::Error << "" << none << 0.0 << ""
            << "'--size' needs '--add-case-model'";
        // A second --size is an error rather than overriding the first.
        QTest::newRow("size given twice")
            << QStringList{"--add-case-model", "P", "--size", "1x2", "--size", "3x4"} << Action::Error << ""
            << none << 0.0 << ""
            << "given twice";
        QTest::newRow("size not a number") << QStringList{"--add-case-model", "P", "--size", "wide x 72"}
                                           << Action::Error << "" << none << 0.0 << ""
                                           << "not WIDTHxHEIGHT";
        // A single number is not WIDTHxHEIGHT.
        QTest::newRow("size with one side") << QStringList{"--add-case-model", "P", "--size", "150"}
                                            << Action::Error << "" << none << 0.0 << ""
                                            << "not WIDTHxHEIGHT";
        // A comma decimal makes the size unreadable.
        QTest::newRow("comma decimal") << QStringList{"--add-case-model", "P", "--size", "150,5x72"}
                                       << Action::Error << "" << none << 0.0 << ""
                                       << "not WIDTHxHEIGHT";
        QTest::newRow("radius not a number")
            << QStringList{"--add-case-model", "P", "--size", "1x2", "--corner-radius", "8mm"}
            << Action::Error << "" << none << 0.0 << ""
            << "not a number";
        // --corner-radius needs --add-case-model even beside another case-model action.
        QTest::newRow("radius with list") << QStringList{"--list-case-models", "--corner-radius", "2"}
                                          << Action::Error << "" << none << 0.0 << ""
                                          << "needs '--add-case-model'";
        // Listing and adding in one call clash.
        QTest::newRow("add and list")
            << QStringList{"--list-case-models", "--add-case-model", "P", "--size", "1x2"} << Action::Error
            << "" << none << 0.0 << ""
            << "cannot be combined";
        // A design file cannot follow --add-case-model.
        QTest::newRow("add and a design")
            << QStringList{"--add-case-model", "P", "--size", "1x2", "a.vormica"} << Action::Error << ""
            << none << 0.0 << ""
            << "unexpected argument";
        // "--add-case-model=" gives an empty NAME, which is an error.
        QTest::newRow("empty name") << QStringList{"--add-case-model=", "--size", "1x2"} << Action::Error
                                    << "" << none << 0.0 << ""
                                    << "NAME is empty";
    }

    // Sizes are read with "." whatever the locale, so scripts work everywhere;
    // whether they make a case is the command's to say.
    void caseModelOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, name);
        QFETCH(QSizeF, size);
        QFETCH(double, radius);
        QFETCH(QString, outline);
        QFETCH(QString, textPart);
        arguments.prepend(QStringLiteral("vormica"));
        const CommandLine result = ParseCommandLine(arguments);
        QCOMPARE(result.action, action);
        QVERIFY2(result.text.contains(textPart), qPrintable(result.text));
        // Error rows stop after the text check.
        if (action == Action::Error)
            return;
        // A case-model action goes on to run rather than ending at once.
        QVERIFY(!result.EndsAtOnce());
        QCOMPARE(result.caseModelName, name);
        // Only rows with a valid size compare the millimetre sides; the list row skips them.
        if (size.isValid()) {
            QCOMPARE(result.caseWidthMm, size.width());
            QCOMPARE(result.caseHeightMm, size.height());
        }
        // Without the options the radius is expected 0 and the outline file empty.
        QCOMPARE(result.cornerRadiusMm, radius);
        QCOMPARE(result.outlineFile, outline);
    }
};

// Runs the slots without a GUI application object; the moc include supplies the meta-object code
// for this class, which is declared only in this file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
