#pragma once

#include <QWidget>

class QFrame;

// The floating window the shortcuts tree moves into on request of the desktop heart widget.
// Created once, then only hidden and shown again.
class TfrmDockTree : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDockTree(QWidget *aParent = nullptr);

    // Shows the window near the heart widget (300 below, 50 to the left of its stored place, kept
    // on aMonitor) and docks aTree into it.
    void Abrir(QWidget *aTree, int aHeartTop, int aHeartLeft, int aMonitor);
    // Docks aTree back into aHome and hides the window.
    void Fechar(QWidget *aTree, QWidget *aHome);

    QFrame *pnl1 = nullptr;
};
