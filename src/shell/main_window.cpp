#include "shell/main_window.h"

#include "core/alert.h"
#include "core/exception.h"
#include "core/settings_document.h"
#include "core/text_roll.h"
#include "process/kill_man.h"
#include "process/ui/process_area.h"
#include "appearance/ui/appearance_area.h"
#include "widgets/form_placement.h"
#include "shell/heart_widget.h"
#include "widgets/roll_image.h"
#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "shell/crash_report_window.h"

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

TfrmPrincNew::TfrmPrincNew(TOptions aOptions, QWidget *aParent)
    : QMainWindow(aParent), FOptions(std::move(aOptions)) {
    setObjectName(QStringLiteral("frmPrincNew"));
    FFolders = BuildAppFolders(FOptions.roots, kTitle);
    // Documents are read before the alert window exists; what they report waits for it.
    StartCollectingAlerts();
    // The style window first: reading its settings sets the application's skin, and widgets
    // built after it are polished once, in that skin.
    frmStyle = new TfrmStyle(FFolders.DataManagerFolder);
    BuildUi();
    BindHeart();
    BuildRollStrips();

    tmrMemPrinc.setInterval(1000);
    connect(&tmrMemPrinc, &QTimer::timeout, this, &TfrmPrincNew::OnMemTick);
    tmrMemPrinc.start();
    connect(&tmrMatador, &QTimer::timeout, this, &TfrmPrincNew::OnKillTick);
    connect(&tmrServices, &QTimer::timeout, this, &TfrmPrincNew::OnServicesTick);
    tmrIDLE.setInterval(1000);
    tmrHideForm.setInterval(1000);
    connect(&tmrHideForm, &QTimer::timeout, this, &TfrmPrincNew::OnHideTick);
    UpdateTimerIntervals();
}

TfrmPrincNew::~TfrmPrincNew() {
    StopCollectingAlerts();
    // The reporter outlives the window; it must not call back into it.
    TMyException::instance().p_OnException = nullptr;
    // Left by a shutdown that stopped waiting, or by a window that never shut down.
    delete FDragKiller;
    delete FKillMan;
    if (frmStyle && !frmStyle->parentWidget())
        delete frmStyle.data();
    if (FShortcuts)
        qApp->removeEventFilter(FShortcuts);
}

void TfrmPrincNew::RegisterWorker(IShutdownWorker *aWorker, std::function<void()> aFree) {
    FWorkers.push_back({aWorker, std::move(aFree)});
}

// ---- navigation ---------------------------------------------------------------------------

void TfrmPrincNew::ShowPage(int aPage, const QString &aHeader) {
    if (aPage == pgConfig)
        FillControlPanel();
    cxpgcntrlMain->setCurrentIndex(aPage);
    lblHeader->setText(aHeader);
    setWindowTitle(kTitle + QStringLiteral(" - ") + aHeader);
}

QString TfrmPrincNew::HeaderText() const { return lblHeader->text(); }

void TfrmPrincNew::SelectNavPage(int aIndex) {
    if (aIndex < 0 || aIndex >= static_cast<int>(std::size(kNavTargets)))
        return;
    if (nvpnlMain->currentIndex() != aIndex)
        nvpnlMain->setCurrentIndex(aIndex); // comes back here through currentChanged
    const TNavTarget &target = kNavTargets[aIndex];
    imgLasso->setVisible(false);
    tmrScroll.setInterval(spinScrollSpeed->value());
    if (target.scrolling)
        tmrScroll.start();
    else
        tmrScroll.stop();
    ShowPage(target.page, QString::fromUtf8(target.header));
}

void TfrmPrincNew::NavButton(const QString &aHeader, int aPage, int aShortcuts, int aLasso) {
    if (aShortcuts == 1)
        RestoreShortcuts();
    else if (aShortcuts == 2)
        ForceShortcutsOff();
    if (aLasso == 1)
        imgLasso->setVisible(false);
    else if (aLasso == 2)
        imgLasso->setVisible(true);
    ShowPage(aPage, aHeader);
}

// ---- shortcuts ----------------------------------------------------------------------------

void TfrmPrincNew::ForceShortcutsOff() {
    // Forcing twice must not take the forced state for the user's own.
    if (!FShortcutsForced) {
        FShortCutState = chkDesabilitarTeclas->isChecked();
        FShortcutsForced = true;
    }
    chkDesabilitarTeclas->setChecked(true);
}

void TfrmPrincNew::RestoreShortcuts() {
    if (!FShortcutsForced)
        return;
    FShortcutsForced = false;
    chkDesabilitarTeclas->setChecked(FShortCutState);
}

bool TfrmPrincNew::ShortcutsDisabled() const { return chkDesabilitarTeclas->isChecked(); }

