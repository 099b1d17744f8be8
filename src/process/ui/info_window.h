#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

// Top left of a window of aSize beside aAnchor inside aArea (all in screen coordinates): right
// of it, else left, else below, else above, aGap away; it never covers aAnchor while one of
// those fits.
QPoint PlaceBeside(const QRect &aAnchor, const QSize &aSize, const QRect &aArea, int aGap = 8);

// "Informações": how to use the killer icon and its keys. Shown while the pointer is over the
// icon; it closes itself 15 seconds after it was shown.
class TfrmKillerInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKillerInfo(QWidget *aParent = nullptr);

    // Shows the window beside aIcon (screen coordinates), never over it and so never under the
    // pointer resting on it, and (re)starts its 15 s.
    void ShowInfo(const QRect &aIcon);

    static constexpr int kLifeMs = 15000;

private:
    QTimer FLife;
};
