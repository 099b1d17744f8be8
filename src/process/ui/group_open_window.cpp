/*
 * Shows the openable groups in a top list and, on a click, the items of that group in a bottom
 * list, with the group commands on the group pop-up. The item pop-up entries are shown disabled.
 * Closing it emits managerWanted unless it was opened lonely.
 */
#include "process/ui/group_open_window.h"

#include "process/kill_group.h"
#include "process/ui/check_list.h"
#include "process/ui/group_commands.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

// The text an item shows: its title, or its program's folder + file name.
QString groupItemText(const TKillProcess &item) {
    // Items killed by exe name show their full exe name; the others show their process title.
    return item.killBy() == kbExeName ? item.fullExeName() : item.process();
}

TfrmGroupOpen::TfrmGroupOpen(TKillGroupMan &man, QWidget *parent)
    : TformBasic(QStringLiteral("Grupo Mini"), parent), m_man(man) {
    setObjectName(QStringLiteral("frmGroupOpen"));
    setWindowTitle(QStringLiteral("Grupo Mini"));
    resize(360, 453);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, clientArea());
    m_groupList = new QListWidget(splitter);
    m_groupList->setObjectName(QStringLiteral("cxLstGroups"));
    m_itemList = new QListWidget(splitter);
    m_itemList->setObjectName(QStringLiteral("cxLstItens"));
    splitter->setSizes({153, 300});
    layout->addWidget(splitter);

    m_commands = std::make_unique<TGroupCommands>(man, m_groupList, true);
    m_groupMenu = attachPopup(m_groupList);
    m_commands->fillMenu(m_groupMenu, false);
    m_itemMenu = attachPopup(m_itemList);
    // Links are made in the manager; the mini only uses them.
    m_itemMenu->addAction(QStringLiteral("CreateLinks"))->setEnabled(false);
    m_itemMenu->addAction(QStringLiteral("Add Itens"))->setEnabled(false);

    connect(m_groupList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { killItemPopulate(item->text()); });
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);
}

TfrmGroupOpen::~TfrmGroupOpen() = default;

void TfrmGroupOpen::killGroupPopulate() {
    m_groupList->clear();
    m_itemList->clear();
    // Asks for groupNames(true), where the manager asks for groupNames(); entries start unchecked.
    for (const QString &name : m_man.groupNames(true))
        addCheckItem(m_groupList, name, false);
}

void TfrmGroupOpen::killItemPopulate(const QString &groupName) {
    m_itemList->clear();
    const TKillGroup *group = m_man.liveGroup(groupName);
    if (!group)
        return;
    // A name no longer live leaves the item list empty, as it was cleared first.
    for (const TKillProcess *item : group->registered())
        m_itemList->addItem(groupItemText(*item));
}

void TfrmGroupOpen::closeEvent(QCloseEvent *event) {
    // The base handler runs first; managerWanted follows only after setLonely(false), as the
    // manager calls before showing it.
    TformBasic::closeEvent(event);
    if (!m_lonely)
        emit managerWanted();
}
