// The case-model editor and the list of own models, driven through their widgets.
#include "catalogue/Catalogue.h"
#include "catalogue/UserCatalogue.h"
#include "dialogs/CCaseModelEditDlg.h"
#include "dialogs/CCaseModelsDlg.h"
#include "dialogs/COutlinePreview.h"
#include "tests/support/ScriptedDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vormica::dialogs;
using vormica::catalogue::CaseModelMeasures;
using vormica::catalogue::Catalogue;
using vormica::catalogue::CutOut;
using vormica::catalogue::UserCatalogue;
using Field = vormica::catalogue::MeasuresProblem::Field;

// Registering Field as a metatype lets QTest::addColumn<Field> and QFETCH keep it in the data
// table of refusalsBesideTheField.
Q_DECLARE_METATYPE(Field)

namespace {

// The path is fixed at build time from VORMICA_SOURCE_DIR. initTestCase loads this file, and
// duplicateOfACatalogueModel loads it again into a second catalogue.
const QString kShipped = QStringLiteral(VORMICA_SOURCE_DIR "/resources/data/vmdata.dat");

// Replaces the edit's whole text with key events, so the dialog reacts as it would to typing.
void Retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    // selectAll followed by typed text overwrites the old value. keyClicks with an empty string
    // sends no key at all, so Backspace is what clears the selection in that case.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Backspace);
    else
        QTest::keyClicks(edit, text);
}

// Gives a valid model of 150 x 72 mm with an 8 mm corner radius and no cut-outs. Tests use it as
// the starting point and as the editor's answer.
CaseModelMeasures Phone(const QString &name = QStringLiteral("Desk phone"))
{
    CaseModelMeasures measures;
    measures.name = name;
    measures.widthMm = 150;
    measures.heightMm = 72;
    measures.cornerRadiusMm = 8;
    return measures;
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so before/after comparisons still work
    // on it.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCaseModelEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void refusalsBesideTheField_data();
    void refusalsBesideTheField();
    void cutOutsFromTheTable();
    void previewKeepsProportions();
    void listMakesEditsAndDeletes();
    void duplicateOfACatalogueModel();
    void exportThenImport();
    void unreadableFileIsNeverWritten();

private:
    // Loaded once in initTestCase and shared by every slot. Each list dialog built over it shows
    // its shipped models first.
    Catalogue catalogue;
};

void TestCaseModelEditor::initTestCase()
{
    QVERIFY(catalogue.Load(kShipped));
}

// Each row gives the three typed texts and the one field expected to carry a refusal, or None when
// all are accepted.
void TestCaseModelEditor::refusalsBesideTheField_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("radius");
    QTest::addColumn<Field>("field");
    QTest::newRow("fine") << "150"
                          << "72"
                          << "8" << Field::None;
    QTest::newRow("decimal point") << "146.5"
                                   << "70.25"
                                   << "9.5" << Field::None;
    QTest::newRow("width 0") << "0"
                             << "72"
                             << "8" << Field::Width;
    QTest::newRow("width negative") << "-150"
                                    << "72"
                                    << "8" << Field::Width;
    QTest::newRow("width not a number") << "wide"
                                        << "72"
                                        << "8" << Field::Width;
    QTest::newRow("width empty") << ""
                                 << "72"
                                 << "8" << Field::Width;
    QTest::newRow("height over 500") << "150"
                                     << "501"
                                     << "8" << Field::Height;
    // Half of the 72 mm height is 36, so a 37 mm radius is refused. A 501 mm height on the row
    // above is refused for being over 500.
    QTest::newRow("radius over half the height") << "150"
                                                 << "72"
                                                 << "37" << Field::CornerRadius;
    QTest::newRow("radius negative") << "150"
                                     << "72"
                                     << "-1" << Field::CornerRadius;
}

// OK must be enabled exactly when no field is refused, and exactly the refused field may show a
// reason. Name and CutOuts stay empty on every row, because Phone() has a name and no cut-outs.
void TestCaseModelEditor::refusalsBesideTheField()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, radius);
    QFETCH(Field, field);
    CCaseModelEditDlg dialog;
    dialog.SetMeasures(Phone());
    // The dialog is shown before typing so that setFocus in Retype can give each edit the
    // keyboard.
    dialog.show();
    Retype(dialog.WidthEdit(), width);
    Retype(dialog.HeightEdit(), height);
    Retype(dialog.RadiusEdit(), radius);
    QCOMPARE(dialog.OkButton()->isEnabled(), field == Field::None);
    for (Field f : {Field::Name, Field::Width, Field::Height, Field::CornerRadius, Field::CutOuts})
        QCOMPARE(dialog.ReasonFor(f).isEmpty(), f != field);
    // A refused size draws nothing; a good one its outline.
    QCOMPARE(dialog.Preview()->Outline().empty(), field != Field::None);
}

