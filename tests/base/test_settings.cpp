/*
 * Tests MachineSettings, which reads InstallPath, LangCode and MyVMSPath from the CurrentVersion
 * group of an INI file, together with how that file is located. It also covers DataPaths' folders,
 * RecentFileList and UserSettings. For MachineSettings, malformed or oversized values must come
 * back absent, each call must read the file afresh, and the file must never be written.
 * RecentFileList is checked in memory and then round-tripped through per-user storage, whose raw
 * keys are inspected with a separate QSettings. Most files live in QTemporaryDir folders; the
 * location test also creates and then removes a file beside the executable.
 */
#include "tests/support/EnvGuard.h"
#include "base/DataPaths.h"
#include "base/MachineSettings.h"
#include "base/RecentFileList.h"
#include "base/UserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace vormica::base;
using app_test::EnvGuard;

namespace {

// Creates any missing parent folders, then succeeds only if the file opened and every byte was
// written. WriteOnly truncates an existing file, which readAfresh relies on to replace its
// contents.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Marker compared against when a string value is absent, so an absent value and an empty one
// compare differently.
const QString kAbsent = QStringLiteral("<absent>");

QString Shown(const std::optional<QString> &value)
{
    return value ? *value : kAbsent;
}

// Maps an absent LangCode to -1 so it fits the qint64 column; every present uint32_t, up to
// 4294967295, stays non-negative.
qint64 Shown(const std::optional<uint32_t> &value)
{
    return value ? qint64(*value) : -1;
}

} // namespace

