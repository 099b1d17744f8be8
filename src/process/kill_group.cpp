/*
 * Keeps work groups of kill items in memory and runs the group commands over them. Each TKillGroup
 * holds items identified either by window title or by folder plus file name, and each
 * TKillGroupMan holds groups by name. Finds and adds make the entry they hit current through
 * m_index, and callers read it back through itemAtu() or groupAtu(). Removal only marks a group
 * deleted or an item unregistered, so the entry and its name stay in memory and can be registered
 * again. Every editing command ends with one save(), while the kill, show and open commands
 * resolve names through liveGroups and count the items they acted on.
 */
#include "process/kill_group.h"

#include "core/settings_document.h"
#include "core/trace_context.h"
#include "core/util_paths.h"
#include "process/kill_names.h"
#include "process/kill_pass_tables.h"

#include <algorithm>

namespace {

const QString kUnit = QStringLiteral("uTKill");

// The folder with a separator guaranteed after it, followed by the file name; this is the form
// compared with an item's fullExeName().
QString programKey(const QString &path, const QString &exeName) {
    return withTrailingSeparator(path) + exeName;
}

bool sameProgram(const TKillProcess &item, const QString &path, const QString &exeName) {
    // Only program items match, so a window item whose title equals the joined path is never taken
    // for a program.
    return item.killBy() == kbExeName && sameName(item.fullExeName(), programKey(path, exeName));
}

bool sameWindow(const TKillProcess &item, const QString &title) {
    return item.killBy() == kbProcName && sameName(item.process(), title);
}

} // namespace

// A non-empty path selects the program search and ignores procName; an empty path selects the
// title search and ignores exeName. On -1 the current item is left as it was, so callers must
// check the index before reading itemAtu().
int TKillGroup::itemFind(const QString &procName, const QString &path, const QString &exeName) {
    for (int i = 0; i < count(); ++i) {
        const TKillProcess &item = *m_itens[i];
        if (path.isEmpty() ? sameWindow(item, procName) : sameProgram(item, path, exeName)) {
            m_index = i;
            return i;
        }
    }
    return -1;
}

int TKillGroup::itemFindLike(const TKillProcess &like) {
    // Rebuilds the lookup from like's own kind, so a program is found by folder and file name and
    // a window by title, whatever like's other fields hold.
    return like.killBy() == kbExeName ? itemFind(QString(), like.path(), like.exeName())
                                      : itemFind(like.process(), QString(), QString());
}

int TKillGroup::itemAdd(const QString &procName, const QString &path, const QString &exeName,
                        bool killAll) {
    const int found = itemFind(procName, path, exeName);
    // An item that is still registered is returned untouched, so its killAll keeps its old value;
    // addGroup with replace relies on this to leave existing items alone.
    if (found >= 0) {
        TKillProcess &item = *m_itens[found];
        if (!item.registrar()) {
            // Removed in this run and added again: the user wants it back.
            item.setRegistrar(true);
            item.setKillAll(killAll);
        }
        return found;
    }
    auto item = std::make_unique<TKillProcess>(procName, path, exeName);
    item->setRegistrar(true);
    item->setKillAll(killAll);
    m_itens.push_back(std::move(item));
    m_index = count() - 1;
    return m_index;
}

// The pointers are owned by m_itens and are meant for immediate use by the group commands.
std::vector<TKillProcess *> TKillGroup::registered() const {
    std::vector<TKillProcess *> out;
    for (const auto &item : m_itens)
        if (item->registrar())
            out.push_back(item.get());
    return out;
}

// An empty title turns off the window test, and an empty path or exe name turns off the program
// test; either match is enough, and unregistered items never match.
bool TKillGroup::holds(const QString &title, const QString &path, const QString &exeName) const {
    for (const auto &item : m_itens) {
        if (!item->registrar())
            continue;
        if (!title.isEmpty() && sameWindow(*item, title))
            return true;
        if (!path.isEmpty() && !exeName.isEmpty() && sameProgram(*item, path, exeName))
            return true;
    }
    return false;
}

