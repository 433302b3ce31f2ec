// Checks the shipped string tables as data: every table parses, US English
// holds every text the program asks for, and each translation keeps the ids,
// placeholders, filter patterns and mnemonics the code relies on. The
// framework tables (framework_XXXX.txt) carry, per translated language, the
// framework texts its program table leaves out, and nothing else.

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QtTest>

namespace {

const QString kStringsDir = QStringLiteral(VORMICA_SOURCE_DIR "/resources/strings");

const QStringList kTranslations = {
    QStringLiteral("0405"), QStringLiteral("0406"), QStringLiteral("0407"), QStringLiteral("0408"),
    QStringLiteral("040A"), QStringLiteral("040B"), QStringLiteral("040C"), QStringLiteral("040E"),
    QStringLiteral("0410"), QStringLiteral("0411"), QStringLiteral("0413"), QStringLiteral("0414"),
    QStringLiteral("0415"), QStringLiteral("0419"), QStringLiteral("041D"), QStringLiteral("0816")};

// Framework prompts and program strings outside 32771..32896 that every
// translation carries besides the program's own range.
const QList<int> kTranslatedExtras = {105,   128,   57345, 57600, 57601, 57603, 57604,
                                      57607, 57609, 57643, 57664, 57665, 59392, 59393};

// Drop-down menus (and the bar) whose mnemonics must not collide.
const QList<QPair<const char *, QList<int>>> kMenus = {
    {"bar", {32801, 32802, 32803, 32804, 32805}},
    {"file", {32806, 32807, 32808, 32809, 32810, 32811, 32812, 32814, 33210, 33211, 33212, 32815}},
    {"edit", {32816, 32884, 33101, 32818, 32819}},
    {"edit, naming the step", {33110, 33111, 33101, 32818, 32819}},
    {"view", {32820, 32821, 32822, 32823, 33103, 33105}},
    {"image", {32824, 32825, 32826, 33001}},
    {"help", {32827, 32828}},
};

// The program's later texts (the user's own case models and after): translated
// like the program's own range.
constexpr int kFirstOwnModelsId = 33000;
constexpr int kLastOwnModelsId = 33999;

// The framework's strings start here; lower ids are the program's own.
constexpr int kFirstFrameworkId = 57344;

struct Table {
    QHash<int, QString> strings;
    QHash<int, QString> englishNotes; // the "# en:" line right above an entry
    QStringList problems;
};

QString unescape(const QString &raw, bool *ok)
{
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\\') {
            out += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) {
            *ok = false;
            return out;
        }
        const QChar next = raw[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else {
            *ok = false;
            return out;
        }
    }
    return out;
}

// kind: "strings" for a program table, "framework" for a framework table.
Table loadTable(const QString &lcid, const QString &kind = QStringLiteral("strings"))
{
    Table table;
    QFile file(kStringsDir + QStringLiteral("/%1_%2.txt").arg(kind, lcid));
    if (!file.open(QIODevice::ReadOnly)) {
        table.problems << QStringLiteral("cannot open %1").arg(file.fileName());
        return table;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        table.problems << QStringLiteral("starts with a byte order mark");
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError()) {
        table.problems << QStringLiteral("not valid UTF-8");
        return table;
    }
    static const QRegularExpression entry(QStringLiteral("^(\\d{1,5})\\t([^\\t]*)$"));
    const QStringList lines = text.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n];
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QString where = QStringLiteral("line %1").arg(n + 1);
        const auto m = entry.match(line);
        if (!m.hasMatch()) {
            table.problems << where + QStringLiteral(": not <id><TAB><text>: ") + line;
            continue;
        }
        const int id = m.captured(1).toInt();
        bool ok = true;
        const QString value = unescape(m.captured(2), &ok);
        if (!ok)
            table.problems << where + QStringLiteral(": bad escape");
        if (id > 0xFFFF)
            table.problems << where + QStringLiteral(": id beyond 16 bits");
        if (table.strings.contains(id))
            table.problems << where + QStringLiteral(": id %1 appears twice").arg(id);
        if (value.isEmpty() || value.trimmed() != value)
            table.problems << where + QStringLiteral(": empty text or blanks at an end");
        table.strings.insert(id, value);
        static const QLatin1String enNote("# en: ");
        if (n > 0 && lines[n - 1].startsWith(enNote)) {
            bool noteOk = true;
            table.englishNotes.insert(id, unescape(lines[n - 1].mid(enNote.size()), &noteOk));
        }
    }
    return table;
}

