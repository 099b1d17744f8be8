#pragma once

#include "widgets/form_basic.h"

#include <memory>

class QListWidget;
class QMenu;
class TGroupCommands;
class TKillGroupMan;

class TKillProcess;

// The text an item shows in the group windows: its title, or its folder + file name.
QString groupItemText(const TKillProcess &item);

// "Grupo Mini": the openable groups and their items, with the group commands. Not modal.
class TfrmGroupOpen : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmGroupOpen(TKillGroupMan &man, QWidget *parent = nullptr);
    ~TfrmGroupOpen() override;

    // Both lists emptied; one entry per live openable group.
    void killGroupPopulate();
    // The item list of the named group (nothing when it is not live).
    void killItemPopulate(const QString &groupName);

    // p_Lonely: opened from the main window (true) or from the manager (false).
    bool lonely() const { return m_lonely; }
    void setLonely(bool lonely) { m_lonely = lonely; }
    TGroupCommands &commands() { return *m_commands; }

    QListWidget *m_groupList = nullptr;
    QListWidget *m_itemList = nullptr;
    QMenu *m_groupMenu = nullptr;
    QMenu *m_itemMenu = nullptr;

signals:
    // Closed while opened from the manager: the manager shows again.
    void managerWanted();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TKillGroupMan &m_man;
    std::unique_ptr<TGroupCommands> m_commands;
    bool m_lonely = true;
};
