// The strip's popup menus: the caller's on a plain right click, the generated one on Ctrl.
#include "widgets/roll_image.h"

#include "widgets/linked_image.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {
constexpr int kMenuTag = 777;
} // namespace

void TRollImage::BuildGeneratedMenu() {
    FMenu = new QMenu(this);
    QAction *minimize = FMenu->addAction(QStringLiteral("Minimizar"));
    minimize->setData(kMenuTag);
    connect(minimize, &QAction::triggered, this, [] { MinimizeApplication(); });
    QAction *close = FMenu->addAction(QStringLiteral("Fechar"));
    close->setData(kMenuTag);
    connect(close, &QAction::triggered, this, [this] {
        if (QWidget *form = FrmControl()) form->close();
    });
}

void TRollImage::setPopupMenu(QMenu *aMenu) {
    FOldMenu = aMenu;
    if (FPopup != FMenu) FPopup = aMenu;
}

QMenu *TRollImage::PopupMenu() const {
    return FPopup;
}

void TRollImage::contextMenuEvent(QContextMenuEvent *aEvent) {
    const bool ctrl = aEvent->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && FMenuActive)
        FPopup = FMenu;
    else if (!ctrl)
        FPopup = FOldMenu;
    if (FPopup) FPopup->popup(aEvent->globalPos());
    aEvent->accept();
}
