#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TIniManager;

// How a kill-list entry is matched: by window title or by program file.
enum TKillBy { kbProcName = 0, kbExeName = 1 };

// A kill target handed between the killer windows and the kill list.
struct TProcInfo {
    QString FProcname;    // window title
    QString FProcPath;    // folder of the program, with a trailing separator
    QString FProcExeName; // program file name
    bool FKillAll = false;
};

// Entry statuses.
inline const QString kKillStatusAtivo = QStringLiteral("Ativo");
inline const QString kKillStatusKilled = QStringLiteral("Killed");
inline const QString kKillStatusFalha = QStringLiteral("Falha");
inline const QString kKillStatusUnknown = QStringLiteral("Desconhecido");
// The name a program entry carries instead of a title; never looked up as one.
inline const QString kKillNoTitle = QStringLiteral("None");

// Folder aPath with a trailing separator ("/" added unless it ends in "/" or "\").
QString WithTrailingSeparator(const QString &aPath);

// One kill-list entry (also a work-group item): a window by title or a program by file.
class TKillProcess {
public:
    // A non-empty aPath makes a program entry (title "None"); otherwise a title entry.
    TKillProcess(const QString &aProcName, const QString &aPath, const QString &aExeName);

    TKillBy p_KillBy() const { return FKillBy; }
    const QString &p_Process() const { return FProcessName; }
    const QString &p_ExeName() const { return FExeName; }
    const QString &p_Path() const { return FFullPath; }
    const QString &p_Status() const { return FStatus; }
    void setStatus(const QString &aStatus) { FStatus = aStatus; }
    bool p_Registrar() const { return FRegister; }
    void setRegistrar(bool aValue) { FRegister = aValue; }
    const QString &p_lastError() const { return FLastError; }
    bool p_KillAll() const { return FKillAll; }
    void setKillAll(bool aValue) { FKillAll = aValue; }
    bool p_KillAlays() const { return FKillAlways; }
    void setKillAlays(bool aValue) { FKillAlways = aValue; }
    int p_LinkType() const { return FLinkType; }
    void setLinkType(int aValue) { FLinkType = aValue; }
    const QString &p_Link() const { return FLink; }
    void setLink(const QString &aValue) { FLink = aValue; }
    norva::platform::TWindowHandle p_MHPrinc() const { return FMHPrinc; }

    // Folder + file name of a program entry.
    QString FullExeName() const;

    // Ends what the entry names: its window (closed) or its program's processes. Sets FStatus
    // and FLastError; true on success.
    bool Suicide(norva::platform::TDesktopWindows &aDesktop,
                 norva::platform::IProcesses &aProcesses);

private:
    QString procFind(const std::vector<norva::platform::TDesktopWindow> &aWindows) const;
    bool procKill(norva::platform::TDesktopWindows &aDesktop);
    bool exeKill(norva::platform::IProcesses &aProcesses);

    TKillBy FKillBy = kbProcName;
    QString FProcessName;
    QString FExeName;
    QString FFullPath;
    QString FStatus = kKillStatusAtivo;
    bool FRegister = false;
    QString FLastError;
    bool FKillAll = false;
    bool FKillAlways = false;
    int FLinkType = 0;
    QString FLink;
    norva::platform::TWindowHandle FMHPrinc = norva::platform::kNoWindow;
};

// The kill list, stored in "ProcessToKill.iniEx". UI thread only.
class TKillMan : public QObject {
    Q_OBJECT
public:
    // Opens "ProcessToKill.iniEx" in aFullPath; the list starts empty (see load).
    explicit TKillMan(const QString &aFullPath,
                      norva::platform::IProcesses &aProcesses = norva::platform::SystemProcesses(),
                      norva::platform::TDesktopWindows &aDesktop =
                          norva::platform::SessionDesktop(),
                      QObject *aParent = nullptr);
    ~TKillMan() override;

