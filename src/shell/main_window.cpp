#include "shell/main_window.h"

#include "appearance/ui/appearance_area.h"
#include "core/alert.h"
#include "core/exception.h"
#include "core/idle_detector.h"
#include "core/settings_document.h"
#include "core/startup_profile.h"
#include "core/text_roll.h"
#include "launcher/ui/launcher_area.h"
#include "notes/ui/notes_area.h"
#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/kill_group.h"
#include "process/kill_man.h"
#include "process/ui/process_area.h"
#include "rest/ui/rest_area.h"
#include "shell/crash_report_window.h"
#include "shell/heart_widget.h"
#include "widgets/form_placement.h"
#include "widgets/roll_image.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QToolBox>
#include <QWindowStateChangeEvent>

namespace {
const QString kTitle = QStringLiteral("Norva Tools");
// The navigation pane's pages: header text, page shown, whether the text scrolls.
struct TNavTarget {
    const char *header;
    int page;
    bool scrolling;
};
const TNavTarget kNavTargets[] = {
    {"Abertura", pgPrinc, false},
    {"Rudev Iduvir Eror", pgPlayerDock, true},
    {"Norva Launcher", pgFavorites, true},
    {"Sobre", pgResume, true},
    {"Arrastar e soltar matador... USE COM CUIDADO!!!", pgCancel, false},
};
} // namespace

TfrmPrincNew::TfrmPrincNew(TOptions options, QWidget *parent)
    : QMainWindow(parent), m_options(std::move(options)) {
    setObjectName(QStringLiteral("frmPrincNew"));
    TStartupProfile &profile = TStartupProfile::instance();
    m_folders = buildAppFolders(m_options.roots, kTitle);
    // Documents are read before the alert window exists; what they report waits for it.
    startCollectingAlerts();
    profile.mark("buildAppFolders");
    // The style window first: reading its settings sets the application's skin, and widgets
    // built after it are polished once, in that skin.
    m_style = new TfrmStyle(m_folders.DataManagerFolder);
    profile.mark("TfrmStyle");
    // Only the launcher's handle: its trees load in the start-up, its windows on first use.
    m_launcher = new TLauncher(this);
    m_launcher->setFolders(
        {m_folders.DataManagerFolder, m_folders.DataManagerAppFolder, m_folders.ProgramFolder},
        m_folders.DataFolder);
    connect(m_launcher, &TLauncher::focusEntered, this, &TfrmPrincNew::forceShortcutsOff);
    connect(m_launcher, &TLauncher::focusLeft, this, &TfrmPrincNew::restoreShortcuts);
    buildUi();
    bindHeart();
    profile.mark("bindHeart");
    buildRollStrips();
    profile.mark("buildRollStrips");

    m_memPrincTimer.setInterval(1000);
    connect(&m_memPrincTimer, &QTimer::timeout, this, &TfrmPrincNew::onMemTick);
    m_memPrincTimer.start();
    connect(&m_matadorTimer, &QTimer::timeout, this, &TfrmPrincNew::onKillTick);
    connect(&m_servicesTimer, &QTimer::timeout, this, &TfrmPrincNew::onServicesTick);
    m_idleTimer.setInterval(1000);
    m_hideFormTimer.setInterval(1000);
    connect(&m_hideFormTimer, &QTimer::timeout, this, &TfrmPrincNew::onHideTick);
    updateTimerIntervals();
    profile.mark("timers");
}

TfrmPrincNew::~TfrmPrincNew() {
    stopCollectingAlerts();
    // The reporter outlives the window; it must not call back into it.
    TMyException::instance().onExceptionHook = nullptr;
    // Left by a shutdown that stopped waiting, or by a window that never shut down. The work
    // groups act through the kill list: they go first.
    m_workGroups.reset();
    m_killGroupMan.reset();
    delete m_dragKiller;
    delete m_killMan;
    if (m_style && !m_style->parentWidget())
        delete m_style.data();
    // The notes window and the reminders use the note store, which goes with the window.
    delete m_notes.data();
    delete m_lembretes;
    m_lembretes = nullptr;
    if (m_shortcuts)
        qApp->removeEventFilter(m_shortcuts);
}

