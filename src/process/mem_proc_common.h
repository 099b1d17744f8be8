#pragma once

#include "platform/desktop_windows.h"
#include "platform/process_identity.h"
#include "platform/processes.h"
#include "process/mem_process.h"
#include "process/mem_tables.h"

#include <QStringList>

#include <functional>

class TMemProcMan;

// What a monitor list shares with its passes: the running totals, the maxima shown in the labels,
// the titles seen and the tables of the current pass. UI thread only.
class TMemProcessCommon {
public:
    explicit TMemProcessCommon(
        norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
        norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop());

    qint64 m_memTotal = 0;
    QStringList m_listAtivos;  // titles of the last enumeration
    QStringList m_listCompare; // titles of the main list, taken at the first enumeration
    int m_count = 0;           // updates made since creation
    bool m_isFirst = true;
    int m_threadsAll = 0; // passes started and not yet ended
    qint64 m_maxMemByPid = 0, m_maxMemAcu = 0, m_maxMemByPidMark = 0, m_maxMemAcuMark = 0;

    // -1 sets the total to 0 (the maximum takes the value as given).
    void setMemTotal(qint64 value);
    // The total's size text, made when asked for (the total changes many times per pass).
    QString memTotalStr() const;

    // Reads the window and process tables that the lookups below answer from.
    bool refreshTables();
    const TMonitorTables &tables() const { return m_tables; }
    long getPid(const QString &processName) const { return m_tables.pidOfTitle(processName); }
    qint64 memoriaDoProcesso(long pid) const { return m_tables.memory(pid); }
    // A window titled exactly exeFileName when a running program has that name (often none).
    bool processExists(const QString &exeFileName) const;
    bool titleOpen(const QString &title) const { return m_tables.titleOpen(title); }

    // A sample of the window titled title: its process (pid, or else the first window with
    // that title's), memory and program.
    TMemProcess makeSample(const QString &title, long pid = -1) const;
    // The children of sample's program go into its child list and its memory.
    void getChilds(TMemProcess &sample) const;
    // The first process of pid's program: its furthest parent running the same file.
    long programRoot(long pid) const;

    // The enumeration of the top-level windows into procMan. True when it ran.
    bool getWindowsList(TMemProcMan &procMan);
    bool getMyWindows(TMemProcMan &procMan);

    // The program is closing: no enumeration, passes stop.
    std::function<bool()> closingHook;
    // Start-up progress (maximum 300) while the splash is up.
    std::function<void(int)> progressHook;
    // The main list, for the mark's "already in the main list" test.
    TMemProcMan *mainList = nullptr;
    // Our own process and main window: the process's entry in the main list follows the
    // window's title (kNoWindow while the window does not exist).
    long ownPid = norva::platform::currentProcessId();
    std::function<norva::platform::TWindowHandle()> ownWindowHook;

private:
    norva::platform::IProcesses &m_processes;
    norva::platform::TDesktopWindows &m_desktop;
    TMonitorTables m_tables;
};
