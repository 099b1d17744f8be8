/*
 * Draws the strip's built-in pictures at run time from a name, in a given colour and device pixel
 * ratio, so none are loaded from files. The four arrow names all give one right-pointing triangle
 * rotated in 90-degree steps. The six button names each get a 12-unit blank canvas on which a few
 * lines, padlock() or windows() paint their shape. blank() sizes each pixmap in device pixels and
 * tags it with the ratio, so every drawing coordinate below is in logical units.
 */
#include "widgets/roll_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

constexpr int kButtonSize = 12;

QPixmap blank(int size, qreal ratio) {
    // The device size is rounded up: a 10-unit arrow at ratio 1.25 becomes 13 x 13 pixels (12.5
    // rounded up to 13), so the logical square is never cut short.
    QPixmap pix(int(std::ceil(size * ratio)), int(std::ceil(size * ratio)));
    pix.setDevicePixelRatio(ratio);
    pix.fill(Qt::transparent);
    return pix;
}

// A solid triangle pointing the way the window will go.
QPixmap arrow(int degrees, const QColor &color, qreal ratio) {
    QPixmap pix = blank(kRollArrowSize, ratio);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotating about the square's centre (5, 5) lets one triangle serve all four directions: 0
    // right, 90 down, 180 left, 270 up.
    p.translate(kRollArrowSize / 2.0, kRollArrowSize / 2.0);
    p.rotate(degrees);
    // Pointing right before the rotation.
    const QPolygonF tip({QPointF(-2.6, -4.4), QPointF(3.2, 0.0), QPointF(-2.6, 4.4)});
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(tip);
    return pix;
}

void padlock(QPainter &p, const QColor &color, bool open) {
    QPen pen(color, 1.4);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // An open lock swings its shackle up and to the side.
    const qreal lift = open ? 1.2 : 0.0;
    const qreal shift = open ? 2.2 : 0.0;
    shackle.moveTo(3.8 + shift, 6.5 - lift);
    shackle.lineTo(3.8 + shift, 4.2 - lift);
    // Starting at 180 degrees and sweeping -180 draws the upper half of an ellipse centred at (6.0
    // + shift, 4.2 - lift), from the left leg's top over to the right leg's top.
    shackle.arcTo(QRectF(3.8 + shift, 1.7 - lift, 4.4, 5.0), 180, -180);
    shackle.lineTo(8.2 + shift, open ? 4.2 - lift : 6.5);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The body is drawn last, filled, so it covers the shackle's ends where they meet it.
    p.drawRoundedRect(QRectF(2.5, 6.5, 7.0, 5.0), 1.0, 1.0);
}

void windows(QPainter &p, const QColor &color, bool onTop) {
    p.setPen(QPen(color, 1.0));
    p.setBrush(Qt::NoBrush);
    // The back window is drawn only as an outline in both states.
    p.drawRect(QRectF(1.5, 4.5, 6.0, 6.0));
    // The front window is solid while the window keeps on top.
    p.setBrush(onTop ? QBrush(color) : QBrush(Qt::NoBrush));
    p.drawRect(QRectF(4.5, 1.5, 6.0, 6.0));
}

} // namespace

QPixmap rollPicture(const QString &name, const QColor &color, qreal pixelRatio) {
    // A zero or negative ratio falls back to 1, so blank() never gets a zero-sized or negative
    // pixmap.
    const qreal ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    if (name == QLatin1String("IMGTORIGHT"))
        return arrow(0, color, ratio);
    if (name == QLatin1String("IMGTODOWN"))
        return arrow(90, color, ratio);
    if (name == QLatin1String("IMGTOLEFT"))
        return arrow(180, color, ratio);
    if (name == QLatin1String("IMGTOUP"))
        return arrow(270, color, ratio);

    // Only non-arrow names reach this point; the canvas is made before the name is checked, and an
    // unknown name drops it and returns an empty pixmap.
    QPixmap pix = blank(kButtonSize, ratio);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("IMGCLOSE")) {
        // Round caps keep the cross's ends soft at this small size.
        p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.0, 3.0), QPointF(9.0, 9.0));
        p.drawLine(QPointF(9.0, 3.0), QPointF(3.0, 9.0));
    } else if (name == QLatin1String("IMGMINIMIZE")) {
        p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2.5, 9.0), QPointF(9.5, 9.0));
    } else if (name == QLatin1String("IMGFIX")) {
        padlock(p, color, false);
    } else if (name == QLatin1String("IMGUNFIX")) {
        padlock(p, color, true);
    } else if (name == QLatin1String("IMGSTAYONTOPYES")) {
        windows(p, color, true);
    } else if (name == QLatin1String("IMGSTAYONTOPNO")) {
        windows(p, color, false);
    } else {
        return {};
    }
    return pix;
}
