#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

// Top left of a window of size beside anchor inside area (all in screen coordinates): right
// of it, else left, else below, else above, gap away; it never covers anchor while one of
// those fits.
QPoint placeBeside(const QRect &anchor, const QSize &size, const QRect &area, int gap = 8);

// "Informações": how to use the killer icon and its keys. Shown while the pointer is over the
// icon; it closes itself 15 seconds after it was shown.
class TfrmKillerInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKillerInfo(QWidget *parent = nullptr);

    // Shows the window beside icon (screen coordinates), never over it and so never under the
    // pointer resting on it, and (re)starts its 15 s.
    void showInfo(const QRect &icon);

    static constexpr int kLifeMs = 15000;

private:
    QTimer m_life;
};