const Table &english()
{
    static const Table table = loadTable(QStringLiteral("0409"));
    return table;
}

QSet<int> requiredTranslatedIds()
{
    QSet<int> ids(kTranslatedExtras.begin(), kTranslatedExtras.end());
    for (auto it = english().strings.cbegin(); it != english().strings.cend(); ++it) {
        if ((it.key() >= 32771 && it.key() <= 32896) ||
            (it.key() >= kFirstOwnModelsId && it.key() <= kLastOwnModelsId))
            ids.insert(it.key());
    }
    return ids;
}

// The English framework ids that a language's program table leaves out: its
// framework table must hold exactly these.
QSet<int> requiredFrameworkIds(const Table &program)
{
    QSet<int> ids;
    for (auto it = english().strings.cbegin(); it != english().strings.cend(); ++it) {
        if (it.key() >= kFirstFrameworkId && !program.strings.contains(it.key()))
            ids.insert(it.key());
    }
    return ids;
}

// Every match of `re` in `s`, sorted, so that two texts compare regardless of order.
QStringList sortedMatches(const QString &s, const QRegularExpression &re)
{
    QStringList found;
    for (auto it = re.globalMatch(s); it.hasNext();)
        found << it.next().captured();
    found.sort();
    return found;
}

// The ids of `ids` in ascending order, for a readable comparison.
QList<int> sortedIds(const QSet<int> &ids)
{
    QList<int> sorted = ids.values();
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// The file names of the `kind` tables ("strings", "framework") in the folder, sorted.
QStringList shippedTableNames(const QString &kind)
{
    QStringList present =
        QDir(kStringsDir).entryList(QStringList{kind + QStringLiteral("_*")}, QDir::Files, QDir::Name);
    present.sort();
    return present;
}

// The file name of the `kind` table of each translation.
QStringList translatedTableNames(const QString &kind)
{
    QStringList names;
    for (const QString &lcid : kTranslations)
        names << QStringLiteral("%1_%2.txt").arg(kind, lcid);
    return names;
}

// File patterns in parentheses, such as "(*.*)": the file dialogs match by them.
QStringList filePatterns(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("\\([^()]*\\*[^()]*\\)"));
    return sortedMatches(s, re);
}

QStringList placeholders(const QString &s)
{
    static const QRegularExpression re(QStringLiteral("%\\d"));
    return sortedMatches(s, re);
}

// The mnemonic characters of a menu text ("&&" is a literal ampersand).
QString mnemonics(QString s)
{
    s.replace(QStringLiteral("&&"), QString());
    QString letters;
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        if (s[i] == u'&')
            letters += s[i + 1].toLower();
    }
    return letters;
}

bool isMenuText(int id)
{
    for (const auto &menu : kMenus) {
        if (menu.second.contains(id))
            return true;
    }
    return id == 32813; // Print Setup: a menu text with no item
}

} // namespace

class TestStringTables : public QObject {
    Q_OBJECT

private slots:
    void onlyTheSeventeenTables();
    void tableParses_data();
    void tableParses();
    void englishHoldsQuotedText_data();
    void englishHoldsQuotedText();
    void englishTemplateString();
    void translationHoldsExactlyItsIds_data();
    void translationHoldsExactlyItsIds();
    void translationKeepsStructure_data();
    void translationKeepsStructure();
    void translationIsNotEnglish_data();
    void translationIsNotEnglish();
    void menuMnemonics_data();
    void menuMnemonics();
    void germanMenuBar();
    void frameworkTablesOfTheTranslations();
    void frameworkTableHoldsExactlyItsIds_data();
    void frameworkTableHoldsExactlyItsIds();
    void frameworkTableKeepsStructure_data();
    void frameworkTableKeepsStructure();
    void germanFrameworkTexts();
};

void TestStringTables::onlyTheSeventeenTables()
{
    QStringList expected = translatedTableNames(QStringLiteral("strings"));
    expected << QStringLiteral("strings_0409.txt");
    expected.sort();
    QCOMPARE(shippedTableNames(QStringLiteral("strings")), expected);
}

void TestStringTables::tableParses_data()
{
    QTest::addColumn<QString>("lcid");
    QTest::addColumn<QString>("kind");
    QTest::newRow("0409") << QStringLiteral("0409") << QStringLiteral("strings");
    for (const QString &lcid : kTranslations)
        QTest::newRow(qPrintable(lcid)) << lcid << QStringLiteral("strings");
    for (const QString &lcid : kTranslations)
        QTest::newRow(qPrintable(QStringLiteral("framework ") + lcid)) << lcid << QStringLiteral("framework");
}

