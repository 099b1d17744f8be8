/*
 * Draws a turning record. setSpinning starts or stops a 40 ms timer, and each tick advances
 * m_angle and repaints. paintEvent then draws the disc, grooves and label, all rotated by that
 * angle.
 */
#include "media/ui/turntable.h"

#include <QPainter>

TTurntable::TTurntable(QWidget *parent) : QWidget(parent) {
    m_timer.setInterval(40);
    // At 6 degrees per 40 ms tick the record makes one turn in 60 ticks, or 2.4 seconds; the
    // modulo keeps the angle within 0..359.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void TTurntable::setSpinning(bool on) {
    // spinning() is the timer's own state, so repeated calls with the same value change nothing.
    if (on == spinning())
        return;
    if (on)
        m_timer.start();
    else
        m_timer.stop();
}

void TTurntable::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x3a, 0x2a, 0x1e));
    // The 16 pixels leave a margin; when less than 11 pixels remain, only the background is
    // painted.
    const int side = std::min(width(), height()) - 16;
    if (side <= 10)
        return;
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_angle);
    const qreal r = side / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x15, 0x15, 0x15));
    p.drawEllipse(QPointF(0, 0), r, r);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::NoBrush);
    for (qreal groove = r * 0.45; groove < r * 0.95; groove += r * 0.08)
        p.drawEllipse(QPointF(0, 0), groove, groove);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x30, 0x30));
    p.drawEllipse(QPointF(0, 0), r * 0.3, r * 0.3);
    // A mark on the label shows the turning.
    p.setBrush(QColor(0xf0, 0xe0, 0xc0));
    p.drawRect(QRectF(-r * 0.04, -r * 0.28, r * 0.08, r * 0.14));
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(0, 0), r * 0.04, r * 0.04);
}