void TfrmPrincNew::registerWorker(IShutdownWorker *worker, std::function<void()> free) {
    m_workers.push_back({worker, std::move(free)});
}

// ---- navigation ---------------------------------------------------------------------------

void TfrmPrincNew::showPage(int page, const QString &header) {
    if (page == pgConfig)
        fillControlPanel();
    m_mainPages->setCurrentIndex(page);
    m_headerLabel->setText(header);
    setWindowTitle(kTitle + QStringLiteral(" - ") + header);
}

QString TfrmPrincNew::headerText() const {
    return m_headerLabel->text();
}

void TfrmPrincNew::selectNavPage(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kNavTargets)))
        return;
    if (m_mainPane->currentIndex() != index)
        m_mainPane->setCurrentIndex(index); // comes back here through currentChanged
    const TNavTarget &target = kNavTargets[index];
    m_lassoImage->setVisible(false);
    m_scrollTimer.setInterval(m_scrollSpeed);
    if (target.scrolling)
        m_scrollTimer.start();
    else
        m_scrollTimer.stop();
    showPage(target.page, QString::fromUtf8(target.header));
}

void TfrmPrincNew::navButton(const QString &header, int page, int shortcuts, int lasso) {
    if (shortcuts == 1)
        restoreShortcuts();
    else if (shortcuts == 2)
        forceShortcutsOff();
    if (lasso == 1)
        m_lassoImage->setVisible(false);
    else if (lasso == 2)
        m_lassoImage->setVisible(true);
    showPage(page, header);
}

// ---- shortcuts ----------------------------------------------------------------------------

void TfrmPrincNew::forceShortcutsOff() {
    // Forcing twice must not take the forced state for the user's own.
    if (!m_shortcutsForced) {
        m_shortCutState = m_desabilitarTeclasCheck->isChecked();
        m_shortcutsForced = true;
    }
    m_desabilitarTeclasCheck->setChecked(true);
}

void TfrmPrincNew::restoreShortcuts() {
    if (!m_shortcutsForced)
        return;
    m_shortcutsForced = false;
    m_desabilitarTeclasCheck->setChecked(m_shortCutState);
}

bool TfrmPrincNew::shortcutsDisabled() const {
    return m_desabilitarTeclasCheck->isChecked();
}

void TfrmPrincNew::onShortcut(TShortcutFilter::TShortcut shortcut) {
    switch (shortcut) {
    case TShortcutFilter::scPlayPause:
        (playerBusyHook && playerBusyHook() ? m_pauseAction : m_playAction)->trigger();
        break;
    case TShortcutFilter::scStop:
        m_stopAction->trigger();
        break;
    case TShortcutFilter::scNext:
        m_proximaAction->trigger();
        break;
    case TShortcutFilter::scNone:
        break;
    }
}

// ---- settings controls --------------------------------------------------------------------

void TfrmPrincNew::updateTimerIntervals() {
    const int seconds = m_intervaloSpin->value();
    m_windowTimer.setInterval(seconds * 1000);
    m_windowThreadTimer.setInterval(seconds * 1000);
    m_matadorTimer.setInterval(seconds * 3000);
    m_servicesTimer.setInterval(seconds * 4000);
    m_winMarkTimer.setInterval(seconds * 1000);
    m_winMarkThreadTimer.setInterval(seconds * 2000);
}

void TfrmPrincNew::onIntervalChanged(int) {
    updateTimerIntervals();
    // The automatic interval going in is what "Automatico" means; it does not undo itself.
    if (!m_applyingAuto)
        m_automaticoCheck->setChecked(false);
    m_ativoCheck->setChecked(false);
    if (setMarkMonitorHook)
        setMarkMonitorHook(false);
    showAlert(QStringLiteral("Por favor reative os serviços manualmente. Obrigado!"), talBasic);
}

void TfrmPrincNew::onAutomaticoChanged(bool on) {
    if (!on)
        return;
    m_applyingAuto = true;
    m_intervaloSpin->setValue(m_autoInterval);
    m_applyingAuto = false;
}

