#pragma once

#include <QPointF>
#include <QWidget>

#include <vector>

namespace vormica::dialogs {

// The outline of a case model being edited, drawn at its true proportions
// and as the skin is cut: holes stay empty.
class COutlinePreview : public QWidget {
    Q_OBJECT
public:
    explicit COutlinePreview(QWidget *parent = nullptr);

    // Points in mm, y down; an empty outline draws an empty frame.
    void SetOutline(std::vector<QPointF> pointsMm);
    const std::vector<QPointF> &Outline() const { return points_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<QPointF> points_;
};

} // namespace vormica::dialogs
