#pragma once

#include <QTimer>
#include <QWidget>

// "Informações": how to use the killer icon and its keys. Shown while the pointer is over the
// icon; it closes itself 15 seconds after it was shown.
class TfrmKillerInfo : public QWidget {
    Q_OBJECT
public:
    explicit TfrmKillerInfo(QWidget *aParent = nullptr);

    // Shows the window at the top left of the first monitor and (re)starts its 15 s.
    void ShowInfo();

    static constexpr int kLifeMs = 15000;

private:
    QTimer FLife;
};
