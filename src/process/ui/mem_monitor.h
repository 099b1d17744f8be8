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
    // Builds the main grid page into mainPage, the mark tab into markTab and the summary into
    // resumePage. winMark and winMarkThread are the main window's mark timers.
    TMemMonitor(QWidget *mainPage, QWidget *markTab, QWidget *resumePage, QTimer &winMark,
                QTimer &winMarkThread,
                norva::platform::IProcesses &processes = norva::platform::systemProcesses(),
                norva::platform::TDesktopWindows &desktop = norva::platform::sessionDesktop(),
                QObject *parent = nullptr);
    ~TMemMonitor() override;

    // Hooks of the main window.
    std::function<bool(int limit)> takeRunHook; // the work-run gate: true (and counted) when open
    std::function<bool()> closingHook;
    std::function<bool()> mainSwitchHook; // "Ativo"
    std::function<void(bool)> setMainSwitchHook;
    std::function<int()> intervalHook; // seconds
    std::function<TKillMan *()> killManHook;
    std::function<int()> serviceThreadsHook; // services workers running
    std::function<void(int)> progressHook;   // start-up progress, maximum 300

    // The start-up scan into the main list, which is then frozen.
    void startupFill();
    // Timers.
    void onMainTick();    // m_windowThreadTimer
    void onWindowTick();  // m_windowTimer
    void onWinMarkTick(); // m_winMarkTimer
    void onMarkTick();    // m_winMarkThreadTimer
    void onMemTick(qint64 secondsRunning);
    // "Criar marca para monitoramento" and "Fechar marca".
    void createMark();
    void closeMark();
    // Starts the mark (when it is not on) or switches it off.
    void setMarkMonitor(bool on);
    // The lasso dropped at a global position in Qt's coordinates, or at a display point.
    void lassoDropAtGlobal(const QPoint &globalPos);
    void lassoDrop(norva::platform::TScreenPoint at);
    // Grid commands on a grid row (1 = first row under the header).
    void openPidResume(bool main, int row);
    // The PID summary of the main grid's selected row (a double click on the services grid).
    void openPidResumeOfMainSelection();
    void showProperties(bool main, int row);
    void killMainProcess(bool main, int row);

    // Shutdown: passes started and not ended, per list; freeing the lists.
    int mainThreads() const;
    int markThreads() const;
    void freeMain();
    void freeMark();
    // The PID summary uses the kill list; it goes before the kill list does.
    void freePidResume();

    TMemProcMan *mainList() const { return m_mainList.data(); }
    TMemProcMan *markList() const { return m_markList.data(); }
    TMemProcessCommon &common() const { return *m_common; }
    TProcGridModel *mainModel() const { return m_mainModel; }
    TProcGridModel *markModel() const { return m_markModel; }
    TMemHistory &history() const { return *m_history; }
    TfrmPidResumeI *pidResume() const;
    const QString &winDragFind() const { return m_winDragFind; }
    qint64 winMemAcu() const { return m_winMemAcu; }
    bool markAtivo() const { return m_markAtivo; }

    // Widgets that the main window and tests reach.
    QTableView *m_processGrid = nullptr;
    QTableView *m_procMarkGrid = nullptr;
    QLabel *m_winTopTotalLabel = nullptr, *m_winMemAcuLabel = nullptr, *m_actionLabel = nullptr;
    QLabel *m_winMarkStartTimeLabel = nullptr, *m_winMarkPidMemTotalLabel = nullptr,
           *m_winMarkMemAcuTotalLabel = nullptr, *jvLed2 = nullptr;
    QCheckBox *m_winMarkAtivoCheck = nullptr;
    QPushButton *m_markCreateButton = nullptr, *m_winMarkCloseMarkButton = nullptr;
    QLabel *m_winResPrincProcAtiveLabel = nullptr, *m_winResProcInativeLabel = nullptr,
           *m_winResMemTotalStrLabel = nullptr, *m_winResMarkProcAtiveLabel = nullptr,
           *m_winResMarkProcInativeLabel = nullptr, *m_winResMarkMemTotalLabel = nullptr,
           *m_totMeuUsadaLabel = nullptr, *m_winMemFisicaLabel = nullptr,
           *m_winMemDisponivelLabel = nullptr, *m_horaLabel = nullptr;
    TMemoryChart *m_memoryChart = nullptr;

signals:
    // A pass ended and its labels are written.
    void passShown(bool main);

private:
    void buildMainPage(QWidget *page);
    void buildMarkTab(QWidget *tab);
    void buildResumePage(QWidget *page);
    QTableView *buildGrid(QWidget *parent, TProcGridModel *model, bool main);
    void newMarkList();
    void onMarkSwitch(bool checked);
    void onPassFinished(const TPassFigures &figures);
    const TMemProcess *rowEntry(bool main, int row, QString *path = nullptr) const;
    int interval() const;
    void setLed(bool on);

    norva::platform::IProcesses &m_processes;
    norva::platform::TDesktopWindows &m_desktop;
    QTimer &m_winMarkTimer;
    QTimer &m_winMarkThreadTimer;
    std::unique_ptr<TMemProcessCommon> m_common;
    std::unique_ptr<TMemHistory> m_history;
    TProcGridModel *m_mainModel = nullptr;
    TProcGridModel *m_markModel = nullptr;
    QPointer<TMemProcMan> m_mainList;
    QPointer<TMemProcMan> m_markList;
    QPointer<TfrmPidResumeI> m_pidResume;
    QString m_winDragFind;
    qint64 m_winMemAcu = 0;
    bool m_markAtivo = false;
    qint64 m_lastMain = 0;
    std::optional<qint64> m_lastMark;
};
