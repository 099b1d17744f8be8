#pragma once

#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/mem_proc_man.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;
class TKillMan;
class TMemHistory;
class TMemoryChart;
class TProcGridModel;
class TfrmPidResumeI;

// The process memory monitor of the main window: the main list (filled at start-up, then
// frozen), the mark list, their grids and labels, the summary page and the lasso.
class TMemMonitor : public QObject {
    Q_OBJECT
public:
    // Builds the main grid page into aMainPage, the mark tab into aMarkTab and the summary into
    // aResumePage. aWinMark and aWinMarkThread are the main window's mark timers.
    TMemMonitor(QWidget *aMainPage, QWidget *aMarkTab, QWidget *aResumePage, QTimer &aWinMark,
                QTimer &aWinMarkThread,
                norva::platform::IProcesses &aProcesses = norva::platform::SystemProcesses(),
                norva::platform::TDesktopWindows &aDesktop = norva::platform::SessionDesktop(),
                QObject *aParent = nullptr);
    ~TMemMonitor() override;

    // Hooks of the main window.
    std::function<bool(int aLimit)> p_TakeRun; // the work-run gate: true (and counted) when open
    std::function<bool()> p_Closing;
    std::function<bool()> p_MainSwitch;        // "Ativo"
    std::function<void(bool)> p_SetMainSwitch;
    std::function<int()> p_Interval;           // seconds
    std::function<TKillMan *()> p_KillMan;
    std::function<int()> p_ServiceThreads;     // services workers running
    std::function<void(int)> p_Progress;       // start-up progress, maximum 300

    // The start-up scan into the main list, which is then frozen.
    void StartupFill();
    // Timers.
    void OnMainTick();    // tmrWindowThread
    void OnWindowTick();  // tmrWindow
    void OnWinMarkTick(); // tmrWinMark
    void OnMarkTick();    // tmrWinMarkThread
    void OnMemTick(qint64 aSecondsRunning);
    // "Criar marca para monitoramento" and "Fechar marca".
    void CreateMark();
    void CloseMark();
    // Starts the mark (when it is not on) or switches it off.
    void SetMarkMonitor(bool aOn);
    // The lasso dropped at a global position in Qt's coordinates, or at a display point.
    void LassoDropAtGlobal(const QPoint &aGlobalPos);
    void LassoDrop(norva::platform::TScreenPoint aAt);
    // Grid commands on a grid row (1 = first row under the header).
    void OpenPidResume(bool aMain, int aRow);
    // The PID summary of the main grid's selected row (a double click on the services grid).
    void OpenPidResumeOfMainSelection();
    void ShowProperties(bool aMain, int aRow);
    void KillMainProcess(bool aMain, int aRow);

    // Shutdown: passes started and not ended, per list; freeing the lists.
    int MainThreads() const;
    int MarkThreads() const;
    void FreeMain();
    void FreeMark();
    // The PID summary uses the kill list; it goes before the kill list does.
    void FreePidResume();

    TMemProcMan *MainList() const { return FMainList.data(); }
    TMemProcMan *MarkList() const { return FMarkList.data(); }
    TMemProcessCommon &Common() const { return *FCommon; }
    TProcGridModel *MainModel() const { return FMainModel; }
    TProcGridModel *MarkModel() const { return FMarkModel; }
    TMemHistory &History() const { return *FHistory; }
    TfrmPidResumeI *PidResume() const;
    const QString &p_WinDragFind() const { return FWinDragFind; }
    qint64 p_WinMemAcu() const { return FWinMemAcu; }
    bool p_MarkAtivo() const { return FMarkAtivo; }

    // Widgets that the main window and tests reach.
    QTableView *advStrGridProcess = nullptr;
    QTableView *advStrGridProcMark = nullptr;
    QLabel *lblWinTopTotal = nullptr, *lblWinMemAcu = nullptr, *lblAction = nullptr;
    QLabel *lblWinMarkStartTime = nullptr, *lblWinMarkPidMemTotal = nullptr,
           *lblWinMarkMemAcuTotal = nullptr, *jvLed2 = nullptr;
    QCheckBox *cxChkBoxWinMarkAtivo = nullptr;
    QPushButton *cxBtnMarkCreate = nullptr, *cxBtnWinMarkCloseMark = nullptr;
    QLabel *lblWinResPrincProcAtive = nullptr, *lblWinResProcInative = nullptr,
           *lblWinResMemTotalStr = nullptr, *lblWinResMarkProcAtive = nullptr,
           *lblWinResMarkProcInative = nullptr, *lblWinResMarkMemTotal = nullptr,
           *lblTotMeuUsada = nullptr, *lblWinMemFisica = nullptr, *lbl1WinMemDisponivel = nullptr,
           *lblHora = nullptr;
    TMemoryChart *chtMemory = nullptr;

signals:
    // A pass ended and its labels are written.
    void passShown(bool aMain);

private:
    void BuildMainPage(QWidget *aPage);
    void BuildMarkTab(QWidget *aTab);
    void BuildResumePage(QWidget *aPage);
    QTableView *BuildGrid(QWidget *aParent, TProcGridModel *aModel, bool aMain);
    void NewMarkList();
    void OnMarkSwitch(bool aChecked);
    void OnPassFinished(const TPassFigures &aFigures);
    const TMemProcess *RowEntry(bool aMain, int aRow, QString *aPath = nullptr) const;
    int Interval() const;
    void SetLed(bool aOn);

    norva::platform::IProcesses &FProcesses;
    norva::platform::TDesktopWindows &FDesktop;
    QTimer &tmrWinMark;
    QTimer &tmrWinMarkThread;
    std::unique_ptr<TMemProcessCommon> FCommon;
    std::unique_ptr<TMemHistory> FHistory;
    TProcGridModel *FMainModel = nullptr;
    TProcGridModel *FMarkModel = nullptr;
    QPointer<TMemProcMan> FMainList;
    QPointer<TMemProcMan> FMarkList;
    QPointer<TfrmPidResumeI> frmPidResume;
    QString FWinDragFind;
    qint64 FWinMemAcu = 0;
    bool FMarkAtivo = false;
    qint64 FLastMain = 0;
    std::optional<qint64> FLastMark;
};