void TfrmPrincNew::onAtivoChanged(bool on) {
    m_ativarAction->setText(on ? QStringLiteral("Desativar") : QStringLiteral("Ativar"));
    // The services tick runs for every user: it also opens the gate of the work runs.
    for (QTimer *timer :
         {&m_windowTimer, &m_windowThreadTimer, &m_matadorTimer, &m_servicesTimer}) {
        if (on)
            timer->start();
        else
            timer->stop();
    }
}

void TfrmPrincNew::onKillTick() {
    if (!m_killMan || m_shuttingDown || m_restart > 3)
        return;
    ++m_restart;
    m_killMan->startKillRun();
}

void TfrmPrincNew::onServicesTick() {
    // The services tick also opens the gate of the work runs.
    m_restart = 0;
    if (TServicesPage *services = m_servicesPage.ifBuilt())
        services->tick();
}

void TfrmPrincNew::onSempreVisivelChanged(bool on) {
    // Through the window manager: changing Qt's window flags would make a new window (it blinks
    // and loses its place in the taskbar).
    if (keepAboveThroughManager(on))
        return;
    // No window manager to ask.
    m_keepAboveByManager = false;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show(); // changing the flags hides the window
}

bool TfrmPrincNew::keepAboveThroughManager(bool on) {
    // Our window must be an X window of the desktop the platform layer talks to.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        (windowFlags() & Qt::WindowStaysOnTopHint))
        return false;
    auto &desktop = norva::platform::sessionDesktop();
    if (!desktop.hasDisplay())
        return false;
    const auto window = static_cast<norva::platform::TWindowHandle>(winId());
    if (!desktop.setKeepAbove(window, on))
        return false;
    m_keepAboveByManager = true;
    return true;
}

void TfrmPrincNew::onMemTick() {
    ++m_secondsRunning;
    m_memMonitor->onMemTick(m_secondsRunning);
}

// ---- window state -------------------------------------------------------------------------

void TfrmPrincNew::buildRollStrips() {
    m_monitorI = monitorIndexOf(this);
    m_rollTop = y();
    m_rollLeft = x();
    TMainRollSites sites;
    sites.Vert = centralWidget();
    sites.DragKiller = m_mainPane->widget(4);
    sites.Player = m_mainPane->widget(1);
    sites.Launcher = m_mainPane->widget(2);
    m_rolls = createMainRollStrips(this, sites);
    m_rollMenu = createRollPopup(
        this, [this] { salvarFormato(); }, [this] { definirMonitor(); });
    for (TRollImage *strip : m_rolls.all()) {
        strip->setPopupMenu(m_rollMenu);
        // After a roll the window goes back to its place on its monitor.
        connect(strip, &TRollImage::onAfterRoll, this,
                [this] { placeFormAt(this, m_rollTop, m_rollLeft, m_monitorI); });
        connect(strip, &TRollImage::onAfterRollMove, this, [this] {
            m_monitorI = monitorIndexOf(this);
            m_rollTop = y();
            m_rollLeft = x();
        });
    }
    for (TRollImage *strip : m_rolls.all())
        strip->initialize();
}

void TfrmPrincNew::salvarFormato() {
    if (m_rollDoc && !m_rollDoc->salvarFormato(m_rolls))
        showAlert(QStringLiteral("Não foi possível gravar ") + m_rollDoc->fileName(), talWarning);
}

void TfrmPrincNew::definirMonitor() {
    m_monitorI = monitorIndexOf(this);
    m_rollTop = y();
    m_rollLeft = x();
    if (m_rollDoc && !m_rollDoc->writeMonitor(m_monitorI))
        showAlert(QStringLiteral("Não foi possível gravar ") + m_rollDoc->fileName(), talWarning);
}

