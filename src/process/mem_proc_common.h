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
        norva::platform::IProcesses &aProcesses = norva::platform::SystemProcesses(),
        norva::platform::TDesktopWindows &aDesktop = norva::platform::SessionDesktop());

    qint64 FMemTotal = 0;
    QStringList FListAtivos;  // titles of the last enumeration
    QStringList FListCompare; // titles of the main list, taken at the first enumeration
    int FCount = 0;           // updates made since creation
    bool FIsFirst = true;
    int FThreadsAll = 0;      // passes started and not yet ended
    qint64 FMaxMemByPid = 0, FMaxMemAcu = 0, FMaxMemByPidMark = 0, FMaxMemAcuMark = 0;

    // -1 sets the total to 0 (the maximum takes the value as given).
    void setMemTotal(qint64 aValue);
    // The total's size text, made when asked for (the total changes many times per pass).
    QString MemTotalStr() const;

    // Reads the window and process tables that the lookups below answer from.
    bool RefreshTables();
    const TMonitorTables &Tables() const { return FTables; }
    long GetPid(const QString &aProcessName) const { return FTables.PidOfTitle(aProcessName); }
    qint64 MemoriaDoProcesso(long aPid) const { return FTables.Memory(aPid); }
    // A window titled exactly aExeFileName when a running program has that name (often none).
    bool ProcessExists(const QString &aExeFileName) const;
    bool TitleOpen(const QString &aTitle) const { return FTables.TitleOpen(aTitle); }

    // A sample of the window titled aTitle: its process (aPid, or else the first window with
    // that title's), memory and program.
    TMemProcess MakeSample(const QString &aTitle, long aPid = -1) const;
    // The children of aSample's program go into its child list and its memory.
    void getChilds(TMemProcess &aSample) const;
    // The first process of aPid's program: its furthest parent running the same file.
    long ProgramRoot(long aPid) const;

    // The enumeration of the top-level windows into aProcMan. True when it ran.
    bool GetWindowsList(TMemProcMan &aProcMan);
    bool GetMyWindows(TMemProcMan &aProcMan);

    // The program is closing: no enumeration, passes stop.
    std::function<bool()> p_Closing;
    // Start-up progress (maximum 300) while the splash is up.
    std::function<void(int)> p_Progress;
    // The main list, for the mark's "already in the main list" test.
    TMemProcMan *p_MainList = nullptr;
    // Our own process and main window: the process's entry in the main list follows the
    // window's title (kNoWindow while the window does not exist).
    long p_OwnPid = norva::platform::CurrentProcessId();
    std::function<norva::platform::TWindowHandle()> p_OwnWindow;

private:
    norva::platform::IProcesses &FProcesses;
    norva::platform::TDesktopWindows &FDesktop;
    TMonitorTables FTables;
};
