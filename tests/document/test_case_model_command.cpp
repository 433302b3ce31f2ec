// --add-case-model and --list-case-models, as the program runs them.
#include "base/CommandLine.h"
#include "catalogue/UserCatalogue.h"
#include "output/CaseModelCommand.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vormica;

namespace {

// Builds the command line of an --add-case-model run, with radius 0 and no outline file by
// default; a height of 0 is passed where an outline gives the shape.
base::CommandLine Add(const QString &name, double w, double h, double r = 0, const QString &outline = {})
{
    base::CommandLine c;
    c.action = base::CommandLine::Action::AddCaseModel;
    c.caseModelName = name;
    c.caseWidthMm = w;
    c.caseHeightMm = h;
    c.cornerRadiusMm = r;
    c.outlineFile = outline;
    return c;
}

// Returns an empty array when the file cannot be opened, so a missing file compares as empty.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Lets CommandLine be a data column in refusals_data.
Q_DECLARE_METATYPE(vormica::base::CommandLine)

class TestCaseModelCommand : public QObject {
    Q_OBJECT
private slots:
    void addsAndLists();
    void refusals_data();
    void refusals();
    void unreadableFileIsLeftAlone();

private:
    // One temporary directory for the whole run; each test uses its own subdirectory or file name
    // in it, so one test's catalogue file never reaches another.
    QTemporaryDir dir_;
};

void TestCaseModelCommand::addsAndLists()
{
    const QString path = dir_.filePath(QStringLiteral("adds/case-models.xml"));
    QString out, errors;
    // Neither the file nor its directory exists yet, and listing still succeeds. It prints the
    // shipped models one per line as index, tab, name, tab, size.
    QCOMPARE(output::ListCaseModels(path, &out, &errors), 0);
    const int shipped = int(out.count(u'\n'));
    QVERIFY(shipped >= 7);
    QVERIFY(out.startsWith(QStringLiteral("0\tTalvo S6")));
    QVERIFY(out.contains(QStringLiteral("\t146 x 70.6 mm\n")));

    out.clear();
    QCOMPARE(output::AddCaseModel(Add(QStringLiteral("Desk phone"), 150, 72, 8), path, &out, &errors), 0);
    // A new model's index follows the shipped ones, so the first one added gets the shipped count.
    QCOMPARE(out, QStringLiteral("%1\n").arg(shipped));
    const QString svg = dir_.filePath(QStringLiteral("lid.svg"));
    QFile file(svg);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 52\">"
               "<rect width=\"96\" height=\"52\" rx=\"6\"/></svg>");
    file.close();
    out.clear();
    // The Lid gives no height, and the listing below expects 96 x 52, the proportion of the
    // outline's viewBox at width 96.
    QCOMPARE(output::AddCaseModel(Add(QStringLiteral("Lid"), 96, 0, 0, svg), path, &out, &errors), 0);
    QCOMPARE(out, QStringLiteral("%1\n").arg(shipped + 1));
    QVERIFY2(errors.isEmpty(), qPrintable(errors));

    out.clear();
    QCOMPARE(output::ListCaseModels(path, &out, &errors), 0);
    const QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), shipped + 2);
    // Added models are listed after the shipped ones and marked as own models.
    QCOMPARE(lines[shipped], QStringLiteral("%1\tDesk phone (own model)\t150 x 72 mm").arg(shipped));
    QVERIFY2(lines[shipped + 1].startsWith(QStringLiteral("%1\tLid (own model)\t96 x 52").arg(shipped + 1)),
             qPrintable(lines[shipped + 1]));
}

void TestCaseModelCommand::refusals_data()
{
    QTest::addColumn<base::CommandLine>("command");
    QTest::addColumn<QString>("message");
    QTest::newRow("radius too large")
        << Add(QStringLiteral("P"), 150, 72, 40) << QStringLiteral("Larger than half the smaller side.");
    QTest::newRow("zero width") << Add(QStringLiteral("P"), 0, 72) << QStringLiteral("Enter a size above 0.");
    QTest::newRow("over 500 mm") << Add(QStringLiteral("P"), 150, 600) << QStringLiteral("At most 500 mm.");
    QTest::newRow("no paper holds it")
        << Add(QStringLiteral("P"), 300, 72) << QStringLiteral("Too large for every paper.");
    QTest::newRow("blank name") << Add(QStringLiteral("  "), 150, 72) << QStringLiteral("Enter a name.");
    QTest::newRow("outline not SVG") << Add(QStringLiteral("P"), 150, 72, 0,
                                            QStringLiteral(VORMICA_SOURCE_DIR "/README.md"))
                                     << QStringLiteral("is not an SVG drawing");
    QTest::newRow("outline missing") << Add(QStringLiteral("P"), 150, 72, 0, QStringLiteral("/no/such.svg"))
                                     << QStringLiteral("is not an SVG drawing");
}

void TestCaseModelCommand::refusals()
{
    QFETCH(base::CommandLine, command);
    QFETCH(QString, message);
    const QString path = dir_.filePath(QStringLiteral("refusals/case-models.xml"));
    QString out, errors;
    // Each refusal exits with 1, puts its reason in errors and prints nothing.
    QCOMPARE(output::AddCaseModel(command, path, &out, &errors), 1);
    QVERIFY(out.isEmpty());
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // A refused add creates no file at all.
    QVERIFY(!QFile::exists(path));
}

void TestCaseModelCommand::unreadableFileIsLeftAlone()
{
    const QString path = dir_.filePath(QStringLiteral("broken.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is well-formed but declares an entity in its document type; the add below is
    // expected to refuse it.
    file.write("<!DOCTYPE x [<!ENTITY a \"a\">]><brevantskins/>");
    file.close();
    const QByteArray before = ReadAll(path);
    QString out, errors;
    QCOMPARE(output::AddCaseModel(Add(QStringLiteral("P"), 150, 72), path, &out, &errors), 1);
    QVERIFY2(errors.contains(path), qPrintable(errors));
    // The add refuses and names the path, and the file's bytes stay exactly as they were.
    QCOMPARE(ReadAll(path), before);
    // Listing still shows the catalogue's models, and says why the own ones are missing.
    errors.clear();
    QCOMPARE(output::ListCaseModels(path, &out, &errors), 0);
    QVERIFY(out.count(u'\n') >= 7);
    QVERIFY2(errors.contains(path), qPrintable(errors));
}

QTEST_MAIN(TestCaseModelCommand)
#include "test_case_model_command.moc"
