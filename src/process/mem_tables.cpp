/*
 * Builds lookup tables once per pass over a window snapshot and a process snapshot, so that later
 * queries are hash lookups. read must run first. It refills the title-to-pid, pid-to-row and
 * parent-to-children tables and the set of upper-cased program keys, and it empties the per-pass
 * cache that programRuns fills. process, memory, executablePath and children all reach the process
 * vector through the pid index.
 */
#include "process/mem_tables.h"

bool TMonitorTables::read(norva::platform::TDesktopWindows &desktop,
                          norva::platform::IProcesses &processes) {
    m_windows = desktop.topLevelWindows();
    m_pidByTitle.clear();
    m_pidByTitle.reserve(int(m_windows.size()));
    for (const auto &window : m_windows) {
        if (window.title.empty())
            continue;
        const QString title = QString::fromStdString(window.title);
        // Only the first window with a given title is kept, so the earliest one in the window
        // table wins.
        if (!m_pidByTitle.contains(title))
            m_pidByTitle.insert(title, window.pid);
    }

    m_processes.clear();
    m_byPid.clear();
    m_children.clear();
    m_programKeys.clear();
    // These tables are emptied before the snapshot is taken, so a failed read leaves them empty
    // instead of holding the last pass.
    m_runsAsked.clear();
    if (!processes.snapshot(true, m_processes))
        return false;
    m_byPid.reserve(int(m_processes.size()));
    for (int i = 0; i < int(m_processes.size()); ++i) {
        const auto &process = m_processes[i];
        m_byPid.insert(process.pid, i);
        // The parent's list is created on first use, so a process whose parent is not in the table
        // still gets filed under that parent id.
        m_children[process.parentPid].append(i);
        m_programKeys.insert(QString::fromStdString(process.name).toUpper());
        if (!process.path.empty())
            m_programKeys.insert(QString::fromStdString(process.path).toUpper());
    }
    return true;
}

const norva::platform::TProcessEntry *TMonitorTables::process(long pid) const {
    const auto it = m_byPid.constFind(pid);
    // The pointer points into m_processes and stays valid only until the next read refills the
    // vector.
    return it == m_byPid.cend() ? nullptr : &m_processes[*it];
}

qint64 TMonitorTables::memory(long pid) const {
    const auto *entry = process(pid);
    return entry ? entry->residentBytes : 0;
}

QString TMonitorTables::executablePath(long pid) const {
    const auto *entry = process(pid);
    return entry ? QString::fromStdString(entry->path) : QString();
}

QList<const norva::platform::TProcessEntry *> TMonitorTables::children(long pid) const {
    QList<const norva::platform::TProcessEntry *> children;
    for (int index : m_children.value(pid))
        children.append(&m_processes[index]);
    return children;
}

bool TMonitorTables::programRuns(const QString &exeName) const {
    // Asked for every row at every entry of a pass: answer each name once per pass.
    const auto it = m_runsAsked.constFind(exeName);
    if (it != m_runsAsked.cend())
        return *it;
    const bool runs = m_programKeys.contains(exeName.toUpper());
    m_runsAsked.insert(exeName, runs);
    return runs;
}
