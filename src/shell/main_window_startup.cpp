// The ordered start-up of the main window and the main settings it applies.
#include "shell/main_window.h"

#include "appearance/ui/appearance_area.h"
#include "connectivity/ui/connectivity_area.h"
#include "core/alert.h"
#include "core/app_folders.h"
#include "core/crash_marker.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/settings_document.h"
#include "core/startup_profile.h"
#include "core/version_info.h"
#include "launcher/ui/launcher_area.h"
#include "notes/ui/notes_area.h"
#include "process/kill_group.h"
#include "process/kill_group_countdown.h"
#include "process/kill_man.h"
#include "process/ui/process_area.h"
#include "shell/about_window.h"
#include "shell/alert_window.h"
#include "shell/app_icons.h"
#include "shell/control_panel.h"
#include "shell/crash_report_window.h"
#include "widgets/form_placement.h"
#include "widgets/roll_image.h"
#include "widgets/splash_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>

#include <cstdio>

namespace {
const QString kTitle = QStringLiteral("Norva Tools");

// Runs an action from the event loop once a widget has been painted for the first time.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget *widget, std::function<void()> action)
        : QObject(widget), m_action(std::move(action)) {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && m_action) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, watched, std::move(m_action));
            m_action = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_action;
};
} // namespace

void TfrmPrincNew::splash(const QString &text, int progress) {
    if (!m_splash)
        return;
    m_splash->changeWorkInfo(text);
    m_splash->addInfo(text);
    m_splash->setProgress(progress);
}

bool TfrmPrincNew::inicializar() {
    TStartupProfile &profile = TStartupProfile::instance();
    resetStartState();
    profile.mark("resetStartState");
    const QStringList unwritable = prepareFolders();
    profile.mark("prepareFolders");
    // The kill list, then the monitors' workers (the shutdown waits for them in that order).
    createKillMan();
    profile.mark("createKillMan");
    registerMonitorWorkers();
    profile.mark("registerMonitorWorkers");
    loadLauncherTrees();
    profile.mark("loadLauncherTrees");
    applyStyleAndOpenSettings();
    profile.mark("applyStyleAndOpenSettings");
    openProtectionList();
    profile.mark("openProtectionList");
    openLog();
    profile.mark("openLog");
    showStartSplash();
    splash(QStringLiteral("Inicializando o aplicativo..."), 2);
    profile.mark("showStartSplash");
    buildControlPanel();
    profile.mark("buildControlPanel");
    warnUnwritableFolders(unwritable);
    splash(QStringLiteral("Forms básicos criados..."), 10);
    splash(QStringLiteral("Criação do log concluida"), 15);
    profile.mark("warnUnwritableFolders");
    showFirstPages();
    profile.mark("showFirstPages");
    scanProcessesAtStart();
    profile.mark("scanProcessesAtStart");
    finishStartSplash();
    profile.mark("finishStartSplash");
    // Centred on the first monitor.
    placeForm(this, 5, 0);
    profile.mark("placeForm");
    if (!checkAccessThenCrashMarker())
        return false;
    profile.mark("checkAccessThenCrashMarker");
    openForUser();
    profile.mark("openForUser");
    restoreRollStates();
    profile.mark("restoreRollStates");
    installShortcuts();
    profile.mark("installShortcuts");
    createLoginMan();
    profile.mark("createLoginMan");
    startMonitors();
    profile.mark("startMonitors");
    startScreenRest();
    profile.mark("startScreenRest");
    finishStart();
    profile.mark("finishStart");
    return true;
}

// Window state, shortcuts, the error reporter and the version.
void TfrmPrincNew::resetStartState() {
    setWindowState(Qt::WindowNoState);
    m_hideFormCount = 1;
    m_desabilitarTeclasCheck->setChecked(false);
    m_shortCutState = false;
    TMyException::instance().onExceptionHook = [this](const QString &text) { onOsError(text); };
    m_canClose = QStringLiteral("No");

    m_version = m_options.version;
    if (m_version.isEmpty())
        m_version = versionValue(QStringLiteral("FileVersion"),
                                 readVersionInfo(QCoreApplication::applicationFilePath()));
}

// Sets and creates the folders; returns those the settings cannot be written to.
QStringList TfrmPrincNew::prepareFolders() {
    setAppFolders(m_folders);
    for (const QString &failed : createAppFolders(m_folders))
        addLog(QStringLiteral("Não foi possível criar a pasta ") + failed);
    // Every save there would fail, and the log with them: said once, when alerts can show.
    return unwritableSettingsFolders(m_folders);
}

