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

// Top-left corners for notifications of aSizes (oldest first) stacked upwards from the
// bottom-right corner of aArea, aMargin from its edges and aSpacing apart. A notification that
// would leave the top of the area starts a new column to the left of the widest one so far.
QList<QPoint> AlertStackPositions(const QRect &aArea, const QList<QSize> &aSizes, int aMargin,
                                  int aSpacing);

// One desktop notification of our own: needs no notification service. A frameless, stay-on-top
// window that never takes the focus; it shows for the display time, fades out and deletes itself.
// A click closes it at once.
class TAlertNotification : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 400;

    explicit TAlertNotification(QWidget *aOwner = nullptr);

    QString title() const;
    void setTitle(const QString &aTitle);
    QString message() const;
    void setMessage(const QString &aMessage);
    int displayTime() const { return FDisplayTime; }
    void setDisplayTime(int aMs);

    // Shows the notification where it was moved to and starts its display time.
    void popup();

signals:
    // The size changed with a new title or message; the stack places it again.
    void layoutChanged();

protected:
    void mousePressEvent(QMouseEvent *aEvent) override;

private:
    void FadeOut();
    void FitHeight();

    QLabel *FTitle = nullptr;
    QLabel *FMessage = nullptr;
    QTimer *FTimer = nullptr;
    QPropertyAnimation *FFade = nullptr;
    int FDisplayTime = 9400;
};

// The notifications still visible, oldest at the bottom. New ones go on top; when one goes the
// others close the gap.
class TAlertStack : public QObject {
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    static constexpr int kSpacing = 8;

    explicit TAlertStack(QObject *aParent = nullptr);

    // Places aNotification above the others (it is not shown here).
    void add(TAlertNotification *aNotification);
    QList<TAlertNotification *> notifications() const;

private:
    void Restack();

    // Held as QObject: a notification being destroyed is no longer a TAlertNotification, and
    // must be compared without a downcast.
    QList<QPointer<QObject>> FItems;
};