void TestCaseModelEditor::cutOutsFromTheTable()
{
    // Each AddCutOut appends one table row, so row 0 is the circle and row 1 the rounded
    // rectangle.
    CCaseModelEditDlg dialog;
    dialog.SetMeasures(Phone());
    dialog.AddCutOut(CutOut::Shape::Circle);
    dialog.AddCutOut(CutOut::Shape::RoundedRect);
    QTableWidget *table = dialog.CutOutTable();
    QCOMPARE(table->rowCount(), 2);
    // Move the rectangle apart from the circle.
    table->item(1, CCaseModelEditDlg::kLeft)->setText(QStringLiteral("40"));
    // Changing a cell with setText alone must update the OK button and Measures(). On failure, the
    // message shows the cut-out reason.
    QVERIFY2(dialog.OkButton()->isEnabled(), qPrintable(dialog.ReasonFor(Field::CutOuts)));
    CaseModelMeasures measures = dialog.Measures();
    QCOMPARE(measures.cutOuts.size(), size_t(2));
    QCOMPARE(measures.cutOuts[0].shape, CutOut::Shape::Circle);
    QCOMPARE(measures.cutOuts[1].x, 40.0);

    // Pushed past the right edge: refused beside the cut-outs.
    table->item(1, CCaseModelEditDlg::kLeft)->setText(QStringLiteral("140"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    // The reason names the offending cut-out as "2", counting rows from 1.
    QVERIFY(dialog.ReasonFor(Field::CutOuts).contains(QStringLiteral("2")));
    // Narrowed, it fits inside the case again.
    table->item(1, CCaseModelEditDlg::kWidth)->setText(QStringLiteral("8"));
    // At a left of 140, a width of 8 ends at 148, inside the 150 mm case width, so OK is enabled
    // again.
    QVERIFY(dialog.OkButton()->isEnabled());
    table->item(1, CCaseModelEditDlg::kWidth)->setText(QStringLiteral("x"));
    QVERIFY(!dialog.OkButton()->isEnabled());
    table->item(1, CCaseModelEditDlg::kWidth)->setText(QStringLiteral("8"));
    // Each shape is chosen through a combo box placed in the cell. Index 0 stands for Circle,
    // which the next check confirms through Measures().
    auto *shape = qobject_cast<QComboBox *>(table->cellWidget(1, CCaseModelEditDlg::kShape));
    shape->setCurrentIndex(0);
    QCOMPARE(dialog.Measures().cutOuts[1].shape, CutOut::Shape::Circle);
    QVERIFY(dialog.OkButton()->isEnabled());
}

void TestCaseModelEditor::previewKeepsProportions()
{
    CCaseModelEditDlg dialog;
    dialog.SetMeasures(Phone());
    // The outline is kept in case millimetres, not widget pixels. Its largest x and y must equal
    // the 150 mm width and 72 mm height.
    const std::vector<QPointF> &outline = dialog.Preview()->Outline();
    QVERIFY(!outline.empty());
    double maxX = 0, maxY = 0;
    for (const QPointF &p : outline) {
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    QCOMPARE(maxX, 150.0);
    QCOMPARE(maxY, 72.0);
    // Painting works at any size.
    dialog.Preview()->resize(50, 300);
    QImage image(dialog.Preview()->size(), QImage::Format_ARGB32);
    // Rendering into a tall, narrow image only has to finish. Nothing about the picture is
    // checked.
    dialog.Preview()->render(&image);
}

void TestCaseModelEditor::listMakesEditsAndDeletes()
{
    QTemporaryDir dir;
    // The subfolder does not exist in the fresh temporary folder, so the first save must create it
    // before the file can be loaded.
    const QString path = dir.filePath(QStringLiteral("brevant-duzev/case-models.xml"));
    ScriptedDialogs seam;
    CCaseModelsDlg dialog(catalogue, path);
    dialog.SetSeam(&seam);
    // The editor pops one answer per call: OnNew takes Phone(), the first OnEdit takes "Renamed",
    // and the second OnEdit takes nullopt, which means cancelled. No fourth call is expected.
    std::deque<std::optional<CaseModelMeasures>> answers = {Phone(), Phone(QStringLiteral("Renamed")),
                                                            std::nullopt};
    dialog.SetEditor([&](const CaseModelMeasures &) {
        std::optional<CaseModelMeasures> a = answers.front();
        answers.pop_front();
        return a;
    });
    const int shipped = catalogue.ShippedCaseCount();
    // Before any own model exists, the list holds just the shipped models. A new model is appended
    // after them and selected, at row shipped.
    QCOMPARE(dialog.List()->count(), shipped);

    dialog.OnNew();
    QCOMPARE(dialog.List()->count(), shipped + 1);
    QCOMPARE(dialog.List()->currentRow(), shipped);
    UserCatalogue saved;
    QVERIFY(saved.Load(path));
    QCOMPARE(saved.models.size(), size_t(1));

    dialog.OnEdit();
    QVERIFY(saved.Load(path));
    QCOMPARE(saved.models[0].name, QStringLiteral("Renamed"));
    // Cancelled: nothing changes.
    const QByteArray before = ReadAll(path);
    dialog.OnEdit();
    QCOMPARE(ReadAll(path), before);

    // The first delete is answered No and keeps the model. The second is answered Yes and removes
    // it, after which the saved file holds no models.
    seam.messageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
    dialog.OnDelete();
    QCOMPARE(dialog.Models().size(), size_t(1));
    dialog.OnDelete();
    QVERIFY(dialog.Models().empty());
    QVERIFY(saved.Load(path));
    QVERIFY(saved.models.empty());
    // Changed() stays true after the saves.
    QVERIFY(dialog.Changed());
}

// A catalogue model becomes an own model with its outline, in millimetres.
void TestCaseModelEditor::duplicateOfACatalogueModel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    CCaseModelsDlg dialog(catalogue, path);
    CaseModelMeasures offered;
    dialog.SetEditor([&](const CaseModelMeasures &measures) {
        offered = measures;
        return std::optional<CaseModelMeasures>(measures);
    });
    // Row 6 is a shipped model. The editor only records what it is offered and accepts it
    // unchanged.
    dialog.List()->setCurrentRow(6); // a flip-phone lid, 96 x 52 mm
    dialog.OnDuplicate();
    QCOMPARE(offered.widthMm, 96.0);
    QCOMPARE(offered.heightMm, 52.0);
    // The duplicate carries one traced outline point for each outline point of the catalogue
    // model.
    QCOMPARE(offered.tracedOutlineMm.size(), catalogue.OutlinePoints(6).size());
    QCOMPARE(dialog.Models().size(), size_t(1));

    // A fresh catalogue that loads the shipped data and then the saved user file gains exactly one
    // case. This shows the file the dialog wrote can be read back as case models.
    Catalogue merged;
    QVERIFY(merged.Load(kShipped));
    QVERIFY(merged.LoadUserModels(path));
    QCOMPARE(merged.CaseCount(), catalogue.ShippedCaseCount() + 1);
}

void TestCaseModelEditor::exportThenImport()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    const QString shared = dir.filePath(QStringLiteral("shared.xml"));
    UserCatalogue start;
    start.models = {Phone(QStringLiteral("Mine"))};
    QVERIFY(start.Save(path));

    CCaseModelsDlg dialog(catalogue, path);
    ScriptedDialogs seam;
    dialog.SetSeam(&seam);
    // The first row after the shipped ones is the own model "Mine". Export writes only that
    // selected model to the shared file.
    dialog.List()->setCurrentRow(catalogue.ShippedCaseCount());
    QVERIFY(dialog.ExportTo(shared));
    UserCatalogue one;
    QVERIFY(one.Load(shared));
    QCOMPARE(one.models.size(), size_t(1));
    QCOMPARE(one.models[0].name, QStringLiteral("Mine"));

    // Importing the exported file appends its model beside the existing one, giving two.
    QVERIFY(dialog.ImportFrom(shared));
    QCOMPARE(dialog.Models().size(), size_t(2));
    QVERIFY(!dialog.ImportFrom(dir.filePath(QStringLiteral("missing.xml")))); // no file: no models in it
    QFile junk(dir.filePath(QStringLiteral("junk.xml")));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // The file is well-formed XML but holds a model with a negative width, so the import refuses
    // it.
    junk.write("<brevantskins><product widthmm=\"-5\"/></brevantskins>");
    junk.close();
    QVERIFY(!dialog.ImportFrom(junk.fileName()));
    // Each of the two failed imports left one message, and the last one names the junk file. The
    // model list is unchanged by both.
    QCOMPARE(seam.messages.size(), size_t(2));
    QVERIFY(seam.messages.back().text.contains(QStringLiteral("junk.xml")));
    QCOMPARE(dialog.Models().size(), size_t(2));
}

void TestCaseModelEditor::unreadableFileIsNeverWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("case-models.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The XML is cut off, so the existing user file cannot be read.
    file.write("<brevantskins><product>");
    file.close();
    const QByteArray before = ReadAll(path);

    CCaseModelsDlg dialog(catalogue, path);
    dialog.SetEditor([](const CaseModelMeasures &) { return std::optional<CaseModelMeasures>(Phone()); });
    // The refusal names the file, below the catalogue's models.
    QCOMPARE(dialog.List()->count(), catalogue.ShippedCaseCount() + 1);
    QVERIFY(dialog.List()->item(dialog.List()->count() - 1)->text().contains(path));
    // New and Duplicate both get an accepted model from the editor, yet the unreadable file must
    // keep its exact bytes, and Changed() must stay false.
    dialog.OnNew();
    dialog.List()->setCurrentRow(0);
    dialog.OnDuplicate();
    QCOMPARE(ReadAll(path), before);
    QVERIFY(!dialog.Changed());
}

QTEST_MAIN(TestCaseModelEditor)
#include "test_case_model_editor.moc"
