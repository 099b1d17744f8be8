#pragma once

#include <QCursor>
#include <QLabel>
#include <QPoint>

// An icon the user presses, carries over another window and releases there: the pointer keeps
// the icon's cursor on the way, and the release point is reported.
class TDragPickIcon : public QLabel {
    Q_OBJECT
public:
    TDragPickIcon(const QCursor &aCursor, QWidget *aParent = nullptr);

    const QCursor &p_Cursor() const { return FCursor; }
    void SetCursorShape(const QCursor &aCursor);
    bool p_Dragging() const { return FDragging; }

signals:
    // The button was released at aGlobalPos (Qt's global coordinates) after a press on the icon.
    void dropped(QPoint aGlobalPos);

protected:
    // The press that starts a drag, before the pointer is grabbed.
    virtual void DragStarting() {}
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;

private:
    QCursor FCursor;
    bool FDragging = false;
};
