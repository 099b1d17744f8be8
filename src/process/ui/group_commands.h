#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QListWidget;
class QMenu;
class QWidget;
class TKillGroupMan;

// Asks a Yes/No question (default No); true for Yes.
using TGroupConfirm = std::function<bool(const QString &question)>;
// The real question box.
bool askGroupQuestion(QWidget *owner, const QString &question);

// The four pairs of group commands of the group lists (manager and mini), acting on what the
// list shows: "selected" on the selected entry's group, "marked" on every checked entry's. The
// entries hold their group's name as text.
class TGroupCommands {
public:
    enum TCommand { gcOpen, gcMinimize, gcRestore, gcKill };

    TGroupCommands(TKillGroupMan &man, QListWidget *groups, bool mini);

    // Fills menu with the four pairs, in order.
    void fillMenu(QMenu *menu, bool manager);
    // "AskToKillG": killing first asks "Matar os grupos de trabalho: {nomes}?".
    void setAskToKill(bool ask) { m_askToKill = ask; }
    void setConfirm(TGroupConfirm confirm) { m_confirm = std::move(confirm); }

    QStringList selectedNames() const;
    QStringList markedNames() const;
    // Runs command on names; how many items it acted on.
    int run(TCommand command, const QStringList &names);

private:
    TKillGroupMan &m_man;
    QListWidget *m_groups;
    bool m_mini;
    bool m_askToKill = false;
    TGroupConfirm m_confirm;
};
