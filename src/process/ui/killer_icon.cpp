#include "process/ui/killer_icon.h"

#include "process/ui/info_window.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

QPixmap killerCursorArt(int size) {
    QPixmap art(size, size);
    art.fill(Qt::transparent);
    QPainter p(&art);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    p.scale(s, s);
    // Skull: a pale head with dark eye holes, inside the ring.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(245, 240, 225));
    p.drawEllipse(QRectF(9, 8, 14, 13));
    p.drawRoundedRect(QRectF(12, 18, 8, 6), 1.5, 1.5);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(11.5, 12, 3.5, 3.5));
    p.drawEllipse(QRectF(17, 12, 3.5, 3.5));
    // Crosshair: a red ring and four ticks that point at the centre.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.drawLine(QPointF(16, 0), QPointF(16, 6));
    p.drawLine(QPointF(16, 26), QPointF(16, 32));
    p.drawLine(QPointF(0, 16), QPointF(6, 16));
    p.drawLine(QPointF(26, 16), QPointF(32, 16));
    p.setPen(QPen(QColor(200, 0, 0), 1));
    p.drawPoint(QPointF(16, 16));
    return art;
}

std::optional<QPoint> cursorFileHotSpot(const QString &fileArg) {
    QFile file(fileArg);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Directory header (reserved 0, type 2 = cursor, count) and the first entry, whose planes and
    // bit-count words hold the hot spot in a cursor file.
    unsigned char head[22];
    if (file.read(reinterpret_cast<char *>(head), sizeof head) != sizeof head)
        return std::nullopt;
    const auto word = [&](int at) { return int(head[at]) | int(head[at + 1]) << 8; };
    if (word(0) != 0 || word(2) != 2 || word(4) == 0)
        return std::nullopt;
    return QPoint(word(10), word(12));
}

QCursor cursorFromFile(const QString &programFolder, const QString &fileName, const QPixmap &art) {
    const QString file = QDir(programFolder).filePath(fileName);
    if (!programFolder.isEmpty() && QFile::exists(file)) {
        QImageReader reader(file);
        const QImage image = reader.read();
        const auto hot = cursorFileHotSpot(file);
        if (!image.isNull() && hot)
            return QCursor(QPixmap::fromImage(image), hot->x(), hot->y());
    }
    return QCursor(art, art.width() / 2, art.height() / 2);
}

QCursor killerCursor(const QString &programFolder) {
    return cursorFromFile(programFolder, QStringLiteral("KillCur.cur"), killerCursorArt());
}

TKillerIcon::TKillerIcon(const QString &programFolder, QWidget *parent)
    : TDragPickIcon(killerCursor(programFolder), parent) {
    setObjectName(QStringLiteral("imgKiller"));
    setPixmap(killerCursorArt(64));
    setFixedSize(72, 72);
    setToolTip(QString());
}

TKillerIcon::~TKillerIcon() {
    delete m_info;
}

void TKillerIcon::dragStarting() {
    if (m_info)
        m_info->close();
}

void TKillerIcon::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    if (dragging())
        return;
    if (!m_info)
        m_info = new TfrmKillerInfo;
    // Beside the icon: over it, the window would cover the pointer and the window about to be
    // dropped on.
    m_info->showInfo(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

void TKillerIcon::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    if (m_info)
        m_info->close();
}
