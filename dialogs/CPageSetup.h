#pragma once

#include "dialogs/CaseChoices.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;

namespace vormica::dialogs {

// Page Setup: another case model and paper for the current design. The names
// are always the US English ones, whatever the user-interface language.
class CPageSetup : public QDialog {
    Q_OBJECT
public:
    static constexpr int kNameLcid = 1033;

    explicit CPageSetup(QWidget *parent = nullptr);

    // The current design's case and paper; the lists start on that pair.
    void SetUp(CaseChoices choices, int caseIndex, int paperIndex);
    void SetHelp(std::function<void()> showHelp);

    // What the lists show (0 for an empty list).
    int CaseIndex() const { return caseIndex_; }
    int PaperIndex() const { return paperIndex_; }

    QComboBox *CaseList() const { return caseList_; }
    QComboBox *PaperList() const { return paperList_; }
    QLabel *CaseLabel() const { return caseLabel_; }
    QLabel *PaperLabel() const { return paperLabel_; }

private:
    void OnCaseChanged(int index);
    void OnPaperChanged(int index);

    CaseChoices choices_;
    int caseIndex_ = 0;
    int paperIndex_ = 0;
    QComboBox *caseList_ = nullptr;
    QComboBox *paperList_ = nullptr;
    QLabel *caseLabel_ = nullptr;
    QLabel *paperLabel_ = nullptr;
};

} // namespace vormica::dialogs
