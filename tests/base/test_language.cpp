/*
 * Exercises language selection. SelectLanguage maps a forced language, the user's default language
 * and a LangCode value fetched through a callback onto a row of kLanguageTable. That row then
 * drives GetSelectedLcid, SelectedCodePage, SelectedCodePageName and QLocale's default. Selection
 * is global state, so init resets it before each test function and cleanupTestCase puts QLocale's
 * default back to C. Further data-driven tests cover LcidFromLocaleName, the precedence of LC_ALL,
 * LC_MESSAGES and LANG in UserDefaultLanguage, the parameterless start-up SelectLanguage that
 * reads the file named by VORMICA_SETTINGS_FILE, and LoadQtTranslations.
 */
#include "tests/support/EnvGuard.h"
#include "base/LanguageSelection.h"
#include "base/LanguageTable.h"
#include "base/LocaleIds.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace vormica::base;
using app_test::EnvGuard;

namespace {

// Marks a row whose reader finds no LangCode; it is negative, so it can never equal a uint32_t a
// reader returns.
constexpr qint64 kAbsent = -1;

// Builds a LangCodeReader that yields std::nullopt for kAbsent and otherwise langCode cast to
// uint32_t; langCode is captured by value, so the lambda stays usable after this call returns.
LangCodeReader Reader(qint64 langCode)
{
    return [langCode]() -> std::optional<uint32_t> {
        if (langCode == kAbsent)
            return std::nullopt;
        return static_cast<uint32_t>(langCode);
    };
}

} // namespace

