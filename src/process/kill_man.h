#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class TIniManager;
struct TKillPassTables;

// How a kill-list entry is matched: by window title or by program file.
enum TKillBy { kbProcName = 0, kbExeName = 1 };

// A kill target handed between the killer windows and the kill list.
struct TProcInfo {
    QString m_procname;    // window title
    QString m_procPath;    // folder of the program, with a trailing separator
    QString m_procExeName; // program file name
    bool m_killAll = false;
};

// Entry statuses.
inline const QString kKillStatusAtivo = QStringLiteral("Ativo");
inline const QString kKillStatusKilled = QStringLiteral("Killed");
inline const QString kKillStatusFalha = QStringLiteral("Falha");
inline const QString kKillStatusUnknown = QStringLiteral("Desconhecido");
// The name a program entry carries instead of a title; never looked up as one.
inline const QString kKillNoTitle = QStringLiteral("None");

// Folder path with a trailing separator ("/" added unless it ends in "/" or "\").
QString withTrailingSeparator(const QString &path);

// One kill-list entry (also a work-group item): a window by title or a program by file.
class TKillProcess {
public:
    // A non-empty path makes a program entry (title "None"); otherwise a title entry.
    TKillProcess(const QString &procName, const QString &path, const QString &exeName);

    TKillBy killBy() const { return m_killBy; }
    const QString &process() const { return m_processName; }
    const QString &exeName() const { return m_exeName; }
    const QString &path() const { return m_fullPath; }
    const QString &status() const { return m_status; }
    void setStatus(const QString &status) { m_status = status; }
    bool registrar() const { return m_register; }
    void setRegistrar(bool value) { m_register = value; }
    const QString &lastError() const { return m_lastError; }
    bool killAll() const { return m_killAll; }
    void setKillAll(bool value) { m_killAll = value; }
    bool killAlays() const { return m_killAlways; }
    void setKillAlways(bool value) { m_killAlways = value; }
    // "None", "FOLDER" or "ARQUIVO", as pathKind gives it.
    const QString &linkType() const { return m_linkType; }
    void setLinkType(const QString &value) { m_linkType = value; }
    const QString &link() const { return m_link; }
    void setLink(const QString &value) { m_link = value; }
    norva::platform::TWindowHandle mhPrinc() const { return m_mhPrinc; }

    // Folder + file name of a program entry.
    QString fullExeName() const;

    // Ends what the entry names: its window (closed) or its program's processes. Sets m_status
    // and m_lastError; true on success.
    bool suicide(norva::platform::TDesktopWindows &desktop, norva::platform::IProcesses &processes);
    // The same over tables read once for many entries. A title entry closes only a window whose
    // title equals its own, never our main window, and does so on every call, "Killed" or not.
    bool suicide(norva::platform::TDesktopWindows &desktop,
                 const std::vector<norva::platform::TDesktopWindow> &windows,
                 TKillPassTables &tables);

private:
    QString procFind(const std::vector<norva::platform::TDesktopWindow> &windows) const;
    bool procKill(norva::platform::TDesktopWindows &desktop);
    bool exeKill(norva::platform::IProcesses &processes);
    bool exeKillIn(TKillPassTables &tables);

    TKillBy m_killBy = kbProcName;
    QString m_processName;
    QString m_exeName;
    QString m_fullPath;
    QString m_status = kKillStatusAtivo;
    bool m_register = false;
    QString m_lastError;
    bool m_killAll = false;
    bool m_killAlways = false;
    QString m_linkType = kKillNoTitle;
    QString m_link;
    norva::platform::TWindowHandle m_mhPrinc = norva::platform::kNoWindow;
};

// The kill list, stored in "ProcessToKill.iniEx". UI thread only.
class TKillMan : public QObject {
    Q_OBJECT
public:
    // What a pass reads from the system once (kill_pass_tables.h).
    using TPassTables = TKillPassTables;

    // Opens "ProcessToKill.iniEx" in fullPath; the list starts empty (see load).
    explicit TKillMan(const QString &fullPath,
                      norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                      norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
                      QObject *parent = nullptr);
    ~TKillMan() override;

