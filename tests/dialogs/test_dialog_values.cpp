// The number reading and writing of the dialogs, the 75-character cut and the
// file filters, without any window.
#include "dialogs/FileDialogs.h"
#include "dialogs/FloatExchange.h"
#include "dialogs/ParseDecimal.h"
#include "dialogs/TagText.h"

#include <QRegularExpression>
#include <QTest>

using namespace vormica::dialogs;

namespace {

// File names on Linux are case-sensitive, and so is the file dialog.
bool MatchesCaseSensitively(const QString &patterns, const QString &fileName)
{
    // Each space-separated pattern is turned into a case-sensitive wildcard expression. One match
    // is enough.
    for (const QString &pattern : patterns.split(u' ', Qt::SkipEmptyParts)) {
        if (QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive).match(fileName).hasMatch())
            return true;
    }
    return false;
}

} // namespace

class TestDialogValues : public QObject {
    Q_OBJECT
private slots:
    void parseDecimal_data();
    void parseDecimal();
    void readFloat_data();
    void readFloat();
    void formatFloat_data();
    void formatFloat();
    void cutTagText_data();
    void cutTagText();
    void pictureFilterMatches_data();
    void pictureFilterMatches();
    void defaultSuffix();
};

void TestDialogValues::parseDecimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("fallback");
    QTest::addColumn<float>("expected");

    // The rows fix how ParseDecimal reads text: a lone minus or a bad character after a minus
    // gives the negated fallback. Most other bad input gives the fallback unchanged.
    QTest::newRow("negative") << "-45" << 30.0f << -45.0f;
    QTest::newRow("fraction") << "12.5" << 30.0f << 12.5f;
    QTest::newRow("letter after digit") << "1a" << 7.0f << 7.0f;
    QTest::newRow("lone minus negates fallback") << "-" << 30.0f << -30.0f;
    QTest::newRow("lone point") << "." << 30.0f << 0.0f;
    // "1.2.3" reads as 1 + 0.2, then the second point restarts at tenths and adds 0.3, giving 1.5.
    QTest::newRow("second point restarts tenths") << "1.2.3" << 0.0f << 1.5f;
    // Only the first nine characters are read: "1234567890" gives 123456789. With a minus in
    // front, the sign takes one of the nine, so "-1234567890" gives -12345678.
    QTest::newRow("nine characters read") << "1234567890" << 0.0f << 123456789.0f;
    // The value is not wrapped into a single turn, so 720 stays 720.
    QTest::newRow("no reduction to a turn") << "720" << 0.0f << 720.0f;
    QTest::newRow("empty") << "" << 30.0f << 30.0f;
    QTest::newRow("sign counts among nine") << "-1234567890" << 0.0f << -12345678.0f;
    QTest::newRow("bad ninth character") << "12345678a" << 5.0f << 5.0f;
    QTest::newRow("tenth character ignored") << "123456789a" << 5.0f << 123456789.0f;
    QTest::newRow("leading space") << " 5" << 8.0f << 8.0f;
    QTest::newRow("second minus") << "--5" << 8.0f << -8.0f;
    QTest::newRow("bad after minus") << "-1x" << 8.0f << -8.0f;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\u0663") << 4.0f << 4.0f;
}

void TestDialogValues::parseDecimal()
{
    QFETCH(QString, text);
    QFETCH(float, fallback);
    QFETCH(float, expected);
    QCOMPARE(ParseDecimal(text, fallback), expected);
}

