#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// What one monitor pass reads from the system, read once and shared by every window and entry:
// the window table and the process table.
class TMonitorTables {
public:
    // Reads both tables; false when the process table could not be read (the window table is
    // then still read).
    bool read(norva::platform::TDesktopWindows &desktop, norva::platform::IProcesses &processes);

    const std::vector<norva::platform::TDesktopWindow> &windows() const { return m_windows; }
    // Process id of the first window titled exactly title (topmost first); 0 when none.
    long pidOfTitle(const QString &title) const { return m_pidByTitle.value(title, 0); }
    bool titleOpen(const QString &title) const { return m_pidByTitle.contains(title); }
    const norva::platform::TProcessEntry *process(long pid) const;
    // Resident memory of a process; 0 when it is not in the table.
    qint64 memory(long pid) const;
    // Full executable path; empty when unknown.
    QString executablePath(long pid) const;
    // Processes whose parent is pid, in table order.
    QList<const norva::platform::TProcessEntry *> children(long pid) const;
    // True when a running process's file name or whole path equals exeName, ignoring case.
    bool programRuns(const QString &exeName) const;

private:
    std::vector<norva::platform::TDesktopWindow> m_windows;
    std::vector<norva::platform::TProcessEntry> m_processes;
    QHash<QString, long> m_pidByTitle;
    QHash<long, int> m_byPid;
    QHash<long, QList<int>> m_children;
    QSet<QString> m_programKeys;              // upper-cased file names and paths
    mutable QHash<QString, bool> m_runsAsked; // answers of this pass, by the name as asked
};
