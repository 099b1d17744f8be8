#include "shell/app_icons.h"

#include <QFileInfo>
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

// A rounded square with a letter: the product mark in the program's teal.
QPixmap Badge(int aSize, const QColor &aFill, const QString &aLetter) {
    QPixmap pixmap(aSize, aSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(aFill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, aSize, aSize), aSize * 0.2, aSize * 0.2);
    QFont font;
    font.setBold(true);
    font.setPixelSize(aSize * 2 / 3);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, aSize, aSize), Qt::AlignCenter, aLetter);
    return pixmap;
}

QIcon BadgeIcon(const QColor &aFill, const QString &aLetter) {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(Badge(size, aFill, aLetter));
    return icon;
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