void TestStringTables::tableParses()
{
    QFETCH(QString, lcid);
    QFETCH(QString, kind);
    const Table table = loadTable(lcid, kind);
    QVERIFY2(table.problems.isEmpty(), qPrintable(table.problems.join(u'\n')));
    QVERIFY(!table.strings.isEmpty());
}

// The texts the program shows in US English, exactly as they are meant to read.
void TestStringTables::englishHoldsQuotedText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // clang-format off
    const QList<QPair<int, const char *>> rows = {
        // menus
        {32801, "&File"}, {32802, "&Edit"}, {32803, "&View"}, {32804, "&Image"}, {32805, "&Help"},
        {32806, "&New"}, {32807, "&Open..."}, {32808, "&Save"}, {32809, "Save &As..."},
        {32810, "&Import Image"}, {32811, "Page S&etup"}, {32812, "&Print"},
        {32814, "Print Pre&view"}, {32815, "E&xit"}, {32816, "&Undo"}, {32884, "&Redo"},
        {32818, "&Add Text..."}, {32819, "&Background Color..."}, {32820, "Pre&view Skin"},
        {32821, "&Toolbar"}, {32822, "&Status Bar"}, {32823, "&Zoom..."},
        {32824, "&Default Position"}, {32825, "&Rotate..."}, {32826, "&Scale..."},
        {32827, "&About Marovex Brevant Duzev..."}, {32828, "Contents..."},
        // status-bar prompts
        {57345, "For Help, press F1"},
        {32771, "Import an image for the Brevant Skin"},
        {32774, "Add a line of text to the skin"},
        {32775, "Choose a color for empty space on the skin"},
        {32778, "Choose a zoom factor for the workspace"},
        {32779, "Move the selected image to its original position"},
        {32780, "Choose a value to rotate the selected image"},
        {32781, "Choose values to scale the image"},
        {32782, "Choose your case and paper type"},
        {32783, "View Help contents"},
        {32785, "Show image inside the outline only"},
        {32881, "Zoom in"}, {32882, "Zoom out"}, {32883, "Redo the last action"},
        {57600, "Create a new Brevant Skin"}, {57601, "Open an existing Brevant Skin"},
        {57603, "Save the active Brevant Skin"},
        {57604, "Save the active Brevant Skin with a new name"},
        {57607, "Print the active Brevant Skin"}, {57609, "Display full page"},
        {57643, "Undo the last action"},
        {57664, "Display program information, version number and copyright"},
        {57665, "Quit the application; prompts to save skin"},
        {59392, "Show or hide the toolbar"}, {59393, "Show or hide the status bar"},
        // dialogs
        {32850, "New Brevant Skin Wizard"}, {32851, "Which Brevant Case are you using?"},
        {32852, "What paper size are you using?"}, {32853, "Please select an image:"},
        {32855, "Font"}, {32856, "Text:"}, {32857, "Sample"}, {32862, "Add Text"},
        {32863, "Add Text Tag"}, {32864, "Font"}, {32865, "Sample"}, {32866, "Rotate"},
        {32867, "0 degrees"}, {32868, "90 degrees"}, {32869, "180 degrees"},
        {32870, "270 degrees"}, {32871, "Custom"}, {32872, "Scale"}, {32873, "Horizontal"},
        {32874, "Vertical"}, {32875, "Zoom"}, {32876, "Custom"}, {32885, "degrees"},
        {32886, "About Brevant Duzev"}, {32878, "Brevant Duzev Version 1.0"},
        {32888, "Page Setup"}, {32894, "OK"}, {32896, "Cancel"},
        // file dialogs, printing and messages
        {32877, "Supported types (*.bmp; *.jpg; *.png)|*.bmp;*.jpg;*.png|All Files (*.*)|*.*||"},
        {32889, "The image file you entered does not exist."},
        {32890, "Brevant Skin Print Document"},
        {61440, "Open"}, {61441, "Save As"}, {61442, "All Files (*.*)"}, {61443, "Untitled"},
        {61697, "Failed to open document."}, {61699, "Save changes to %1?"},
        {61713, "Please enter a number."},
        {61715, "Please enter a number between %1 and %2."},
        {61728, "Unexpected file format."},
    };
    // clang-format on
    for (const auto &[id, text] : rows)
        QTest::newRow(qPrintable(QString::number(id))) << id << QString::fromUtf8(text);
    // Texts that are ours to word: present and not blank is what matters.
    for (int id : {105, 32813, 32887, 32786, 32787, 32788})
        QTest::newRow(qPrintable(QStringLiteral("%1 own wording").arg(id))) << id << QString();
}

