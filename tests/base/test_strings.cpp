/*
 * Exercises the localized-string layer. StringTable::Parse turns tab-separated id and text bytes
 * into a lookup. StringTables loads each language's program and framework tables from a folder and
 * resolves an id with fallback to English. LoadLocalizedString reads the embedded tables for the
 * language forced through SelectLanguage. The data-driven parse and fallback tests run one shared
 * check per row, and init resets the language selection before each row so no forced language
 * carries over.
 */
#include "base/LanguageSelection.h"
#include "base/LanguageTable.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "base/StringTable.h"
#include "base/StringTables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace vormica::base;

namespace {

// Returns true only when the file opened and every byte was written, so the QVERIFY around each
// call fails on a short write instead of leaving a truncated fixture.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// English program table for the fallback rows. Id 5 is empty, and ids 57345, 61443, 61699 and
// 61700 give the framework rows an English text to fall back to.
const QByteArray kEnglishFixture = "# English\n"
                                   "1\tOne\n"
                                   "2\tTwo\n"
                                   "3\tThree\n"
                                   "5\t\n"
                                   "32801\t&File\n"
                                   "57345\tFor Help, press F1\n"
                                   "61443\tUntitled\n"
                                   "61699\tSave changes to %1?\n"
                                   "61700\tEnglish only\n";
// German program table. Id 3 is left out, and 57345 also appears in the German framework table, so
// the row using it shows which table wins.
const QByteArray kGermanFixture = "1\tEins\n"
                                  "2\t\n" // empty: English is shown
                                  "32801\t&Datei\n"
                                  "7\tSieben\n" // only in German
                                  "57345\tHilfe mit F1\n";
// The framework's texts in German. Program ids slipped in here must never be
// shown: a program string falls back to English only.
const QByteArray kGermanFrameworkFixture = "3\tDrei\n"
                                           "4\tVier\n"
                                           "57345\tF1 drücken\n"
                                           "61443\tUnbenannt\n"
                                           "61699\t\n"; // empty: English is shown
// No row expects this text as a real value, so parse reads it as "the id must not be found".
const QByteArray kAbsentMarker = "<absent>";

} // namespace

