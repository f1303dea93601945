/*
 * Paints a 32x32 printer icon, antialiased on a transparent pixmap, fresh on each call.
 */
#include "app/base/Glyphs.h"

#include <QPainter>
#include <QPixmap>

QIcon printerGlyph()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x40, 0x40, 0x48);
    p.setPen(QPen(ink, 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9.5, 3.5, 13, 9));           // paper going in
    // Later shapes cover earlier ones. The body (y 11.5 to 23.5) hides the lower edge of the paper
    // (3.5 to 12.5), and the printed page (19.5 to 28.5) covers the bottom of the body.
    p.setBrush(QColor(0x9A, 0xA4, 0xB0));
    p.drawRoundedRect(QRectF(3.5, 11.5, 25, 12), 2, 2); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 19.5, 15, 9));          // printed page
    p.setPen(QPen(ink, 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0xA0, 0x44));
    p.drawEllipse(QPointF(24.5, 15), 1.5, 1.5);    // power light
    return QIcon(pixmap);
}