void TestStringTables::englishHoldsQuotedText()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QVERIFY2(english().strings.contains(id), qPrintable(QStringLiteral("id %1 missing").arg(id)));
    if (text.isEmpty())
        QVERIFY(!english().strings.value(id).trimmed().isEmpty());
    else
        QCOMPARE(english().strings.value(id), text);
}

void TestStringTables::englishTemplateString()
{
    const QStringList fields = english().strings.value(128).split(u'\n');
    const QStringList expected = {QStringLiteral("Brevant Duzev"),
                                  QString(),
                                  QStringLiteral("BrevantSkins"),
                                  QStringLiteral("BrevantSkins (*.vormica)"),
                                  QStringLiteral(".vormica"),
                                  QStringLiteral("BrevantSkins.Document"),
                                  QStringLiteral("BrevantSkins.Document")};
    QCOMPARE(fields, expected);
}

void TestStringTables::translationHoldsExactlyItsIds_data()
{
    QTest::addColumn<QString>("lcid");
    for (const QString &lcid : kTranslations)
        QTest::newRow(qPrintable(lcid)) << lcid;
}

void TestStringTables::translationHoldsExactlyItsIds()
{
    QFETCH(QString, lcid);
    const Table table = loadTable(lcid);
    const QSet<int> required = requiredTranslatedIds();
    const QSet<int> present(table.strings.keyBegin(), table.strings.keyEnd());

    QCOMPARE(sortedIds(required - present), QList<int>()); // missing
    QCOMPARE(sortedIds(present - required), QList<int>()); // extra
    // The document template names the file type; it is never translated.
    QCOMPARE(table.strings.value(128), english().strings.value(128));
}

// Per table and id: what the code fills in or splits must survive translation.
void TestStringTables::translationKeepsStructure_data()
{
    translationHoldsExactlyItsIds_data();
}

void TestStringTables::translationKeepsStructure()
{
    QFETCH(QString, lcid);
    const Table table = loadTable(lcid);
    for (auto it = table.strings.cbegin(); it != table.strings.cend(); ++it) {
        const int id = it.key();
        const QString &text = it.value();
        const QString en = english().strings.value(id);
        const QByteArray where = QStringLiteral("id %1: %2").arg(id).arg(text).toUtf8();

        QVERIFY2(placeholders(text) == placeholders(en), where.constData());
        QVERIFY2(text.count(u'\n') == en.count(u'\n'), where.constData());
        if (!isMenuText(id))
            QVERIFY2(!mnemonics(text).size(), where.constData());
    }
    // The picture filter: names may change, the patterns and the pairing may not.
    const QStringList filter = table.strings.value(32877).split(u'|');
    const QStringList enFilter = english().strings.value(32877).split(u'|');
    QCOMPARE(filter.size(), enFilter.size());
    for (qsizetype i = 0; i < filter.size(); ++i) {
        if (i % 2 == 1 || filter[i].isEmpty() || enFilter[i].isEmpty())
            QCOMPARE(filter[i], enFilter[i]);
    }
}

void TestStringTables::translationIsNotEnglish_data()
{
    translationHoldsExactlyItsIds_data();
}

// A sentence never reads the same in another language; an identical one means
// the English text was copied in and not translated.
void TestStringTables::translationIsNotEnglish()
{
    QFETCH(QString, lcid);
    const Table table = loadTable(lcid);
    for (auto it = table.strings.cbegin(); it != table.strings.cend(); ++it) {
        const QString en = english().strings.value(it.key());
        if (it.key() == 128 || it.key() == 32878 || en.count(u' ') < 2)
            continue;
        QVERIFY2(it.value() != en, qPrintable(QStringLiteral("id %1 is the English text").arg(it.key())));
    }
}

void TestStringTables::menuMnemonics_data()
{
    QTest::addColumn<QString>("lcid");
    QTest::newRow("0409") << QStringLiteral("0409");
    for (const QString &lcid : kTranslations)
        QTest::newRow(qPrintable(lcid)) << lcid;
}

