// Every dialog in every selectable language: no text is cut off.
#include "base/LanguageSelection.h"
#include "base/LanguageTable.h"
#include "dialogs/AddTextFontState.h"
#include "dialogs/CAddTextDlg.h"
#include "dialogs/CPageSetup.h"
#include "dialogs/CRotateDlg.h"
#include "dialogs/CScaleDlg.h"
#include "dialogs/CWizardPropSheet.h"
#include "dialogs/CZoomDlg.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QWizard>

#include <functional>
#include <memory>

using namespace vormica;
using namespace vormica::dialogs;

namespace {

CaseChoices LongNames()
{
    // One case model whose name and both paper names are long, so the wizard and page setup get
    // wide texts to fit.
    return {{QStringLiteral("A case model with a rather long name"),
             {QStringLiteral("US Letter (8.5 × 11 in)"), QStringLiteral("A4 (210 × 297 mm)")}}};
}

// Texts of visible labels, buttons and group titles that do not fit.
QStringList ClippedTexts(QWidget *window)
{
    // A label or button counts as clipped when it is narrower than its minimum size hint. Hidden
    // and empty ones are skipped.
    QStringList clipped;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Word-wrapped labels are skipped, since they can grow taller instead of wider.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || label->wordWrap())
            continue;
        if (label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            continue; // the font sample, which may clip like a window onto the text
        if (label->width() < label->minimumSizeHint().width())
            clipped << label->text();
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        if (button->width() < button->minimumSizeHint().width())
            clipped << button->text();
    }
    for (QGroupBox *group : window->findChildren<QGroupBox *>()) {
        if (!group->isVisibleTo(window) || group->title().isEmpty())
            continue;
        // A group box gives no size hint for its title alone, so the style is asked where it draws
        // the title. The check box sub-control is included for checkable boxes so that the title
        // rect is placed after the box.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls =
            QStyle::SC_GroupBoxLabel | (group->isCheckable() ? QStyle::SC_GroupBoxCheckBox : QStyle::SC_None);
        const QRect label =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // The title counts as clipped when its right edge lies beyond the group's width.
        if (label.right() > group->width())
            clipped << group->title();
    }
    return clipped;
}

} // namespace

class TestDialogLayouts : public QObject {
    Q_OBJECT
private slots:
    // Runs after every data row, so each language is selected from the default state.
    void cleanup() { base::ResetLanguageSelection(); }
    void textsFit_data();
    void textsFit();
};

void TestDialogLayouts::textsFit_data()
{
    QTest::addColumn<uint32_t>("lcid");
    // One row per entry of the language table, named by its lcid in four hexadecimal digits.
    for (const base::LanguageRow &row : base::kLanguageTable)
        QTest::addRow("%04x", row.lcid) << row.lcid;
}

void TestDialogLayouts::textsFit()
{
    QFETCH(uint32_t, lcid);
    base::SelectLanguage(static_cast<int32_t>(lcid), 0x0409, {});

    // The add-text dialog refers to this state, so it is declared before the makers and outlives
    // every window they make.
    AddTextFontState state;
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<QWidget>()>>> makers = {
        {"wizard",
         [] {
             auto wizard = std::make_unique<CWizardPropSheet>();
             wizard->SetUp(LongNames(), 0, 0);
             return std::unique_ptr<QWidget>(std::move(wizard));
         }},
        {"page setup",
         [] {
             auto dialog = std::make_unique<CPageSetup>();
             dialog->SetUp(LongNames(), 0, 0);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"rotate", [] { return std::unique_ptr<QWidget>(std::make_unique<CRotateDlg>()); }},
        {"scale", [] { return std::unique_ptr<QWidget>(std::make_unique<CScaleDlg>()); }},
        {"zoom", [] { return std::unique_ptr<QWidget>(std::make_unique<CZoomDlg>()); }},
        {"add text", [&state] { return std::unique_ptr<QWidget>(std::make_unique<CAddTextDlg>(state)); }},
    };
    for (const auto &[name, make] : makers) {
        std::unique_ptr<QWidget> window = make();
        window->show();
        // Each of the wizard's three pages is checked in turn by moving forward with next(). The
        // wizard then skips the single check below.
        if (auto *wizard = qobject_cast<QWizard *>(window.get())) {
            for (int page = 0; page < 3; ++page) {
                QVERIFY2(ClippedTexts(wizard).isEmpty(),
                         qPrintable(QStringLiteral("%1 page %2: %3")
                                        .arg(QLatin1String(name))
                                        .arg(page + 1)
                                        .arg(ClippedTexts(wizard).join(QStringLiteral(" | ")))));
                wizard->next();
            }
            continue;
        }
        QVERIFY2(ClippedTexts(window.get()).isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(
                     QLatin1String(name), ClippedTexts(window.get()).join(QStringLiteral(" | ")))));
    }
}

QTEST_MAIN(TestDialogLayouts)
#include "test_dialog_layouts.moc"