TKillGroupMan::TKillGroupMan(const QString &path, const QString &fileName, TKillMan &killMan,
                             TGroupOpener opener)
    : m_killMan(killMan), m_opener(std::move(opener)),
      m_registro(std::make_unique<TIniManager>(path, fileName, QStringLiteral(".iniEx"))) {
    // When loadState() is not lsRead, the manager starts with no groups.
    if (m_registro->loadState() == lsRead)
        load();
}

TKillGroupMan::~TKillGroupMan() = default;

// Removed groups count here, so the index can point at a deleted group; m_index changes only on a
// hit.
int TKillGroupMan::groupFind(const QString &groupName) {
    for (int i = 0; i < count(); ++i) {
        if (sameName(m_groups[i]->groupName(), groupName)) {
            m_index = i;
            return i;
        }
    }
    return -1;
}

int TKillGroupMan::groupAdd(const QString &groupName) {
    const int found = groupFind(groupName);
    // An existing group is returned unchanged, even a removed one whose deleted flag stays set.
    if (found >= 0)
        return found;
    m_groups.push_back(std::make_unique<TKillGroup>(groupName));
    m_index = count() - 1;
    return m_index;
}

void TKillGroupMan::groupDel(const QString &groupName) {
    if (groupFind(groupName) >= 0)
        groupAtu()->setDeleted(true);
}

TKillGroup *TKillGroupMan::liveGroup(const QString &groupName) const {
    for (const auto &group : m_groups)
        if (sameName(group->groupName(), groupName))
            return group->deleted() ? nullptr : group.get();
    return nullptr;
}

// Removed groups still hold their names, so a name removed in this run cannot be taken again. A
// name of only spaces is refused.
bool TKillGroupMan::nameFree(const QString &groupName) const {
    if (groupName.trimmed().isEmpty())
        return false;
    for (const auto &group : m_groups)
        if (sameName(group->groupName(), groupName))
            return false;
    return true;
}

bool TKillGroupMan::groupsDel(const QStringList &names) {
    for (const QString &name : names)
        groupDel(name);
    // Names that match no group are ignored, and the file is saved even when nothing changed.
    return save();
}

bool TKillGroupMan::itemsDel(const QString &groupName, const std::vector<TKillProcess> &items) {
    TKillGroup *group = liveGroup(groupName);
    if (!group)
        return false;
    for (const TKillProcess &like : items)
        if (group->itemFindLike(like) >= 0)
            group->itemAtu()->setRegistrar(false);
    return save();
}

bool TKillGroupMan::setItemLink(const QString &groupName, const TKillProcess &item,
                                const QString &link) {
    TKillGroup *group = liveGroup(groupName);
    // An unregistered item is refused because save() would not write its link.
    if (!group || group->itemFindLike(item) < 0 || !group->itemAtu()->registrar())
        return false;
    group->setAbledToOpen(true);
    group->itemAtu()->setLinkType(pathKind(link));
    group->itemAtu()->setLink(link);
    return save();
}

bool TKillGroupMan::addGroup(const QString &groupName, bool replace,
                             const std::vector<TKillProcess> &items, QString *error) {
    setTrace(kUnit, QStringLiteral("addGroup"), groupName);
    // Replace needs an existing live group, and a new group needs a free name. The separate blank
    // check also covers replace with a blank name.
    const bool valid = replace ? liveGroup(groupName) != nullptr : nameFree(groupName);
    if (!valid || groupName.trimmed().isEmpty()) {
        if (error)
            *error = kGroupNameInvalid;
        return false;
    }
    // groupAdd makes the group current for the line that follows.
    groupAdd(groupName);
    TKillGroup &group = *groupAtu();
    for (const TKillProcess &item : items)
        group.itemAdd(item.process(), item.killBy() == kbExeName ? item.path() : QString(),
                      item.exeName(), item.killAll());
    // The group and its items stay in memory even when the save fails.
    if (!save()) {
        if (error)
            *error = QStringLiteral("Não foi possível salvar os grupos de trabalho");
        return false;
    }
    return true;
}

QStringList TKillGroupMan::groupsOf(const QString &title, const QString &path,
                                    const QString &exeName) const {
    QStringList out;
    // Each group is visited once, so a group holding both the window and the program is listed
    // once.
    for (const auto &group : m_groups)
        if (!group->deleted() && group->holds(title, path, exeName))
            out.append(group->groupName());
    return out;
}

