#pragma once

#include <QCursor>
#include <QLabel>
#include <QPoint>

// Our own lasso cursor art: a dark rope loop with a light edge, hot spot in the centre.
QPixmap LassoCursorArt(int aSize = 32);
// "Laco.cur" from aProgramFolder when present and readable, else our own art.
QCursor LassoCursor(const QString &aProgramFolder);

// The lasso icon `imgLaco` of the header: press on it, move over another window and release
// there to add that window's program to the mark monitor.
class TLassoIcon : public QLabel {
    Q_OBJECT
public:
    explicit TLassoIcon(const QString &aProgramFolder, QWidget *aParent = nullptr);

    const QCursor &p_Cursor() const { return FCursor; }
    bool p_Dragging() const { return FDragging; }
    void SetProgramFolder(const QString &aProgramFolder);

signals:
    // The button was released at aGlobalPos (Qt's global coordinates) after a press on the icon.
    void dropped(QPoint aGlobalPos);

protected:
    void mousePressEvent(QMouseEvent *aEvent) override;
    void mouseReleaseEvent(QMouseEvent *aEvent) override;

private:
    QCursor FCursor;
    bool FDragging = false;
};