void TfrmPrincNew::applyStyleAndOpenSettings() {
    // The style window (made with the window, so its skin was there before any widget was
    // polished) applies its style to the main window.
    m_style->aplicarStilo(this);
    m_iniPrinc = std::make_unique<TIniManager>(m_folders.SettingsFolder, QStringLiteral("AppPrinc"),
                                               QStringLiteral(".iniEx"));
}

// The protection list, seeded from a template beside the executable.
void TfrmPrincNew::openProtectionList() {
    const QString protectName = QStringLiteral("ProtectList.iniEx");
    const QString protectUser = m_folders.SettingsFolder + protectName;
    const QString protectTemplate = m_folders.ProgramFolder + protectName;
    if (!QFile::exists(protectUser) && QFile::exists(protectTemplate))
        QFile::copy(protectTemplate, protectUser);
    m_protectionList = std::make_unique<TIniManager>(
        m_folders.SettingsFolder, QStringLiteral("ProtectList"), QStringLiteral(".iniEx"));
}

void TfrmPrincNew::openLog() {
    setLogFile(m_folders.SettingsFolder + QStringLiteral("Log.log"));
    addLog(QStringLiteral("Inicialização do procedimento"));
}

void TfrmPrincNew::showStartSplash() {
    if (!m_options.showSplash)
        return;
    m_splash = new TformSplash;
    m_splash->setAttribute(Qt::WA_DeleteOnClose);
    m_splash->setWindowTitle(QStringLiteral("Iniciando o Norva Tools"));
    m_splash->setIcon(appIcon(m_folders.ProgramFolder));
    m_splash->setWelcomeText(QStringLiteral("Bem-vindo ao Norva Tools"));
    m_splash->setVersionText(m_version);
    m_splash->startClock();
    m_splash->show();
}

void TfrmPrincNew::warnUnwritableFolders(const QStringList &unwritable) {
    if (unwritable.isEmpty())
        return;
    const QString text = QStringLiteral("Não é possível gravar em %1. As configurações não "
                                        "serão salvas.")
                             .arg(unwritable.join(QStringLiteral(", ")));
    addLog(text);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    showAlert(text, talWarning);
}

// Navigation and pages.
void TfrmPrincNew::showFirstPages() {
    selectNavPage(0);
    splash(QStringLiteral("Dados do aplicativo inicializados..."), 25);
    showPage(pgPrinc, QStringLiteral("Abertura"));
    m_killerCancel->pages()->setCurrentIndex(0);
    splash(QStringLiteral("Páginas criadas..."), 35);
    splash(QStringLiteral("Procurando processos... Aguarde por favor!"), 35);
}

// The first full scan of the main process monitor.
void TfrmPrincNew::scanProcessesAtStart() {
    addLog(QStringLiteral("Inicialização completa... buscando janelas abertas..."));
    m_splashStart = QDateTime::currentDateTime();
    if (m_splash) {
        m_splash->setStartTime(m_splashStart);
        // The scan counts its updates against a maximum of 300.
        m_memMonitor->progressHook = [this](int count) {
            if (m_splash)
                m_splash->setProgress(35 + count * 40 / 300);
        };
    }
    m_memMonitor->startupFill();
    m_memMonitor->progressHook = nullptr;
    addLog(QStringLiteral("busca de janelas abertas completa..."));
    m_splashEnd = QDateTime::currentDateTime();
    if (m_splash)
        m_splash->setEndTime(m_splashEnd);
}

// The automatic interval is what the scan took, in whole seconds.
void TfrmPrincNew::finishStartSplash() {
    splash(QStringLiteral("Inicialização concluida..."), 75);
    addLog(QStringLiteral("Lendo e aplicando configurações do usuário"));
    splash(QStringLiteral("Leitura do ini finalizada"), 100);
    if (m_splash) {
        m_splash->stopClock();
        m_splash->hideTimeLabels();
    }
    m_autoInterval = clampAutoInterval(m_splashStart.secsTo(m_splashEnd) % 60);
}

