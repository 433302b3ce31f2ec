// The real dialog seam: each call runs its modal dialog and hands back what
// the user confirmed, or nothing when cancelled.
#include "base/LanguageSelection.h"
#include "catalogue/Catalogue.h"
#include "dialogs/CModalDialogs.h"
#include "dialogs/CRotateDlg.h"
#include "dialogs/CTextTagControls.h"
#include "dialogs/CWizPg1.h"
#include "dialogs/CWizardPropSheet.h"
#include "dialogs/FileDialogFolder.h"
#include "dialogs/FileDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWizard>

#include <functional>

using namespace vormica;
using namespace vormica::dialogs;

namespace {

// Acts on the next modal window once it is up.
void WhenModal(std::function<void(QWidget *)> act)
{
    // The timer is parented to the application, not to a local object, so it outlives this call.
    // It must be started before the blocking Run call, whose dialog's own event loop then drives
    // the polling every 10 ms.
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
        // The timer stops and deletes itself at the first modal widget it finds, so each WhenModal
        // acts on one dialog only.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start();
}

void Press(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    // Uses the first button box found in the dialog.
    dialog->findChild<QDialogButtonBox *>()->button(which)->click();
}

} // namespace

class TestModalDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void valueDialogsOkAndCancel();
    void addTextKeepsSharedFontAcrossRuns();
    void wizardFinishAndCancel();
    void pageSetup();
    void helpReachesEveryDialog();
    void messageAnswers_data();
    void messageAnswers();
    void fileDialogsStartInPicturesThenWhereTheUserWas();

private:
    catalogue::Catalogue catalogue_;
    // Parent for every dialog the seam opens. It is never shown itself.
    QWidget parent_;
};

void TestModalDialogs::initTestCase()
{
    // Starting in the default language lets titles such as "Import Image" be compared as plain
    // text.
    base::ResetLanguageSelection();
    QVERIFY(catalogue_.Load(QStringLiteral(VORMICA_TEST_DATA_DIR "/dialogs/three-cases.xml")));
}

void TestModalDialogs::valueDialogsOkAndCancel()
{
    CModalDialogs seam(&parent_);

    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Ok); });
    // OK with no change returns the given angle. Clicking the k270 choice before OK returns 270
    // instead.
    QCOMPARE(seam.RunRotate(33.0f), std::optional<float>(33.0f));
    WhenModal([](QWidget *d) {
        qobject_cast<CRotateDlg *>(d)->ChoiceButton(CRotateDlg::k270)->click();
        Press(d, QDialogButtonBox::Ok);
    });
    QCOMPARE(seam.RunRotate(33.0f), std::optional<float>(270.0f));
    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Cancel); });
    QCOMPARE(seam.RunRotate(33.0f), std::nullopt);

    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Ok); });
    QCOMPARE(seam.RunScale({40.0f, 250.0f}), (std::optional<ScalePercent>(ScalePercent{40.0f, 250.0f})));
    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Cancel); });
    QCOMPARE(seam.RunScale({40.0f, 250.0f}), std::nullopt);

    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Ok); });
    QCOMPARE(seam.RunZoom(1.5f), std::optional<float>(1.5f));
    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Cancel); });
    QCOMPARE(seam.RunZoom(1.5f), std::nullopt);
}

void TestModalDialogs::addTextKeepsSharedFontAcrossRuns()
{
    CModalDialogs seam(&parent_);
    render::TextTag tag;
    tag.shown = 1;
    tag.text = QString(80, u'w');
    tag.colour = 0x336699;
    tag.font.lfHeight = -50;

    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Ok); });
    const std::optional<render::TextTag> answer = seam.RunAddText(tag);
    QVERIFY(answer);
    // An 80-character text comes back cut to 75. Colour and font come back unchanged.
    QCOMPARE(answer->text, QString(75, u'w'));
    QCOMPARE(answer->colour, 0x336699u);
    QCOMPARE(answer->font, tag.font);

    // Text typed before Cancel is not returned: the run answers nullopt.
    WhenModal([](QWidget *d) {
        d->findChild<CTextTagControls *>()->TextEdit()->setText(QStringLiteral("changed"));
        Press(d, QDialogButtonBox::Cancel);
    });
    QCOMPARE(seam.RunAddText(tag), std::nullopt);
}

void TestModalDialogs::wizardFinishAndCancel()
{
    CModalDialogs seam(&parent_);
    WhenModal([](QWidget *d) {
        auto *wizard = qobject_cast<CWizardPropSheet *>(d);
        // The third case is chosen on the first page, then next() is pressed twice to reach the
        // last page before Finish.
        wizard->CasePage()->CaseList()->setCurrentIndex(2);
        wizard->next();
        wizard->next();
        wizard->button(QWizard::FinishButton)->click();
    });
    const std::optional<WizardResult> result = seam.RunNewSkinWizard(catalogue_, 0, 2);
    QVERIFY(result);
    QCOMPARE(result->caseIndex, 2);
    QCOMPARE(result->paperIndex, 0); // Gamma has two papers

    WhenModal([](QWidget *d) { qobject_cast<QWizard *>(d)->button(QWizard::CancelButton)->click(); });
    QCOMPARE(seam.RunNewSkinWizard(catalogue_, 0, 0), std::nullopt);
}

void TestModalDialogs::pageSetup()
{
    CModalDialogs seam(&parent_);
    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Ok); });
    QCOMPARE(seam.RunPageSetup(catalogue_, 2, 1), (std::optional<CaseAndPaper>(CaseAndPaper{2, 1})));
    WhenModal([](QWidget *d) { Press(d, QDialogButtonBox::Cancel); });
    QCOMPARE(seam.RunPageSetup(catalogue_, 2, 1), std::nullopt);
}