class TestStrings : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and each of its data rows, so the language forced in
    // embeddedSelectedLanguage never reaches another row.
    void init() { ResetLanguageSelection(); }

    void parse_data()
    {
        // Each row gives raw table bytes, the id to look up and the expected text. The rows cover
        // line ends, escapes, a tab kept inside the text, UTF-8 with an optional byte order mark,
        // and rejected lines. A repeated id keeps its first text.
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected"); // "<absent>" when the id must be missing

        QTest::newRow("plain") << QByteArray("32801\t&File\n") << 32801 << "&File";
        QTest::newRow("last line without newline") << QByteArray("1\ta\n2\tb") << 2 << "b";
        QTest::newRow("CRLF line ends") << QByteArray("1\tone\r\n2\ttwo\r\n") << 1 << "one";
        QTest::newRow("escaped line break") << QByteArray("128\tA\\n\\nB\n") << 128 << "A\n\nB";
        // The bytes a\tb\\n decode as a, tab, b, backslash, n. The double backslash becomes one
        // backslash, and the n after it is not read as a second escape.
        QTest::newRow("escaped tab and backslash") << QByteArray("9\ta\\tb\\\\n\n") << 9 << "a\tb\\n";
        QTest::newRow("unknown escape kept") << QByteArray("9\tC:\\dir\n") << 9 << "C:\\dir";
        QTest::newRow("trailing backslash kept") << QByteArray("9\tend\\\n") << 9 << "end\\";
        QTest::newRow("tab inside the text") << QByteArray("9\ta\tb\n") << 9 << "a\tb";
        QTest::newRow("empty text is present") << QByteArray("9\t\n") << 9 << "";
        QTest::newRow("UTF-8") << QByteArray("9\t\xC3\x9C"
                                             "ber \xE2\x82\xAC\n")
                               << 9 << "\u00DCber \u20AC";
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "9"
                                                       "\tx\n")
                                         << 9 << "x";
        QTest::newRow("comment") << QByteArray("#9\tx\n") << 9 << QString(kAbsentMarker);
        QTest::newRow("blank lines") << QByteArray("\n\n9\tx\n\n") << 9 << "x";
        QTest::newRow("no tab") << QByteArray("9 x\n") << 9 << QString(kAbsentMarker);
        QTest::newRow("id not a number") << QByteArray("x9\tx\n") << 9 << QString(kAbsentMarker);
        QTest::newRow("id with sign") << QByteArray("+9\tx\n") << 9 << QString(kAbsentMarker);
        // 65545 is 9 plus 65536, so a parser that kept only the low 16 bits would file this line
        // under id 9. This row requires that the line be dropped.
        QTest::newRow("id beyond 16 bits") << QByteArray("65545\tx\n") << 9 << QString(kAbsentMarker);
        QTest::newRow("largest id") << QByteArray("65535\tx\n") << 65535 << "x";
        QTest::newRow("repeated id keeps first") << QByteArray("9\tfirst\n9\tsecond\n") << 9 << "first";
        QTest::newRow("bad line does not stop the rest") << QByteArray("junk\n9\tx\n") << 9 << "x";
        // Lookups outside 0..65535 must find nothing. Truncated to 16 bits, 65545 would become the
        // stored id 9, and -1 would become 65535.
        QTest::newRow("negative lookup") << QByteArray("9\tx\n") << -1 << QString(kAbsentMarker);
        QTest::newRow("lookup beyond 16 bits") << QByteArray("9\tx\n") << 65545 << QString(kAbsentMarker);
    }

    void parse()
    {
        QFETCH(QByteArray, table);
        QFETCH(int, id);
        QFETCH(QString, expected);
        // Find returns an empty optional for an absent id. An empty text is a present, empty
        // QString.
        const std::optional<QString> found = StringTable::Parse(table).Find(id);
        if (expected == QLatin1String(kAbsentMarker)) {
            // On failure the message shows the text that was found when none should be.
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            QVERIFY(found);
            QCOMPARE(*found, expected);
        }
    }

    void fileNames()
    {
        // The language id is written as four uppercase hex digits, so 0x040A gives
        // strings_040A.txt. Framework tables use the same suffix with the framework_ prefix.
        QCOMPARE(StringTables::FileName(0x0409), QStringLiteral("strings_0409.txt"));
        QCOMPARE(StringTables::FileName(0x040A), QStringLiteral("strings_040A.txt"));
        QCOMPARE(StringTables::FileName(0x041D), QStringLiteral("strings_041D.txt"));
        QCOMPARE(StringTables::FrameworkFileName(0x040A), QStringLiteral("framework_040A.txt"));
    }

    void fallback_data()
    {
        // Each row fixes one lookup. The order is the language's program table, then its framework
        // table for framework ids, then English. An empty text counts as missing, and the result
        // is an empty string when no table supplies a text. withEnglish=false leaves out the
        // English file to show there is no further fallback.
        QTest::addColumn<bool>("withEnglish");
        QTest::addColumn<uint>("lcid");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");

        QTest::newRow("in the language") << true << 0x0407u << 1 << "Eins";
        QTest::newRow("menu caption") << true << 0x0407u << 32801 << "&Datei";
        QTest::newRow("empty in the language") << true << 0x0407u << 2 << "Two";
        QTest::newRow("missing in the language") << true << 0x0407u << 3 << "Three";
        QTest::newRow("only in the language") << true << 0x0407u << 7 << "Sieben";
        // Id 5 is empty in English and absent in German, so the lookup yields an empty string, the
        // same as for an id that no table holds.
        QTest::newRow("empty everywhere") << true << 0x0407u << 5 << "";
        QTest::newRow("in no table") << true << 0x0407u << 4 << "";
        // No file exists for 0x0804, so every lookup goes to English.
        QTest::newRow("language without a table") << true << 0x0804u << 1 << "One";
        QTest::newRow("language without a table, no id") << true << 0x0804u << 7 << "";
        QTest::newRow("English itself") << true << 0x0409u << 3 << "Three";
        QTest::newRow("English lacks the id") << true << 0x0409u << 7 << "";
        QTest::newRow("no English table, in the language") << false << 0x0407u << 1 << "Eins";
        QTest::newRow("no English table, missing") << false << 0x0407u << 3 << "";
        QTest::newRow("no English table, empty") << false << 0x0407u << 2 << "";
        QTest::newRow("framework id from the framework table") << true << 0x0407u << 61443 << "Unbenannt";
        QTest::newRow("program table before the framework table")
            << true << 0x0407u << 57345 << "Hilfe mit F1";
        // 61699 is empty in the German framework table, so English supplies it, with %1 returned
        // as stored.
        QTest::newRow("empty in the framework table") << true << 0x0407u << 61699 << "Save changes to %1?";
        QTest::newRow("missing in the framework table") << true << 0x0407u << 61700 << "English only";
        // The German framework table holds id 3, yet English answers, because the framework table
        // is not consulted for program ids.
        QTest::newRow("framework table ignores a program id") << true << 0x0407u << 3 << "Three";
        QTest::newRow("language without a table, framework id") << true << 0x0804u << 61443 << "Untitled";
        QTest::newRow("English itself, framework id") << true << 0x0409u << 61443 << "Untitled";
        QTest::newRow("no English table, framework id") << false << 0x0407u << 61443 << "Unbenannt";
        QTest::newRow("no English table, framework id missing") << false << 0x0407u << 61700 << "";
    }

    void fallback()
    {
        QFETCH(bool, withEnglish);
        QFETCH(uint, lcid);
        QFETCH(int, id);
        QFETCH(QString, expected);
        // Each row gets its own fresh folder, so the rows without English never see an English
        // file written by an earlier row.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (withEnglish)
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("strings_0409.txt")), kEnglishFixture));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("strings_0407.txt")), kGermanFixture));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("framework_0407.txt")), kGermanFrameworkFixture));

        StringTables tables(dir.path());
        QCOMPARE(tables.Lookup(id, lcid), expected);
        // Even after the lookup, a language with no file yields nullptr rather than an empty
        // table.
        QCOMPARE(tables.Table(0x0804), nullptr);
        QCOMPARE(tables.FrameworkTable(0x0804), nullptr);
    }

    // A table is read once and kept: later changes to the file do not show.
    void tablesAreCached()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("strings_0409.txt"));
        QVERIFY(WriteFile(path, "1\tbefore\n"));
        StringTables tables(dir.path());
        QCOMPARE(tables.Lookup(1, 0x0409), QStringLiteral("before"));
        // The file is overwritten after the first lookup. The answer must not change because
        // StringTables keeps the table it parsed first.
        QVERIFY(WriteFile(path, "1\tafter\n"));
        QCOMPARE(tables.Lookup(1, 0x0409), QStringLiteral("before"));
    }

    // The shipped tables are embedded and LoadLocalizedString follows the selected row.
    void embeddedSelectedLanguage_data()
    {
        // German, Russian and Japanese texts come from their own embedded tables, including
        // framework texts such as Untitled. 0x0804 and 0x0412 have no table and get English.
        // Placeholders %1 and %2 must survive translation, and kStartupFailed, which no table
        // holds, yields an empty string.
        QTest::addColumn<int>("forcedLcid");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English idle text") << 0x0409 << str::kIdleMessage << "For Help, press F1";
        QTest::newRow("English framework message") << 0x0409 << str::kEnterNumber << "Please enter a number.";
        QTest::newRow("German File") << 0x0407 << str::kMenuFile << "&Datei";
        QTest::newRow("German Edit") << 0x0407 << str::kMenuEdit << "&Bearbeiten";
        QTest::newRow("German View") << 0x0407 << str::kMenuView << "&Ansicht";
        QTest::newRow("German Image") << 0x0407 << str::kMenuImage << "Bil&d";
        QTest::newRow("German Help") << 0x0407 << str::kMenuHelp << "&Hilfe";
        QTest::newRow("German idle text from the program table")
            << 0x0407 << str::kIdleMessage << "Drücken Sie F1, um Hilfe zu erhalten";
        QTest::newRow("German Untitled from the framework") << 0x0407 << str::kUntitled << "Unbenannt";
        QTest::newRow("German Save As title") << 0x0407 << str::kSaveAsTitle << "Speichern unter";
        QTest::newRow("German All Files filter") << 0x0407 << str::kAllFilesFilter << "Alle Dateien (*.*)";
        QTest::newRow("German save prompt keeps %1")
            << 0x0407 << str::kAskToSave << "Änderungen an %1 speichern?";
        QTest::newRow("German range keeps %1 and %2")
            << 0x0407 << str::kEnterNumberRange << "Geben Sie eine Zahl zwischen %1 und %2 ein.";
        QTest::newRow("Russian open failure")
            << 0x0419 << str::kFailedToOpenDoc << "Не удалось открыть документ.";
        QTest::newRow("Japanese Untitled") << 0x0411 << str::kUntitled << "無題";
        QTest::newRow("English Untitled") << 0x0409 << str::kUntitled << "Untitled";
        QTest::newRow("Simplified Chinese has no table") << 0x0804 << str::kMenuFile << "&File";
        QTest::newRow("Simplified Chinese Untitled") << 0x0804 << str::kUntitled << "Untitled";
        QTest::newRow("Simplified Chinese range")
            << 0x0804 << str::kEnterNumberRange << "Please enter a number between %1 and %2.";
        QTest::newRow("Simplified Chinese file format")
            << 0x0804 << str::kUnexpectedFileFormat << "Unexpected file format.";
        QTest::newRow("Korean has no table") << 0x0412 << str::kOk << "OK";
        QTest::newRow("id in no table") << 0x0407 << str::kStartupFailed << "";
    }

    void embeddedSelectedLanguage()
    {
        QFETCH(int, forcedLcid);
        QFETCH(int, id);
        QFETCH(QString, expected);
        // LoadLocalizedString takes no language, so the selection made here must apply to the
        // following call. init clears it before the next row.
        SelectLanguage(forcedLcid, 0x0409, {});
        QCOMPARE(LoadLocalizedString(id), expected);
    }

    // Every embedded table is named after a language and holds no id that
    // English lacks (a mistyped id would never be asked for). A framework
    // table belongs to a language with a program table and holds framework
    // ids only: anything else in it would never be shown.
    void embeddedTablesAreConsistent()
    {
        // The embedded folder is listed through QDir like a plain directory. The English table
        // must exist and be non-empty because every other table's ids are checked against it.
        const QDir folder(QString::fromLatin1(StringTables::kEmbeddedFolder));
        const QStringList files = folder.entryList(QDir::Files);
        QVERIFY(files.contains(QStringLiteral("strings_0409.txt")));
        const std::optional<StringTable> english =
            StringTable::Load(folder.filePath(QStringLiteral("strings_0409.txt")));
        QVERIFY(english && english->Size() > 0);

        // Only strings_XXXX.txt and framework_XXXX.txt with four uppercase hex digits are
        // accepted, matching FileName's form. A lowercase 040a would fail.
        const QRegularExpression namePattern(QStringLiteral("^(strings|framework)_([0-9A-F]{4})\\.txt$"));
        bool anyFramework = false;
        for (const QString &file : files) {
            const QRegularExpressionMatch name = namePattern.match(file);
            QVERIFY2(name.hasMatch(), qPrintable(file));
            const bool framework = name.captured(1) == QLatin1String("framework");
            anyFramework = anyFramework || framework;
            // A framework table with no program table for the same language code fails here.
            if (framework)
                QVERIFY2(files.contains(QStringLiteral("strings_%1.txt").arg(name.captured(2))),
                         qPrintable(file));
            QFile in(folder.filePath(file));
            QVERIFY(in.open(QIODevice::ReadOnly));
            int lineNumber = 0;
            while (!in.atEnd()) {
                QByteArray line = in.readLine();
                // Line ends are stripped by hand, so CRLF files are checked the same way as LF
                // files.
                while (line.endsWith('\n') || line.endsWith('\r'))
                    line.chop(1);
                ++lineNumber;
                if (line.trimmed().isEmpty() || line.startsWith('#'))
                    continue;
                bool ok = false;
                // The id is the text before the first tab. With no tab, indexOf gives -1 and
                // left(-1) returns the whole line, so the tab is checked separately in the next
                // assertion.
                const int id = line.left(line.indexOf('\t')).toInt(&ok);
                QVERIFY2(
                    ok && line.contains('\t'),
                    qPrintable(QStringLiteral("%1:%2 is not an id and a text").arg(file).arg(lineNumber)));
                // For strings_0409.txt itself this always holds, since the lookup is in the same
                // table.
                QVERIFY2(english->Find(id).has_value(),
                         qPrintable(QStringLiteral("%1: id %2 is not in English").arg(file).arg(id)));
                QVERIFY2(!framework || id >= StringTables::kFirstFrameworkId,
                         qPrintable(QStringLiteral("%1: id %2 is not a framework id").arg(file).arg(id)));
            }
        }
        // At least one framework table must be embedded, so the framework rules above were
        // actually applied.
        QVERIFY(anyFramework);
    }
};

// Runs without a GUI application. The moc include supplies the Q_OBJECT code for a class declared
// in a .cpp file.
QTEST_GUILESS_MAIN(TestStrings)
#include "test_strings.moc"
