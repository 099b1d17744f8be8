#pragma once

#include "process/kill_man.h"

#include <QHash>
#include <QList>

#include <optional>
#include <vector>

// What one kill pass reads from the system, read once and shared by all entries: the window
// table and, only when a program is to be ended, the process table indexed by file name.
struct TKillMan::TPassTables {
    explicit TPassTables(norva::platform::IProcesses &aProcesses) : FProcesses(aProcesses) {}

    // Snapshot positions of the processes whose upper-cased file name is aKey, in order.
    const QList<int> &ProcessesNamed(const QString &aKey);
    const norva::platform::TProcessEntry &Process(int aIndex) const { return FTable[aIndex]; }
    bool Ended(int aIndex) const { return FEnded[aIndex]; }
    void SetEnded(int aIndex) { FEnded[aIndex] = true; }

private:
    void Read();

    norva::platform::IProcesses &FProcesses;
    bool FRead = false;
    std::vector<norva::platform::TProcessEntry> FTable;
    std::vector<bool> FEnded;
    QHash<QString, QList<int>> FByName;
    const QList<int> FNone;
};