void TestModalDialogs::helpReachesEveryDialog()
{
    int helpCalls = 0;
    // The help callback counts F1 presses. Each of the six dialogs below must pass one on, giving
    // 6.
    CModalDialogs seam(&parent_, [&] { ++helpCalls; });
    // F1 in the dialog, then the dialog is closed.
    const auto helpThenCancel = [](QWidget *d) {
        QVERIFY(QTest::qWaitForWindowActive(d));
        // F1 goes to the focused widget, or to the dialog itself when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_F1);
        if (auto *wizard = qobject_cast<QWizard *>(d))
            wizard->reject();
        else
            Press(d, QDialogButtonBox::Cancel);
    };
    WhenModal(helpThenCancel);
    seam.RunRotate(0.0f);
    WhenModal(helpThenCancel);
    seam.RunScale({});
    WhenModal(helpThenCancel);
    seam.RunZoom(1.0f);
    WhenModal(helpThenCancel);
    seam.RunAddText({});
    WhenModal(helpThenCancel);
    seam.RunPageSetup(catalogue_, 0, 0);
    WhenModal(helpThenCancel);
    seam.RunNewSkinWizard(catalogue_, 0, 0);
    QCOMPARE(helpCalls, 6);
}

void TestModalDialogs::messageAnswers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press"); // a QMessageBox::StandardButton, or 0 to close with Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(MessageButtons::Ok) << int(QMessageBox::Ok) << int(MessageAnswer::Ok);
    // Closing an OK-only box with Escape still answers Ok. Closing a Yes/No/Cancel box that way
    // answers Cancel.
    QTest::newRow("ok box closed") << int(MessageButtons::Ok) << 0 << int(MessageAnswer::Ok);
    QTest::newRow("ok-cancel cancel")
        << int(MessageButtons::OkCancel) << int(QMessageBox::Cancel) << int(MessageAnswer::Cancel);
    QTest::newRow("yes") << int(MessageButtons::YesNoCancel) << int(QMessageBox::Yes)
                         << int(MessageAnswer::Yes);
    QTest::newRow("no") << int(MessageButtons::YesNoCancel) << int(QMessageBox::No) << int(MessageAnswer::No);
    QTest::newRow("yes-no-cancel closed")
        << int(MessageButtons::YesNoCancel) << 0 << int(MessageAnswer::Cancel);
}

void TestModalDialogs::messageAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);

    CModalDialogs seam(&parent_);
    QString shownText;
    WhenModal([&](QWidget *d) {
        auto *box = qobject_cast<QMessageBox *>(d);
        shownText = box->text();
        if (press != 0)
            box->button(QMessageBox::StandardButton(press))->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    const MessageAnswer got = seam.ShowMessage(QStringLiteral("Save changes?"), QString(),
                                               MessageButtons(buttons), MessageIcon::Question);
    QCOMPARE(int(got), answer);
    QCOMPARE(shownText, QStringLiteral("Save changes?"));
}

// Import Image is titled for importing and offers every picture format the
// program reads; the first file dialog opens in the pictures folder, the next
// where the user chose a file, whichever dialog that was.
void TestModalDialogs::fileDialogsStartInPicturesThenWhereTheUserWas()
{
    QTemporaryDir home;
    // HOME points into a temporary folder, so the pictures folder is one the test creates. The old
    // value is restored at the end.
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString pictures = home.filePath(QStringLiteral("Pictures"));
    const QString designs = home.filePath(QStringLiteral("designs"));
    QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(designs));
    QFile photo(designs + QStringLiteral("/photo.webp"));
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.close();

    CModalDialogs dialogs(&parent_);
    QString title;
    QString startedIn;
    QStringList filters;
    WhenModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            title = dialog->windowTitle();
            startedIn = dialog->directory().absolutePath();
            filters = dialog->nameFilters();
        }
        // Every file dialog is rejected, so ChoosePictureFile returns nothing while its title,
        // start folder and filters are recorded.
        static_cast<QDialog *>(modal)->reject();
    });
    QVERIFY(!dialogs.ChoosePictureFile());
    QCOMPARE(title, QStringLiteral("Import Image"));
    QCOMPARE(startedIn, pictures);
    QVERIFY(!filters.isEmpty());
    // Each listed picture pattern must appear in the first filter. On failure, the message shows
    // that filter.
    for (const char *pattern : {"*.bmp", "*.jpg", "*.jpeg", "*.png", "*.gif", "*.tif", "*.tiff", "*.webp"})
        QVERIFY2(filters.first().contains(QLatin1String(pattern)), qPrintable(filters.first()));

    // Once a file was chosen, the next dialog, of whatever kind, starts there.
    FileDialogFolder folder;
    // A fresh folder memory starts in the pictures folder. Once a file is remembered, it starts in
    // that file's folder.
    QCOMPARE(folder.StartFolder(), pictures);
    folder.Remember(photo.fileName());
    WhenModal([&](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            startedIn = dialog->directory().absolutePath();
        static_cast<QDialog *>(modal)->reject();
    });
    // A generic open dialog given the same folder memory must start in the designs folder, where
    // the remembered file lies.
    QVERIFY(!PromptOpenFile(&parent_, QString(), QStringLiteral("Designs|*.vormica||"), &folder));
    QCOMPARE(startedIn, designs);
    qputenv("HOME", previousHome);
}

QTEST_MAIN(TestModalDialogs)
#include "test_modal_dialogs.moc"