// One mnemonic per item where English has one, none where it has none, and no
// two items of one menu on the same key.
void TestStringTables::menuMnemonics()
{
    QFETCH(QString, lcid);
    const Table table = loadTable(lcid);
    for (const auto &[name, ids] : kMenus) {
        QHash<QChar, int> used;
        for (int id : ids) {
            const QString letters = mnemonics(table.strings.value(id));
            const QString enLetters = mnemonics(english().strings.value(id));
            const QByteArray where = QStringLiteral("%1 menu, id %2: %3")
                                         .arg(QLatin1String(name))
                                         .arg(id)
                                         .arg(table.strings.value(id))
                                         .toUtf8();
            QVERIFY2(letters.size() <= 1, where.constData());
            QVERIFY2(letters.isEmpty() == enLetters.isEmpty(), where.constData());
            // The German bar is fixed as "&Datei" ... "Bil&d", so D serves two menus there.
            const bool fixedBar = lcid == QStringLiteral("0407") && qstrcmp(name, "bar") == 0;
            for (QChar c : letters) {
                QVERIFY2(fixedBar || !used.contains(c),
                         qPrintable(QString::fromUtf8(where) +
                                    QStringLiteral(" shares its key with id %1").arg(used.value(c))));
                used.insert(c, id);
            }
        }
    }
}

void TestStringTables::germanMenuBar()
{
    const Table table = loadTable(QStringLiteral("0407"));
    const QStringList bar = {table.strings.value(32801), table.strings.value(32802),
                             table.strings.value(32803), table.strings.value(32804),
                             table.strings.value(32805)};
    QCOMPARE(bar,
             QStringList({QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Ansicht"),
                          QStringLiteral("Bil&d"), QStringLiteral("&Hilfe")}));
}

void TestStringTables::frameworkTablesOfTheTranslations()
{
    QStringList expected = translatedTableNames(QStringLiteral("framework"));
    expected.sort();
    QCOMPARE(shippedTableNames(QStringLiteral("framework")), expected);
}

void TestStringTables::frameworkTableHoldsExactlyItsIds_data()
{
    translationHoldsExactlyItsIds_data();
}

// Every framework text the program table leaves out is there, and nothing
// else: a program id or an id English lacks would never be shown.
void TestStringTables::frameworkTableHoldsExactlyItsIds()
{
    QFETCH(QString, lcid);
    const Table program = loadTable(lcid);
    const Table framework = loadTable(lcid, QStringLiteral("framework"));
    const QSet<int> required = requiredFrameworkIds(program);
    QVERIFY(!required.isEmpty());
    const QSet<int> present(framework.strings.keyBegin(), framework.strings.keyEnd());

    QCOMPARE(sortedIds(required - present), QList<int>()); // missing
    QCOMPARE(sortedIds(present - required), QList<int>()); // extra
}

void TestStringTables::frameworkTableKeepsStructure_data()
{
    translationHoldsExactlyItsIds_data();
}

// What the code fills in or matches by survives translation; each entry shows
// the current English text above it, and a sentence is really translated.
void TestStringTables::frameworkTableKeepsStructure()
{
    QFETCH(QString, lcid);
    const Table table = loadTable(lcid, QStringLiteral("framework"));
    QVERIFY(!table.strings.isEmpty());
    for (auto it = table.strings.cbegin(); it != table.strings.cend(); ++it) {
        const int id = it.key();
        const QString &text = it.value();
        const QString en = english().strings.value(id);
        const QByteArray where = QStringLiteral("id %1: %2").arg(id).arg(text).toUtf8();

        QVERIFY2(placeholders(text) == placeholders(en), where.constData());
        QVERIFY2(filePatterns(text) == filePatterns(en), where.constData());
        QVERIFY2(text.count(u'\n') == en.count(u'\n'), where.constData());
        QVERIFY2(mnemonics(text).isEmpty(), where.constData());
        QVERIFY2(table.englishNotes.value(id) == en,
                 qPrintable(QStringLiteral("id %1: '# en:' line does not match English").arg(id)));
        if (en.count(u' ') >= 2)
            QVERIFY2(text != en, qPrintable(QStringLiteral("id %1 is the English text").arg(id)));
    }
}

// The wording German users know from their desktop's standard dialogs.
void TestStringTables::germanFrameworkTexts()
{
    const Table table = loadTable(QStringLiteral("0407"), QStringLiteral("framework"));
    QCOMPARE(table.strings.value(61440), QStringLiteral("Öffnen"));
    QCOMPARE(table.strings.value(61441), QStringLiteral("Speichern unter"));
    QCOMPARE(table.strings.value(61442), QStringLiteral("Alle Dateien (*.*)"));
    QCOMPARE(table.strings.value(61443), QStringLiteral("Unbenannt"));
    QCOMPARE(table.strings.value(61699), QStringLiteral("Änderungen an %1 speichern?"));
}

QTEST_GUILESS_MAIN(TestStringTables)
#include "test_string_tables.moc"