void TfrmPrincNew::bindHeart() {
    hideIntoWidgetHook = [this] {
        if (!m_corason) {
            m_corason = std::make_unique<TfrmCorason>();
            m_corason->restoreMainHook = [this] {
                // The hide timer shows the window; it must not come back minimised.
                setWindowState(windowState() & ~Qt::WindowMinimized);
                m_hideForm = false;
                m_hideFormCount = 1;
                m_hideFormTimer.start();
            };
            m_corason->setShortcutsDisabledHook = [this](bool off) {
                m_desabilitarTeclasCheck->setChecked(off);
            };
            m_corason->utilitiesMenuHook = [this] { return m_launcher->utilitiesMenu(); };
            m_corason->openLauncherEntryHook = [this](int k) { m_launcher->openUtilitiesEntry(k); };
            m_corason->showShortcutsTreeHook = [this](int top, int left) {
                m_launcher->showShortcutsTree(top, left, m_corason->monitor());
            };
            m_corason->workGroupsManage = [this] { showWorkGroups(false); };
            m_corason->workGroupsMiniHook = [this] { showWorkGroups(true); };
            bindPlayerHeart(*m_corason);
            m_corason->endProgramHook = [this] {
                show();
                requestOrderlyExit();
            };
        }
        return m_corason->hideInto(this);
    };
    closeWidgetHook = [this] {
        if (m_corason)
            m_corason->closeCorason();
    };
}

void TfrmPrincNew::changeEvent(QEvent *event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_sentinelInit || m_shuttingDown)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(event);
    const bool minimised = windowState() & Qt::WindowMinimized;
    const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
    if (minimised == wasMinimised)
        return;
    m_hideForm = minimised;
    m_hideFormCount = 1;
    m_hideFormTimer.start();
}

void TfrmPrincNew::onHideTick() {
    // The first tick only counts, so the window manager has finished the minimise or restore.
    if (m_hideFormCount < 2) {
        ++m_hideFormCount;
        return;
    }
    m_hideFormTimer.stop();
    m_hideFormCount = 1;
    if (m_hideForm) {
        if (hideIntoWidgetHook && hideIntoWidgetHook())
            hide();
        else if (trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable())
            hide(); // the notification icon brings it back
        // Without a widget or an icon the window stays minimised, so it can still be found.
    } else {
        if (closeWidgetHook)
            closeWidgetHook();
        show();
    }
}

void TfrmPrincNew::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // The manager forgets a window's state when it is hidden; it reads it again as it maps.
    if (m_keepAboveByManager && m_sempreVisivelCheck->isChecked())
        keepAboveThroughManager(true);
    if (m_crashReport)
        m_crashReport->raise();
    m_rollTop = y();
    m_rollLeft = x();
}

void TfrmPrincNew::toggleFromTray() {
    if (isVisible() && !isMinimized())
        hide();
    else
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfrmPrincNew::restoreFromOtherInstance() {
    if (m_shuttingDown)
        return;
    showNormal();
    raise();
    activateWindow();
    // A window the window manager iconified may still look normal to Qt; ask the manager itself
    // to restore and activate our own window.
    auto &desktop = norva::platform::sessionDesktop();
    if (desktop.hasDisplay() && isVisible())
        desktop.restoreWindow(static_cast<norva::platform::TWindowHandle>(winId()));
    selectNavPage(1);
    focusPlayerList();
}

void TfrmPrincNew::closeEvent(QCloseEvent *event) {
    if (m_shutdownDone) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_canClose != QStringLiteral("Can")) {
        // The title-bar close only minimises; "Fechar" ends the program.
        showMinimized();
        return;
    }
    // A close may come from a strip's menu on this window: the shutdown waits for it to return.
    requestOrderlyExit();
}

void TfrmPrincNew::requestOrderlyExit() {
    if (m_shuttingDown || m_shutdownDone || m_exitQueued)
        return;
    if (m_sentinelInit) {
        // Asked while starting up: end as soon as the start-up is through.
        m_exitPending = true;
        return;
    }
    m_canClose = QStringLiteral("Can");
    // The exit is asked from menus, buttons and timers of windows the shutdown frees (the
    // heart's menu, "Fechar", the notification menu): that handler must be over before anything
    // is freed, so the shutdown starts from the event loop.
    m_exitQueued = true;
    QMetaObject::invokeMethod(this, &TfrmPrincNew::runOrderlyExit, Qt::QueuedConnection);
}

void TfrmPrincNew::runOrderlyExit() {
    m_exitQueued = false;
    // The shutdown runs here rather than from the close event: a hidden window may get none.
    orderlyShutdown();
    close();
}
