#include "process/kill_man.h"

#include "core/settings_document.h"
#include "core/trace_context.h"
#include "process/kill_names.h"
#include "process/kill_pass_tables.h"

#include "platform/process_identity.h"

using norva::platform::TTerminateResult;

TKillMan::TKillMan(const QString &aFullPath, norva::platform::IProcesses &aProcesses,
                   norva::platform::TDesktopWindows &aDesktop, QObject *aParent)
    : QObject(aParent), FProcesses(aProcesses), FDesktop(aDesktop),
      FRegistro(std::make_unique<TIniManager>(aFullPath, FFileName, QStringLiteral(".iniEx"))),
      FOwnUid(norva::platform::CurrentUserId()) {}

TKillMan::~TKillMan() = default;

int TKillMan::add(const QString &aProcName, const QString &aPath, const QString &aExeName,
                  bool aRegistrar) {
    int index = aPath.isEmpty() ? findOnMan(aProcName) : findOnMan(aPath, aExeName);
    if (index < 0) {
        FProcs.push_back(std::make_unique<TKillProcess>(aProcName, aPath, aExeName));
        index = p_Count() - 1;
        selectEntry(index);
    }
    if (aRegistrar) {
        FProcAtu->setRegistrar(true);
        update();
    }
    return index;
}

void TKillMan::selectEntry(int aIndex) {
    FIndex = aIndex;
    FProcAtu = std::make_unique<TKillProcess>(*FProcs[aIndex]);
}

int TKillMan::findOnMan(const QString &aProcName) {
    for (int i = 0; i < p_Count(); ++i) {
        const TKillProcess &entry = *FProcs[i];
        if (entry.p_KillBy() != kbExeName && entry.p_Process() == aProcName) {
            selectEntry(i);
            return i;
        }
    }
    return -1;
}

int TKillMan::findOnMan(const QString &aPath, const QString &aExeName) {
    const QString wanted = WithTrailingSeparator(aPath) + aExeName;
    for (int i = 0; i < p_Count(); ++i) {
        const TKillProcess &entry = *FProcs[i];
        if (entry.p_KillBy() == kbExeName && entry.FullExeName() == wanted) {
            selectEntry(i);
            return i;
        }
    }
    return -1;
}

QString TKillMan::getStatus(const QString &aProcName, const QString &aPath,
                            const QString &aExeName) {
    const int index = aPath.isEmpty() ? findOnMan(aProcName) : findOnMan(aPath, aExeName);
    return index < 0 ? kKillStatusUnknown : FProcAtu->p_Status();
}

void TKillMan::GetInfoProc(const QString &aProcName) {
    FProcInfo.FProcname = aProcName;
    FProcInfo.FProcPath.clear();
    FProcInfo.FProcExeName.clear();
}

void TKillMan::update() {
    if (FProcAtu && FIndex >= 0 && FIndex < p_Count())
        *FProcs[FIndex] = *FProcAtu;
}

bool TKillMan::closeTitled(const std::vector<norva::platform::TDesktopWindow> &aWindows,
                           const QString &aProcName) {
    if (aProcName.isEmpty())
        return false;
    auto target = WindowTitled(aWindows, aProcName);
    if (target == norva::platform::kNoWindow)
        target = WindowContaining(aWindows, aProcName);
    return target != norva::platform::kNoWindow && FDesktop.CloseWindow(target);
}

bool TKillMan::killOne(const QString &aProcName, const QString &aPath, const QString &aExeName) {
    if (!aPath.isEmpty())
        return KillExe(WithTrailingSeparator(aPath) + aExeName, false) > 0;
    return closeTitled(FDesktop.TopLevelWindows(), aProcName);
}

int TKillMan::KillExe(const QString &aFullExeName, bool aTodos) {
    TPassTables tables(FProcesses);
    return killExeIn(tables, aFullExeName, aTodos);
}

int TKillMan::killExeIn(TPassTables &aTables, const QString &aFullExeName, bool aTodos,
                        int aEntry) {
    const QString fileName = FileNamePart(aFullExeName);
    const QString key = fileName.toUpper();
    // The first snapshot entry stands for the system idle process: an all-instances request for
    // the shell examines that entry alone.
    const bool firstOnly = aTodos && key == QLatin1String("EXPLORER.EXE");
    // A kill-list entry names the program in its folder.
    const QString folder = aEntry >= 0 ? FProcs[aEntry]->p_Path() : QString();
    std::optional<bool> listed; // looked up at the first success only
    int ended = 0;
    for (int index : aTables.ProcessesNamed(key)) {
        if (firstOnly && index > 0)
            break;
        if (aTables.Ended(index))
            continue;
        const auto &process = aTables.Process(index);
        if (!SameUser(process, FOwnUid) || !InProgramFolder(process, folder))
            continue;
        const TTerminateResult result = FProcesses.Terminate(process.pid, process.startTime);
        if (result == TTerminateResult::Denied && !FRefusalsLogged.contains(aFullExeName)) {
            FRefusalsLogged.insert(aFullExeName);
            ReportError(QStringLiteral("Sem permissão para encerrar %1 (processo %2)")
                            .arg(aFullExeName)
                            .arg(process.pid));
        }
        if (result != TTerminateResult::Sent)
            continue; // refused or failed: the walk goes on
        aTables.SetEnded(index);
        ++ended;
        if (!listed && aEntry >= 0) {
            selectEntry(aEntry);
            listed = true;
        } else if (!listed) {
            listed = findOnMan(FolderPart(aFullExeName), fileName) >= 0;
        }
        if (*listed) {
            FProcAtu->setStatus(kKillStatusKilled);
            update();
            if (!aTodos)
                break;
        }
    }
    return ended;
}

bool TKillMan::killMinimize(const QString &aProcName, const QString &, const QString &) {
    const auto windows = FDesktop.TopLevelWindows();
    FMHPrinc = OwnMainWindow(windows);
    const auto target = WindowTitled(windows, aProcName, FMHPrinc);
    if (target != norva::platform::kNoWindow)
        FDesktop.MinimizeWindow(target);
    return true;
}

bool TKillMan::killRestore(const QString &aProcName, const QString &, const QString &) {
    const auto windows = FDesktop.TopLevelWindows();
    FMHPrinc = OwnMainWindow(windows);
    const auto target = WindowTitled(windows, aProcName, FMHPrinc);
    if (target != norva::platform::kNoWindow)
        FDesktop.RestoreWindow(target);
    return true;
}
