#pragma once

#include <QCursor>
#include <QLabel>
#include <QPoint>

// An icon the user presses, carries over another window and releases there: the pointer keeps
// the icon's cursor on the way, and the release point is reported.
class TDragPickIcon : public QLabel {
    Q_OBJECT
public:
    TDragPickIcon(const QCursor &cursor, QWidget *parent = nullptr);

    const QCursor &cursor() const { return m_cursor; }
    void setCursorShape(const QCursor &cursor);
    bool dragging() const { return m_dragging; }

signals:
    // The button was released at globalPos (Qt's global coordinates) after a press on the icon.
    void dropped(QPoint globalPos);

protected:
    // The press that starts a drag, before the pointer is grabbed.
    virtual void dragStarting() {}
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QCursor m_cursor;
    bool m_dragging = false;
};
