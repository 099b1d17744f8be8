#include "process/kill_man.h"

#include "process/kill_names.h"

#include "platform/process_identity.h"

using norva::platform::TTerminateResult;

QString WithTrailingSeparator(const QString &aPath) {
    if (aPath.endsWith(QLatin1Char('/')) || aPath.endsWith(QLatin1Char('\\')))
        return aPath;
    return aPath + QLatin1Char('/');
}

TKillProcess::TKillProcess(const QString &aProcName, const QString &aPath,
                           const QString &aExeName) {
    if (!aPath.isEmpty()) {
        FKillBy = kbExeName;
        FProcessName = kKillNoTitle;
        FFullPath = aPath;
        FExeName = aExeName;
    } else {
        FKillBy = kbProcName;
        FProcessName = aProcName;
    }
}

QString TKillProcess::FullExeName() const { return WithTrailingSeparator(FFullPath) + FExeName; }

bool TKillProcess::Suicide(norva::platform::TDesktopWindows &aDesktop,
                           norva::platform::IProcesses &aProcesses) {
    const bool byTitle = FKillBy == kbProcName;
    const bool done = byTitle ? procKill(aDesktop) : exeKill(aProcesses);
    if (done)
        FLastError.clear();
    else
        FLastError = byTitle ? QStringLiteral("Erro ao tentar matar processo")
                             : QStringLiteral("Erro ao tentar matar programa");
    return done;
}

QString TKillProcess::procFind(const std::vector<norva::platform::TDesktopWindow> &aWindows) const {
    return WindowTitled(aWindows, FProcessName) != norva::platform::kNoWindow
               ? QStringLiteral("Encontrado")
               : QStringLiteral("Não encontrado");
}

bool TKillProcess::procKill(norva::platform::TDesktopWindows &aDesktop) {
    if (FStatus == kKillStatusKilled)
        return false;
    const auto windows = aDesktop.TopLevelWindows();
    if (procFind(windows) != QStringLiteral("Encontrado"))
        return false;
    FMHPrinc = OwnMainWindow(windows);
    auto target = WindowTitled(windows, FProcessName, FMHPrinc);
    if (target == norva::platform::kNoWindow)
        target = WindowContaining(windows, FProcessName);
    if (target == norva::platform::kNoWindow || !aDesktop.CloseWindow(target)) {
        FStatus = kKillStatusFalha;
        return false;
    }
    FStatus = kKillStatusKilled;
    return true;
}

bool TKillProcess::exeKill(norva::platform::IProcesses &aProcesses) {
    const QString target = FileNamePart(FullExeName()).toUpper();
    std::vector<norva::platform::TProcessEntry> table;
    if (!aProcesses.Snapshot(true, table)) {
        FStatus = kKillStatusFalha;
        return false;
    }
    const long ownUid = norva::platform::CurrentUserId();
    bool done = false;
    for (const auto &entry : table) {
        if (ProcessFileKey(entry.name) != target || !SameUser(entry, ownUid) ||
            
            !InProgramFolder(entry, FFullPath))
            continue;
        if (aProcesses.Terminate(entry.pid, entry.startTime) != TTerminateResult::Sent) {
            FStatus = kKillStatusFalha;
            continue;
        }
        FStatus = kKillStatusKilled;
        done = true;
        if (!FKillAll)
            break;
    }
    return done;
}
