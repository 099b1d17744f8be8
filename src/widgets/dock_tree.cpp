#include "widgets/dock_tree.h"

#include "widgets/form_basic.h"
#include "widgets/form_placement.h"

#include <QFrame>
#include <QVBoxLayout>

TfrmDockTree::TfrmDockTree(QWidget *parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("frmDockTree"));
    resize(276, 474);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    layout->addWidget(pnl1);
}

void TfrmDockTree::abrir(QWidget *tree, int heartTop, int heartLeft, int monitor) {
    show();
    placeFormAt(this, heartTop + 300, heartLeft - 50, monitor);
    dockControl(tree, pnl1);
}

void TfrmDockTree::fechar(QWidget *tree, QWidget *home) {
    dockControl(tree, home);
    hide();
}
