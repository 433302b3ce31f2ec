#pragma once

#include "catalogue/CaseModelMeasures.h"

#include <QDialog>

#include <functional>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace vormica::dialogs {

class COutlinePreview;

// One case model of the user's own: name, real size, corner radius, cut-outs
// and optionally an outline traced from a drawing, with a live preview. What
// does not make a case is refused beside its field and OK stays off.
class CCaseModelEditDlg : public QDialog {
    Q_OBJECT
public:
    enum Column { kShape, kLeft, kTop, kWidth, kHeight, kRadius, kColumnCount };

    explicit CCaseModelEditDlg(QWidget *parent = nullptr);

    void SetMeasures(const catalogue::CaseModelMeasures &measures);
    // The measures as the fields give it; a field that reads as no number gives NaN.
    catalogue::CaseModelMeasures Measures() const;
    void SetHelp(std::function<void()> showHelp);

    // Traces an outline from an SVG file at the width in the width field;
    // false (and the reason beside the outline) when it cannot.
    bool ImportOutline(const QString &path);
    void AddCutOut(catalogue::CutOut::Shape shape);

    QLineEdit *NameEdit() const { return name_; }
    QLineEdit *WidthEdit() const { return width_; }
    QLineEdit *HeightEdit() const { return height_; }
    QLineEdit *RadiusEdit() const { return radius_; }
    QTableWidget *CutOutTable() const { return cutOuts_; }
    COutlinePreview *Preview() const { return preview_; }
    QPushButton *OkButton() const;
    // The reason shown beside a field; empty when it is fine.
    QString ReasonFor(catalogue::MeasuresProblem::Field field) const;

private:
    void Recheck();
    void SetCutOutRow(int row, const catalogue::CutOut &cutOut);

    QLineEdit *name_ = nullptr;
    QLineEdit *width_ = nullptr;
    QLineEdit *height_ = nullptr;
    QLineEdit *radius_ = nullptr;
    QTableWidget *cutOuts_ = nullptr;
    QLabel *nameReason_ = nullptr;
    QLabel *widthReason_ = nullptr;
    QLabel *heightReason_ = nullptr;
    QLabel *radiusReason_ = nullptr;
    QLabel *cutOutReason_ = nullptr;
    QLabel *outlineReason_ = nullptr;
    COutlinePreview *preview_ = nullptr;
    QDialogButtonBox *buttons_ = nullptr;
    std::vector<QPointF> tracedOutlineMm_;
    bool filling_ = false;
};

} // namespace vormica::dialogs