// Access, then the crash marker; false when access is refused.
bool TfrmPrincNew::checkAccessThenCrashMarker() {
    addLog(QStringLiteral("Tratamento de Crash"));
    if (accessPromptHook && !accessPromptHook()) {
        m_canClose = QStringLiteral("Can");
        m_shutdownDone = true; // nothing was started that needs an orderly end
        if (m_splash)
            m_splash->close();
        return false;
    }
    handleCrashMarker();
    return true;
}

void TfrmPrincNew::openForUser() {
    m_sentinelInit = false;
    trayIcon->setVisible(true);
    if (QSystemTrayIcon::supportsMessages() && QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->showMessage(QStringLiteral("Vemi App"), kTitle);
    m_idleTimer.start();
    addLog(QStringLiteral("Abrindo app para o usuário..."));
    setWindowTitle(kTitle);
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
}

// The roll document and the stored states of the strips.
void TfrmPrincNew::restoreRollStates() {
    m_rollDoc = std::make_unique<TRollDocument>(m_folders.SettingsFolder);
    if (const TRollStates states = m_rollDoc->apply(m_rolls); states.Monitor)
        m_monitorI = *states.Monitor;
}

void TfrmPrincNew::installShortcuts() {
    m_shortcuts = new TShortcutFilter(
        this, [this] { return shortcutsDisabled(); }, this);
    connect(m_shortcuts, &TShortcutFilter::shortcut, this, &TfrmPrincNew::onShortcut);
    qApp->installEventFilter(m_shortcuts);
}

// The login manager now; the database it reads is opened once the window is on screen (or
// shortly after, for a window that starts hidden), so that a start without an access password
// waits for none of it.
void TfrmPrincNew::createLoginMan() {
    m_loginMan = std::make_unique<TLoginMan>(m_options.database);
    new TAfterFirstPaint(this, [this] { openDatabaseStep(); });
    QTimer::singleShot(2000, this, [this] { openDatabaseStep(); });
}

bool TfrmPrincNew::ensureDatabaseOpen() {
    TdmNVTools *database = m_options.database;
    if (!database)
        return false;
    if (database->state() == TdmNVTools::osClosed)
        database->open();
    return database->isConnected();
}

// The login store's state, then the reminders, which may only start once the access prompt has
// let the user in.
void TfrmPrincNew::openDatabaseStep() {
    if (m_databaseStepDone || m_shuttingDown || m_shutdownDone)
        return;
    m_databaseStepDone = true;
    TdmNVTools *database = m_options.database;
    ensureDatabaseOpen();
    if (database && !database->damagedAs().isEmpty())
        showAlert(QStringLiteral("O banco de dados estava danificado e foi guardado como ") +
                      database->damagedAs() + QStringLiteral(". Um banco novo foi criado."),
                  talWarning);
    if (!database || !database->isConnected()) {
        showAlert(QStringLiteral("Banco não conectado"), talBasic);
        return;
    }
    switch (m_loginMan->logExist()) {
    case qbdExist:
        showAlert(QStringLiteral("Reg encontrado"), talBasic);
        break;
    case qbdNoExist:
        showAlert(QStringLiteral("Reg não encontrado"), talBasic);
        break;
    default:
        showAlert(QStringLiteral("Banco não conectado"), talBasic);
        return;
    }
    if (!m_noteStore)
        m_noteStore = std::make_unique<TNoteStore>(database);
    m_lembretes = new TLembreteMan(m_noteStore.get(), {}, {}, this);
    m_lembretes->start();
    // "Mostrar automaticamente ao iniciar Norva Tools" reads the window's settings: only when
    // today has notes is the window made.
    TNoteFilter today;
    today.list = nlHoje;
    if (!m_noteStore->list(today, QDateTime::currentDateTime(), 1, 0).isEmpty()) {
        TIniManager settings(m_folders.SettingsFolder, QStringLiteral("frmNotes"),
                             QStringLiteral(".iniEx"), TDamagedFile::Leave);
        if (settings
                .readKey(QStringLiteral("Configuracoes"), QStringLiteral("MostrarAoIniciar"),
                         kNoneName, QStringLiteral("True"), ktBool)
                .asBool())
            showNotes()->showPage(TfrmNotes::pgHoje);
    }
}

void TfrmPrincNew::startMonitors() {
    // The main monitor follows "Ativo".
    onAtivoChanged(m_ativoCheck->isChecked());
    // The services are asked once as soon as the window is on screen, so their page tells at
    // once whether a service manager answers rather than after the first services tick.
    // A services page nobody opened yet asks when it is made.
    new TAfterFirstPaint(this, [this] {
        m_firstPainted = true;
        if (m_connectionCheck && !m_shuttingDown && !m_shutdownDone)
            m_connectionCheck->start();
        TServicesPage *services = m_servicesPage.ifBuilt();
        if (services && !m_shuttingDown && !m_shutdownDone)
            services->tick();
    });
}

void TfrmPrincNew::finishStart() {
    // A crash report stays in front; the main window steps aside.
    if (m_crashReport) {
        m_crashReport->raise();
        m_rolls.Vert->rollForm(RollIn);
        move(20, 20);
    }
    // The monitors' states, for pausing and resuming them around idleness.
    m_mainState = m_ativoCheck->isChecked();
    m_markState = m_memMonitor->m_winMarkAtivoCheck->isChecked();
    // Alerts of the start-up show once the main window is up: after its first paint when it is
    // on screen, so that their windows do not hold that paint back.
    QTimer::singleShot(0, m_alert, [this, alert = m_alert] {
        if (!alert)
            return;
        if (isVisible() && !m_firstPainted)
            new TAfterFirstPaint(this, [alert] {
                if (alert)
                    alert->holdAlerts(false);
            });
        else
            alert->holdAlerts(false);
    });
    if (m_exitPending)
        QTimer::singleShot(0, this, &TfrmPrincNew::requestOrderlyExit);
    // The start-up ends with the first paint of the window (the profile, when asked for, says so).
    if (TStartupProfile::instance().isOn())
        new TAfterFirstPaint(this, [] { TStartupProfile::instance().finish("firstPaint"); });
}

namespace {
// A process monitor's passes as background work the shutdown waits for.
class TMonitorWorker : public IShutdownWorker {
public:
    TMonitorWorker(TMemMonitor &monitor, bool mark) : m_monitor(monitor), m_mark(mark) {}
    int threadCount() const override {
        return m_mark ? m_monitor.markThreads() : m_monitor.mainThreads();
    }
    // Passes see the closing flag and stop at the next entry.
    void cancelWork() override {}

private:
    TMemMonitor &m_monitor;
    bool m_mark;
};

// The kill list as background work the shutdown waits for.
class TKillManWorker : public IShutdownWorker {
public:
    explicit TKillManWorker(TKillMan &killMan) : m_killMan(killMan) {}
    int threadCount() const override { return m_killMan.threadCount(); }
    void cancelWork() override { m_killMan.cancelWork(); }

private:
    TKillMan &m_killMan;
};
} // namespace

void TfrmPrincNew::registerMonitorWorkers() {
    m_mainMonitorWorker = std::make_unique<TMonitorWorker>(*m_memMonitor, false);
    m_markMonitorWorker = std::make_unique<TMonitorWorker>(*m_memMonitor, true);
    registerWorker(m_mainMonitorWorker.get(), [this] { m_memMonitor->freeMain(); });
    registerWorker(m_markMonitorWorker.get(), [this] { m_memMonitor->freeMark(); });
}

void TfrmPrincNew::createKillMan() {
    m_killMan = new TKillMan(m_folders.DataFolder);
    m_killWorker = std::make_unique<TKillManWorker>(*m_killMan);
    registerWorker(m_killWorker.get(), [this] {
        m_memMonitor->freePidResume();
        delete m_dragKiller;
        m_dragKiller = nullptr;
        delete m_killMan;
        m_killMan = nullptr;
    });

    // The work groups act through the kill list; their windows are made on first use.
    m_killGroupMan = std::make_unique<TKillGroupMan>(m_folders.DataFolder, kGroupsFileName,
                                                     *m_killMan, shellGroupOpener(this));
    m_workGroups = std::make_unique<TWorkGroups>(*m_killGroupMan, m_folders.ProgramFolder);
    connect(m_workGroups.get(), &TWorkGroups::shortcutsOffAsked, this,
            &TfrmPrincNew::forceShortcutsOff);
    connect(m_workGroups.get(), &TWorkGroups::shortcutsRestoreAsked, this,
            &TfrmPrincNew::restoreShortcuts);
    bindWorkGroupLinks();

    // The drag-and-drop killer on the cancelling page.
    m_dragKiller = new TDragKiller(*m_killMan, m_killerCancel);
    m_dragKiller->createIcon(m_killerCancel->areaPage(), m_folders.ProgramFolder);
    m_dragKiller->askToKillHook = [this] { return m_askToKill; };
    m_dragKiller->workGroupHook = [this](const TProcInfo &target) {
        m_workGroups->workGroup(target);
    };
    m_dragKiller->workGroupFindHook = [this](const TProcInfo &target) {
        m_workGroups->workGroupFind(target);
    };
    m_dragKiller->setAskToKillOffHook = [this] {
        m_askToKill = false;
        syncControlPanel();
        saveSettings();
    };
}

// The launcher's trees of the launcher page, each from its document with a store of its own;
// the main window never saves them.
void TfrmPrincNew::loadLauncherTrees() {
    m_launcher->loadFav();
    m_launcher->loadExp();
}

TfrmLink *TfrmPrincNew::frmLink() {
    return m_launcher->frmLink();
}

bool TfrmPrincNew::saveSettings() {
    return m_iniPrinc && saveMainSettings(*m_iniPrinc, currentSettings());
}

// The alert window and the connection check from the start: alerts of the start-up wait in the
// first, the second keeps the internet state. The panel whose pages show them is made when the
// settings page is first shown.
void TfrmPrincNew::buildControlPanel() {
    m_alert = new TfrmAlert(this);
    m_alert->hide();
    m_alert->inicializar(m_folders.SettingsFolder);
    m_alert->holdAlerts(true);
    stopCollectingAlerts();
    connect(m_alert, &TfrmAlert::focusEntered, this, &TfrmPrincNew::forceShortcutsOff);
    connect(m_alert, &TfrmAlert::focusLeft, this, &TfrmPrincNew::restoreShortcuts);

    // The connection check reads its settings now; it connects to nothing before the window is
    // on screen (startMonitors).
    m_connectionCheck = new TConnectionCheck(std::make_unique<TSystemNetworkSource>(),
                                             std::make_unique<TTcpProbe>(), this);
    m_connectionCheck->inicializar(m_folders.SettingsFolder);
}

TfrmControlPanel *TfrmPrincNew::buildControlPanelPage() {
    auto *panel = new TfrmControlPanel;
    m_controlPanel.set(panel);
    if (m_alert)
        panel->addPage(m_alert, QStringLiteral("Alertas"));

    if (m_connectionCheck) {
        auto *connection = new TfrmiNetConnection(*m_connectionCheck);
        connect(connection, &TfrmiNetConnection::focusEntered, this,
                &TfrmPrincNew::forceShortcutsOff);
        connect(connection, &TfrmiNetConnection::focusLeft, this, &TfrmPrincNew::restoreShortcuts);
        panel->addPage(connection, QStringLiteral("Conexão"));
    }

    if (m_options.database) {
        ensureDatabaseOpen(); // the page reads the key file
        auto *access = new TfrmAccessPassword(m_options.database);
        connect(access, &TfrmAccessPassword::focusEntered, this, &TfrmPrincNew::forceShortcutsOff);
        connect(access, &TfrmAccessPassword::focusLeft, this, &TfrmPrincNew::restoreShortcuts);
        panel->addPage(access, QStringLiteral("Senha de acesso"));
    }

    syncControlPanel();
    connect(panel->m_askToKillCheck, &QCheckBox::toggled, this,
            [this](bool on) { m_askToKill = on; });
    connect(panel->m_askToKillGCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_askToKillG = on;
        if (m_workGroups)
            m_workGroups->setAskToKillG(on);
    });
    connect(panel->m_timeToKillGSpin, &QSpinBox::valueChanged, this, [this](int value) {
        m_timeToKillG = value;
        if (m_workGroups)
            m_workGroups->setTimeToKillG(value);
    });
    return panel;
}

