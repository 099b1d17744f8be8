#include "shell/app_icons.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QIcon fromFile(const QString &path) {
    if (!QFileInfo::exists(path))
        return {};
    QIcon icon(path);
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

// The letters the badges carry, as strokes in a unit square: drawing them needs no font, and
// loading a bold font at every icon size cost more at start-up than the whole navigation pane.
using TStrokes = QList<QLineF>;

TStrokes letterStrokes(QChar letter) {
    if (letter == QLatin1Char('N'))
        return {{0.3, 0.72, 0.3, 0.28}, {0.3, 0.28, 0.7, 0.72}, {0.7, 0.72, 0.7, 0.28}};
    if (letter == QLatin1Char('X'))
        return {{0.3, 0.28, 0.7, 0.72}, {0.3, 0.72, 0.7, 0.28}};
    return {};
}

// A rounded square with a letter: the product mark. Drawn at the size asked for, when asked,
// so that no pixmap is made at start-up that nothing shows; each size is drawn once.
class TBadgeEngine : public QIconEngine {
public:
    TBadgeEngine(const QColor &fill, QChar letter) : m_fill(fill), m_letter(letter) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override {
        const int size = std::min(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - size) / 2.0,
                         rect.y() + (rect.height() - size) / 2.0, size, size);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(m_fill);
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(box, size * 0.2, size * 0.2);
        painter->translate(box.topLeft());
        painter->scale(size, size);
        // At least 1.5 pixels wide, in the unit square's terms.
        const double width = std::max(1.5, size * 0.12) / size;
        painter->setPen(QPen(Qt::white, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter->drawLines(letterStrokes(m_letter));
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        for (const auto &[drawnSize, drawn] : m_drawn)
            if (drawnSize == size)
                return drawn;
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        }
        m_drawn.append({size, pixmap});
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine *clone() const override { return new TBadgeEngine(m_fill, m_letter); }

private:
    QColor m_fill;
    QChar m_letter;
    QList<std::pair<QSize, QPixmap>> m_drawn;
};

QIcon badgeIcon(const QColor &fill, QChar letter) {
    return QIcon(new TBadgeEngine(fill, letter));
}

} // namespace

QIcon appIcon(const QString &programFolder) {
    QIcon icon = fromFile(programFolder + QStringLiteral("NorvaTools_Icon.ico"));
    return icon.isNull() ? badgeIcon(QColor(0x00, 0x80, 0x80), QLatin1Char('N')) : icon;
}

QIcon killerIcon(const QString &programFolder) {
    QIcon icon = fromFile(programFolder + QStringLiteral("Killer.ico"));
    return icon.isNull() ? badgeIcon(QColor(0xb0, 0x20, 0x20), QLatin1Char('X')) : icon;
}

QIcon lassoIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2.5));
    p.drawEllipse(QRectF(4, 4, 22, 14));
    QPainterPath rope;
    rope.moveTo(12, 18);
    rope.cubicTo(10, 24, 18, 24, 14, 30);
    p.drawPath(rope);
    return QIcon(pixmap);
}