void TfrmPrincNew::OnShortcut(TShortcutFilter::TShortcut aShortcut) {
    switch (aShortcut) {
    case TShortcutFilter::scPlayPause:
        (p_PlayerBusy && p_PlayerBusy() ? actPause : actPlay)->trigger();
        break;
    case TShortcutFilter::scStop: actStop->trigger(); break;
    case TShortcutFilter::scNext: actProxima->trigger(); break;
    case TShortcutFilter::scNone: break;
    }
}

// ---- settings controls --------------------------------------------------------------------

void TfrmPrincNew::UpdateTimerIntervals() {
    const int seconds = spinIntervalo->value();
    tmrWindow.setInterval(seconds * 1000);
    tmrWindowThread.setInterval(seconds * 1000);
    tmrMatador.setInterval(seconds * 3000);
    tmrServices.setInterval(seconds * 4000);
    tmrWinMark.setInterval(seconds * 1000);
    tmrWinMarkThread.setInterval(seconds * 2000);
}

void TfrmPrincNew::OnIntervalChanged(int) {
    UpdateTimerIntervals();
    // The automatic interval going in is what "Automatico" means; it does not undo itself.
    if (!FApplyingAuto)
        chkAutomatico->setChecked(false);
    chkAtivo->setChecked(false);
    if (p_SetMarkMonitor)
        p_SetMarkMonitor(false);
    ShowAlert(QStringLiteral("Por favor reative os serviços manualmente. Obrigado!"), talBasic);
}

void TfrmPrincNew::OnAutomaticoChanged(bool aOn) {
    if (!aOn)
        return;
    FApplyingAuto = true;
    spinIntervalo->setValue(FAutoInterval);
    FApplyingAuto = false;
}

void TfrmPrincNew::OnAtivoChanged(bool aOn) {
    actAtivar->setText(aOn ? QStringLiteral("Desativar") : QStringLiteral("Ativar"));
    // The services tick runs for every user: it also opens the gate of the work runs.
    for (QTimer *timer : {&tmrWindow, &tmrWindowThread, &tmrMatador, &tmrServices}) {
        if (aOn)
            timer->start();
        else
            timer->stop();
    }
}

void TfrmPrincNew::OnKillTick() {
    if (!FKillMan || FShuttingDown || FRestart > 3)
        return;
    ++FRestart;
    FKillMan->StartKillRun();
}

void TfrmPrincNew::OnServicesTick() {
    // The services tick also opens the gate of the work runs.
    FRestart = 0;
    FServicesPage->Tick();
}

void TfrmPrincNew::OnSempreVisivelChanged(bool aOn) {
    // Through the window manager: changing Qt's window flags would make a new window (it blinks
    // and loses its place in the taskbar).
    if (KeepAboveThroughManager(aOn)) return;
    // No window manager to ask.
    FKeepAboveByManager = false;
    if (bool(windowFlags() & Qt::WindowStaysOnTopHint) == aOn) return;
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, aOn);
    if (shown)
        show(); // changing the flags hides the window
}

bool TfrmPrincNew::KeepAboveThroughManager(bool aOn) {
    // Our window must be an X window of the desktop the platform layer talks to.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        (windowFlags() & Qt::WindowStaysOnTopHint))
        return false;
    auto &desktop = norva::platform::SessionDesktop();
    if (!desktop.HasDisplay()) return false;
    const auto window = static_cast<norva::platform::TWindowHandle>(winId());
    if (!desktop.SetKeepAbove(window, aOn)) return false;
    FKeepAboveByManager = true;
    return true;
}

void TfrmPrincNew::OnMemTick() {
    ++FSecondsRunning;
    FMemMonitor->OnMemTick(FSecondsRunning);
}

// ---- window state -------------------------------------------------------------------------

void TfrmPrincNew::BuildRollStrips() {
    FMonitorI = MonitorIndexOf(this);
    FRollTop = y();
    FRollLeft = x();
    TMainRollSites sites;
    sites.Vert = centralWidget();
    sites.DragKiller = nvpnlMain->widget(4);
    sites.Player = nvpnlMain->widget(1);
    sites.Launcher = nvpnlMain->widget(2);
    FRolls = CreateMainRollStrips(this, sites);
    pmRoll = CreateRollPopup(this, [this] { SalvarFormato(); }, [this] { DefinirMonitor(); });
    for (TRollImage *strip : FRolls.All()) {
        strip->setPopupMenu(pmRoll);
        // After a roll the window goes back to its place on its monitor.
        connect(strip, &TRollImage::p_OnAfterRoll, this,
                [this] { PlaceFormAt(this, FRollTop, FRollLeft, FMonitorI); });
        connect(strip, &TRollImage::OnAfterRollMove, this, [this] {
            FMonitorI = MonitorIndexOf(this);
            FRollTop = y();
            FRollLeft = x();
        });
    }
    for (TRollImage *strip : FRolls.All())
        strip->inicialize();
}

void TfrmPrincNew::SalvarFormato() {
    if (FRollDoc && !FRollDoc->SalvarFormato(FRolls))
        ShowAlert(QStringLiteral("Não foi possível gravar ") + FRollDoc->FileName(), talWarning);
}