    // Appends an entry unless one of the same kind and name exists; either way it becomes the
    // current one. aRegistrar marks it as stored (saved by `save`, shown on the Kill List page).
    int add(const QString &aProcName, const QString &aPath, const QString &aExeName,
            bool aRegistrar = false);
    // First title entry named exactly aProcName; makes it current. Index or -1.
    int findOnMan(const QString &aProcName);
    // First program entry whose folder + file name equals aPath + aExeName exactly.
    int findOnMan(const QString &aPath, const QString &aExeName);
    // Status of the entry `add` would find, or "Desconhecido".
    QString getStatus(const QString &aProcName, const QString &aPath, const QString &aExeName);
    void GetInfoProc(const QString &aProcName);
    const TProcInfo &p_ProcInfo() const { return FProcInfo; }
    // Writes the current entry back into the list.
    void update();

    // A program (non-empty aPath): ends it as KillExe(aPath + aExeName, false) does, true when a
    // process was ended. A title: closes the window titled so (or else the first whose title
    // contains it); true only when a close was sent.
    bool killOne(const QString &aProcName, const QString &aPath, const QString &aExeName);
    // Ends running processes whose file name equals that of aFullExeName (ignoring case): all of
    // them, or with aTodos false only the first when the list holds the program. Only processes
    // of the user the program runs as are touched. Returns how many were ended.
    int KillExe(const QString &aFullExeName, bool aTodos);
    // Minimise / restore the window titled aProcName (not our own main window). Always true.
    bool killMinimize(const QString &aProcName, const QString &aPath, const QString &aExeName);
    bool killRestore(const QString &aProcName, const QString &aPath, const QString &aExeName);

    // Reads the stored list (every entry read counts as stored) and saves the document.
    void load();
    // Rebuilds the document from the stored entries alone and saves it. False when it could not
    // be written.
    bool save();

    // One kill pass: closes the windows of the title entries and ends the processes of the
    // program entries (our user's, in the stored folder), over one window table and one process
    // table. A refusal of the system is logged once per program.
    void KillPass();
    // A kill run: counts a worker, runs the pass now and once more from the event loop, then
    // ThreadDone. The caller applies its own run gate first.
    void StartKillRun();
    // The end of a kill run's worker.
    void ThreadDone();
    // Shutdown started: queued passes are skipped (their runs still end).
    void CancelWork() { FCanceled = true; }
    bool p_Canceled() const { return FCanceled; }

    TIniManager &p_Registro() { return *FRegistro; }
    int p_ThreadCount() const { return FThreadCount; }
    const std::vector<std::unique_ptr<TKillProcess>> &p_Procs() const { return FProcs; }
    int p_Count() const { return static_cast<int>(FProcs.size()); }
    int p_Index() const { return FIndex; }
    TKillProcess *p_ProcAtu() const { return FProcAtu.get(); }
    norva::platform::TWindowHandle p_MHPrinc() const { return FMHPrinc; }

signals:
    // A kill run ended (after ThreadDone).
    void runFinished();

private:
    struct TPassTables;
    // aEntry: the list position of the program's entry when the caller knows it.
    int killExeIn(TPassTables &aTables, const QString &aFullExeName, bool aTodos, int aEntry = -1);
    void selectEntry(int aIndex);
    bool closeTitled(const std::vector<norva::platform::TDesktopWindow> &aWindows,
                     const QString &aProcName);
    void queuedPass();

    norva::platform::IProcesses &FProcesses;
    norva::platform::TDesktopWindows &FDesktop;
    TProcInfo FProcInfo;
    std::vector<std::unique_ptr<TKillProcess>> FProcs;
    int FIndex = -1;
    // A working copy of the current entry; `update` writes it back.
    std::unique_ptr<TKillProcess> FProcAtu;
    QString FFileName = QStringLiteral("ProcessToKill");
    std::unique_ptr<TIniManager> FRegistro;
    norva::platform::TWindowHandle FMHPrinc = norva::platform::kNoWindow;
    long FOwnUid;
    // Programs whose refusal is in the log already.
    QSet<QString> FRefusalsLogged;
    int FThreadCount = 0;
    bool FCanceled = false;
};
