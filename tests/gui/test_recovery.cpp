#include "app/CMainFrame.h"
#include "app/CVormicaApp.h"
#include "app/CVormicaDocManager.h"
#include "base/LanguageSelection.h"
#include "base/LocalizedStrings.h"
#include "base/StringIds.h"
#include "dialogs/PrinterSeam.h"
#include "document/CVormicaDoc.h"
#include "document/RecoveryFile.h"
#include "render/TextTag.h"
#include "tests/support/KnownDesign.h"
#include "tests/support/NoPrinters.h"
#include "tests/support/ScriptedDialogs.h"
#include "view/CVormicaView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace vormica;
using namespace std::chrono_literals;

namespace {

// Set in the child process that edits a design and waits to be killed: the
// file it writes the design's bytes to.
constexpr char kChildVariable[] = "VORMICA_RECOVERY_CHILD";
constexpr char kPictureVariable[] = "VORMICA_RECOVERY_PICTURE";

struct AppFixture {
    dialogs::ScriptedDialogs dialogs;
    dialogs::NoPrinters printers;
    app::CVormicaApp app;

    explicit AppFixture(std::chrono::milliseconds interval = app::CVormicaApp::kAutosaveInterval)
    {
        app.SetDialogSeam(&dialogs);
        app.SetPrinterSeam(&printers);
        app.SetAutosaveInterval(interval);
    }
    bool Start(const QString &designFile = {})
    {
        base::CommandLine commandLine;
        commandLine.designFile = designFile;
        return app.InitInstance(commandLine, false);
    }
    document::CVormicaDoc &Doc() { return app.Document(); }
    // An edit as the window makes one: a picture imported, a text tag added.
    bool Edit(const QString &picture)
    {
        view::CVormicaView *view = app.View();
        if (!view->Commands().ImportPicture(picture))
            return false;
        render::TextTag tag;
        tag.font.lfHeight = -24;
        view->Session().ApplyTextTag(true, QStringLiteral("Kept after a kill"), testing::kBlue, tag.font);
        view->Apply({.modified = true, .recompose = true});
        return Doc().IsModified();
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const auto &message : dialogs.messages)
            texts << message.text;
        return texts;
    }
};

QString RecoveryFolder()
{
    return document::RecoveryFile::DefaultFolder();
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The child: edits, lets the autosave timer run, and waits for its kill.
int RunChild(int argc, char **argv)
{
    QApplication application(argc, argv);
    AppFixture f(50ms);
    if (!f.Start() || !f.Edit(qEnvironmentVariable(kPictureVariable)))
        return 2;
    if (!WriteAll(qEnvironmentVariable(kChildVariable), f.Doc().SaveToBytes()))
        return 3;
    return application.exec();
}

} // namespace

class TestRecovery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void recoveredAfterKill();
    void answers_data();
    void answers();
    void autosaveFollowsTheDesign();
    void neverWritesOverTheDesignsOwnFile();
    void runningCopiesTakeTheirOwnSlots();

private:
    QString picture_;
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestRecovery::init()
{
    QDir(RecoveryFolder()).removeRecursively();
    dir_ = std::make_unique<QTemporaryDir>();
    picture_ = dir_->filePath(QStringLiteral("photo.png"));
    QVERIFY(WriteAll(picture_, testing::SolidPng(64, 48, testing::kRed)));
}

void TestRecovery::cleanup()
{
    QDir(RecoveryFolder()).removeRecursively();
    base::ResetLanguageSelection();
}

void TestRecovery::recoveredAfterKill()
{
    const QString expectedPath = dir_->filePath(QStringLiteral("expected.vormica"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kChildVariable), expectedPath);
    environment.insert(QLatin1String(kPictureVariable), picture_);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted());

    // The child's design, once its autosave holds it.
    const QString recovery = QDir(RecoveryFolder()).filePath(QStringLiteral("recovery-0.vormica"));
    QByteArray expected;
    QTRY_VERIFY_WITH_TIMEOUT(!(expected = ReadAll(expectedPath)).isEmpty() && ReadAll(recovery) == expected,
                             20000);
    QCOMPARE(child.state(), QProcess::Running);
    child.kill(); // SIGKILL: nothing of a clean end runs
    QVERIFY(child.waitForFinished());
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    AppFixture f;
    f.dialogs.messageAnswers.push_back(dialogs::MessageAnswer::Yes);
    QVERIFY(f.Start());
    QCOMPARE(f.Messages(), QStringList{base::LoadLocalizedString(base::str::kRecoverQuestion)});
    QCOMPARE(f.dialogs.messages.front().buttons, dialogs::MessageButtons::RecoverDiscard);
    QVERIFY(f.Doc().IsModified());
    QVERIFY(f.Doc().GetPathName().isEmpty());
    QVERIFY(f.Doc().openedFromFile); // no wizard over the recovered design
    QCOMPARE(f.Doc().SaveToBytes(), expected);

    // Saved by the user: byte for byte what the killed copy held, and the
    // recovery copy is gone.
    const QString saved = dir_->filePath(QStringLiteral("saved.vormica"));
    f.dialogs.saveAnswers.push_back(saved);
    QVERIFY(f.app.DocManager().OnFileSave());
    QCOMPARE(ReadAll(saved), expected);
    QVERIFY(!QFileInfo::exists(recovery));
}