    // Appends an entry unless one of the same kind and name exists; either way it becomes the
    // current one. registrar marks it as stored (saved by `save`, shown on the Kill List page).
    int add(const QString &procName, const QString &path, const QString &exeName,
            bool registrar = false);
    // First title entry named exactly procName; makes it current. Index or -1.
    int findOnMan(const QString &procName);
    // First program entry whose folder + file name equals path + exeName exactly.
    int findOnMan(const QString &path, const QString &exeName);
    // Status of the entry `add` would find, or "Desconhecido".
    QString getStatus(const QString &procName, const QString &path, const QString &exeName);
    void getInfoProc(const QString &procName);
    const TProcInfo &procInfo() const { return m_procInfo; }
    // Writes the current entry back into the list.
    void update();

    // A program (non-empty path): ends it as killExe(path + exeName, false) does, true when a
    // process was ended. A title: closes the window titled so (or else the first whose title
    // contains it); true only when a close was sent.
    bool killOne(const QString &procName, const QString &path, const QString &exeName);
    // Ends running processes whose file name equals that of fullExeName (ignoring case): all of
    // them, or with todos false only the first when the list holds the program. Only processes
    // of the user the program runs as are touched. Returns how many were ended.
    int killExe(const QString &fullExeName, bool todos);
    // Minimise / restore the window titled procName (not our own main window). Always true.
    bool killMinimize(const QString &procName, const QString &path, const QString &exeName);
    bool killRestore(const QString &procName, const QString &path, const QString &exeName);
    // The same over a window table read once for many titles; true when a window was asked.
    bool killMinimize(const std::vector<norva::platform::TDesktopWindow> &windows,
                      const QString &procName);
    bool killRestore(const std::vector<norva::platform::TDesktopWindow> &windows,
                     const QString &procName);

    // Reads the stored list (every entry read counts as stored) and saves the document.
    void load();
    // Rebuilds the document from the stored entries alone and saves it. False when it could not
    // be written.
    bool save();

    // One kill pass: closes the windows of the title entries and ends the processes of the
    // program entries (our user's, in the stored folder), over one window table and one process
    // table. A refusal of the system is logged once per program.
    void killPass();
    // A kill run: counts a worker, runs the pass now and once more from the event loop, then
    // threadDone. The caller applies its own run gate first.
    void startKillRun();
    // The end of a kill run's worker.
    void threadDone();
    // Shutdown started: queued passes are skipped (their runs still end).
    void cancelWork() { m_canceled = true; }
    bool canceled() const { return m_canceled; }

    TIniManager &registro() { return *m_registro; }
    norva::platform::IProcesses &processes() { return m_processes; }
    norva::platform::TDesktopWindows &desktop() { return m_desktop; }
    int threadCount() const { return m_threadCount; }
    const std::vector<std::unique_ptr<TKillProcess>> &procs() const { return m_procs; }
    int count() const { return static_cast<int>(m_procs.size()); }
    int index() const { return m_index; }
    TKillProcess *procAtu() const { return m_procAtu.get(); }
    norva::platform::TWindowHandle mhPrinc() const { return m_mhPrinc; }

signals:
    // A kill run ended (after threadDone).
    void runFinished();

private:
    // entry: the list position of the program's entry when the caller knows it.
    int killExeIn(TPassTables &tables, const QString &fullExeName, bool todos, int entry = -1);
    void selectEntry(int index);
    bool closeTitled(const std::vector<norva::platform::TDesktopWindow> &windows,
                     const QString &procName);
    void queuedPass();

    norva::platform::IProcesses &m_processes;
    norva::platform::TDesktopWindows &m_desktop;
    TProcInfo m_procInfo;
    std::vector<std::unique_ptr<TKillProcess>> m_procs;
    int m_index = -1;
    // A working copy of the current entry; `update` writes it back.
    std::unique_ptr<TKillProcess> m_procAtu;
    QString m_fileName = QStringLiteral("ProcessToKill");
    std::unique_ptr<TIniManager> m_registro;
    norva::platform::TWindowHandle m_mhPrinc = norva::platform::kNoWindow;
    long m_ownUid;
    // Programs whose refusal is in the log already.
    QSet<QString> m_refusalsLogged;
    int m_threadCount = 0;
    bool m_canceled = false;
};