void TfrmPrincNew::DefinirMonitor() {
    FMonitorI = MonitorIndexOf(this);
    FRollTop = y();
    FRollLeft = x();
    if (FRollDoc && !FRollDoc->WriteMonitor(FMonitorI))
        ShowAlert(QStringLiteral("Não foi possível gravar ") + FRollDoc->FileName(), talWarning);
}

void TfrmPrincNew::BindHeart() {
    p_HideIntoWidget = [this] {
        if (!FCorason) {
            FCorason = std::make_unique<TfrmCorason>();
            FCorason->p_RestoreMain = [this] {
                // The hide timer shows the window; it must not come back minimised.
                setWindowState(windowState() & ~Qt::WindowMinimized);
                FHideForm = false;
                FHideFormCount = 1;
                tmrHideForm.start();
            };
            FCorason->p_SetShortcutsDisabled = [this](bool aOff) {
                chkDesabilitarTeclas->setChecked(aOff);
            };
            FCorason->p_EndProgram = [this] {
                show();
                RequestOrderlyExit();
            };
        }
        return FCorason->HideInto(this);
    };
    p_CloseWidget = [this] {
        if (FCorason)
            FCorason->CloseCorason();
    };
}

void TfrmPrincNew::changeEvent(QEvent *aEvent) {
    QMainWindow::changeEvent(aEvent);
    if (aEvent->type() != QEvent::WindowStateChange || FSentinelInit || FShuttingDown)
        return;
    const auto *change = static_cast<QWindowStateChangeEvent *>(aEvent);
    const bool minimised = windowState() & Qt::WindowMinimized;
    const bool wasMinimised = change->oldState() & Qt::WindowMinimized;
    if (minimised == wasMinimised)
        return;
    FHideForm = minimised;
    FHideFormCount = 1;
    tmrHideForm.start();
}

void TfrmPrincNew::OnHideTick() {
    // The first tick only counts, so the window manager has finished the minimise or restore.
    if (FHideFormCount < 2) {
        ++FHideFormCount;
        return;
    }
    tmrHideForm.stop();
    FHideFormCount = 1;
    if (FHideForm) {
        if (p_HideIntoWidget && p_HideIntoWidget())
            hide();
        else if (trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable())
            hide(); // the notification icon brings it back
        // Without a widget or an icon the window stays minimised, so it can still be found.
    } else {
        if (p_CloseWidget)
            p_CloseWidget();
        show();
    }
}

void TfrmPrincNew::showEvent(QShowEvent *aEvent) {
    QMainWindow::showEvent(aEvent);
    // The manager forgets a window's state when it is hidden; it reads it again as it maps.
    if (FKeepAboveByManager && chkSempreVisivel->isChecked()) KeepAboveThroughManager(true);
    if (frmCrashReport)
        frmCrashReport->raise();
    FRollTop = y();
    FRollLeft = x();
}

void TfrmPrincNew::ToggleFromTray() {
    if (isVisible() && !isMinimized())
        hide();
    else
        showNormal();
    show();
    raise();
    activateWindow();
}

void TfrmPrincNew::RestoreFromOtherInstance() {
    if (FShuttingDown)
        return;
    showNormal();
    raise();
    activateWindow();
    // A window the window manager iconified may still look normal to Qt; ask the manager itself
    // to restore and activate our own window.
    auto &desktop = norva::platform::SessionDesktop();
    if (desktop.HasDisplay() && isVisible())
        desktop.RestoreWindow(static_cast<norva::platform::TWindowHandle>(winId()));
    SelectNavPage(1);
}

void TfrmPrincNew::closeEvent(QCloseEvent *aEvent) {
    if (FShutdownDone) {
        aEvent->accept();
        return;
    }
    aEvent->ignore();
    if (FCanClose != QStringLiteral("Can")) {
        // The title-bar close only minimises; "Fechar" ends the program.
        showMinimized();
        return;
    }
    // A close may come from a strip's menu on this window: the shutdown waits for it to return.
    RequestOrderlyExit();
}

void TfrmPrincNew::RequestOrderlyExit() {
    if (FShuttingDown || FShutdownDone || FExitQueued) return;
    if (FSentinelInit) {
        // Asked while starting up: end as soon as the start-up is through.
        FExitPending = true;
        return;
    }
    FCanClose = QStringLiteral("Can");
    // The exit is asked from menus, buttons and timers of windows the shutdown frees (the
    // heart's menu, "Fechar", the notification menu): that handler must be over before anything
    // is freed, so the shutdown starts from the event loop.
    FExitQueued = true;
    QMetaObject::invokeMethod(this, &TfrmPrincNew::RunOrderlyExit, Qt::QueuedConnection);
}

void TfrmPrincNew::RunOrderlyExit() {
    FExitQueued = false;
    // The shutdown runs here rather than from the close event: a hidden window may get none.
    OrderlyShutdown();
    close();
}
