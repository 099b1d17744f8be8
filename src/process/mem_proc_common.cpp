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

QString TMemProcessCommon::memTotalStr() const {
    return formatSize(m_memTotal);
}

bool TMemProcessCommon::refreshTables() {
    return m_tables.read(m_desktop, m_processes);
}

bool TMemProcessCommon::processExists(const QString &exeFileName) const {
    return m_tables.programRuns(exeFileName) && m_tables.titleOpen(exeFileName);
}

TMemProcess TMemProcessCommon::makeSample(const QString &title, long pid) const {
    TMemProcess sample;
    sample.m_processName = title;
    sample.m_processPid = pid >= 0 ? pid : getPid(title);
    sample.m_ativo = true;
    sample.setMemAtu(memoriaDoProcesso(sample.m_processPid));
    const QString path =
        sample.m_processPid > 0 ? m_tables.executablePath(sample.m_processPid) : QString();
    sample.setProcessPath(path.isEmpty() ? kUnknownProgram : path);
    return sample;
}

long TMemProcessCommon::programRoot(long pid) const {
    const auto *process = m_tables.process(pid);
    if (!process || process->path.empty())
        return pid;
    // Up through the parents that run the same program file.
    for (int depth = 0; depth < 64; ++depth) {
        const auto *parent = m_tables.process(process->parentPid);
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
    const long root = programRoot(sample.m_processPid);
    if (root != sample.m_processPid)
        sample.m_memAtu = m_tables.memory(root);
    sample.m_processChildsList.clear();
    qint64 sum = 0;
    for (const auto *child : m_tables.children(root)) {
        if (child->pid <= 0)
            continue;
        const qint64 memory = child->residentBytes;
        const QString path = QString::fromStdString(child->path);
        const QString name = QString::fromStdString(child->name);
        sample.m_processChildsList.append(
            childListItem(child->pid, memory, name, path.isEmpty() ? QString() : folderPart(path)));
        sum += memory;
    }
    sample.m_processChilds = int(sample.m_processChildsList.size());
    sample.m_memAtu += sum;
}

bool TMemProcessCommon::getMyWindows(TMemProcMan &procMan) {
    m_listAtivos.clear();
    return procMan.ativo() ? getWindowsList(procMan) : false;
}

bool TMemProcessCommon::getWindowsList(TMemProcMan &procMan) {
    if ((closingHook && closingHook()) || !procMan.ativo())
        return false;
    m_memTotal = 0;
    m_listAtivos.clear();
    if (!refreshTables()) {
        TMyException::instance().setiLogString(
            QStringLiteral("Erro no getWindowList - a tabela de processos não pôde ser lida"));
        return false;
    }
    // Our own entry was made at start-up from the splash window, the only one we had; once the
    // main window is up, the entry takes its title (which changes with the page shown), or it
    // would read "Inativo" for the whole run.
    if (procMan.ismain() && ownWindowHook) {
        const norva::platform::TWindowHandle own = ownWindowHook();
        for (const auto &window : m_tables.windows())
            if (own != norva::platform::kNoWindow && window.handle == own && !window.title.empty())
                procMan.followTitle(ownPid, QString::fromStdString(window.title));
    }
    if (m_isFirst && mainList) {
        for (const auto &entry : mainList->procs())
            m_listCompare.append(entry->m_processName);
    }
    for (const auto &window : m_tables.windows()) {
        if (window.title.empty())
            continue;
        TMemProcess sample = makeSample(QString::fromStdString(window.title));
        m_listAtivos.append(sample.m_processName);
        if (procMan.ismain()) {
            if (!procMan.isBlocked())
                procMan.add(sample);
        } else if (!mainList ||
                   (sample.m_processPid > 0 ? mainList->findByExeName(sample.fullExeName())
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
