#include "process/mem_proc_common.h"

#include "core/exception.h"
#include "core/util_format.h"
#include "core/util_paths.h"
#include "process/mem_proc_man.h"

TMemProcessCommon::TMemProcessCommon(norva::platform::IProcesses &processes,
                                     norva::platform::TDesktopWindows &desktop)
    : m_processes(processes), m_desktop(desktop) {}

void TMemProcessCommon::setMemTotal(qint64 value) {
    m_memTotal = value == -1 ? 0 : value;
    m_maxMemAcu = value;
}

QString TMemProcessCommon::MemTotalStr() const { return FormatSize(m_memTotal); }

bool TMemProcessCommon::RefreshTables() { return m_tables.Read(m_desktop, m_processes); }

bool TMemProcessCommon::ProcessExists(const QString &exeFileName) const {
    return m_tables.ProgramRuns(exeFileName) && m_tables.TitleOpen(exeFileName);
}

TMemProcess TMemProcessCommon::MakeSample(const QString &title, long pid) const {
    TMemProcess sample;
    sample.m_processName = title;
    sample.m_processPid = pid >= 0 ? pid : GetPid(title);
    sample.m_ativo = true;
    sample.setMemAtu(MemoriaDoProcesso(sample.m_processPid));
    const QString path = sample.m_processPid > 0 ? m_tables.ExecutablePath(sample.m_processPid)
                                                : QString();
    sample.setProcessPath(path.isEmpty() ? kUnknownProgram : path);
    return sample;
}

long TMemProcessCommon::ProgramRoot(long pid) const {
    const auto *process = m_tables.Process(pid);
    if (!process || process->path.empty())
        return pid;
    // Up through the parents that run the same program file.
    for (int depth = 0; depth < 64; ++depth) {
        const auto *parent = m_tables.Process(process->parentPid);
        if (!parent || parent->pid <= 1 || parent->path != process->path)
            break;
        process = parent;
    }
    return process->pid;
}

void TMemProcessCommon::getChilds(TMemProcess &sample) const {
    // A sample without a process (pid 0) would otherwise adopt the system's first processes.
    if (sample.m_isChild || sample.m_processPid <= 0)
        return;
    // Every window of a program is measured from the program's first process, so the figure does
    // not depend on which of its windows was seen last.
    const long root = ProgramRoot(sample.m_processPid);
    if (root != sample.m_processPid)
        sample.m_memAtu = m_tables.Memory(root);
    sample.m_processChildsList.clear();
    qint64 sum = 0;
    for (const auto *child : m_tables.Children(root)) {
        if (child->pid <= 0)
            continue;
        const qint64 memory = child->residentBytes;
        const QString path = QString::fromStdString(child->path);
        const QString name = QString::fromStdString(child->name);
        sample.m_processChildsList.append(
            ChildListItem(child->pid, memory, name, path.isEmpty() ? QString() : FolderPart(path)));
        sum += memory;
    }
    sample.m_processChilds = int(sample.m_processChildsList.size());
    sample.m_memAtu += sum;
}

bool TMemProcessCommon::GetMyWindows(TMemProcMan &procMan) {
    m_listAtivos.clear();
    return procMan.ativo() ? GetWindowsList(procMan) : false;
}

bool TMemProcessCommon::GetWindowsList(TMemProcMan &procMan) {
    if ((closingHook && closingHook()) || !procMan.ativo())
        return false;
    m_memTotal = 0;
    m_listAtivos.clear();
    if (!RefreshTables()) {
        TMyException::instance().SetiLogString(
            QStringLiteral("Erro no getWindowList - a tabela de processos não pôde ser lida"));
        return false;
    }
    // Our own entry was made at start-up from the splash window, the only one we had; once the
    // main window is up, the entry takes its title (which changes with the page shown), or it
    // would read "Inativo" for the whole run.
    if (procMan.ismain() && ownWindowHook) {
        const norva::platform::TWindowHandle own = ownWindowHook();
        for (const auto &window : m_tables.Windows())
            if (own != norva::platform::kNoWindow && window.handle == own && !window.title.empty())
                procMan.followTitle(ownPid, QString::fromStdString(window.title));
    }
    if (m_isFirst && mainList) {
        for (const auto &entry : mainList->procs())
            m_listCompare.append(entry->m_processName);
    }
    for (const auto &window : m_tables.Windows()) {
        if (window.title.empty())
            continue;
        TMemProcess sample = MakeSample(QString::fromStdString(window.title));
        m_listAtivos.append(sample.m_processName);
        if (procMan.ismain()) {
            if (!procMan.isBlocked())
                procMan.add(sample);
        } else if (!mainList ||
                   (sample.m_processPid > 0 ? mainList->findByExeName(sample.FullExeName())
                                           : mainList->findByProcName(sample.m_processName)) < 0) {
            // A window of an unknown program is the main list's only by its own title.
            procMan.add(sample);
        }
        if (progressHook && m_count < 300)
            progressHook(m_count);
    }
    m_isFirst = false;
    return true;
}