void TestRecovery::answers_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QStringList>("messages");
    const QString question = QStringLiteral(
        "A design that was not saved when Brevant Duzev last ended was found. Recover it?");
    QTest::newRow("recover") << false << int(dialogs::MessageAnswer::Yes) << true << QStringList{question};
    QTest::newRow("box closed keeps it") << false << int(dialogs::MessageAnswer::Cancel) << true
                                         << QStringList{question};
    QTest::newRow("discard") << false << int(dialogs::MessageAnswer::No) << false << QStringList{question};
    QTest::newRow("damaged, refused") << true << int(dialogs::MessageAnswer::Yes) << false
                                      << QStringList{question, QStringLiteral("Unexpected file format.")};
}

void TestRecovery::answers()
{
    QFETCH(bool, damaged);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(QStringList, messages);
    // What a killed copy editing /somewhere/own.vormica leaves behind.
    const QString own = dir_->filePath(QStringLiteral("own.vormica"));
    QByteArray design = testing::KnownDesignFile();
    if (damaged)
        design.chop(3);
    QString slot;
    {
        document::RecoveryFile leftover(RecoveryFolder());
        QVERIFY(leftover.Claim());
        slot = leftover.Path();
        QVERIFY(WriteAll(slot, design));
        QVERIFY(WriteAll(slot.chopped(8) + QStringLiteral(".path"), own.toUtf8()));
    }

    AppFixture f;
    f.dialogs.messageAnswers.push_back(dialogs::MessageAnswer(answer));
    QVERIFY(f.Start());
    QCOMPARE(f.Messages(), messages);
    QCOMPARE(f.Doc().IsModified(), restored);
    QCOMPARE(f.Doc().GetPathName(), restored ? own : QString());
    QCOMPARE(f.Doc().openedFromFile, restored);
    if (restored) {
        QCOMPARE(f.Doc().SaveToBytes(), design);
        // The title marks the recovered design as unsaved, and no undo step clears that.
        QCOMPARE(f.app.MainFrame()->windowTitle(), QStringLiteral("own.vormica[*] - Brevant Duzev"));
        QVERIFY(f.app.MainFrame()->isWindowModified());
        QVERIFY(!f.app.View()->Session().History().isClean());
    }
    // Kept while the recovered design is unsaved; a damaged one is kept aside.
    QCOMPARE(QFileInfo::exists(slot), restored);
    QCOMPARE(QFileInfo::exists(slot + QStringLiteral(".damaged")), damaged);
}

void TestRecovery::autosaveFollowsTheDesign()
{
    AppFixture f;
    QVERIFY(f.Start());
    QVERIFY(f.app.Recovery());
    const QString recovery = f.app.Recovery()->Path();
    QVERIFY(!f.app.Autosave()); // an unchanged design is not written
    QVERIFY(!QFileInfo::exists(recovery));

    QVERIFY(f.Edit(picture_));
    QVERIFY(f.app.Autosave());
    QCOMPARE(ReadAll(recovery), f.Doc().SaveToBytes());
    // Written whole through a temporary file: nothing else is left in the folder.
    QCOMPARE(QDir(RecoveryFolder()).entryList({QStringLiteral("*.vormica*")}, QDir::Files),
             QStringList{QStringLiteral("recovery-0.vormica")});

    // A clean save removes it; the next change writes it again; a clean end removes it.
    const QString saved = dir_->filePath(QStringLiteral("saved.vormica"));
    f.dialogs.saveAnswers.push_back(saved);
    QVERIFY(f.app.DocManager().OnFileSave());
    QVERIFY(!QFileInfo::exists(recovery));
    QVERIFY(!f.app.Autosave());
    f.Doc().SetModifiedFlag(true);
    QVERIFY(f.app.Autosave());
    QVERIFY(QFileInfo::exists(recovery));
    f.app.ExitInstance();
    QVERIFY(!QFileInfo::exists(recovery));
}

void TestRecovery::neverWritesOverTheDesignsOwnFile()
{
    document::RecoveryFile recovery(RecoveryFolder());
    QVERIFY(recovery.Claim());
    // A design the user saved under the recovery file's own name.
    document::CVormicaDoc doc;
    QCOMPARE(doc.OnSaveDocument(recovery.Path()), document::FileResult::Ok);
    const QByteArray users = ReadAll(recovery.Path());
    doc.backgroundColour = testing::kBlue;
    doc.SetModifiedFlag(true);
    QVERIFY(!recovery.Write(doc));
    QCOMPARE(ReadAll(recovery.Path()), users);
}

void TestRecovery::runningCopiesTakeTheirOwnSlots()
{
    // A second copy running alongside never writes over the first one's file,
    // and a clean end of one leaves the other's.
    AppFixture first;
    QVERIFY(first.Start());
    AppFixture second;
    QVERIFY(second.Start());
    QVERIFY(first.app.Recovery() && second.app.Recovery());
    QVERIFY(first.app.Recovery()->Path() != second.app.Recovery()->Path());
    QVERIFY(first.Edit(picture_));
    QVERIFY(first.app.Autosave());
    second.Doc().SetModifiedFlag(true);
    QVERIFY(second.app.Autosave());
    second.app.ExitInstance();
    QCOMPARE(ReadAll(first.app.Recovery()->Path()), first.Doc().SaveToBytes());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return RunChild(argc, argv);
    // Never the user's own state folder: a folder of this run's, which the
    // child process inherits.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QApplication application(argc, argv);
    TestRecovery test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_recovery.moc"
