#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QMouseEvent;
class QPropertyAnimation;
class QTimer;

// Top-left corners for notifications of sizes (oldest first) stacked upwards from the
// bottom-right corner of area, margin from its edges and spacing apart. A notification that
// would leave the top of the area starts a new column to the left of the widest one so far.
QList<QPoint> alertStackPositions(const QRect &area, const QList<QSize> &sizes, int margin,
                                  int spacing);

// One desktop notification of our own: needs no notification service. A frameless, stay-on-top
// window that never takes the focus; it shows for the display time, fades out and deletes itself.
// A click closes it at once.
class TAlertNotification : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 400;

    explicit TAlertNotification(QWidget *owner = nullptr);

    QString title() const;
    void setTitle(const QString &title);
    QString message() const;
    void setMessage(const QString &message);
    int displayTime() const { return m_displayTime; }
    void setDisplayTime(int ms);

    // Shows the notification where it was moved to and starts its display time.
    void popup();

signals:
    // The size changed with a new title or message; the stack places it again.
    void layoutChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void fadeOut();
    void fitHeight();

    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QTimer *m_timer = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    int m_displayTime = 9400;
};

// The notifications still visible, oldest at the bottom. New ones go on top; when one goes the
// others close the gap.
class TAlertStack : public QObject {
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    static constexpr int kSpacing = 8;

    explicit TAlertStack(QObject *parent = nullptr);

    // Places notification above the others (it is not shown here).
    void add(TAlertNotification *notification);
    QList<TAlertNotification *> notifications() const;

private:
    void restack();

    // Held as QObject: a notification being destroyed is no longer a TAlertNotification, and
    // must be compared without a downcast.
    QList<QPointer<QObject>> m_items;
};
