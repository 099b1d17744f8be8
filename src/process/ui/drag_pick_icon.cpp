#include "process/ui/drag_pick_icon.h"

#include <QMouseEvent>

TDragPickIcon::TDragPickIcon(const QCursor &aCursor, QWidget *aParent)
    : QLabel(aParent), FCursor(aCursor) {
    setAlignment(Qt::AlignCenter);
    setCursor(FCursor);
}

void TDragPickIcon::SetCursorShape(const QCursor &aCursor) {
    FCursor = aCursor;
    setCursor(FCursor);
}

void TDragPickIcon::mousePressEvent(QMouseEvent *aEvent) {
    if (aEvent->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(aEvent);
        return;
    }
    DragStarting();
    FDragging = true;
    grabMouse(FCursor);
    aEvent->accept();
}

void TDragPickIcon::mouseReleaseEvent(QMouseEvent *aEvent) {
    if (!FDragging || aEvent->button() != Qt::LeftButton) {
        QLabel::mouseReleaseEvent(aEvent);
        return;
    }
    FDragging = false;
    releaseMouse();
    aEvent->accept();
    emit dropped(aEvent->globalPosition().toPoint());
}
