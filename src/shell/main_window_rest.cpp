// The main window's side of the screen rest: the idle detector's handlers, the idle timer, the
// configuration page and the inhibition by full-screen windows.
#include "core/alert.h"
#include "core/idle_detector.h"
#include "core/process_util.h"
#include "core/window_util.h"
#include "platform/desktop_windows.h"
#include "process/ui/process_area.h"
#include "rest/rest_time.h"
#include "rest/ui/rest_area.h"
#include "shell/main_window.h"
#include "widgets/form_basic.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>

// The main window's side of the screen rest works through an idle detector and a lazily made
// screen rest. The detector, built in startScreenRest, calls back into onIdle, onIdleBack and
// onIdleTimeLimit through its hooks. The idle timer drives tmrIDLETimer, which counts idle seconds
// against the limit and ticks the screen rest's configurations when they exist. fullScreenScreens
// turns the desktop's top-level windows into the inhibition input for that tick. freeScreenRest
// frees the page before the screen rest it was built on.
TScreenRest &TfrmPrincNew::screenRest() {
    if (!m_screenRest) {
        m_screenRest = std::make_unique<TScreenRest>(m_folders.SettingsFolder);
        m_screenRest->activationKeyHook = [this] {
            if (shortcutsDisabled())
                return;
            showNormal();
            raise();
            activateWindow();
        };
    }
    return *m_screenRest;
}

void TfrmPrincNew::startScreenRest() {
    // The detector reads the desktop's idle seconds, and the counter starts again from zero.
    m_idle = std::make_unique<TIdleObj>([] { return desktopIdleSeconds(); });
    m_idleSec = 0;
    // The detector counts as starting while the sentinel flag is set, and during or after
    // shutdown.
    m_idle->isStartingHook = [this] { return m_sentinelInit || m_shuttingDown || m_shutdownDone; };
    m_idle->doOnIdleHook = [this] { onIdle(); };
    m_idle->doOnBackHook = [this] { onIdleBack(); };
    m_idle->doOnTimeLimitHook = [this] { onIdleTimeLimit(); };
    // The rests themselves start and close by the session's idle time (tmrIDLETimer).
    connect(&m_idleTimer, &QTimer::timeout, this, &TfrmPrincNew::tmrIDLETimer,
            Qt::UniqueConnection);

    // The limit comes from the configurations, and their activation windows are shown here.
    TConfigFormMan &man = screenRest().man();
    m_limit = man.idleLimit();
    man.showActivationWindows();
}

TfrmDescansoTela *TfrmPrincNew::buildRestPage(QWidget *holder) {
    auto *page = new TfrmDescansoTela(screenRest());
    page->inicializar(m_folders.SettingsFolder);
    page->savedHook = [this] { m_limit = screenRest().idleLimit(); };
    page->minimizeHook = [this] { showMinimized(); };
    page->chooseFolderHook = [this](QWidget *) { return chooseRestPictureFolder(); };
    dockControl(page, holder);
    m_restPage.set(page);
    return page;
}

void TfrmPrincNew::tmrIDLETimer() {
    if (!m_idle || m_shuttingDown || m_shutdownDone)
        return;
    // With no screen rest made, the configurations are skipped and the default limit is used.
    TConfigFormMan *man = m_screenRest ? m_screenRest->manIfMade() : nullptr;
    m_timeElapsed = restTimeText(m_idleSec);
    qint64 answer = 0;
    if (man) {
        // A manager with no configurations stops the tick here, so m_idleSec does not move.
        if (man->count() == 0)
            return;
        // Each configuration is asked with the same counter, and only the last answer stays in
        // answer.
        for (int i = 0; i < man->count(); ++i)
            answer = m_idle->isIdle(m_idleSec, man->config(i)->tempoAtivacao(), m_limit, m_idleSec);
    } else {
        m_limit = kDefaultIdleLimit;
        answer = m_idle->isIdle(m_idleSec, QString(), m_limit, m_idleSec);
    }
    // Worked example: with a limit of 300, an answer of 301 resets the counter, while an answer of
    // 300 lets it grow by one.
    if (m_limit < answer)
        m_idleSec = 0;
    else
        ++m_idleSec;
    // The full-screen scan is handed over as a function, so the screen rest decides when it runs.
    if (man)
        m_screenRest->tick(
            desktopIdleSeconds(), [this] { return fullScreenScreens(); },
            videoPlayingHook && videoPlayingHook());
}

void TfrmPrincNew::onIdle() {
    QCoreApplication::processEvents();
    QApplication::beep();
    m_idle->setIdleShowBack(true);
    // The monitors' Ativo states are saved and switched off only while the detector does not yet
    // report idle; onIdleBack puts them back.
    if (!m_idle->idle()) {
        // The process work pauses while nobody looks.
        m_mainState = m_ativoCheck->isChecked();
        m_markState = m_memMonitor && m_memMonitor->m_winMarkAtivoCheck->isChecked();
        m_ativoCheck->setChecked(false);
        if (m_memMonitor)
            m_memMonitor->m_winMarkAtivoCheck->setChecked(false);
    }
}

void TfrmPrincNew::onIdleBack() {
    QApplication::beep();
    m_ativoCheck->setChecked(m_mainState);
    if (m_memMonitor)
        m_memMonitor->m_winMarkAtivoCheck->setChecked(m_markState);
    // onIdle sets this flag and it is cleared here, so the alert shows once for each idle spell.
    if (m_idle->idleShowBack()) {
        showAlert(QStringLiteral("Idle Back"), talBasic);
        m_idle->setIdleShowBack(false);
    }
    if (m_screenRest)
        m_screenRest->closeAutoRests();
}

void TfrmPrincNew::onIdleTimeLimit() {
    QCoreApplication::processEvents();
    trimWorkingSet();
}

QList<bool> TfrmPrincNew::fullScreenScreens() const {
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << screen->geometry();
    std::vector<TInhibitWindow> windows;
    const long self = static_cast<long>(::getpid());
    for (const norva::platform::TDesktopWindow &w :
         norva::platform::sessionDesktop().topLevelWindows()) {
        TInhibitWindow window;
        window.geometry = QRect(w.x, w.y, w.width, w.height);
        window.fullScreen = w.fullScreen;
        // The app's own windows are recognised by their process id.
        window.own = w.pid == self;
        // Minimized, dock and desktop windows are kept in the list but marked ignored.
        window.ignored = w.minimized || w.type == "dock" || w.type == "desktop";
        windows.push_back(window);
    }
    return ::fullScreenScreens(windows, screens);
}

// The page (a page nobody opened has nothing to free but keeps its line), then the
// configurations with their rest and activation windows.
void TfrmPrincNew::freeScreenRest() {
    if (TfrmDescansoTela *page = m_restPage.ifBuilt()) {
        page->closeRests();
        page->close();
        delete page;
    }
    journal(QStringLiteral("Alert DescansoTela OK"));
    m_screenRest.reset();
    journal(QStringLiteral("Alert DescansoNew OK"));
}
