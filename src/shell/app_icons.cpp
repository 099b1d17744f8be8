#include "shell/app_icons.h"

#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QIcon FromFile(const QString &aPath) {
    if (!QFileInfo::exists(aPath))
        return {};
    QIcon icon(aPath);
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}

// A rounded square with a letter: the product mark. Drawn at the size asked for, when asked,
// so that no pixmap is made at start-up that nothing shows.
class TBadgeEngine : public QIconEngine {
public:
    TBadgeEngine(const QColor &aFill, const QString &aLetter) : FFill(aFill), FLetter(aLetter) {}

    void paint(QPainter *aPainter, const QRect &aRect, QIcon::Mode, QIcon::State) override {
        const int size = std::min(aRect.width(), aRect.height());
        const QRectF box(aRect.x() + (aRect.width() - size) / 2.0,
                         aRect.y() + (aRect.height() - size) / 2.0, size, size);
        aPainter->save();
        aPainter->setRenderHint(QPainter::Antialiasing);
        aPainter->setBrush(FFill);
        aPainter->setPen(Qt::NoPen);
        aPainter->drawRoundedRect(box, size * 0.2, size * 0.2);
        QFont font;
        font.setBold(true);
        font.setPixelSize(std::max(1, size * 2 / 3));
        aPainter->setFont(font);
        aPainter->setPen(Qt::white);
        aPainter->drawText(box, Qt::AlignCenter, FLetter);
        aPainter->restore();
    }

    QPixmap pixmap(const QSize &aSize, QIcon::Mode aMode, QIcon::State aState) override {
        QPixmap pixmap(aSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), aSize), aMode, aState);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QIconEngine *clone() const override { return new TBadgeEngine(FFill, FLetter); }

private:
    QColor FFill;
    QString FLetter;
};

QIcon BadgeIcon(const QColor &aFill, const QString &aLetter) {
    return QIcon(new TBadgeEngine(aFill, aLetter));
}

} // namespace

QIcon AppIcon(const QString &aProgramFolder) {
    QIcon icon = FromFile(aProgramFolder + QStringLiteral("NorvaTools_Icon.ico"));
    return icon.isNull() ? BadgeIcon(QColor(0x00, 0x80, 0x80), QStringLiteral("N")) : icon;
}

QIcon KillerIcon(const QString &aProgramFolder) {
    QIcon icon = FromFile(aProgramFolder + QStringLiteral("Killer.ico"));
    return icon.isNull() ? BadgeIcon(QColor(0xb0, 0x20, 0x20), QStringLiteral("X")) : icon;
}

QIcon LassoIcon() {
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
