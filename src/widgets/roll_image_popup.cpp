// The strip's popup menus: the caller's on a plain right click, the generated one on Ctrl.
#include "widgets/roll_image.h"

#include "widgets/linked_image.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {
// Marks each generated action through its data.
constexpr int kMenuTag = 777;
} // namespace

void TRollImage::buildGeneratedMenu() {
    // The generated menu is a child of the strip and offers minimising the application and closing
    // frmControl(), when there is one.
    m_menu = new QMenu(this);
    QAction *minimize = m_menu->addAction(QStringLiteral("Minimizar"));
    minimize->setData(kMenuTag);
    connect(minimize, &QAction::triggered, this, [] { minimizeApplication(); });
    QAction *close = m_menu->addAction(QStringLiteral("Fechar"));
    close->setData(kMenuTag);
    connect(close, &QAction::triggered, this, [this] {
        if (QWidget *form = frmControl())
            form->close();
    });
}

void TRollImage::setPopupMenu(QMenu *menu) {
    // The caller's menu is always remembered, but becomes current at once only if the generated
    // menu is not showing; otherwise it takes over at the next plain right click.
    m_oldMenu = menu;
    if (m_popup != m_menu)
        m_popup = menu;
}

QMenu *TRollImage::popupMenu() const {
    return m_popup;
}

void TRollImage::contextMenuEvent(QContextMenuEvent *event) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    // Ctrl while m_menuActive is off leaves the current popup unchanged.
    if (ctrl && m_menuActive)
        m_popup = m_menu;
    else if (!ctrl)
        m_popup = m_oldMenu;
    // With no current menu the click is still accepted and nothing appears.
    if (m_popup)
        m_popup->popup(event->globalPos());
    event->accept();
}
