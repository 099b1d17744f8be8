#include "process/mem_proc_common.h"

#include "core/exception.h"
#include "core/util_format.h"
#include "core/util_paths.h"
#include "process/mem_proc_man.h"

TMemProcessCommon::TMemProcessCommon(norva::platform::IProcesses &aProcesses,
                                     norva::platform::TDesktopWindows &aDesktop)
    : FProcesses(aProcesses), FDesktop(aDesktop) {}

void TMemProcessCommon::setMemTotal(qint64 aValue) {
    FMemTotal = aValue == -1 ? 0 : aValue;
    FMaxMemAcu = aValue;
}

QString TMemProcessCommon::MemTotalStr() const { return FormatSize(FMemTotal); }

bool TMemProcessCommon::RefreshTables() { return FTables.Read(FDesktop, FProcesses); }

bool TMemProcessCommon::ProcessExists(const QString &aExeFileName) const {
    return FTables.ProgramRuns(aExeFileName) && FTables.TitleOpen(aExeFileName);
}

TMemProcess TMemProcessCommon::MakeSample(const QString &aTitle, long aPid) const {
    TMemProcess sample;
    sample.FProcessName = aTitle;
    sample.FProcessPid = aPid >= 0 ? aPid : GetPid(aTitle);
    sample.FAtivo = true;
    sample.setMemAtu(MemoriaDoProcesso(sample.FProcessPid));
    const QString path = sample.FProcessPid > 0 ? FTables.ExecutablePath(sample.FProcessPid)
                                                : QString();
    sample.setProcessPath(path.isEmpty() ? kUnknownProgram : path);
    return sample;
}

long TMemProcessCommon::ProgramRoot(long aPid) const {
    const auto *process = FTables.Process(aPid);
    if (!process || process->path.empty())
        return aPid;
    // Up through the parents that run the same program file.
    for (int depth = 0; depth < 64; ++depth) {
        const auto *parent = FTables.Process(process->parentPid);
        if (!parent || parent->pid <= 1 || parent->path != process->path)
            break;
        process = parent;
    }
    return process->pid;
}

void TMemProcessCommon::getChilds(TMemProcess &aSample) const {
    // A sample without a process (pid 0) would otherwise adopt the system's first processes.
    if (aSample.FIsChild || aSample.FProcessPid <= 0)
        return;
    // Every window of a program is measured from the program's first process, so the figure does
    // not depend on which of its windows was seen last.
    const long root = ProgramRoot(aSample.FProcessPid);
    if (root != aSample.FProcessPid)
        aSample.FMemAtu = FTables.Memory(root);
    aSample.FProcessChildsList.clear();
    qint64 sum = 0;
    for (const auto *child : FTables.Children(root)) {
        if (child->pid <= 0)
            continue;
        const qint64 memory = child->residentBytes;
        const QString path = QString::fromStdString(child->path);
        const QString name = QString::fromStdString(child->name);
        aSample.FProcessChildsList.append(
            ChildListItem(child->pid, memory, name, path.isEmpty() ? QString() : FolderPart(path)));
        sum += memory;
    }
    aSample.FProcessChilds = int(aSample.FProcessChildsList.size());
    aSample.FMemAtu += sum;
}

bool TMemProcessCommon::GetMyWindows(TMemProcMan &aProcMan) {
    FListAtivos.clear();
    return aProcMan.p_Ativo() ? GetWindowsList(aProcMan) : false;
}

bool TMemProcessCommon::GetWindowsList(TMemProcMan &aProcMan) {
    if ((p_Closing && p_Closing()) || !aProcMan.p_Ativo())
        return false;
    FMemTotal = 0;
    FListAtivos.clear();
    if (!RefreshTables()) {
        TMyException::instance().SetiLogString(
            QStringLiteral("Erro no getWindowList - a tabela de processos não pôde ser lida"));
        return false;
    }
    // Our own entry was made at start-up from the splash window, the only one we had; once the
    // main window is up, the entry takes its title (which changes with the page shown), or it
    // would read "Inativo" for the whole run.
    if (aProcMan.p_ismain() && p_OwnWindow) {
        const norva::platform::TWindowHandle own = p_OwnWindow();
        for (const auto &window : FTables.Windows())
            if (own != norva::platform::kNoWindow && window.handle == own && !window.title.empty())
                aProcMan.followTitle(p_OwnPid, QString::fromStdString(window.title));
    }
    if (FIsFirst && p_MainList) {
        for (const auto &entry : p_MainList->p_Procs())
            FListCompare.append(entry->FProcessName);
    }
    for (const auto &window : FTables.Windows()) {
        if (window.title.empty())
            continue;
        TMemProcess sample = MakeSample(QString::fromStdString(window.title));
        FListAtivos.append(sample.FProcessName);
        if (aProcMan.p_ismain()) {
            if (!aProcMan.p_isBlocked())
                aProcMan.add(sample);
        } else if (!p_MainList ||
                   (sample.FProcessPid > 0 ? p_MainList->findByExeName(sample.FullExeName())
                                           : p_MainList->findByProcName(sample.FProcessName)) < 0) {
            // A window of an unknown program is the main list's only by its own title.
            aProcMan.add(sample);
        }
        if (p_Progress && FCount < 300)
            p_Progress(FCount);
    }
    FIsFirst = false;
    return true;
}
