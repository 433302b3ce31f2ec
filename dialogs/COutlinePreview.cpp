/*
 * Paints the stored millimetre outline as one filled polygon, scaled the same both ways and
 * centred inside a margin within the widget's frame.
 */
#include "dialogs/COutlinePreview.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace vormica::dialogs {

namespace {
constexpr int kMargin = 8;
// A fixed fill colour that does not depend on the palette.
const QColor kCaseFill(0x5b, 0x8d, 0xc9);
} // namespace

COutlinePreview::COutlinePreview(QWidget *parent) : QWidget(parent)
{
    setMinimumSize(240, 140);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void COutlinePreview::SetOutline(std::vector<QPointF> pointsMm)
{
    points_ = std::move(pointsMm);
    update();
}

QSize COutlinePreview::sizeHint() const
{
    return {360, 200};
}

void COutlinePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // With fewer than three points there is no area to fill, so only the frame is drawn.
    if (points_.size() < 3)
        return;
    const QPolygonF polygon(QList<QPointF>(points_.begin(), points_.end()));
    const QRectF bounds = polygon.boundingRect();
    // The tests are written as negated comparisons so that a NaN size also stops here, before it
    // reaches the scale division.
    if (!(bounds.width() > 0) || !(bounds.height() > 0))
        return;
    const QRectF area = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // One scale both ways: the preview keeps the case's proportions.
    const double scale = std::min(area.width() / bounds.width(), area.height() / bounds.height());
    // Moves the scaled centre onto the area's centre: bounds centred at (50, 25) with scale 3.44
    // and an area centre of (180, 100) give an offset of (8, 14).
    const QPointF offset(area.center().x() - bounds.center().x() * scale,
                         area.center().y() - bounds.center().y() * scale);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(polygon);
    path.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(offset);
    painter.scale(scale, scale);
    painter.setBrush(kCaseFill);
    painter.setPen(Qt::NoPen);
    painter.drawPath(path);
}

} // namespace vormica::dialogs