// Qt Test fixture: each private slot is a test function, and a slot with the _data suffix supplies
// the rows its partner runs once per row.
class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    // Clears the global selection so a row chosen by an earlier test cannot leak into the next
    // one, which matters for forcedLanguage, where a forced language without a row keeps the
    // previous selection.
    void init() { ResetLanguageSelection(); }
    // threadLocale changes QLocale's default through SelectLanguage; restoring C keeps that change
    // from reaching anything run after the suite.
    void cleanupTestCase() { QLocale::setDefault(QLocale::c()); }

    void selection_data()
    {
        // Columns: the user's default language ID, what the reader yields (kAbsent for nothing),
        // the expected table row and the LCID that row reports. The first block shows the fallback
        // for an ID with no exact row: it goes to the row with the same primary language (en-GB to
        // row 0, de-AT to row 1). Chinese IDs without their own row go to row 8. Anything else
        // with no row, including neutral 0, ends on row 0.
        QTest::addColumn<int>("userLanguage");
        QTest::addColumn<qint64>("langCode");
        QTest::addColumn<int>("row");
        QTest::addColumn<uint>("lcid");

        QTest::newRow("en-US") << 0x0409 << kAbsent << 0 << 0x0409u;
        QTest::newRow("en-GB by primary language") << 0x0809 << kAbsent << 0 << 0x0409u;
        QTest::newRow("de-DE") << 0x0407 << kAbsent << 1 << 0x0407u;
        QTest::newRow("de-AT by primary language") << 0x0C07 << kAbsent << 1 << 0x0407u;
        QTest::newRow("de-CH by primary language") << 0x0807 << kAbsent << 1 << 0x0407u;
        QTest::newRow("es-ES modern sort") << 0x0C0A << kAbsent << 2 << 0x040Au;
        QTest::newRow("es-MX") << 0x080A << kAbsent << 2 << 0x040Au;
        QTest::newRow("fi") << 0x040B << kAbsent << 3 << 0x040Bu;
        QTest::newRow("fr-CA") << 0x0C0C << kAbsent << 4 << 0x040Cu;
        QTest::newRow("it-CH") << 0x0810 << kAbsent << 5 << 0x0410u;
        QTest::newRow("nl-BE") << 0x0813 << kAbsent << 6 << 0x0413u;
        QTest::newRow("ru") << 0x0419 << kAbsent << 7 << 0x0419u;
        QTest::newRow("zh-CN") << 0x0804 << kAbsent << 8 << 0x0804u;
        QTest::newRow("zh-TW exact row") << 0x0404 << kAbsent << 9 << 0x0404u;
        QTest::newRow("zh-HK first Chinese row") << 0x0C04 << kAbsent << 8 << 0x0804u;
        QTest::newRow("zh-MO first Chinese row") << 0x1404 << kAbsent << 8 << 0x0804u;
        QTest::newRow("ja") << 0x0411 << kAbsent << 10 << 0x0411u;
        QTest::newRow("ko") << 0x0412 << kAbsent << 11 << 0x0412u;
        QTest::newRow("pt-PT has no row") << 0x0816 << kAbsent << 0 << 0x0409u;
        QTest::newRow("pt-BR has no row") << 0x0416 << kAbsent << 0 << 0x0409u;
        QTest::newRow("pl has a table but no row") << 0x0415 << kAbsent << 0 << 0x0409u;
        QTest::newRow("neutral") << 0x0000 << kAbsent << 0 << 0x0409u;

        // A LangCode that names a row overrides the user language completely, e.g. 1049 on an
        // English user selects row 7 with LCID 0x0419.
        QTest::newRow("LangCode 1049 on English") << 0x0409 << qint64(1049) << 7 << 0x0419u;
        QTest::newRow("LangCode 1031 on Japanese") << 0x0411 << qint64(1031) << 1 << 0x0407u;
        QTest::newRow("LangCode Traditional Chinese on zh-HK") << 0x0C04 << qint64(0x0404) << 9 << 0x0404u;
        // A LangCode with no row of its own is ignored, and the user language decides instead, so
        // 0x0415 on de-AT still gives row 1.
        QTest::newRow("LangCode 0x0415 ignored on English") << 0x0409 << qint64(0x0415) << 0 << 0x0409u;
        QTest::newRow("LangCode 0x0415 ignored on de-AT") << 0x0C07 << qint64(0x0415) << 1 << 0x0407u;
        // LangCode is compared against whole LCIDs only. 0x0C07 is not reduced to its primary
        // language, and 0x00010407 keeps its high bits, so both leave the English user on row 0.
        QTest::newRow("LangCode matches whole LCIDs only") << 0x0409 << qint64(0x0C07) << 0 << 0x0409u;
        QTest::newRow("LangCode high bits make it no row") << 0x0409 << qint64(0x00010407) << 0 << 0x0409u;
        QTest::newRow("LangCode English on German") << 0x0407 << qint64(0x0409) << 0 << 0x0409u;
    }

    void selection()
    {
        QFETCH(int, userLanguage);
        QFETCH(qint64, langCode);
        QFETCH(int, row);
        QFETCH(uint, lcid);

        // The cast narrows the int column to the 16-bit user language; kNoForcedLanguage lets the
        // user language and the reader decide.
        QCOMPARE(SelectLanguage(kNoForcedLanguage, static_cast<uint16_t>(userLanguage), Reader(langCode)),
                 row);
        // The stored row, the derived LCID and the code page must all agree with the returned row,
        // showing the getters read the state SelectLanguage wrote.
        QCOMPARE(SelectedLanguageRow(), row);
        QCOMPARE(GetSelectedLcid(), lcid);
        QCOMPARE(SelectedCodePage(), kLanguageTable[static_cast<size_t>(row)].codePage);
    }

    void forcedLanguage()
    {
        bool readerCalled = false;
        // Records whether SelectLanguage consults the reader at all; it would answer German if
        // asked.
        const LangCodeReader spy = [&readerCalled]() -> std::optional<uint32_t> {
            readerCalled = true;
            return 0x0407u;
        };

        // Forcing Japanese (0x0411) on an English user gives row 10 without calling the reader.
        QCOMPARE(SelectLanguage(0x0411, 0x0409, spy), 10);
        QVERIFY2(!readerCalled, "a forced language skips the user language and LangCode");

        // Forcing a language without a row keeps what was selected before.
        QCOMPARE(SelectLanguage(kNoForcedLanguage, 0x0419, Reader(kAbsent)), 7);
        // Russian is selected first, so row 7; forcing Polish, which has no row, returns 7 rather
        // than falling back to row 0.
        QCOMPARE(SelectLanguage(0x0415, 0x0409, spy), 7);
        QCOMPARE(GetSelectedLcid(), 0x0419u);
        QVERIFY(!readerCalled);
    }

    // Setting the thread locale: QLocale's default follows the selected row.
    void threadLocale_data()
    {
        // Each row forces an LCID and names the language and territory QLocale() must report
        // afterwards.
        QTest::addColumn<int>("forcedLcid");
        QTest::addColumn<QLocale::Language>("language");
        QTest::addColumn<QLocale::Territory>("territory");
        QTest::newRow("German") << 0x0407 << QLocale::German << QLocale::Germany;
        QTest::newRow("Spanish traditional sort") << 0x040A << QLocale::Spanish << QLocale::Spain;
        QTest::newRow("Russian") << 0x0419 << QLocale::Russian << QLocale::Russia;
        QTest::newRow("Simplified Chinese") << 0x0804 << QLocale::Chinese << QLocale::China;
        QTest::newRow("Traditional Chinese") << 0x0404 << QLocale::Chinese << QLocale::Taiwan;
        QTest::newRow("Korean") << 0x0412 << QLocale::Korean << QLocale::SouthKorea;
        QTest::newRow("English") << 0x0409 << QLocale::English << QLocale::UnitedStates;
    }

    void threadLocale()
    {
        QFETCH(int, forcedLcid);
        QFETCH(QLocale::Language, language);
        QFETCH(QLocale::Territory, territory);
        // With an English user and no LangCode, only the forced LCID decides the row and therefore
        // the default locale checked below.
        SelectLanguage(forcedLcid, 0x0409, Reader(kAbsent));
        QCOMPARE(QLocale().language(), language);
        QCOMPARE(QLocale().territory(), territory);
    }

    // Every row's code page must be one QStringDecoder can decode with.
    void codePages_data()
    {
        // Each row pairs a table row index with bytes in that row's code page and the text those
        // bytes must decode to.
        QTest::addColumn<int>("row");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1252 euro sign") << 0 << QByteArray("\x80") << QStringLiteral("\u20AC");
        QTest::newRow("1252 umlaut") << 1 << QByteArray("\xE4") << QStringLiteral("\u00E4");
        QTest::newRow("1251 Cyrillic A") << 7 << QByteArray("\xC0") << QStringLiteral("\u0410");
        QTest::newRow("936") << 8 << QByteArray("\xB0\xA1") << QStringLiteral("\u554A");
        QTest::newRow("950") << 9 << QByteArray("\xA4\xA4") << QStringLiteral("\u4E2D");
        QTest::newRow("932") << 10 << QByteArray("\x82\xA0") << QStringLiteral("\u3042");
        QTest::newRow("949 extended Hangul") << 11 << QByteArray("\x81\x41") << QStringLiteral("\uAC02");
    }

    void codePages()
    {
        QFETCH(int, row);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The row is reached by forcing the LCID stored in that row of kLanguageTable.
        SelectLanguage(static_cast<int32_t>(kLanguageTable[static_cast<size_t>(row)].lcid), 0x0409,
                       Reader(kAbsent));
        const QString name = SelectedCodePageName();
        // QStringDecoder takes the name as a C string; a name it does not know gives an invalid
        // decoder, and the check below reports that name.
        QStringDecoder decoder(name.toLatin1().constData());
        QVERIFY2(decoder.isValid(), qPrintable(name));
        QCOMPARE(decoder.decode(bytes), text);
    }

    void localeNames_data()
    {
        // Codeset and modifier suffixes are ignored. An unknown territory falls back to the
        // language's primary LCID (de_BR gives 0x0407). The script tag Hant selects Traditional
        // Chinese, with HK still taking its own LCID. C, POSIX and the empty name give 0x0409, and
        // an unknown language gives 0.
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("lcid");
        QTest::newRow("de_DE.UTF-8") << "de_DE.UTF-8" << 0x0407u;
        QTest::newRow("de_DE@euro") << "de_DE@euro" << 0x0407u;
        QTest::newRow("de_AT") << "de_AT.UTF-8" << 0x0C07u;
        QTest::newRow("de_CH") << "de_CH.utf8" << 0x0807u;
        QTest::newRow("de alone") << "de" << 0x0407u;
        QTest::newRow("de unknown territory") << "de_BR" << 0x0407u;
        QTest::newRow("en_US") << "en_US.UTF-8" << 0x0409u;
        QTest::newRow("en_GB") << "en_GB" << 0x0809u;
        QTest::newRow("es_ES") << "es_ES" << 0x0C0Au;
        QTest::newRow("es_MX") << "es_MX" << 0x080Au;
        QTest::newRow("fi_FI") << "fi_FI" << 0x040Bu;
        QTest::newRow("fr_FR") << "fr_FR" << 0x040Cu;
        QTest::newRow("fr_CA") << "fr_CA" << 0x0C0Cu;
        QTest::newRow("it_IT") << "it_IT" << 0x0410u;
        QTest::newRow("nl_NL") << "nl_NL" << 0x0413u;
        QTest::newRow("ru_RU") << "ru_RU.KOI8-R" << 0x0419u;
        QTest::newRow("zh_CN") << "zh_CN.GB18030" << 0x0804u;
        QTest::newRow("zh_TW") << "zh_TW.UTF-8" << 0x0404u;
        QTest::newRow("zh_HK") << "zh_HK" << 0x0C04u;
        QTest::newRow("zh alone") << "zh" << 0x0804u;
        QTest::newRow("zh-Hant") << "zh-Hant" << 0x0404u;
        QTest::newRow("zh-Hant-HK") << "zh-Hant-HK" << 0x0C04u;
        QTest::newRow("ja_JP") << "ja_JP.eucJP" << 0x0411u;
        QTest::newRow("ko_KR") << "ko_KR" << 0x0412u;
        QTest::newRow("cs_CZ") << "cs_CZ" << 0x0405u;
        QTest::newRow("da_DK") << "da_DK" << 0x0406u;
        QTest::newRow("el_GR") << "el_GR" << 0x0408u;
        QTest::newRow("hu_HU") << "hu_HU" << 0x040Eu;
        QTest::newRow("nb_NO") << "nb_NO" << 0x0414u;
        QTest::newRow("no_NO") << "no_NO" << 0x0414u;
        QTest::newRow("pl_PL") << "pl_PL" << 0x0415u;
        QTest::newRow("sv_SE") << "sv_SE" << 0x041Du;
        QTest::newRow("sv_FI") << "sv_FI" << 0x081Du;
        QTest::newRow("pt_PT") << "pt_PT" << 0x0816u;
        QTest::newRow("pt_BR") << "pt_BR" << 0x0416u;
        QTest::newRow("C") << "C" << 0x0409u;
        QTest::newRow("C.UTF-8") << "C.UTF-8" << 0x0409u;
        QTest::newRow("POSIX") << "POSIX" << 0x0409u;
        QTest::newRow("empty") << "" << 0x0409u;
        QTest::newRow("unknown language") << "xx_YY" << 0x0000u;
        QTest::newRow("unknown with modifier") << "sr_RS@latin" << 0x0000u;
    }

    void localeNames()
    {
        QFETCH(QString, name);
        QFETCH(uint, lcid);
        QCOMPARE(uint(LcidFromLocaleName(name)), lcid);
    }

    // LC_ALL beats LC_MESSAGES beats LANG; an empty variable counts as unset.
    void userDefaultLanguage_data()
    {
        // A null QByteArray stands for a variable the row leaves unset, while QByteArray("") sets
        // it to empty.
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<uint>("lcid");
        const QByteArray unset;
        QTest::newRow("LC_ALL wins") << QByteArray("de_AT.UTF-8") << QByteArray("fr_FR")
                                     << QByteArray("ru_RU") << 0x0C07u;
        QTest::newRow("LC_MESSAGES next")
            << unset << QByteArray("fr_CA.UTF-8") << QByteArray("ru_RU") << 0x0C0Cu;
        QTest::newRow("LANG last") << unset << unset << QByteArray("zh_HK.UTF-8") << 0x0C04u;
        QTest::newRow("empty LC_ALL skipped")
            << QByteArray("") << unset << QByteArray("pt_PT.UTF-8") << 0x0816u;
        // C.UTF-8 in LC_ALL is a real answer, giving 0x0409, so LC_MESSAGES is not consulted even
        // though it holds a usable value.
        QTest::newRow("C locale") << QByteArray("C.UTF-8") << QByteArray("de_DE") << unset << 0x0409u;
    }

    void userDefaultLanguage()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(uint, lcid);
        const EnvGuard a("LC_ALL", lcAll);
        const EnvGuard m("LC_MESSAGES", lcMessages);
        const EnvGuard l("LANG", lang);
        QCOMPARE(uint(UserDefaultLanguage()), lcid);
    }

    // The start-up form reads the user's locale and the machine settings file.
    void startupSelection_data()
    {
        // A null settings array means no file is written, so VORMICA_SETTINGS_FILE names a file
        // that does not exist.
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<uint>("lcid");
        // With no LangCode the Austrian user lands on the German row, so the reported LCID is the
        // row's 0x0407, not the user's 0x0C07.
        QTest::newRow("no settings, Austrian user") << QByteArray("de_AT.UTF-8") << QByteArray() << 0x0407u;
        QTest::newRow("LangCode 1049")
            << QByteArray("en_US.UTF-8") << QByteArray("[CurrentVersion]\nLangCode=1049\n") << 0x0419u;
        // LangCode is read in decimal or with a 0x prefix. A value that is not a number, or that
        // has no row, leaves the user language in charge.
        QTest::newRow("hex LangCode")
            << QByteArray("en_US.UTF-8") << QByteArray("[CurrentVersion]\nLangCode=0x0411\n") << 0x0411u;
        QTest::newRow("LangCode Polish ignored")
            << QByteArray("fr_CA.UTF-8") << QByteArray("[CurrentVersion]\nLangCode=1045\n") << 0x040Cu;
        QTest::newRow("LangCode not a number")
            << QByteArray("it_IT.UTF-8") << QByteArray("[CurrentVersion]\nLangCode=Russian\n") << 0x0410u;
    }

    void startupSelection()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QByteArray, settings);
        QFETCH(uint, lcid);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("vormica.ini"));
        if (!settings.isNull()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(settings);
        }
        const EnvGuard settingsFile("VORMICA_SETTINGS_FILE", file.toLocal8Bit());
        const EnvGuard a("LC_ALL", locale);
        // The parameterless overload gathers the user language and the LangCode itself instead of
        // taking them as arguments.
        SelectLanguage();
        QCOMPARE(GetSelectedLcid(), lcid);
    }

    void qtTranslations_data()
    {
        QTest::addColumn<uint>("lcid");
        QTest::addColumn<QString>("file");
        // The expected names keep the territory for Chinese only, while German and Spanish,
        // including Spanish with traditional sort, use the bare language.
        QTest::newRow("German") << 0x0407u << "qtbase_de.qm";
        QTest::newRow("Traditional Chinese") << 0x0404u << "qtbase_zh_TW.qm";
        QTest::newRow("Simplified Chinese") << 0x0804u << "qtbase_zh_CN.qm";
        QTest::newRow("Spanish traditional sort") << 0x040Au << "qtbase_es.qm";
    }

    void qtTranslations()
    {
        QFETCH(uint, lcid);
        QFETCH(QString, file);
        QTranslator translator;
        // Whether Qt's own .qm files are present depends on the installation, so a missing one
        // skips the row instead of failing it.
        if (!LoadQtTranslations(lcid, translator))
            QSKIP("Qt's translations for this language are not installed");
        QVERIFY(!translator.isEmpty());
        // Only the file name is compared, because the folder depends on where Qt's translations
        // are installed.
        QCOMPARE(QFileInfo(translator.filePath()).fileName(), file);
    }
};

// Runs the fixture under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
