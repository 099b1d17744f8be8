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
    TProcessKillThread(const TMemProcess &memProc, QTableWidget *grid, QListWidget *list,
                       QLabel *label, norva::platform::TDesktopWindows &desktop,
                       norva::platform::IProcesses &processes);

    void execute();
    int selecteds() const { return m_selecteds; }

private:
    const TMemProcess &m_memProc;
    QTableWidget *m_grid;
    int m_selecteds = 0;
    QListWidget *m_list;
    QLabel *m_label;
    norva::platform::TDesktopWindows &m_desktop;
    norva::platform::IProcesses &m_processes;
};

// "Resumo do PID": the window titles and child processes the memory monitor knows of one
// program. Checked items are tracked in the grid below and can be closed once or always.
// Made once and kept; never modal.
class TfrmPidResumeI : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmPidResumeI(
        TKillMan &killMan,
        norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
        norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
        QWidget *parent = nullptr);
    ~TfrmPidResumeI() override;

    // Copies memProc (the monitor may free its entry later), refills the check list with its
    // PID-list items and then its child items, and brings the window up. The grid keeps its rows.
    void showFor(const TMemProcess &memProc, bool isMain);

    const TMemProcess &memProc() const { return m_memProc; }
    bool isMain() const { return m_isMain; }
    int threadsAll() const { return m_threadsAll; }

    // One refresh; skipped while another one is still running.
    void tmrProcessUpdTimer();
    void cxLstBoxPidListClickCheck(QListWidgetItem *item);
    // Closes the checked windows and ends the checked child processes.
    void cxBtnCloseOneClick();
    // As above, and the checked titles are registered on the kill list, which is saved.
    void cxBtnCloseAlwaysClick();
    void cxBtnPidOKClick();

    QTabWidget *m_pidListPages = nullptr;
    QListWidget *m_pidList = nullptr;
    QPushButton *m_pidOKButton = nullptr;
    QPushButton *m_closeOneButton = nullptr;
    QPushButton *m_closeAlwaysButton = nullptr;
    QLabel *m_selecionadosLabel = nullptr;
    QTableWidget *m_processosGrid = nullptr;
    QTimer *m_processUpdTimer = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fillList();
    void closeChecked(bool always);
    void processThreadDone();

    TKillMan &m_killMan;
    norva::platform::TDesktopWindows &m_desktop;
    norva::platform::IProcesses &m_processes;
    TMemProcess m_memProc;
    int m_threadsAll = 0;
    bool m_isMain = false;
};
