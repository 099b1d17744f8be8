/*
 * Wires the group-list menus to the group manager. Each command gets two actions: one on the first
 * selected entry's text and one on every checked entry's text. run sends the names to the
 * TKillGroupMan call for that command. Killing can first pass through a replaceable confirmation,
 * by default a question box owned by the list.
 */
#include "process/ui/group_commands.h"

#include "process/kill_group.h"
#include "process/ui/check_list.h"

#include <QListWidget>
#include <QMenu>
#include <QMessageBox>

bool askGroupQuestion(QWidget *owner, const QString &question) {
    return QMessageBox::question(owner, QStringLiteral("Grupos de trabalho"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

TGroupCommands::TGroupCommands(TKillGroupMan &man, QListWidget *groups, bool mini)
    : m_man(man), m_groups(groups), m_mini(mini),
      m_confirm([groups](const QString &question) { return askGroupQuestion(groups, question); }) {}

void TGroupCommands::fillMenu(QMenu *menu, bool manager) {
    // The names are read when an action fires, not when the menu is filled, so the current
    // selection and marks are used.
    const auto pair = [&](const QString &selected, const QString &marked, TCommand command) {
        QObject::connect(menu->addAction(selected), &QAction::triggered, menu,
                         [this, command] { run(command, selectedNames()); });
        QObject::connect(menu->addAction(marked), &QAction::triggered, menu,
                         [this, command] { run(command, markedNames()); });
    };
    pair(QStringLiteral("Abrir grupo de trabalho Selecionado"),
         QStringLiteral("Abrir grupos de trabalho marcados"), gcOpen);
    pair(QStringLiteral("Minimizar Grupo selecionado"), QStringLiteral("Minimizar grupos marcados"),
         gcMinimize);
    pair(QStringLiteral("Restaurar grupo selecionado"), QStringLiteral("Restaurar grupos marcados"),
         gcRestore);
    pair(QStringLiteral("Matar grupo selecionado"),
         manager ? QStringLiteral("Matar Grupos Marcados")
                 : QStringLiteral("Matar grupos marcados"),
         gcKill);
}

QStringList TGroupCommands::selectedNames() const {
    const auto selected = m_groups->selectedItems();
    // Only the first selected item counts; with nothing selected the list is empty and run does
    // nothing.
    return selected.isEmpty() ? QStringList() : QStringList{selected.first()->text()};
}

QStringList TGroupCommands::markedNames() const {
    QStringList out;
    for (int i = 0; i < m_groups->count(); ++i)
        if (isChecked(m_groups->item(i)))
            out.append(m_groups->item(i)->text());
    return out;
}

int TGroupCommands::run(TCommand command, const QStringList &names) {
    // Empty names return 0 before any command, so an empty kill shows no question.
    if (names.isEmpty())
        return 0;
    switch (command) {
    case gcOpen:
        return m_mini ? m_man.openGroupsMini(names) : m_man.openGroups(names);
    case gcMinimize:
        return m_man.minimizeGroups(names);
    case gcRestore:
        return m_man.restoreGroups(names);
    case gcKill:
        // Example: names {"A", "B"} ask "Matar os grupos de trabalho: A, B?"; No returns 0 without
        // killing.
        if (m_askToKill && !m_confirm(QStringLiteral("Matar os grupos de trabalho: %1?")
                                          .arg(names.join(QStringLiteral(", ")))))
            return 0;
        return m_man.killGroups(names);
    }
    return 0;
}
