/*
 * Paints the program's small icons at run time. drawn creates a transparent square pixmap of the
 * given side, runs a painting lambda on it with antialiasing, and wraps the result in a QIcon.
 * Each glyph function is one such lambda that works in pixel coordinates inside its own square.
 */
#include "ui/Glyphs.h"

#include <QPainter>
#include <QPixmap>

namespace {

// A square transparent picture of `side` pixels painted by `paint`.
template <typename Paint>
QIcon drawn(int side, Paint paint)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // The painter is ended before the pixmap is turned into an icon, so that all of its drawing is
    // finished in the pixmap.
    p.end();
    return QIcon(pixmap);
}

} // namespace

QIcon printerGlyph()
{
    return drawn(32, [](QPainter& p) {
        const QColor ink(0x40, 0x40, 0x48);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(Qt::white);
        // Coordinates ending in .5 place the outlines on pixel centres rather than on the borders
        // between pixels.
        p.drawRect(QRectF(9.5, 3.5, 13, 9));                // paper going in
        p.setBrush(QColor(0x9A, 0xA4, 0xB0));
        p.drawRoundedRect(QRectF(3.5, 11.5, 25, 12), 2, 2); // body
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, 19.5, 15, 9));               // printed page
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(11, 23), QPointF(21, 23));
        p.drawLine(QPointF(11, 26), QPointF(19, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0xA0, 0x44));
        p.drawEllipse(QPointF(24.5, 15), 1.5, 1.5);         // power light
    });
}

QIcon folderGlyph()
{
    return drawn(20, [](QPainter& p) {
        p.setPen(QPen(QColor(0x8A, 0x6A, 0x1E), 1));
        p.setBrush(QColor(0xE8, 0xC1, 0x5A));
        // The back of the folder, with its tab drawn as the step from 7.5 to 9.5.
        p.drawPolygon(QPolygonF({{1.5, 4.5}, {7.5, 4.5}, {9.5, 6.5}, {17.5, 6.5}, {17.5, 16.5}, {1.5, 16.5}}));
        p.setBrush(QColor(0xF6, 0xD8, 0x7E));
        // The front flap is drawn second, so it covers the lower part of the back.
        p.drawPolygon(QPolygonF({{4.5, 9.5}, {19.5, 9.5}, {17.5, 16.5}, {1.5, 16.5}}));
    });
}

QIcon searchGlyph()
{
    return drawn(20, [](QPainter& p) {
        p.setPen(QPen(QColor(0x30, 0x50, 0x80), 2.2));
        p.setBrush(QColor(0xDD, 0xEE, 0xFF));
        p.drawEllipse(QRectF(2.5, 2.5, 10, 10));
        p.setPen(QPen(QColor(0x30, 0x50, 0x80), 3.2, Qt::SolidLine, Qt::RoundCap));
        // A thicker pen with a round cap for the handle, drawn from the lens edge towards the
        // corner.
        p.drawLine(QPointF(11.5, 11.5), QPointF(17, 17));
    });
}
