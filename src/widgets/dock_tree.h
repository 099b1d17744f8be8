#pragma once

#include <QWidget>

class QFrame;

// The floating window the shortcuts tree moves into on request of the desktop heart widget.
// Created once, then only hidden and shown again.
class TfrmDockTree : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDockTree(QWidget *parent = nullptr);

    // Shows the window near the heart widget (300 below, 50 to the left of its stored place, kept
    // on monitor) and docks tree into it.
    void abrir(QWidget *tree, int heartTop, int heartLeft, int monitor);
    // Docks tree back into home and hides the window.
    void fechar(QWidget *tree, QWidget *home);

    QFrame *pnl1 = nullptr;
};
