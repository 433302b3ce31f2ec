#pragma once

#include "dialogs/CCasePaperFields.h"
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
    int CaseIndex() const { return fields_->CaseIndex(); }
    int PaperIndex() const { return fields_->PaperIndex(); }

    QComboBox *CaseList() const { return fields_->CaseList(); }
    QComboBox *PaperList() const { return fields_->PaperList(); }
    QLabel *CaseLabel() const { return fields_->CaseLabel(); }
    QLabel *PaperLabel() const { return fields_->PaperLabel(); }

private:
    CCasePaperFields *fields_ = nullptr;
};

} // namespace vormica::dialogs
