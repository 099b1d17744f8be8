#include "shell/app_icons.h"

#include <QFileInfo>
#include <QIconEngine>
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

// A rounded square with a letter: the product mark. Drawn at the size asked for, when asked,
// so that no pixmap is made at start-up that nothing shows.
class TBadgeEngine : public QIconEngine {
public:
    TBadgeEngine(const QColor &fill, const QString &letter) : m_fill(fill), m_letter(letter) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override {
        const int size = std::min(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - size) / 2.0,
                         rect.y() + (rect.height() - size) / 2.0, size, size);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(m_fill);
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(box, size * 0.2, size * 0.2);
        QFont font;
        font.setBold(true);
        font.setPixelSize(std::max(1, size * 2 / 3));
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(box, Qt::AlignCenter, m_letter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine *clone() const override { return new TBadgeEngine(m_fill, m_letter); }

private:
    QColor m_fill;
    QString m_letter;
};

QIcon badgeIcon(const QColor &fill, const QString &letter) {
    return QIcon(new TBadgeEngine(fill, letter));
}

} // namespace

QIcon appIcon(const QString &programFolder) {
    QIcon icon = fromFile(programFolder + QStringLiteral("NorvaTools_Icon.ico"));
    return icon.isNull() ? badgeIcon(QColor(0x00, 0x80, 0x80), QStringLiteral("N")) : icon;
}

QIcon killerIcon(const QString &programFolder) {
    QIcon icon = fromFile(programFolder + QStringLiteral("Killer.ico"));
    return icon.isNull() ? badgeIcon(QColor(0xb0, 0x20, 0x20), QStringLiteral("X")) : icon;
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
