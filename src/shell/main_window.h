#pragma once

#include "core/app_folders.h"
#include "shell/main_settings.h"
#include "shell/shortcut_filter.h"
#include "shell/shutdown_workers.h"
#include "widgets/lazy_page.h"
#include "widgets/roll_document.h"

#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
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
class TConnectionCheck;
class TfrmControlPanel;
class TfrmCrashReport;
class TKillMan;
class TKillGroupMan;
class TWorkGroups;
class TfrmKillerCancel;
class TDragKiller;
class TMemMonitor;
class TServicesPage;
class TfrmFileRenameA;
class TfrmStyle;
class TfrmCorason;
class TSystemInfoPage;
class TLauncher;
class TfrmLink;
class TScreenRest;
class TfrmDescansoTela;
class TIdleObj;
class TdmNVTools;
class TLoginMan;
class TNoteStore;
class TLembreteMan;
class TfrmNotes;
class TfrmBarPlay;
class TMiniPlayer;
class TfrmPlayListView;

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
        TFolderRoots roots = systemFolderRoots();
        QString version; // empty: read from the executable
        bool showSplash = true;
        // Ends the program after the shutdown; the program entry quits its event loop.
        std::function<void(int exitCode)> terminate;
        // The local database, made and opened by the program entry; it outlives the window.
        TdmNVTools *database = nullptr;
    };

    explicit TfrmPrincNew(TOptions options, QWidget *parent = nullptr);
    ~TfrmPrincNew() override;

    // The ordered start-up. False when the program must end at once (access refused).
    bool inicializar();

    // Hooks that later tools plug in; empty means the tool is not there.
    // The access password prompt: true when the user may go on. Called at every start.
    std::function<bool()> accessPromptHook;
    // Hides the window into the desktop widget; false when there is none.
    std::function<bool()> hideIntoWidgetHook;
    std::function<void()> closeWidgetHook;
    // True while the player is playing or paused ("G" then pauses rather than plays).
    std::function<bool()> playerBusyHook;
    // Starts or stops the mark monitor.
    std::function<void(bool)> setMarkMonitorHook;
    // True while our player shows a video: no screen rest starts.
    std::function<bool()> videoPlayingHook;

    // Background managers the shutdown waits for, in the order kill list, main monitor, mark
    // monitor.
    void registerWorker(IShutdownWorker *worker, std::function<void()> free);

    // Navigation.
    void selectNavPage(int index);
    void showPage(int page, const QString &header);
    QString headerText() const;

    // Text entry forces the shortcuts off while it has the focus.
    void forceShortcutsOff();
    // The file renamer: made on its first use, then shown again.
    void showRenamer();
    void restoreShortcuts();
    bool shortcutsDisabled() const;
    // "Anotações e mais...": made on its first use, then shown again.
    TfrmNotes *showNotes();
    TfrmNotes *notesWindow() const;
    TLembreteMan *reminders() const { return m_lembretes; }
    TLoginMan *loginMan() const { return m_loginMan.get(); }

    // The launcher (trees, pages, managers); the mini explorer, made on its first use.
    TLauncher *launcher() const { return m_launcher; }
    TfrmLink *frmLink();
    // The mini explorer for the mini player's new playlist: OK fills the bar player.
    void openLinksForPlayer();
    // The mini explorer for the screen rest's picture folder ("App Config").
    std::optional<QString> chooseRestPictureFolder();

    // Another start asked us to come to the front.
    void restoreFromOtherInstance();
    // The notification icon's click and "Restaurar".
    void toggleFromTray();
    // "Fechar": the orderly exit. It starts once the caller's handler has returned.
    void requestOrderlyExit();

    const TAppFolders &folders() const { return m_folders; }
    TKillMan *killMan() const { return m_killMan; }
    TDragKiller *dragKiller() const { return m_dragKiller; }
    TMemMonitor *memMonitor() const { return m_memMonitor; }
    TServicesPage *servicesPage() const { return m_servicesPage.get(); }
    TWorkGroups *workGroups() const { return m_workGroups.get(); }
    TIniManager *protectionList() const { return m_protectionList.get(); }
    // Saves the main settings now (the kill dialog switches asking off).
    bool saveSettings();
    const QStringList &journal() const { return m_journal; }
    int autoInterval() const { return m_autoInterval; }
    bool shutdownDone() const { return m_shutdownDone; }

    // State.
    QString m_canClose = QStringLiteral("No");
    bool m_shortCutState = false;
    bool m_hideForm = false;
    int m_hideFormCount = 1;
    int m_monitorI = 0;
    int m_rollTop = 0;
    int m_rollLeft = 0;
    bool m_mainState = false;
    bool m_markState = false;
    bool m_sentinelInit = true;
    // Work runs started since the last services tick (kill runs while at most 3).
    int m_restart = 0;
    bool m_askToKill = true;
    bool m_askToKillG = true;
    int m_timeToKillG = 5;

    // Widgets that tools and tests reach.
    QToolBox *m_mainPane = nullptr;
    QLabel *m_headerLabel = nullptr;
    QLabel *m_lassoImage = nullptr;
    QStackedWidget *m_mainPages = nullptr;
    QWidget *m_pages[kMainPageCount] = {};
    QCheckBox *m_ativoCheck = nullptr;
    QCheckBox *m_sempreVisivelCheck = nullptr;
    QCheckBox *m_automaticoCheck = nullptr;
    QCheckBox *m_desabilitarTeclasCheck = nullptr;
    QSpinBox *m_intervaloSpin = nullptr;
    QPushButton *m_fecharButton = nullptr;
    QPushButton *m_renomeadorButton = nullptr;
    QLabel *m_scrollLabel = nullptr;
    QSpinBox *m_scrollSpeedSpin = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    QAction *m_ativarAction = nullptr;
    QAction *m_restaurarAction = nullptr;
    QAction *m_fecharAction = nullptr;
    QAction *m_killerActiveAction = nullptr;
    QAction *m_playAction = nullptr;
    QAction *m_pauseAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_proximaAction = nullptr;
    QMenu *m_navigationMenu = nullptr;
    // Made when the settings page is first shown, or reached.
    TLazy<TfrmControlPanel> m_controlPanel;
    TfrmKillerCancel *m_killerCancel = nullptr;
    QPointer<TfrmAlert> m_alert;
    // The internet connection check; its window is the settings page's "Conexão" tab.
    TConnectionCheck *m_connectionCheck = nullptr; // a child of the window
    QPointer<TfrmCrashReport> m_crashReport;
    // The style window: hidden until "Estilos" docks it into its page.
    QPointer<TfrmStyle> m_style;
    QPointer<TfrmFileRenameA> m_renamer;
    std::unique_ptr<IShutdownWorker> m_renamerWorker;
    // The desktop heart the minimised window hides into; made on the first minimise.
    std::unique_ptr<TfrmCorason> m_corason;
    TLazy<TSystemInfoPage> m_systemInfoPage;
    // The screen rest: its configurations from the end of the start-up, its page on first show.
    std::unique_ptr<TScreenRest> m_screenRest;
    TLazy<TfrmDescansoTela> m_restPage;
    // The idle detector, the idle counter in seconds, its text and the idle limit.
    std::unique_ptr<TIdleObj> m_idle;
    qint64 m_idleSec = 0;
    QString m_timeElapsed;
    int m_limit = 0;
    // The bar player, docked in the player page, and the mini player of navigation page 1.
    TLazy<TfrmBarPlay> m_barPlay;
    TLazy<TMiniPlayer> m_miniPlayer;
    QAction *m_miniPicViewAction = nullptr;
    // The playlist manager, made when the mini player first asks for it.
    QPointer<TfrmPlayListView> m_playListView;
    // The roll-up strips of the window's left edge and of three navigation pages.
    TMainRollStrips m_rolls;
    QMenu *m_rollMenu = nullptr;

    QTimer m_memPrincTimer, m_windowTimer, m_windowThreadTimer, m_matadorTimer, m_servicesTimer,
        m_winMarkTimer, m_winMarkThreadTimer, m_idleTimer, m_hideFormTimer, m_scrollTimer;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QWidget *buildNavigationPane();
    QWidget *buildAberturaPage();
    QWidget *buildAboutNavPage(QWidget *parent);
    QWidget *buildKillerNavPage(QWidget *parent);
    void showWorkGroups(bool mini);
    void buildPages();
    void buildTray();
    void buildActions();
    void buildControlPanel();
    TfrmControlPanel *buildControlPanelPage();
    void syncControlPanel();
    TServicesPage *buildServicesPage();
    void fillControlPanel();
    void navButton(const QString &header, int page, int shortcuts, int lasso);
    void openHelp(const QString &file);

    void applyMainSettings(const TMainSettings &settings);
    TMainSettings currentSettings() const;
    void onIntervalChanged(int value);
    void onAtivoChanged(bool on);
    void onAutomaticoChanged(bool on);
    void onSempreVisivelChanged(bool on);
    // Stay-on-top set or cleared by the window manager; false when there is none to ask.
    bool keepAboveThroughManager(bool on);
    void updateTimerIntervals();
    void onMemTick();
    void onKillTick();
    void onServicesTick();
    void createKillMan();
    void loadLauncherTrees();
    void createMemMonitor();
    void bindHeart();
    TLazyPage *makePlayerDockPage();
    TLazyPage *makeMiniPlayerPage();
    void bindPlayerActions();
    void bindPlayerHeart(TfrmCorason &heart);
    void showMiniPicView();
    void focusPlayerList();
    void closePlayerWindows();
    void closeBarPlayer();
    TfrmPlayListView *playListView();
    void bindPlayerHotKeys();
    // The work-group manager's links through the mini explorer.
    void bindWorkGroupLinks();
    void buildRollStrips();
    void salvarFormato();
    void definirMonitor();
    void registerMonitorWorkers();
    void onHideTick();
    void onShortcut(TShortcutFilter::TShortcut shortcut);
    void onOsError(const QString &text);
    void splash(const QString &text, int progress);
    // The start-up's steps, in the order inicializar() runs them.
    void resetStartState();
    QStringList prepareFolders();
    void applyStyleAndOpenSettings();
    void openProtectionList();
    void openLog();
    void showStartSplash();
    void warnUnwritableFolders(const QStringList &unwritable);
    void showFirstPages();
    void scanProcessesAtStart();
    void finishStartSplash();
    bool checkAccessThenCrashMarker();
    void openForUser();
    void restoreRollStates();
    void installShortcuts();
    void startMonitors();
    void createLoginMan();
    void openDatabaseStep();
    // Opens the local database on its first use; true when it is connected.
    bool ensureDatabaseOpen();
    void finishStart();
    // The idle detector and the screen-rest configurations with their activation windows.
    void startScreenRest();
    TScreenRest &screenRest();
    TfrmDescansoTela *buildRestPage(QWidget *holder);
    void tmrIDLETimer();
    void onIdle();
    void onIdleBack();
    void onIdleTimeLimit();
    // Per screen: covered by another program's full-screen window.
    QList<bool> fullScreenScreens() const;
    void freeScreenRest();
    void handleCrashMarker();
    void showCrashReport();

    void runOrderlyExit();
    void orderlyShutdown();
    void shutdownSteps();
    void journal(const QString &line) { m_journal << line; }
    void saveJournal();
    void terminate(int exitCode);

    TOptions m_options;
    TAppFolders m_folders;
    QString m_version;
    std::unique_ptr<TIniManager> m_iniPrinc;
    std::unique_ptr<TIniManager> m_protectionList;
    std::unique_ptr<TRollDocument> m_rollDoc;
    TKillMan *m_killMan = nullptr; // freed by the shutdown once its runs have ended
    // The work groups (over the kill list) and their windows, made on first use.
    std::unique_ptr<TKillGroupMan> m_killGroupMan;
    std::unique_ptr<TWorkGroups> m_workGroups;
    TLauncher *m_launcher = nullptr; // a child of the window; its windows are made on first use
    TDragKiller *m_dragKiller = nullptr;
    TMemMonitor *m_memMonitor = nullptr; // a child of the window
    TLazy<TServicesPage> m_servicesPage;
    std::unique_ptr<IShutdownWorker> m_mainMonitorWorker, m_markMonitorWorker;
    std::unique_ptr<IShutdownWorker> m_killWorker;
    std::unique_ptr<TTextRoll> m_scrollText;
    // The logins and the notes of the local database; the reminders start after the access
    // prompt.
    std::unique_ptr<TLoginMan> m_loginMan;
    std::unique_ptr<TNoteStore> m_noteStore;
    TLembreteMan *m_lembretes = nullptr; // a child of the window
    QPointer<TfrmNotes> m_notes;
    bool m_databaseStepDone = false;
    TformSplash *m_splash = nullptr;
    TShortcutFilter *m_shortcuts = nullptr;
    std::vector<TShutdownWorker> m_workers;
    QStringList m_journal;
    QDateTime m_splashStart, m_splashEnd;
    int m_autoInterval = 1;
    bool m_applyingAuto = false; // the automatic interval is being put into the spin box
    bool m_shortcutsForced = false;
    bool m_shutdownDone = false;
    bool m_exitPending = false;
    bool m_exitQueued = false;
    bool m_keepAboveByManager = false; // "Sempre visível" is kept by the window manager
    bool m_panelFilled = false;
    bool m_firstPainted = false;
    bool m_shuttingDown = false;
    qint64 m_secondsRunning = 0;
    int m_scrollSpeed = 80; // ms per step of the rolling text
};