QStringList TKillGroupMan::groupNames(bool openOnly) const {
    QStringList out;
    for (const auto &group : m_groups)
        if (!group->deleted() && (!openOnly || group->abledToOpen()))
            out.append(group->groupName());
    return out;
}

// Unknown and removed names are skipped, and repeats are dropped. For example, with the
// case-folded names "Work" and "work", both resolve to the same group and it is acted on once.
std::vector<TKillGroup *> TKillGroupMan::liveGroups(const QStringList &names, bool openOnly) const {
    std::vector<TKillGroup *> out;
    for (const QString &name : names) {
        TKillGroup *group = liveGroup(name);
        if (group && (!openOnly || group->abledToOpen()) &&
            std::find(out.begin(), out.end(), group) == out.end())
            out.push_back(group);
    }
    return out;
}

int TKillGroupMan::killGroups(const QStringList &names) {
    setTrace(kUnit, QStringLiteral("killGroups"), names.join(QLatin1Char(',')));
    const auto groups = liveGroups(names, false);
    if (groups.empty())
        return 0;
    // One window snapshot and one pass table serve every item of every group; the process table is
    // built only after a group is found.
    const auto windows = m_killMan.desktop().topLevelWindows();
    TKillPassTables tables(m_killMan.processes());
    int done = 0;
    for (TKillGroup *group : groups)
        for (TKillProcess *item : group->registered())
            done += item->suicide(m_killMan.desktop(), windows, tables) ? 1 : 0;
    return done;
}

// Program items are skipped because the window search only works by title.
int TKillGroupMan::showGroups(const QStringList &names, bool minimize) {
    const auto groups = liveGroups(names, true);
    if (groups.empty())
        return 0;
    const auto windows = m_killMan.desktop().topLevelWindows();
    int done = 0;
    for (TKillGroup *group : groups) {
        for (TKillProcess *item : group->registered()) {
            if (item->killBy() != kbProcName)
                continue; // a program item has no title to look for
            const bool acted = minimize ? m_killMan.killMinimize(windows, item->process())
                                        : m_killMan.killRestore(windows, item->process());
            done += acted ? 1 : 0;
        }
    }
    return done;
}

int TKillGroupMan::minimizeGroups(const QStringList &names) {
    setTrace(kUnit, QStringLiteral("minimizeGroups"), names.join(QLatin1Char(',')));
    return showGroups(names, true);
}

int TKillGroupMan::restoreGroups(const QStringList &names) {
    setTrace(kUnit, QStringLiteral("restoreGroups"), names.join(QLatin1Char(',')));
    return showGroups(names, false);
}

int TKillGroupMan::openItems(const QStringList &names, bool restoreOpen) {
    const auto groups = liveGroups(names, true);
    if (groups.empty())
        return 0;
    std::vector<norva::platform::TDesktopWindow> windows;
    // The window table is read only when restoring is possible.
    if (restoreOpen)
        windows = m_killMan.desktop().topLevelWindows();
    int done = 0;
    for (TKillGroup *group : groups) {
        for (TKillProcess *item : group->registered()) {
            // A window item whose window was restored counts once and does not also open its link.
            if (restoreOpen && item->killBy() == kbProcName &&
                m_killMan.killRestore(windows, item->process())) {
                ++done;
                continue;
            }
            const QString &link = item->link();
            // Items with no link, or with the kKillNoTitle marker as their link, have nothing to
            // open.
            if (link.isEmpty() || link == kKillNoTitle)
                continue;
            // Without an opener the whole command stops here and returns the count so far.
            if (!m_opener) {
                reportError(QStringLiteral("Nada abre os links dos grupos de trabalho"));
                return done;
            }
            done += m_opener(link) ? 1 : 0;
        }
    }
    return done;
}

int TKillGroupMan::openGroups(const QStringList &names) {
    setTrace(kUnit, QStringLiteral("openGroups"), names.join(QLatin1Char(',')));
    return openItems(names, false);
}

int TKillGroupMan::openGroupsMini(const QStringList &names) {
    setTrace(kUnit, QStringLiteral("openGroupsMini"), names.join(QLatin1Char(',')));
    return openItems(names, true);
}
