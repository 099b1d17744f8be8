#pragma once

#include "process/kill_man.h"

#include <QHash>
#include <QList>

#include <optional>
#include <vector>

// What one kill pass reads from the system, read once and shared by all entries: the window
// table and, only when a program is to be ended, the process table indexed by file name.
struct TKillPassTables {
    explicit TKillPassTables(norva::platform::IProcesses &processes) : m_processes(processes) {}

    // Snapshot positions of the processes whose upper-cased file name is key, in order.
    const QList<int> &processesNamed(const QString &key);
    const norva::platform::TProcessEntry &process(int index) const { return m_table[index]; }
    bool ended(int index) const { return m_ended[index]; }
    void setEnded(int index) { m_ended[index] = true; }
    norva::platform::IProcesses &processes() { return m_processes; }

private:
    void read();

    norva::platform::IProcesses &m_processes;
    bool m_read = false;
    std::vector<norva::platform::TProcessEntry> m_table;
    std::vector<bool> m_ended;
    QHash<QString, QList<int>> m_byName;
    const QList<int> m_none;
};