// Qt Test fixture for the machine settings file, data folders, the recent file list and per-user
// settings.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void values_data()
    {
        QTest::addColumn<QByteArray>("ini"); // null: no file at all
        QTest::addColumn<QString>("installPath");
        QTest::addColumn<qint64>("langCode"); // -1: absent
        QTest::addColumn<QString>("myVmsPath");

        // With the leading '/' added in the rows, 258 and 259 letters make paths of 259 and 260
        // characters, the two sides of the length limit.
        const QByteArray long259 = QByteArray(258, 'a');
        const QByteArray long260 = QByteArray(259, 'a');
        // 259 characters that take 518 bytes in UTF-8: the limit counts characters.
        const QByteArray wide259 = QByteArray("/") + QByteArray("\xC3\xBC").repeated(258);

        // A missing file and an empty one both leave every value absent.
        QTest::newRow("no file") << QByteArray() << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("empty file") << QByteArray("") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("all values") << QByteArray("[CurrentVersion]\nInstallPath=/opt/bd/\nLangCode=1049\n"
                                                  "MyVMSPath=/home/u/skins\n")
                                    << "/opt/bd/" << qint64(1049) << "/home/u/skins";
        // Keys outside the CurrentVersion group are not read.
        QTest::newRow("other group only") << QByteArray("[Other]\nInstallPath=/opt/bd/\nLangCode=1049\n")
                                          << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("hex LangCode")
            << QByteArray("[CurrentVersion]\nLangCode=0x0419\n") << kAbsent << qint64(0x0419) << kAbsent;
        QTest::newRow("upper-case hex LangCode")
            << QByteArray("[CurrentVersion]\nLangCode=0X41d\n") << kAbsent << qint64(0x041D) << kAbsent;
        // LangCode must fit in 32 bits: 4294967295 is the largest accepted. Larger, negative,
        // non-numeric, trailing text, a bare 0x, a list and an empty value all come back absent.
        QTest::newRow("largest LangCode") << QByteArray("[CurrentVersion]\nLangCode=4294967295\n") << kAbsent
                                          << qint64(4294967295LL) << kAbsent;
        QTest::newRow("LangCode over 32 bits")
            << QByteArray("[CurrentVersion]\nLangCode=4294967296\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("hex LangCode over 32 bits")
            << QByteArray("[CurrentVersion]\nLangCode=0x100000000\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("huge LangCode") << QByteArray("[CurrentVersion]\nLangCode=99999999999999999999999\n")
                                       << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("negative LangCode")
            << QByteArray("[CurrentVersion]\nLangCode=-1\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("word LangCode")
            << QByteArray("[CurrentVersion]\nLangCode=German\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("LangCode with trailing text")
            << QByteArray("[CurrentVersion]\nLangCode=1049x\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("LangCode bare 0x")
            << QByteArray("[CurrentVersion]\nLangCode=0x\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("LangCode list")
            << QByteArray("[CurrentVersion]\nLangCode=1049,1031\n") << kAbsent << qint64(-1) << kAbsent;
        QTest::newRow("empty LangCode")
            << QByteArray("[CurrentVersion]\nLangCode=\n") << kAbsent << qint64(-1) << kAbsent;
        // At 259 characters both paths are returned. At 260 both are dropped, while LangCode in
        // the same file is still read.
        QTest::newRow("path of 259 characters")
            << QByteArray("[CurrentVersion]\nInstallPath=/" + long259 + "\nMyVMSPath=/" + long259 + "\n")
            << "/" + QString::fromLatin1(long259) << qint64(-1) << "/" + QString::fromLatin1(long259);
        QTest::newRow("path of 260 characters") << QByteArray("[CurrentVersion]\nInstallPath=/" + long260 +
                                                              "\nMyVMSPath=/" + long260 + "\nLangCode=1031\n")
                                                << kAbsent << qint64(1031) << kAbsent;
        QTest::newRow("259 non-ASCII characters")
            << QByteArray("[CurrentVersion]\nInstallPath=" + wide259 + "\n") << QString::fromUtf8(wide259)
            << qint64(-1) << kAbsent;
        // Values are decoded from UTF-8.
        QTest::newRow("UTF-8 path") << QByteArray(
                                           "[CurrentVersion]\nMyVMSPath=/home/j\xC3\xBCrgen/Sk\xC3\xAFns\n")
                                    << kAbsent << qint64(-1)
                                    << QStringLiteral("/home/j\u00FCrgen/Sk\u00EFns");
        // An unquoted comma would make QSettings read a list; the expected value shows the path
        // still comes back whole.
        QTest::newRow("path with a comma") << QByteArray("[CurrentVersion]\nInstallPath=/opt/a,b/\n")
                                           << "/opt/a,b/" << qint64(-1) << kAbsent;
        // Double quotes keep the blank after the comma, which would otherwise be trimmed.
        QTest::newRow("quoted path with a comma and blanks")
            << QByteArray("[CurrentVersion]\nInstallPath=\"/opt/a, b/\"\n") << "/opt/a, b/" << qint64(-1)
            << kAbsent;
        // An empty value counts as present, unlike a missing key.
        QTest::newRow("empty path is present")
            << QByteArray("[CurrentVersion]\nMyVMSPath=\n") << kAbsent << qint64(-1) << "";
        // A QSettings @Variant value is not text, so it is reported as absent.
        QTest::newRow("typed value is not text")
            << QByteArray("[CurrentVersion]\nInstallPath=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n") << kAbsent
            << qint64(-1) << kAbsent;
        // Eight bytes including a NUL and invalid UTF-8 must leave every value absent.
        QTest::newRow("binary junk") << QByteArray("\x00\xFF\xFE[\n=\n\x01", 8) << kAbsent << qint64(-1)
                                     << kAbsent;
    }

    void values()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, installPath);
        QFETCH(qint64, langCode);
        QFETCH(QString, myVmsPath);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("vormica.ini"));
        if (!ini.isNull())
            QVERIFY(WriteFile(file, ini));

        // Given a path, the constructor uses it directly; location covers the search done by the
        // default constructor.
        const MachineSettings settings(file);
        QCOMPARE(Shown(settings.InstallPath()), installPath);
        QCOMPARE(Shown(settings.LangCode()), langCode);
        QCOMPARE(Shown(settings.MyVMSPath()), myVmsPath);
        // The program never writes the file.
        QCOMPARE(QFileInfo::exists(file), !ini.isNull());
        // The byte-for-byte comparison shows that reading neither rewrote nor normalised the file.
        if (!ini.isNull()) {
            QFile check(file);
            QVERIFY(check.open(QIODevice::ReadOnly));
            QCOMPARE(check.readAll(), ini);
        }
    }

    void unreadableFile()
    {
        // Root ignores file permissions, so the unreadable case cannot be produced.
        if (geteuid() == 0)
            QSKIP("root reads files whatever their permissions");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("vormica.ini"));
        QVERIFY(WriteFile(file, "[CurrentVersion]\nLangCode=1049\n"));
        // With no permissions at all the file cannot be opened, and MachineSettings must treat it
        // like a missing file.
        QVERIFY(QFile::setPermissions(file, QFileDevice::Permissions()));
        QCOMPARE(Shown(MachineSettings(file).LangCode()), qint64(-1));
    }

    // Each call reads the file again, so an edit shows without a restart.
    void readAfresh()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("vormica.ini"));
        // One object sees four states of the file: missing, two different contents, and removed
        // again.
        const MachineSettings settings(file);
        QCOMPARE(Shown(settings.MyVMSPath()), kAbsent);
        QVERIFY(WriteFile(file, "[CurrentVersion]\nMyVMSPath=/first\n"));
        QCOMPARE(Shown(settings.MyVMSPath()), QStringLiteral("/first"));
        QVERIFY(WriteFile(file, "[CurrentVersion]\nMyVMSPath=/second/folder\n"));
        QCOMPARE(Shown(settings.MyVMSPath()), QStringLiteral("/second/folder"));
        QVERIFY(QFile::remove(file));
        QCOMPARE(Shown(settings.MyVMSPath()), kAbsent);
    }

    // Where the file is looked for: the variable, then the system folders,
    // then beside the executable.
    void location()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString named = dir.filePath(QStringLiteral("named.ini"));
        const QString system1 = dir.filePath(QStringLiteral("xdg1/brevant-duzev/vormica.ini"));
        const QString system2 = dir.filePath(QStringLiteral("xdg2/brevant-duzev/vormica.ini"));
        QVERIFY(WriteFile(named, "[CurrentVersion]\nLangCode=1\n"));
        QVERIFY(WriteFile(system2, "[CurrentVersion]\nLangCode=2\n"));
        // XDG_CONFIG_DIRS is a colon-separated list searched in order, so xdg1 outranks xdg2 once
        // it has a file.
        const QByteArray xdgDirs = QFile::encodeName(dir.filePath(QStringLiteral("xdg1")) + u':' +
                                                     dir.filePath(QStringLiteral("xdg2")));
        const EnvGuard xdg("XDG_CONFIG_DIRS", xdgDirs);

        {
            const EnvGuard env("VORMICA_SETTINGS_FILE", QFile::encodeName(named));
            // When set, VORMICA_SETTINGS_FILE names the file outright, even though xdg2 also holds
            // one.
            QCOMPARE(Shown(MachineSettings().LangCode()), qint64(1));
        }
        {
            // A named file that is missing means no settings, not a search.
            const EnvGuard env("VORMICA_SETTINGS_FILE",
                               QFile::encodeName(dir.filePath(QStringLiteral("no.ini"))));
            QCOMPARE(Shown(MachineSettings().LangCode()), qint64(-1));
            QCOMPARE(MachineSettings::LocateFile(), QString());
        }
        // With the variable given a null value, the search reaches the XDG folders, where only
        // xdg2 has a file so far.
        const EnvGuard env("VORMICA_SETTINGS_FILE", QByteArray());
        QCOMPARE(MachineSettings::LocateFile(), system2);
        QCOMPARE(Shown(MachineSettings().LangCode()), qint64(2));
        // Once xdg1 holds a file it wins, because it is listed first.
        QVERIFY(WriteFile(system1, "[CurrentVersion]\nLangCode=3\n"));
        QCOMPARE(Shown(MachineSettings().LangCode()), qint64(3));

        // Beside the executable, for an installed copy or a build tree.
        const EnvGuard noXdg("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath(QStringLiteral("none"))));
        // cleanPath folds the '..', so the path sits in etc beside the folder that holds the test
        // executable.
        const QString beside = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                               QStringLiteral("/../etc/brevant-duzev/vormica.ini"));
        // A file already there would give a wrong result and must not be overwritten or deleted by
        // this test.
        if (QFileInfo::exists(beside))
            QSKIP("a settings file already lies beside the test executable");
        QCOMPARE(Shown(MachineSettings().LangCode()), qint64(-1));
        QVERIFY(WriteFile(beside, "[CurrentVersion]\nLangCode=4\n"));
        // The result is kept before cleanup, so the file and the two folders made for it are
        // removed even if the comparison below fails.
        const qint64 found = Shown(MachineSettings().LangCode());
        QFile::remove(beside);
        // rmdir removes only empty folders, so a folder that still holds other files is left in
        // place.
        QDir().rmdir(QFileInfo(beside).absolutePath());
        QDir().rmdir(QFileInfo(QFileInfo(beside).absolutePath()).absolutePath());
        QCOMPARE(found, qint64(4));
    }

    void dataPaths()
    {
        const QString data = DataPaths::DataFolder();
        // The trailing slash lets file names be appended directly.
        QVERIFY(data.endsWith(u'/'));
        // VORMICA_DATA_SUBDIR is a string literal pasted onto "/../", giving a folder relative to
        // the executable's folder.
        const QString expected =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../" VORMICA_DATA_SUBDIR);
        // Canonical paths are compared when the folder exists, which resolves symlinks; otherwise
        // the cleaned paths are used, since canonicalFilePath is empty for a missing path.
        QCOMPARE(QFileInfo(data).canonicalFilePath().isEmpty() ? QDir::cleanPath(data)
                                                               : QFileInfo(data).canonicalFilePath(),
                 QFileInfo(expected).canonicalFilePath().isEmpty() ? expected
                                                                   : QFileInfo(expected).canonicalFilePath());

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("vormica.ini"));
        const EnvGuard env("VORMICA_SETTINGS_FILE", QFile::encodeName(file));
        // With no settings file, and then with an empty InstallPath, InstallFolder falls back to
        // DataFolder.
        QCOMPARE(DataPaths::InstallFolder(), data);
        QVERIFY(WriteFile(file, "[CurrentVersion]\nInstallPath=\n"));
        QCOMPARE(DataPaths::InstallFolder(), data);
        // Taken as written: file names are appended to it.
        QVERIFY(WriteFile(file, "[CurrentVersion]\nInstallPath=/opt/brevant/\n"));
        QCOMPARE(DataPaths::InstallFolder(), QStringLiteral("/opt/brevant/"));
    }

    void recentFileList_data()
    {
        // The list keeps at most four entries, most recent first. A path already present moves to
        // the front, spellings of the same file count once, empty paths are dropped, and relative
        // paths are resolved against the current folder.
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("most recent first") << QStringList{"/a", "/b"} << QStringList{"/b", "/a"};
        QTest::newRow("cut to four") << QStringList{"/a", "/b", "/c", "/d", "/e"}
                                     << QStringList{"/e", "/d", "/c", "/b"};
        QTest::newRow("again moves to the front")
            << QStringList{"/a", "/b", "/c", "/a"} << QStringList{"/a", "/c", "/b"};
        // '/x/./a' and '/x/y/../a' both clean to '/x/a', so one entry remains.
        QTest::newRow("same file written two ways")
            << QStringList{"/x/a", "/x/./a", "/x/y/../a"} << QStringList{"/x/a"};
        QTest::newRow("empty path ignored") << QStringList{"/a", ""} << QStringList{"/a"};
        QTest::newRow("relative made absolute")
            << QStringList{"skin.vormica"} << QStringList{QDir::current().absoluteFilePath("skin.vormica")};
    }

    void recentFileList()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        RecentFileList list;
        for (const QString &path : added)
            list.Add(path);
        QCOMPARE(list.Files(), expected);

        // It survives a save and a load under the per-user settings root.
        const UserSettings settings(QStringLiteral("test_settings_recent"));
        list.Save(settings);
        RecentFileList loaded;
        // The stale entry shows that Load replaces the list rather than adding to it.
        loaded.Add(QStringLiteral("/stale"));
        loaded.Load(settings);
        QCOMPARE(loaded.Files(), expected);
    }

    void recentFileListStorage()
    {
        const UserSettings settings(QStringLiteral("test_settings_storage"));
        RecentFileList list;
        for (const char *path : {"/a", "/b", "/c"})
            list.Add(path);
        // Remove takes a zero-based index: 1 drops '/b' from [/c, /b, /a], while 7 and -1 are out
        // of range and change nothing.
        list.Remove(1);
        list.Remove(7);
        list.Remove(-1);
        QCOMPARE(list.Files(), (QStringList{"/c", "/a"}));
        list.Save(settings);

        // Opening the same organization and application name reaches the storage UserSettings
        // wrote.
        QSettings raw(QLatin1String(UserSettings::kOrganization), QStringLiteral("test_settings_storage"));
        QVERIFY(raw.fileName().contains(QStringLiteral("Local AppWizard-Generated Applications")));
        // Entries are stored as File1, File2 and so on in list order under the Recent File List
        // group, with no key past the last entry.
        QCOMPARE(raw.value(QStringLiteral("Recent File List/File1")).toString(), QStringLiteral("/c"));
        QCOMPARE(raw.value(QStringLiteral("Recent File List/File2")).toString(), QStringLiteral("/a"));
        QVERIFY(!raw.contains(QStringLiteral("Recent File List/File3")));

        // Gaps and entries beyond four written by hand are skipped.
        raw.remove(QStringLiteral("Recent File List"));
        // File1 and File3 are left as gaps and File5 lies beyond four; only File2 and File4 are
        // loaded, in key order.
        raw.setValue(QStringLiteral("Recent File List/File2"), QStringLiteral("/two"));
        raw.setValue(QStringLiteral("Recent File List/File4"), QStringLiteral("/four"));
        raw.setValue(QStringLiteral("Recent File List/File5"), QStringLiteral("/five"));
        // sync writes the values out before another object reads them.
        raw.sync();
        RecentFileList loaded;
        loaded.Load(settings);
        QCOMPARE(loaded.Files(), (QStringList{"/two", "/four"}));
    }

    void previewPages()
    {
        const UserSettings settings(QStringLiteral("test_settings_preview"));
        // An unset value reads as 0.
        QCOMPARE(settings.PreviewPages(), 0);
        settings.SetPreviewPages(2);
        // A fresh UserSettings on the same name sees the stored 2, so the setter persists the
        // value.
        QCOMPARE(UserSettings(QStringLiteral("test_settings_preview")).PreviewPages(), 2);
        QSettings raw(QLatin1String(UserSettings::kOrganization), QStringLiteral("test_settings_preview"));
        raw.setValue(QStringLiteral("Settings/PreviewPages"), QStringLiteral("many"));
        raw.sync();
        // A value that is not a number reads as 0, and the original object sees the raw write made
        // through another QSettings.
        QCOMPARE(settings.PreviewPages(), 0);
    }

    void applicationNameIsExecutableName()
    {
        // The application name is the executable's file name, here the test binary's.
        QCOMPARE(UserSettings().ApplicationName(), QStringLiteral("test_settings"));
    }
};

// Runs the fixture under a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
