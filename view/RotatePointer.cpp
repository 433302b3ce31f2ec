/*
 * Draws the rotation pointer into a transparent 32-pixel pixmap. The arc and arrowhead are painted
 * twice: first wide in white, then narrower in black on top, so a white rim shows around the black
 * shape.
 */
#include "view/RotatePointer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vormica::view {

QCursor RotatePointer()
{
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(7.0, 7.0, 18.0, 18.0);
    QPainterPath arc;
    arc.arcMoveTo(ring, 90.0);
    arc.arcTo(ring, 90.0, 270.0);
    // The arc ends at the top of the ring, heading right: the arrowhead points on.
    QPainterPath head;
    head.moveTo(16.0, 1.5);
    head.lineTo(23.5, 7.0);
    head.lineTo(16.0, 12.5);
    head.closeSubpath();
    // The white arc is 5 pixels wide and the black one drawn over it is 2, which leaves 1.5 pixels
    // of white on each side.
    p.setPen(QPen(Qt::white, 5.0, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arc);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(head);
    p.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(head);
    p.end();
    // The hot spot is pixel (16, 16), the centre of the ring (7 + 18 / 2).
    return QCursor(pixmap, kSize / 2, kSize / 2);
}

} // namespace vormica::view