void TestDialogValues::readFloat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("min");
    QTest::addColumn<float>("max");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("refusal");

    // The range refusal spells out the given min and max, as the scale and zoom texts show.
    const QString notANumber = QStringLiteral("Please enter a number.");
    const QString scaleRange = QStringLiteral("Please enter a number between 1 and 1000.");
    const QString zoomRange = QStringLiteral("Please enter a number between 0 and 280.");

    // When a value is taken, the refusal text is empty. When it is refused, the value column is
    // not compared.
    QTest::newRow("plain") << "100" << 1.0f << 1000.0f << true << 100.0f << QString();
    QTest::newRow("spaces around") << " \t12.5 " << 1.0f << 1000.0f << true << 12.5f << QString();
    QTest::newRow("upper bound") << "1000" << 1.0f << 1000.0f << true << 1000.0f << QString();
    QTest::newRow("lower bound") << "1" << 1.0f << 1000.0f << true << 1.0f << QString();
    QTest::newRow("exponent") << "1e3" << 1.0f << 1000.0f << true << 1000.0f << QString();
    QTest::newRow("leading point") << ".5" << 0.0f << 280.0f << true << 0.5f << QString();
    QTest::newRow("below scale") << "0.5" << 1.0f << 1000.0f << false << 0.0f << scaleRange;
    QTest::newRow("above scale") << "1000.5" << 1.0f << 1000.0f << false << 0.0f << scaleRange;
    QTest::newRow("letters") << "abc" << 1.0f << 1000.0f << false << 0.0f << notANumber;
    QTest::newRow("digits then letters") << "12abc" << 1.0f << 1000.0f << false << 0.0f << notANumber;
    QTest::newRow("empty") << "" << 0.0f << 280.0f << false << 0.0f << notANumber;
    QTest::newRow("lone minus") << "-" << 0.0f << 280.0f << false << 0.0f << notANumber;
    QTest::newRow("comma") << "1,5" << 0.0f << 280.0f << false << 0.0f << notANumber;
    QTest::newRow("infinity word") << "inf" << 0.0f << 280.0f << false << 0.0f << notANumber;
    QTest::newRow("nan word") << "nan" << 0.0f << 280.0f << false << 0.0f << notANumber;
    QTest::newRow("hexadecimal") << "0x10" << 0.0f << 280.0f << false << 0.0f << notANumber;
    QTest::newRow("above zoom") << "300" << 0.0f << 280.0f << false << 0.0f << zoomRange;
    QTest::newRow("negative zoom") << "-1" << 0.0f << 280.0f << false << 0.0f << zoomRange;
    // 1e999 overflows a double and 1e39 overflows a float. Both are refused as out of range, not
    // as not a number.
    QTest::newRow("beyond double") << "1e999" << 0.0f << 280.0f << false << 0.0f << zoomRange;
    QTest::newRow("beyond float") << "1e39" << 1.0f << 1000.0f << false << 0.0f << scaleRange;
}

void TestDialogValues::readFloat()
{
    QFETCH(QString, text);
    QFETCH(float, min);
    QFETCH(float, max);
    QFETCH(bool, taken);
    QFETCH(float, value);
    QFETCH(QString, refusal);

    const FloatReading reading = ReadFloat(text, min, max);
    QCOMPARE(reading.value.has_value(), taken);
    if (taken)
        QCOMPARE(*reading.value, value);
    QCOMPARE(reading.refusal, refusal);
}

void TestDialogValues::formatFloat_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    // The expected texts match printf-style %g: six significant digits, with exponent form from a
    // million upwards.
    QTest::newRow("whole") << 100.0f << "100";
    QTest::newRow("half") << 0.5f << "0.5";
    QTest::newRow("six digits") << 123.456789f << "123.457";
    QTest::newRow("third") << 100.0f / 3.0f << "33.3333";
    QTest::newRow("large") << 1.0e6f << "1e+06";
    // 0.1f * 3 * 100 is not exactly 30 in float arithmetic, yet it prints as "30".
    QTest::newRow("float noise hidden") << 0.1f * 3.0f * 100.0f << "30";
}

void TestDialogValues::formatFloat()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FormatFloat(value), text);
}

