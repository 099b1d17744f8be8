#pragma once

#include "core/app_folders.h"
#include "shell/main_settings.h"
#include "widgets/roll_document.h"
#include "shell/shortcut_filter.h"
#include "shell/shutdown_workers.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QSystemTrayIcon;
class QToolBox;
class TIniManager;
class TTextRoll;
class TformSplash;
class TfrmAlert;
class TfrmControlPanel;
class TfrmCrashReport;
class TKillMan;
class TfrmKillerCancel;
class TDragKiller;
class TMemMonitor;
class TServicesPage;
class TfrmStyle;
class TfrmCorason;
class TSystemInfoPage;

// Indexes of the page area (its tabs are hidden; pages are chosen by code).
enum TMainPage {
    pgPrinc = 0,
    pgWindow = 1,
    pgConfig = 2,
    pgHistory = 3,
    pgInfo = 4,
    pgResume = 5,
    pgCancel = 6,
    pgPlayerDock = 7,
    pgFavorites = 8,
    pgEstilos = 9,
    pgMatrix = 10,
    kMainPageCount = 11
};

// The program's main window: navigation pane, header, page area, notification-area icon, the
// ordered start-up and the orderly shutdown.
class TfrmPrincNew : public QMainWindow {
    Q_OBJECT
public:
    struct TOptions {
        TFolderRoots roots = SystemFolderRoots();
        QString version;          // empty: read from the executable
        bool showSplash = true;
        // Ends the program after the shutdown; the program entry quits its event loop.
        std::function<void(int aExitCode)> terminate;
    };

    explicit TfrmPrincNew(TOptions aOptions, QWidget *aParent = nullptr);
    ~TfrmPrincNew() override;

    // The ordered start-up. False when the program must end at once (access refused).
    bool Inicializar();

    // Hooks that later tools plug in; empty means the tool is not there.
    // The access password prompt: true when the user may go on. Called at every start.
    std::function<bool()> p_AccessPrompt;
    // Hides the window into the desktop widget; false when there is none.
    std::function<bool()> p_HideIntoWidget;
    std::function<void()> p_CloseWidget;
    // True while the player is playing or paused ("G" then pauses rather than plays).
    std::function<bool()> p_PlayerBusy;
    // Starts or stops the mark monitor.
    std::function<void(bool)> p_SetMarkMonitor;

    // Background managers the shutdown waits for, in the order kill list, main monitor, mark
    // monitor.
    void RegisterWorker(IShutdownWorker *aWorker, std::function<void()> aFree);

    // Navigation.
    void SelectNavPage(int aIndex);
    void ShowPage(int aPage, const QString &aHeader);
    QString HeaderText() const;

    // Text entry forces the shortcuts off while it has the focus.
    void ForceShortcutsOff();
    void RestoreShortcuts();
    bool ShortcutsDisabled() const;

    // Another start asked us to come to the front.
    void RestoreFromOtherInstance();
    // The notification icon's click and "Restaurar".
    void ToggleFromTray();
    // "Fechar": the orderly exit. It starts once the caller's handler has returned.
    void RequestOrderlyExit();

    const TAppFolders &Folders() const { return FFolders; }
    TKillMan *KillMan() const { return FKillMan; }
    TDragKiller *DragKiller() const { return FDragKiller; }
    TMemMonitor *MemMonitor() const { return FMemMonitor; }
    TServicesPage *ServicesPage() const { return FServicesPage; }
    TIniManager *ProtectionList() const { return FProtectionList.get(); }
    // Saves the main settings now (the kill dialog switches asking off).
    bool SaveSettings();
    const QStringList &Journal() const { return FJournal; }
    int AutoInterval() const { return FAutoInterval; }
    bool ShutdownDone() const { return FShutdownDone; }

    // State.
    QString FCanClose = QStringLiteral("No");
    bool FShortCutState = false;
    bool FHideForm = false;
    int FHideFormCount = 1;
    int FMonitorI = 0;
    int FRollTop = 0;
    int FRollLeft = 0;
    bool FMainState = false;
    bool FMarkState = false;
    bool FSentinelInit = true;
    // Work runs started since the last services tick (kill runs while at most 3).
    int FRestart = 0;
    bool FAskToKill = true;
    bool FAskToKillG = true;
    int FTimeToKillG = 5;

