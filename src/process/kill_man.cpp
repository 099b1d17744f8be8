/*
 * Runs the kill list. m_procs holds the entries, and m_procAtu is a copy of the selected entry
 * that reaches the list only through update(). Window entries are ended by closing a window whose
 * title matches exactly or, failing that, contains the name. Program entries are ended by
 * terminating same-user processes of that file name taken from a pass table, which marks each
 * process once it has been ended.
 */
#include "process/kill_man.h"

#include "core/settings_document.h"
#include "core/trace_context.h"
#include "process/kill_names.h"
#include "process/kill_pass_tables.h"

#include "platform/process_identity.h"

using norva::platform::TTerminateResult;

TKillMan::TKillMan(const QString &fullPath, norva::platform::IProcesses &processes,
                   norva::platform::TDesktopWindows &desktop, QObject *parent)
    : QObject(parent), m_processes(processes), m_desktop(desktop),
      m_registro(std::make_unique<TIniManager>(fullPath, m_fileName, QStringLiteral(".iniEx"))),
      m_ownUid(norva::platform::currentUserId()) {}

TKillMan::~TKillMan() = default;

int TKillMan::add(const QString &procName, const QString &path, const QString &exeName,
                  bool registrar) {
    int index = path.isEmpty() ? findOnMan(procName) : findOnMan(path, exeName);
    // A found entry is already selected by findOnMan; a new one is appended and selected here.
    if (index < 0) {
        m_procs.push_back(std::make_unique<TKillProcess>(procName, path, exeName));
        index = count() - 1;
        selectEntry(index);
    }
    // Without registrar, a newly appended entry stays in the list unregistered.
    if (registrar) {
        m_procAtu->setRegistrar(true);
        update();
    }
    return index;
}

void TKillMan::selectEntry(int index) {
    m_index = index;
    // The index must be in range. The copy means edits to m_procAtu are lost unless update()
    // follows.
    m_procAtu = std::make_unique<TKillProcess>(*m_procs[index]);
}

int TKillMan::findOnMan(const QString &procName) {
    for (int i = 0; i < count(); ++i) {
        const TKillProcess &entry = *m_procs[i];
        // Titles compare exactly (case matters) here, unlike the group names, and program entries
        // are skipped.
        if (entry.killBy() != kbExeName && entry.process() == procName) {
            selectEntry(i);
            return i;
        }
    }
    return -1;
}

int TKillMan::findOnMan(const QString &path, const QString &exeName) {
    const QString wanted = withTrailingSeparator(path) + exeName;
    for (int i = 0; i < count(); ++i) {
        const TKillProcess &entry = *m_procs[i];
        if (entry.killBy() == kbExeName && entry.fullExeName() == wanted) {
            selectEntry(i);
            return i;
        }
    }
    return -1;
}

QString TKillMan::getStatus(const QString &procName, const QString &path, const QString &exeName) {
    const int index = path.isEmpty() ? findOnMan(procName) : findOnMan(path, exeName);
    return index < 0 ? kKillStatusUnknown : m_procAtu->status();
}

void TKillMan::getInfoProc(const QString &procName) {
    m_procInfo.m_procname = procName;
    m_procInfo.m_procPath.clear();
    m_procInfo.m_procExeName.clear();
}

void TKillMan::update() {
    // The guard makes update() do nothing before any selection.
    if (m_procAtu && m_index >= 0 && m_index < count())
        *m_procs[m_index] = *m_procAtu;
}

bool TKillMan::closeTitled(const std::vector<norva::platform::TDesktopWindow> &windows,
                           const QString &procName) {
    if (procName.isEmpty())
        return false;
    auto target = windowTitled(windows, procName);
    if (target == norva::platform::kNoWindow)
        target = windowContaining(windows, procName);
    return target != norva::platform::kNoWindow && m_desktop.closeWindow(target);
}

bool TKillMan::killOne(const QString &procName, const QString &path, const QString &exeName) {
    if (!path.isEmpty())
        return killExe(withTrailingSeparator(path) + exeName, false) > 0;
    return closeTitled(m_desktop.topLevelWindows(), procName);
}

int TKillMan::killExe(const QString &fullExeName, bool todos) {
    TPassTables tables(m_processes);
    return killExeIn(tables, fullExeName, todos);
}

int TKillMan::killExeIn(TPassTables &tables, const QString &fullExeName, bool todos, int entry) {
    const QString fileName = fileNamePart(fullExeName);
    const QString key = fileName.toUpper();
    // The first snapshot entry stands for the system idle process: an all-instances request for
    // the shell examines that entry alone.
    const bool firstOnly = todos && key == QLatin1String("EXPLORER.EXE");
    // A kill-list entry names the program in its folder.
    const QString folder = entry >= 0 ? m_procs[entry]->path() : QString();
    std::optional<bool> listed; // looked up at the first success only
    int ended = 0;
    for (int index : tables.processesNamed(key)) {
        if (firstOnly && index > 0)
            break;
        // A process ended earlier in the same pass is skipped, so tables shared between calls
        // never terminate it twice.
        if (tables.ended(index))
            continue;
        const auto &process = tables.process(index);
        if (!sameUser(process, m_ownUid) || !inProgramFolder(process, folder))
            continue;
        const TTerminateResult result = m_processes.terminate(process.pid, process.startTime);
        // Each program's refusal is reported once for the life of this object.
        if (result == TTerminateResult::Denied && !m_refusalsLogged.contains(fullExeName)) {
            m_refusalsLogged.insert(fullExeName);
            reportError(QStringLiteral("Sem permissão para encerrar %1 (processo %2)")
                            .arg(fullExeName)
                            .arg(process.pid));
        }
        if (result != TTerminateResult::Sent)
            continue; // refused or failed: the walk goes on
        tables.setEnded(index);
        ++ended;
        if (!listed && entry >= 0) {
            selectEntry(entry);
            listed = true;
        } else if (!listed) {
            listed = findOnMan(folderPart(fullExeName), fileName) >= 0;
        }
        if (*listed) {
            m_procAtu->setStatus(kKillStatusKilled);
            update();
            if (!todos)
                break;
        }
    }
    return ended;
}

// The result of the window action is dropped, so this form always returns true; path and exe name
// are ignored.
bool TKillMan::killMinimize(const QString &procName, const QString &, const QString &) {
    killMinimize(m_desktop.topLevelWindows(), procName);
    return true;
}

bool TKillMan::killRestore(const QString &procName, const QString &, const QString &) {
    killRestore(m_desktop.topLevelWindows(), procName);
    return true;
}

bool TKillMan::killMinimize(const std::vector<norva::platform::TDesktopWindow> &windows,
                            const QString &procName) {
    // The program's own main window is looked up each time and passed to the title search.
    m_mhPrinc = ownMainWindow(windows);
    const auto target = windowTitled(windows, procName, m_mhPrinc);
    return target != norva::platform::kNoWindow && m_desktop.minimizeWindow(target);
}

bool TKillMan::killRestore(const std::vector<norva::platform::TDesktopWindow> &windows,
                           const QString &procName) {
    m_mhPrinc = ownMainWindow(windows);
    const auto target = windowTitled(windows, procName, m_mhPrinc);
    return target != norva::platform::kNoWindow && m_desktop.restoreWindow(target);
}
