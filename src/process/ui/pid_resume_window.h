#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/mem_process.h"
#include "widgets/form_basic.h"

#include <QString>

class QCloseEvent;
class QHideEvent;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TKillMan;

// One refresh of the summary grid, run on the UI thread: counts the checked items, writes a row
// for each checked item not yet in the grid and judges every row again (window still there,
// child process still running). The window table is read once per refresh, and the process table
// once when a child is involved.
class TProcessKillThread {
public:
    TProcessKillThread(const TMemProcess &aMemProc, QTableWidget *aGrid, QListWidget *aList,
                       QLabel *aLabel, norva::platform::TDesktopWindows &aDesktop,
                       norva::platform::IProcesses &aProcesses);

    void execute();
    int p_Selecteds() const { return FSelecteds; }

private:
    const TMemProcess &FMemProc;
    QTableWidget *FGrid;
    int FSelecteds = 0;
    QListWidget *FList;
    QLabel *FLabel;
    norva::platform::TDesktopWindows &FDesktop;
    norva::platform::IProcesses &FProcesses;
};

// "Resumo do PID": the window titles and child processes the memory monitor knows of one
// program. Checked items are tracked in the grid below and can be closed once or always.
// Made once and kept; never modal.
class TfrmPidResumeI : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmPidResumeI(TKillMan &aKillMan,
                            norva::platform::TDesktopWindows &aDesktop =
                                norva::platform::SessionDesktop(),
                            norva::platform::IProcesses &aProcesses =
                                norva::platform::SystemProcesses(),
                            QWidget *aParent = nullptr);
    ~TfrmPidResumeI() override;

    // Copies aMemProc (the monitor may free its entry later), refills the check list with its
    // PID-list items and then its child items, and brings the window up. The grid keeps its rows.
    void ShowFor(const TMemProcess &aMemProc, bool aIsMain);

    const TMemProcess &p_MemProc() const { return FMemProc; }
    bool p_IsMain() const { return FIsMain; }
    int p_ThreadsAll() const { return FThreadsAll; }

    // One refresh; skipped while another one is still running.
    void tmrProcessUpdTimer();
    void cxLstBoxPidListClickCheck(QListWidgetItem *aItem);
    // Closes the checked windows and ends the checked child processes.
    void cxBtnCloseOneClick();
    // As above, and the checked titles are registered on the kill list, which is saved.
    void cxBtnCloseAlwaysClick();
    void cxBtnPidOKClick();

    QTabWidget *cxPgcPidList = nullptr;
    QListWidget *cxLstBoxPidList = nullptr;
    QPushButton *cxBtnPidOK = nullptr;
    QPushButton *cxBtnCloseOne = nullptr;
    QPushButton *cxBtnCloseAlways = nullptr;
    QLabel *lblSelecionados = nullptr;
    QTableWidget *grdProcessos = nullptr;
    QTimer *tmrProcessUpd = nullptr;

protected:
    void closeEvent(QCloseEvent *aEvent) override;
    void hideEvent(QHideEvent *aEvent) override;

private:
    void fillList();
    void closeChecked(bool aAlways);
    void processThreadDone();

    TKillMan &FKillMan;
    norva::platform::TDesktopWindows &FDesktop;
    norva::platform::IProcesses &FProcesses;
    TMemProcess FMemProc;
    int FThreadsAll = 0;
    bool FIsMain = false;
};
