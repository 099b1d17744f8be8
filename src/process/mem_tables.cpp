#include "process/mem_tables.h"

bool TMonitorTables::Read(norva::platform::TDesktopWindows &aDesktop,
                          norva::platform::IProcesses &aProcesses) {
    FWindows = aDesktop.TopLevelWindows();
    FPidByTitle.clear();
    FPidByTitle.reserve(int(FWindows.size()));
    for (const auto &window : FWindows) {
        if (window.title.empty())
            continue;
        const QString title = QString::fromStdString(window.title);
        if (!FPidByTitle.contains(title))
            FPidByTitle.insert(title, window.pid);
    }

    FProcesses.clear();
    FByPid.clear();
    FChildren.clear();
    FProgramKeys.clear();
    FRunsAsked.clear();
    if (!aProcesses.Snapshot(true, FProcesses))
        return false;
    FByPid.reserve(int(FProcesses.size()));
    for (int i = 0; i < int(FProcesses.size()); ++i) {
        const auto &process = FProcesses[i];
        FByPid.insert(process.pid, i);
        FChildren[process.parentPid].append(i);
        FProgramKeys.insert(QString::fromStdString(process.name).toUpper());
        if (!process.path.empty())
            FProgramKeys.insert(QString::fromStdString(process.path).toUpper());
    }
    return true;
}

const norva::platform::TProcessEntry *TMonitorTables::Process(long aPid) const {
    const auto it = FByPid.constFind(aPid);
    return it == FByPid.cend() ? nullptr : &FProcesses[*it];
}

qint64 TMonitorTables::Memory(long aPid) const {
    const auto *process = Process(aPid);
    return process ? process->residentBytes : 0;
}

QString TMonitorTables::ExecutablePath(long aPid) const {
    const auto *process = Process(aPid);
    return process ? QString::fromStdString(process->path) : QString();
}

QList<const norva::platform::TProcessEntry *> TMonitorTables::Children(long aPid) const {
    QList<const norva::platform::TProcessEntry *> children;
    for (int index : FChildren.value(aPid))
        children.append(&FProcesses[index]);
    return children;
}

bool TMonitorTables::ProgramRuns(const QString &aExeName) const {
    // Asked for every row at every entry of a pass: answer each name once per pass.
    const auto it = FRunsAsked.constFind(aExeName);
    if (it != FRunsAsked.cend())
        return *it;
    const bool runs = FProgramKeys.contains(aExeName.toUpper());
    FRunsAsked.insert(aExeName, runs);
    return runs;
}