// The panel's boxes show the settings, once it exists.
void TfrmPrincNew::syncControlPanel() {
    TfrmControlPanel *panel = m_controlPanel.ifBuilt();
    if (!panel)
        return;
    panel->m_askToKillCheck->setChecked(m_askToKill);
    panel->m_askToKillGCheck->setChecked(m_askToKillG);
    panel->m_timeToKillGSpin->setValue(m_timeToKillG);
}

void TfrmPrincNew::fillControlPanel() {
    // The mail, feedback and about pages are only needed once the panel is shown; making them
    // then keeps them out of the start-up.
    TfrmControlPanel *panel = m_controlPanel.get();
    if (m_panelFilled || !panel)
        return;
    m_panelFilled = true;
    auto *smtp = new TfrmSMTPConfig;
    smtp->inicializar(m_folders.SettingsFolder);
    panel->addPage(smtp, QStringLiteral("E-mail"));
    connect(smtp, &TfrmSMTPConfig::focusEntered, this, &TfrmPrincNew::forceShortcutsOff);
    connect(smtp, &TfrmSMTPConfig::focusLeft, this, &TfrmPrincNew::restoreShortcuts);

    auto *feedback = new TfrmSugestoes;
    feedback->inicializar(m_folders.SettingsFolder);
    feedback->setFreshCheck([this](std::function<void(bool)> answered) {
        if (m_connectionCheck)
            m_connectionCheck->checarAgora(std::move(answered));
        else
            answered(false);
    });
    panel->addPage(feedback, QStringLiteral("Sugestões"));
    connect(feedback, &TfrmSugestoes::focusEntered, this, &TfrmPrincNew::forceShortcutsOff);
    connect(feedback, &TfrmSugestoes::focusLeft, this, &TfrmPrincNew::restoreShortcuts);

    auto *about = new TfrmSobreA;
    about->inicializar(kTitle, m_version);
    panel->addPage(about, QStringLiteral("Sobre"));
}

