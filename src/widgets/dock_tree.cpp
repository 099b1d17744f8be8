#include "widgets/dock_tree.h"

#include "widgets/form_basic.h"
#include "widgets/form_placement.h"

#include <QFrame>
#include <QVBoxLayout>

TfrmDockTree::TfrmDockTree(QWidget *aParent) : QWidget(aParent, Qt::Window) {
    setWindowTitle(QStringLiteral("frmDockTree"));
    resize(276, 474);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnl1 = new QFrame(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    layout->addWidget(pnl1);
}

void TfrmDockTree::Abrir(QWidget *aTree, int aHeartTop, int aHeartLeft, int aMonitor) {
    show();
    PlaceFormAt(this, aHeartTop + 300, aHeartLeft - 50, aMonitor);
    DockControl(aTree, pnl1);
}

void TfrmDockTree::Fechar(QWidget *aTree, QWidget *aHome) {
    DockControl(aTree, aHome);
    hide();
}
