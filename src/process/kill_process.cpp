/*
 * Behaviour of a kill-list entry. The constructor picks the kind from whether a path is given.
 * suicide ends what the entry names, either with fresh reads of windows and processes or over
 * tables shared by a pass. Program ends accept only processes of the current user in the stored
 * folder and stop after the first unless m_killAll. Title ends close a window by exact title, with
 * a partial-title fallback only in the fresh-read path. Each path sets m_status and m_lastError.
 */
#include "process/kill_man.h"

#include "process/kill_names.h"
#include "process/kill_pass_tables.h"

#include "platform/process_identity.h"

using norva::platform::TTerminateResult;

QString withTrailingSeparator(const QString &path) {
    // Either separator counts, so "C:\app\" stays as it is and "/opt/app" becomes "/opt/app/".
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        return path;
    return path + QLatin1Char('/');
}

TKillProcess::TKillProcess(const QString &procName, const QString &path, const QString &exeName) {
    // A program entry ignores procName and a title entry ignores exeName.
    if (!path.isEmpty()) {
        m_killBy = kbExeName;
        m_processName = kKillNoTitle;
        m_fullPath = path;
        m_exeName = exeName;
    } else {
        m_killBy = kbProcName;
        m_processName = procName;
    }
}

QString TKillProcess::fullExeName() const {
    // Path "/opt/app" and file "tool" give "/opt/app/tool".
    return withTrailingSeparator(m_fullPath) + m_exeName;
}

bool TKillProcess::suicide(norva::platform::TDesktopWindows &desktop,
                           norva::platform::IProcesses &processes) {
    const bool byTitle = m_killBy == kbProcName;
    const bool done = byTitle ? procKill(desktop) : exeKill(processes);
    if (done)
        m_lastError.clear();
    else
        m_lastError = byTitle ? QStringLiteral("Erro ao tentar matar processo")
                              : QStringLiteral("Erro ao tentar matar programa");
    return done;
}

bool TKillProcess::suicide(norva::platform::TDesktopWindows &desktop,
                           const std::vector<norva::platform::TDesktopWindow> &windows,
                           TKillPassTables &tables) {
    bool done = false;
    if (m_killBy == kbExeName) {
        done = exeKillIn(tables);
    } else if (!m_processName.isEmpty()) {
        // An exact title only: a partial match could be any window, our own included.
        m_mhPrinc = ownMainWindow(windows);
        const auto target = windowTitled(windows, m_processName, m_mhPrinc);
        // With no window of that title the status is left as it was, but done stays false and the
        // error text is still set.
        if (target != norva::platform::kNoWindow) {
            done = desktop.closeWindow(target);
            m_status = done ? kKillStatusKilled : kKillStatusFalha;
        }
    }
    if (done)
        m_lastError.clear();
    else
        m_lastError = m_killBy == kbProcName ? QStringLiteral("Erro ao tentar matar processo")
                                             : QStringLiteral("Erro ao tentar matar programa");
    return done;
}

bool TKillProcess::exeKillIn(TKillPassTables &tables) {
    // Built the way processFileKey builds the index keys, so the lookup matches.
    const QString key = fileNamePart(fullExeName()).toUpper();
    const long ownUid = norva::platform::currentUserId();
    bool done = false;
    for (int index : tables.processesNamed(key)) {
        // Skips a process that an earlier entry ended in this pass.
        if (tables.ended(index))
            continue;
        const auto &entry = tables.process(index);
        if (!sameUser(entry, ownUid) || !inProgramFolder(entry, m_fullPath))
            continue;
        // A failed terminate marks "Falha" and the loop tries the next candidate; a later success
        // overwrites it with "Killed".
        if (tables.processes().terminate(entry.pid, entry.startTime) != TTerminateResult::Sent) {
            m_status = kKillStatusFalha;
            continue;
        }
        tables.setEnded(index);
        m_status = kKillStatusKilled;
        done = true;
        // Without killAll the first ended process ends the search.
        if (!m_killAll)
            break;
    }
    return done;
}

QString TKillProcess::procFind(const std::vector<norva::platform::TDesktopWindow> &windows) const {
    return windowTitled(windows, m_processName) != norva::platform::kNoWindow
               ? QStringLiteral("Encontrado")
               : QStringLiteral("Não encontrado");
}

bool TKillProcess::procKill(norva::platform::TDesktopWindows &desktop) {
    // An entry already "Killed" is not closed again; the false result makes suicide record an
    // error.
    if (m_status == kKillStatusKilled)
        return false;
    const auto windows = desktop.topLevelWindows();
    // procFind only tells whether any window has the exact title.
    if (procFind(windows) != QStringLiteral("Encontrado"))
        return false;
    m_mhPrinc = ownMainWindow(windows);
    // The exact search skips our own window; if that leaves none, the first window whose title
    // contains the name is taken.
    auto target = windowTitled(windows, m_processName, m_mhPrinc);
    if (target == norva::platform::kNoWindow)
        target = windowContaining(windows, m_processName);
    if (target == norva::platform::kNoWindow || !desktop.closeWindow(target)) {
        m_status = kKillStatusFalha;
        return false;
    }
    m_status = kKillStatusKilled;
    return true;
}

bool TKillProcess::exeKill(norva::platform::IProcesses &processes) {
    const QString target = fileNamePart(fullExeName()).toUpper();
    std::vector<norva::platform::TProcessEntry> table;
    // Here a failed snapshot is a failure with status "Falha", while the pass tables treat it as
    // an empty table.
    if (!processes.snapshot(true, table)) {
        m_status = kKillStatusFalha;
        return false;
    }
    const long ownUid = norva::platform::currentUserId();
    bool done = false;
    for (const auto &entry : table) {
        // The name, user and folder tests must all pass before a process is ended.
        if (processFileKey(entry.name) != target || !sameUser(entry, ownUid) ||

            !inProgramFolder(entry, m_fullPath))
            continue;
        if (processes.terminate(entry.pid, entry.startTime) != TTerminateResult::Sent) {
            m_status = kKillStatusFalha;
            continue;
        }
        m_status = kKillStatusKilled;
        done = true;
        if (!m_killAll)
            break;
    }
    return done;
}
