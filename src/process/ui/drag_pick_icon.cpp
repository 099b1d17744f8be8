/*
 * A label that starts a drag on a left-button press by grabbing the mouse with its cursor, so the
 * release reaches it even over other windows. It reports that release point through dropped.
 */
#include "process/ui/drag_pick_icon.h"

#include <QMouseEvent>

TDragPickIcon::TDragPickIcon(const QCursor &cursor, QWidget *parent)
    : QLabel(parent), m_cursor(cursor) {
    setAlignment(Qt::AlignCenter);
    setCursor(m_cursor);
}

void TDragPickIcon::setCursorShape(const QCursor &cursor) {
    m_cursor = cursor;
    setCursor(m_cursor);
}

void TDragPickIcon::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    dragStarting();
    m_dragging = true;
    grabMouse(m_cursor);
    event->accept();
}

void TDragPickIcon::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging || event->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    releaseMouse();
    event->accept();
    // Emitted after releaseMouse, so handlers of dropped find the pointer free again.
    emit dropped(event->globalPosition().toPoint());
}
