#pragma once

#include "process/kill_man.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TIniManager;

// Opens one link (a folder, a document or a program, given whole as one path) as the desktop
// does; true when it opened. The windows layer gives the real one; tests record.
using TGroupOpener = std::function<bool(const QString &link)>;

inline const QString kGroupsFileName = QStringLiteral("KillGroups");
inline const QString kGroupsDesc = QStringLiteral("Groups to kill");
inline const QString kGroupNameInvalid = QStringLiteral("Nome de grupo inválido!!");

// One work group: windows (by title) and programs (by folder + file name) handled together.
// Names and identities compare as the settings store's names do (ASCII case folded), so that
// no two entries share one stored section or header.
class TKillGroup {
public:
    explicit TKillGroup(const QString &groupName) : m_groupName(groupName) {}

    // With a non-empty path the first item with that folder and file name, otherwise the first
    // window item with that title; removed items count. It becomes current. Index or -1.
    int itemFind(const QString &procName, const QString &path, const QString &exeName);
    // The item found as `like` would be found.
    int itemFindLike(const TKillProcess &like);
    // Finds the item or appends a new registered one; either way it becomes current. A removed
    // item found again is registered again with killAll.
    int itemAdd(const QString &procName, const QString &path, const QString &exeName, bool killAll);

    const QString &groupName() const { return m_groupName; }
    const std::vector<std::unique_ptr<TKillProcess>> &itens() const { return m_itens; }
    TKillProcess *itemAtu() const { return m_index < 0 ? nullptr : m_itens[m_index].get(); }
    int count() const { return static_cast<int>(m_itens.size()); }
    int index() const { return m_index; }
    bool deleted() const { return m_delete; }
    void setDeleted(bool value) { m_delete = value; }
    bool abledToOpen() const { return m_abledToOpen; }
    void setAbledToOpen(bool value) { m_abledToOpen = value; }

    // Registered items, in order.
    std::vector<TKillProcess *> registered() const;
    // True when a registered item is the window titled title or the program path + exeName.
    bool holds(const QString &title, const QString &path, const QString &exeName) const;

private:
    QString m_groupName;
    std::vector<std::unique_ptr<TKillProcess>> m_itens;
    int m_index = -1;
    bool m_delete = false;
    bool m_abledToOpen = false;
};

// Every work group, stored in "KillGroups.iniEx". UI thread only. The commands act through the
// kill list's engine (its desktop, process table and window searches).
class TKillGroupMan {
public:
    // Opens fileName + ".iniEx" in path and loads it when it exists.
    TKillGroupMan(const QString &path, const QString &fileName, TKillMan &killMan,
                  TGroupOpener opener);
    ~TKillGroupMan();
    TKillGroupMan(const TKillGroupMan &) = delete;
    TKillGroupMan &operator=(const TKillGroupMan &) = delete;

    // The first group with that name (removed ones count); it becomes current. Index or -1.
    int groupFind(const QString &groupName);
    // Finds the group or appends a new one; either way it becomes current.
    int groupAdd(const QString &groupName);
    // Marks the group removed: skipped by every list, left out of the file, its name kept.
    void groupDel(const QString &groupName);
    // The group of that name when it is not removed (does not change the current group).
    TKillGroup *liveGroup(const QString &groupName) const;
    // A name a new group may take: not blank and no group in memory has it.
    bool nameFree(const QString &groupName) const;

    // Adds what the file holds to what is in memory (found entries registered again).
    void load();
    // Writes the document once, atomically; false (old file kept) when it could not be written.
    bool save();

    // Removes each named group once and saves once.
    bool groupsDel(const QStringList &names);
    // Removes each item like one of items from the live group and saves once.
    bool itemsDel(const QString &groupName, const std::vector<TKillProcess> &items);
    // The link of the item like `item` of the live group: its kind from pathKind; the group
    // becomes openable; saved. False when there is no such item.
    bool setItemLink(const QString &groupName, const TKillProcess &item, const QString &link);
    // A new group (name free) or, with replace, an existing live one gets the items not already
    // in it; saved. False with the reason in error (the alert's text).
    bool addGroup(const QString &groupName, bool replace, const std::vector<TKillProcess> &items,
                  QString *error = nullptr);
    // Names of the live groups with a registered item that is the window titled title or the
    // program path + exeName, each once, in order.
    QStringList groupsOf(const QString &title, const QString &path, const QString &exeName) const;
    // Names of the live groups (openOnly: those that may be opened), in order.
    QStringList groupNames(bool openOnly = false) const;

    // The group commands over the live groups named, each reading the window table once and
    // the process table at most once. Each returns how many items it acted on.
    // Ends every registered item: windows closed, programs' processes ended.
    int killGroups(const QStringList &names);
    // Openable groups only: their window items' windows minimised / restored.
    int minimizeGroups(const QStringList &names);
    int restoreGroups(const QStringList &names);
    // Openable groups only: every registered item's link opened.
    int openGroups(const QStringList &names);
    // As openGroups, but a window item whose window is open is restored instead.
    int openGroupsMini(const QStringList &names);

    const std::vector<std::unique_ptr<TKillGroup>> &groups() const { return m_groups; }
    int count() const { return static_cast<int>(m_groups.size()); }
    int index() const { return m_index; }
    TKillGroup *groupAtu() const { return m_index < 0 ? nullptr : m_groups[m_index].get(); }
    TIniManager &registro() { return *m_registro; }

private:
    std::vector<TKillGroup *> liveGroups(const QStringList &names, bool openOnly) const;
    int showGroups(const QStringList &names, bool minimize);
    int openItems(const QStringList &names, bool restoreOpen);

    TKillMan &m_killMan;
    TGroupOpener m_opener;
    std::vector<std::unique_ptr<TKillGroup>> m_groups;
    int m_index = -1;
    std::unique_ptr<TIniManager> m_registro;
};
