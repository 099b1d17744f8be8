#include "widgets/roll_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace {

constexpr int kButtonSize = 12;

QPixmap Blank(int aSize, qreal aRatio) {
    QPixmap pix(int(std::ceil(aSize * aRatio)), int(std::ceil(aSize * aRatio)));
    pix.setDevicePixelRatio(aRatio);
    pix.fill(Qt::transparent);
    return pix;
}

// A solid triangle pointing the way the window will go.
QPixmap Arrow(int aDegrees, const QColor &aColor, qreal aRatio) {
    QPixmap pix = Blank(kRollArrowSize, aRatio);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(kRollArrowSize / 2.0, kRollArrowSize / 2.0);
    p.rotate(aDegrees);
    // Pointing right before the rotation.
    const QPolygonF tip({QPointF(-2.6, -4.4), QPointF(3.2, 0.0), QPointF(-2.6, 4.4)});
    p.setPen(Qt::NoPen);
    p.setBrush(aColor);
    p.drawPolygon(tip);
    return pix;
}

void Padlock(QPainter &p, const QColor &aColor, bool aOpen) {
    QPen pen(aColor, 1.4);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath shackle;
    // An open lock swings its shackle up and to the side.
    const qreal lift = aOpen ? 1.2 : 0.0;
    const qreal shift = aOpen ? 2.2 : 0.0;
    shackle.moveTo(3.8 + shift, 6.5 - lift);
    shackle.lineTo(3.8 + shift, 4.2 - lift);
    shackle.arcTo(QRectF(3.8 + shift, 1.7 - lift, 4.4, 5.0), 180, -180);
    shackle.lineTo(8.2 + shift, aOpen ? 4.2 - lift : 6.5);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(aColor);
    p.drawRoundedRect(QRectF(2.5, 6.5, 7.0, 5.0), 1.0, 1.0);
}

void Windows(QPainter &p, const QColor &aColor, bool aOnTop) {
    p.setPen(QPen(aColor, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 4.5, 6.0, 6.0));
    // The front window is solid while the window keeps on top.
    p.setBrush(aOnTop ? QBrush(aColor) : QBrush(Qt::NoBrush));
    p.drawRect(QRectF(4.5, 1.5, 6.0, 6.0));
}

} // namespace

QPixmap RollPicture(const QString &aName, const QColor &aColor, qreal aPixelRatio) {
    const qreal ratio = aPixelRatio > 0 ? aPixelRatio : 1.0;
    if (aName == QLatin1String("IMGTORIGHT")) return Arrow(0, aColor, ratio);
    if (aName == QLatin1String("IMGTODOWN")) return Arrow(90, aColor, ratio);
    if (aName == QLatin1String("IMGTOLEFT")) return Arrow(180, aColor, ratio);
    if (aName == QLatin1String("IMGTOUP")) return Arrow(270, aColor, ratio);

    QPixmap pix = Blank(kButtonSize, ratio);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (aName == QLatin1String("IMGCLOSE")) {
        p.setPen(QPen(aColor, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.0, 3.0), QPointF(9.0, 9.0));
        p.drawLine(QPointF(9.0, 3.0), QPointF(3.0, 9.0));
    } else if (aName == QLatin1String("IMGMINIMIZE")) {
        p.setPen(QPen(aColor, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(2.5, 9.0), QPointF(9.5, 9.0));
    } else if (aName == QLatin1String("IMGFIX")) {
        Padlock(p, aColor, false);
    } else if (aName == QLatin1String("IMGUNFIX")) {
        Padlock(p, aColor, true);
    } else if (aName == QLatin1String("IMGSTAYONTOPYES")) {
        Windows(p, aColor, true);
    } else if (aName == QLatin1String("IMGSTAYONTOPNO")) {
        Windows(p, aColor, false);
    } else {
        return {};
    }
    return pix;
}