    // Widgets that tools and tests reach.
    QToolBox *nvpnlMain = nullptr;
    QLabel *lblHeader = nullptr;
    QLabel *imgLasso = nullptr;
    QStackedWidget *cxpgcntrlMain = nullptr;
    QWidget *FPages[kMainPageCount] = {};
    QCheckBox *chkAtivo = nullptr;
    QCheckBox *chkSempreVisivel = nullptr;
    QCheckBox *chkAutomatico = nullptr;
    QCheckBox *chkDesabilitarTeclas = nullptr;
    QSpinBox *spinIntervalo = nullptr;
    QPushButton *btnFechar = nullptr;
    QPushButton *btnRenomeador = nullptr;
    QLabel *lblScroll = nullptr;
    QSpinBox *spinScrollSpeed = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QAction *actAtivar = nullptr;
    QAction *actRestaurar = nullptr;
    QAction *actFechar = nullptr;
    QAction *actKillerActive = nullptr;
    QAction *actPlay = nullptr;
    QAction *actPause = nullptr;
    QAction *actStop = nullptr;
    QAction *actProxima = nullptr;
    QMenu *pmNavigation = nullptr;
    TfrmControlPanel *frmControlPanel = nullptr;
    TfrmKillerCancel *frmKillerCancel = nullptr;
    TfrmAlert *frmAlert = nullptr;
    QPointer<TfrmCrashReport> frmCrashReport;
    // The style window: hidden until "Estilos" docks it into its page.
    QPointer<TfrmStyle> frmStyle;
    // The desktop heart the minimised window hides into; made on the first minimise.
    std::unique_ptr<TfrmCorason> FCorason;
    TSystemInfoPage *FSystemInfoPage = nullptr;
    // The roll-up strips of the window's left edge and of three navigation pages.
    TMainRollStrips FRolls;
    QMenu *pmRoll = nullptr;

    QTimer tmrMemPrinc, tmrWindow, tmrWindowThread, tmrMatador, tmrServices, tmrWinMark,
        tmrWinMarkThread, tmrIDLE, tmrHideForm, tmrScroll;

protected:
    void closeEvent(QCloseEvent *aEvent) override;
    void changeEvent(QEvent *aEvent) override;
    void showEvent(QShowEvent *aEvent) override;

private:
    void BuildUi();
    QWidget *BuildNavigationPane();
    QWidget *BuildAberturaPage();
    void BuildPages();
    void BuildTray();
    void BuildActions();
    void BuildControlPanel();
    void FillControlPanel();
    void NavButton(const QString &aHeader, int aPage, int aShortcuts, int aLasso);
    void OpenHelp(const QString &aFile);

    void ApplyMainSettings(const TMainSettings &aSettings);
    TMainSettings CurrentSettings() const;
    void OnIntervalChanged(int aValue);
    void OnAtivoChanged(bool aOn);
    void OnAutomaticoChanged(bool aOn);
    void OnSempreVisivelChanged(bool aOn);
    // Stay-on-top set or cleared by the window manager; false when there is none to ask.
    bool KeepAboveThroughManager(bool aOn);
    void UpdateTimerIntervals();
    void OnMemTick();
    void OnKillTick();
    void OnServicesTick();
    void CreateKillMan();
    void CreateMemMonitor();
    void BindHeart();
    void BuildRollStrips();
    void SalvarFormato();
    void DefinirMonitor();
    void RegisterMonitorWorkers();
    void OnHideTick();
    void OnShortcut(TShortcutFilter::TShortcut aShortcut);
    void OnOSError(const QString &aText);
    void Splash(const QString &aText, int aProgress);
    // The start-up's steps, in the order Inicializar runs them.
    void ResetStartState();
    QStringList PrepareFolders();
    void ApplyStyleAndOpenSettings();
    void OpenProtectionList();
    void OpenLog();
    void ShowStartSplash();
    void WarnUnwritableFolders(const QStringList &aUnwritable);
    void ShowFirstPages();
    void ScanProcessesAtStart();
    void FinishStartSplash();
    bool CheckAccessThenCrashMarker();
    void OpenForUser();
    void RestoreRollStates();
    void InstallShortcuts();
    void StartMonitors();
    void FinishStart();
    void HandleCrashMarker();
    void ShowCrashReport();

    void RunOrderlyExit();
    void OrderlyShutdown();
    void ShutdownSteps();
    void Journal(const QString &aLine) { FJournal << aLine; }
    void SaveJournal();
    void Terminate(int aExitCode);

    TOptions FOptions;
    TAppFolders FFolders;
    QString FVersion;
    std::unique_ptr<TIniManager> FIniPrinc;
    std::unique_ptr<TIniManager> FProtectionList;
    std::unique_ptr<TRollDocument> FRollDoc;
    TKillMan *FKillMan = nullptr; // freed by the shutdown once its runs have ended
    TDragKiller *FDragKiller = nullptr;
    TMemMonitor *FMemMonitor = nullptr; // a child of the window
    TServicesPage *FServicesPage = nullptr;
    std::unique_ptr<IShutdownWorker> FMainMonitorWorker, FMarkMonitorWorker;
    std::unique_ptr<IShutdownWorker> FKillWorker;
    std::unique_ptr<TTextRoll> FScrollText;
    TformSplash *FSplash = nullptr;
    TShortcutFilter *FShortcuts = nullptr;
    std::vector<TShutdownWorker> FWorkers;
    QStringList FJournal;
    QDateTime FSplashStart, FSplashEnd;
    int FAutoInterval = 1;
    bool FApplyingAuto = false; // the automatic interval is being put into the spin box
    bool FShortcutsForced = false;
    bool FShutdownDone = false;
    bool FExitPending = false;
    bool FExitQueued = false;
    bool FKeepAboveByManager = false; // "Sempre visível" is kept by the window manager
    bool FPanelFilled = false;
    bool FShuttingDown = false;
    qint64 FSecondsRunning = 0;
};
