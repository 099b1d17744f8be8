/*
 * Draws the lasso cursor art and builds the header's lasso pick icon. Its drag cursor comes from
 * cursorFromFile, so a readable "Laco.cur" in the program folder wins and the drawn art is the
 * fallback, with its hot spot in the centre.
 */
#include "process/ui/lasso_icon.h"

#include "process/ui/killer_icon.h"

#include <QPainter>
#include <QPainterPath>

QPixmap lassoCursorArt(int size) {
    QPixmap art(size, size);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    // The art is drawn on a 32-unit grid and scaled, so the 28-pixel icon and the 32-pixel cursor
    // share one drawing.
    p.scale(size / 32.0, size / 32.0);
    QPainterPath rope;
    rope.addEllipse(QRectF(5, 6, 22, 14));
    // The tail starts at the bottom of the loop, whose rectangle ends at y 20, and hangs down to
    // the lower edge at y 31.
    rope.moveTo(13, 19.5);
    rope.cubicTo(10, 25, 19, 25, 15, 31);
    // A light edge under the dark rope keeps it visible on dark and light windows alike.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255), 4.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rope);
    p.setPen(QPen(QColor(120, 70, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(rope);
    // The small red cross sits at (16, 16), the centre of the 32-unit grid, which is where the
    // fallback cursor puts its hot spot.
    p.setPen(QPen(QColor(200, 0, 0), 1.5));
    p.drawLine(QPointF(14, 16), QPointF(18, 16));
    p.drawLine(QPointF(16, 14), QPointF(16, 18));
    return art;
}

QCursor lassoCursor(const QString &programFolder) {
    return cursorFromFile(programFolder, QStringLiteral("Laco.cur"), lassoCursorArt());
}

TLassoIcon::TLassoIcon(const QString &programFolder, QWidget *parent)
    : TDragPickIcon(lassoCursor(programFolder), parent) {
    setObjectName(QStringLiteral("imgLaco"));
    setPixmap(lassoCursorArt(28));
    setFixedSize(32, 32);
    setToolTip(QStringLiteral("Arraste o laço até uma janela para acompanhar o programa dela na "
                              "marca de monitoramento"));
}
