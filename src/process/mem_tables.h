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
    bool Read(norva::platform::TDesktopWindows &aDesktop, norva::platform::IProcesses &aProcesses);

    const std::vector<norva::platform::TDesktopWindow> &Windows() const { return FWindows; }
    // Process id of the first window titled exactly aTitle (topmost first); 0 when none.
    long PidOfTitle(const QString &aTitle) const { return FPidByTitle.value(aTitle, 0); }
    bool TitleOpen(const QString &aTitle) const { return FPidByTitle.contains(aTitle); }
    const norva::platform::TProcessEntry *Process(long aPid) const;
    // Resident memory of a process; 0 when it is not in the table.
    qint64 Memory(long aPid) const;
    // Full executable path; empty when unknown.
    QString ExecutablePath(long aPid) const;
    // Processes whose parent is aPid, in table order.
    QList<const norva::platform::TProcessEntry *> Children(long aPid) const;
    // True when a running process's file name or whole path equals aExeName, ignoring case.
    bool ProgramRuns(const QString &aExeName) const;

private:
    std::vector<norva::platform::TDesktopWindow> FWindows;
    std::vector<norva::platform::TProcessEntry> FProcesses;
    QHash<QString, long> FPidByTitle;
    QHash<long, int> FByPid;
    QHash<long, QList<int>> FChildren;
    QSet<QString> FProgramKeys; // upper-cased file names and paths
    mutable QHash<QString, bool> FRunsAsked; // answers of this pass, by the name as asked
};