void TestDialogValues::cutTagText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // Text is cut to at most 75 UTF-16 units.
    const QString seventyFive(75, u'x');
    QTest::newRow("short") << "Hello"
                           << "Hello";
    QTest::newRow("exactly 75") << seventyFive << seventyFive;
    QTest::newRow("80 cut to 75") << QString(80, u'y') << QString(75, u'y');
    // A character outside the BMP whose first half would be unit 75.
    const QString emoji = QString::fromUtf8("\U0001F600");
    // With 74 characters in front, the emoji's first half would be unit 75. The pair is dropped
    // whole, leaving 74 units.
    QTest::newRow("pair not split") << QString(74, u'z') + emoji + "tail" << QString(74, u'z');
    // With 73 characters in front, the pair fills units 74 and 75, so it is kept and the result is
    // exactly 75 units.
    QTest::newRow("pair kept whole") << QString(73, u'z') + emoji + "tail" << QString(73, u'z') + emoji;
}

void TestDialogValues::cutTagText()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QCOMPARE(CutTagText(text), kept);
}

void TestDialogValues::pictureFilterMatches_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("anyFile");
    QTest::newRow("bmp") << "photo.bmp" << true << true;
    QTest::newRow("upper-case JPG") << "IMG_0001.JPG" << true << true;
    QTest::newRow("png") << "a.png" << true << true;
    QTest::newRow("jpeg") << "scan.jpeg" << true << true;
    QTest::newRow("upper-case TIF") << "SCAN.TIF" << true << true;
    QTest::newRow("tiff") << "scan.tiff" << true << true;
    QTest::newRow("webp") << "phone.webp" << true << true;
    QTest::newRow("gif") << "logo.gif" << true << true;
    QTest::newRow("text") << "notes.txt" << false << true;
    QTest::newRow("no extension") << "README" << false << true;
}

void TestDialogValues::pictureFilterMatches()
{
    QFETCH(QString, fileName);
    QFETCH(bool, supported);
    QFETCH(bool, anyFile);

    // The picture filter becomes two Qt filters: supported pictures first, all files second.
    const QStringList filters = ToQtNameFilters(PictureFilter());
    QCOMPARE(filters.size(), 2);
    // Qt reads the patterns from the last parentheses and shows the rest.
    static const QRegularExpression patternsAtEnd(QStringLiteral(R"(^(.*) \(([^()]*)\)$)"));
    // Group 1 is the text shown to the user, which itself contains a bracketed pattern list. Group
    // 2 holds the patterns Qt actually matches.
    const QRegularExpressionMatch supportedMatch = patternsAtEnd.match(filters[0]);
    const QRegularExpressionMatch anyMatch = patternsAtEnd.match(filters[1]);
    QVERIFY(supportedMatch.hasMatch() && anyMatch.hasMatch());
    QVERIFY(supportedMatch.captured(1).startsWith(
        QStringLiteral("Supported types (*.bmp; *.dib; *.jpg; *.jpeg")));
    QCOMPARE(anyMatch.captured(1), QStringLiteral("All Files (*.*)"));

    // Matching is case-sensitive, so upper-case names such as IMG_0001.JPG are supported only if
    // upper-case patterns are listed. README has no dot, so the all-files patterns must match more
    // than the shown "*.*".
    QCOMPARE(MatchesCaseSensitively(supportedMatch.captured(2), fileName), supported);
    QCOMPARE(MatchesCaseSensitively(anyMatch.captured(2), fileName), anyFile);
}

void TestDialogValues::defaultSuffix()
{
    // The suffix comes from the filter's pattern. A "*.*" pattern or an empty filter gives no
    // suffix.
    QCOMPARE(DefaultSuffix(QStringLiteral("BrevantSkins (*.vormica)|*.vormica||")),
             QStringLiteral("vormica"));
    QCOMPARE(DefaultSuffix(QStringLiteral("All Files (*.*)|*.*||")), QString());
    QCOMPARE(DefaultSuffix(QString()), QString());
}

QTEST_MAIN(TestDialogValues)
#include "test_dialog_values.moc"
