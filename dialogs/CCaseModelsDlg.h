#pragma once

#include "catalogue/UserCatalogue.h"

#include <QDialog>

#include <functional>

class QListWidget;
class QPushButton;

namespace vormica::catalogue {
class Catalogue;
}

namespace vormica::dialogs {

class DialogSeam;

// Image > Case Models...: the catalogue's models (to duplicate) and the
// user's own, which can be made, changed, duplicated, deleted, imported from
// and exported to small catalogue files. Every change is saved at once; a
// user file that did not read is shown as refused and never written over.
class CCaseModelsDlg : public QDialog {
    Q_OBJECT
public:
    CCaseModelsDlg(const catalogue::Catalogue &catalogue, QString userModelsPath, QWidget *parent = nullptr);

    void SetHelp(std::function<void()> showHelp);
    // Opens the model editor; the default runs CCaseModelEditDlg modally.
    using EditModel =
        std::function<std::optional<catalogue::CaseModelMeasures>(const catalogue::CaseModelMeasures &)>;
    void SetEditor(EditModel edit) { editModel_ = std::move(edit); }
    // File prompts and messages go through the seam when one is given.
    void SetSeam(DialogSeam *seam) { seam_ = seam; }

    bool Changed() const { return changed_; }
    const std::vector<catalogue::CaseModelMeasures> &Models() const { return user_.models; }
    QListWidget *List() const { return list_; }

    // The list rows: the catalogue's models first, then the user's.
    void OnNew();
    void OnEdit();
    void OnDuplicate();
    void OnDelete();
    bool ImportFrom(const QString &path);
    bool ExportTo(const QString &path);

private:
    void Fill(int selectRow);
    void UpdateButtons();
    // The selected row's own model, or -1.
    int SelectedOwn() const;
    bool SaveOrRevert(std::vector<catalogue::CaseModelMeasures> previous);
    // Runs the editor from `start` and adds what it gives as a new model.
    void AddEdited(const catalogue::CaseModelMeasures &start);
    void Tell(const QString &message);
    catalogue::CaseModelMeasures MeasuresOfShipped(int caseIndex) const;

    const catalogue::Catalogue &catalogue_;
    QString path_;
    catalogue::UserCatalogue user_;
    bool readable_ = true;
    bool changed_ = false;
    EditModel editModel_;
    DialogSeam *seam_ = nullptr;
    QListWidget *list_ = nullptr;
    QPushButton *new_ = nullptr;
    QPushButton *edit_ = nullptr;
    QPushButton *duplicate_ = nullptr;
    QPushButton *delete_ = nullptr;
    QPushButton *import_ = nullptr;
    QPushButton *export_ = nullptr;
    std::function<void()> showHelp_;
};

} // namespace vormica::dialogs