void TfrmPrincNew::handleCrashMarker() {
    TCrashMarker marker(m_folders.SettingsFolder);
    const bool existed = marker.exists();
    applyMainSettings(readMainSettings(*m_iniPrinc));
    const TCrashMarker::TStartState state = marker.markStart();
    if (!state.written)
        addLog(QStringLiteral("Não foi possível gravar ") + marker.fileName());
    if (existed && state.crashed)
        showCrashReport();
}

void TfrmPrincNew::showCrashReport() {
    m_crashReport = new TfrmCrashReport;
    m_crashReport->setAttribute(Qt::WA_DeleteOnClose);
    if (m_splash) {
        m_splash->close();
        m_splash = nullptr;
    }
    m_crashReport->inicializar(m_folders.SettingsFolder);
    m_crashReport->setWindowFlag(Qt::WindowStaysOnTopHint);
    m_crashReport->show();
    m_crashReport->raise();
    clearLogFile(logFile());
}

void TfrmPrincNew::applyMainSettings(const TMainSettings &settings) {
    m_sempreVisivelCheck->setChecked(settings.SempreVisivel);
    m_automaticoCheck->setChecked(settings.IntervalAuto);
    if (!settings.IntervalAuto)
        m_intervaloSpin->setValue(settings.Intervalo);
    // "Ativo" after the interval, whose change switches the monitors off.
    m_ativoCheck->setChecked(settings.Ativo);
    if (settings.Ativo && setMarkMonitorHook)
        setMarkMonitorHook(true);
    m_askToKill = settings.AskToKill;
    m_askToKillG = settings.AskToKillG;
    // The countdown runs 1 to 30 seconds; a stored value outside is brought inside.
    m_timeToKillG = clampGroupKillTime(settings.TimeToKillG);
    if (m_workGroups) {
        m_workGroups->setAskToKillG(m_askToKillG);
        m_workGroups->setTimeToKillG(m_timeToKillG);
    }
    syncControlPanel();
    // The protection list and the kill list, read with the settings.
    if (m_protectionList)
        m_killerCancel->fillProtectionList(*m_protectionList);
    if (m_killMan) {
        m_killMan->load();
        m_killerCancel->fillKillList(*m_killMan);
    }
}

TMainSettings TfrmPrincNew::currentSettings() const {
    TMainSettings s;
    s.Ativo = m_ativoCheck->isChecked();
    s.SempreVisivel = m_sempreVisivelCheck->isChecked();
    s.IntervalAuto = m_automaticoCheck->isChecked();
    s.Intervalo = m_intervaloSpin->value();
    s.AskToKill = m_askToKill;
    s.AskToKillG = m_askToKillG;
    s.TimeToKillG = m_timeToKillG;
    return s;
}

void TfrmPrincNew::onOsError(const QString &text) {
    if (!text.contains(QStringLiteral("Erro do Sistem Operacional")))
        return;
    QMessageBox::critical(
        this, kTitle,
        QStringLiteral("Ocorreu um erro inesperado no Sistema Operacional\n"
                       "Por favor! Reinicie o aplicativo para corrigir o problema.\n"
                       "O sistema será abortado agora.\nObrigado pela compreensão!") +
            text);
    terminate(1);
}
