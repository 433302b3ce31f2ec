// The workspace with the user's own case models after the catalogue's.
#include "catalogue/Catalogue.h"
#include "catalogue/UserCatalogue.h"
#include "document/CVormicaDoc.h"
#include "tests/support/ScriptedDialogs.h"
#include "view/CVormicaView.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace vormica;

namespace {

// Built at compile time from VORMICA_SOURCE_DIR, so the tests read the shipped catalogue from the
// source tree; the user's models are appended after its entries.
const QString kShipped = QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");

// The corner radius is always 8 mm, and width and height default to 150 by 72, so two calls with
// only a name give models that differ by name alone.
catalogue::CaseModelMeasures Phone(const QString &name, double w = 150, double h = 72)
{
    catalogue::CaseModelMeasures measures;
    measures.name = name;
    measures.widthMm = w;
    measures.heightMm = h;
    measures.cornerRadiusMm = 8;
    return measures;
}

// The four-iterator std::equal makes outlines of different lengths compare unequal, and u and v
// are compared exactly, with no tolerance.
bool SamePoints(const std::vector<render::OutlinePoint> &a, const std::vector<render::OutlinePoint> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const render::OutlinePoint &p, const render::OutlinePoint &q) {
                          return p.u == q.u && p.v == q.v;
                      });
}

struct Fixture {
    document::CVormicaDoc doc;
    dialogs::ScriptedDialogs dialogs;
    std::unique_ptr<view::CVormicaView> view;

    explicit Fixture(const QString &userModels)
    {
        doc.openedFromFile = 1;
        view = std::make_unique<view::CVormicaView>(kShipped, nullptr, userModels);
        view::ViewServices services;
        services.dialogs = &dialogs;
        view->SetServices(services);
        view->SetDocument(&doc);
        view->resize(400, 300);
    }

    // Returns false if the window is never exposed. Each of the three rounds lets queued work run,
    // such as the notice that RunFirstPaintRules posts with QTimer::singleShot(0).
    bool ShowAndPaint()
    {
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        for (int i = 0; i < 3; ++i) {
            view->viewport()->repaint();
            QApplication::processEvents();
        }
        return true;
    }
};

} // namespace

class TestViewOwnModels : public QObject {
    Q_OBJECT
private slots:
    void goneModelIsToldOnce();
    void refusedFileLeavesTheCatalogue();
    void designOnAnOwnModelFollowsEdits();
};

void TestViewOwnModels::goneModelIsToldOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    catalogue::UserCatalogue user;
    user.models = {Phone(QStringLiteral("Kept phone"))};
    QVERIFY(user.Save(path));
    Fixture f(path);
    // User models follow the shipped ones, so ShippedCaseCount() is the index of "Kept phone" and
    // one more points past the only user model.
    f.doc.caseIndex = f.view->Catalogue()->ShippedCaseCount() + 1; // a second model, deleted since
    f.doc.caseApplyPending = 1;
    QVERIFY(f.ShowAndPaint());
    // Exactly one notice, and it names the model that is still there.
    QCOMPARE(f.dialogs.messages.size(), size_t(1));
    QVERIFY2(f.dialogs.messages[0].text.contains(QStringLiteral("Kept phone")),
             qPrintable(f.dialogs.messages[0].text));
    // The index is clamped as for any index, and kept in the design.
    QCOMPARE(f.doc.caseIndex, f.view->Catalogue()->ShippedCaseCount() + 1);
    // A second round of paints must not repeat the notice.
    QVERIFY(f.ShowAndPaint());
    QCOMPARE(f.dialogs.messages.size(), size_t(1));
}

void TestViewOwnModels::refusedFileLeavesTheCatalogue()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A 2 MiB file of '<' characters that the user catalogue refuses to load.
    file.write(QByteArray(2 * 1024 * 1024, '<'));
    file.close();
    Fixture f(path);
    QVERIFY(f.view->Catalogue());
    // The refused file leaves the shipped catalogue usable, reports its path as the problem and
    // adds no user model.
    QVERIFY(f.view->Catalogues().UserModelsProblem().contains(path));
    QCOMPARE(f.view->Catalogue()->CaseCount(), f.view->Catalogue()->ShippedCaseCount());
    f.doc.caseApplyPending = 1;
    QVERIFY(f.ShowAndPaint());
    QVERIFY(f.view->Output().HasCaseModel());
    // Loading never rewrites the refused file: its size is unchanged.
    QCOMPARE(QFileInfo(path).size(), 2 * 1024 * 1024);
}

void TestViewOwnModels::designOnAnOwnModelFollowsEdits()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    catalogue::UserCatalogue user;
    user.models = {Phone(QStringLiteral("Desk phone"))};
    QVERIFY(user.Save(path));
    Fixture f(path);
    // Index of the first user model, "Desk phone".
    const int own = f.view->Catalogue()->ShippedCaseCount();
    f.doc.caseIndex = own;
    f.doc.caseApplyPending = 1;
    QVERIFY(f.ShowAndPaint());
    QVERIFY(SamePoints(f.doc.outline.points, f.view->Catalogue()->OutlinePoints(own)));
    QVERIFY(f.view->Output().HasCaseModel());
    QVERIFY(f.dialogs.messages.empty());
    const std::vector<render::OutlinePoint> before = f.doc.outline.points;

    // The kept model shrinks to 120 by 60 and a second model is added, so its outline points must
    // change after the reload.
    user.models = {Phone(QStringLiteral("Desk phone"), 120, 60), Phone(QStringLiteral("Second"))};
    QVERIFY(user.Save(path));
    f.view->ReloadUserModels();
    // Shipped models plus both user models: own + 2.
    QCOMPARE(f.view->Catalogue()->CaseCount(), own + 2);
    QVERIFY(!SamePoints(f.doc.outline.points, before));
    QVERIFY(SamePoints(f.doc.outline.points, f.view->Catalogue()->OutlinePoints(own)));
}

QTEST_MAIN(TestViewOwnModels)
#include "test_view_own_models.moc"
