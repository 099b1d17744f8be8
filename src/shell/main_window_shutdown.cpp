// The orderly shutdown: stop the work, free the windows, clear the crash mark, save the
// settings and the log, and keep a journal of the steps.
#include "shell/main_window.h"

#include "appearance/ui/appearance_area.h"
#include "connectivity/ui/connectivity_area.h"
#include "core/idle_detector.h"
#include "launcher/ui/launcher_area.h"
#include "notes/ui/notes_area.h"
#include "process/kill_group.h"
#include "process/ui/process_area.h"
#include "renamer/ui/renamer_area.h"
#include "rest/ui/rest_area.h"
#include "shell/heart_widget.h"

#include "core/atomic_file.h"
#include "core/crash_marker.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/settings_document.h"
#include "core/text_codec.h"
#include "core/trace_context.h"
#include "shell/alert_window.h"
#include "shell/app_icons.h"
#include "shell/close_threads_window.h"
#include "shell/control_panel.h"
#include "shell/crash_report_window.h"
#include "widgets/splash_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {
const QString kTitle = QStringLiteral("Norva Tools");

// One round of waiting: pending messages, or a millisecond's pause when there are none, so the
// bound of rounds is also a bound of time.
void waitRound() {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

QString errorText(std::exception_ptr error) {
    return errorInfoOf(error).message;
}
} // namespace

void TfrmPrincNew::orderlyShutdown() {
    if (m_shuttingDown || m_shutdownDone)
        return;
    m_shuttingDown = true;
    int exitCode = 0;
    try {
        shutdownSteps();
    } catch (...) {
        // Something escaped the steps: the journal still says how far it got, and the exit
        // code says it went wrong.
        TMyException::instance().appException(std::current_exception());
        journal(QStringLiteral("Shutdown failure: ") + errorText(std::current_exception()));
        saveJournal();
        exitCode = 1;
    }
    m_shutdownDone = true;
    m_shuttingDown = false;
    terminate(exitCode);
}

void TfrmPrincNew::shutdownSteps() {
    // Preparation: the timers stop and a small splash says so.
    m_fecharButton->setEnabled(false);
    m_memPrincTimer.stop();
    m_matadorTimer.stop();
    m_servicesTimer.stop();
    // The monitors stop with their timers; their check boxes keep the state that is saved.
    m_windowTimer.stop();
    m_windowThreadTimer.stop();
    m_winMarkTimer.stop();
    m_winMarkThreadTimer.stop();
    {
        TformSplash *splash = nullptr;
        if (m_options.showSplash) {
            splash = new TformSplash;
            splash->setWindowTitle(QStringLiteral("Finalizando o Norva Tools"));
            splash->setIcon(killerIcon(m_folders.ProgramFolder));
            splash->setVersionText(m_version);
            splash->hideTimeLabels();
            splash->show();
        }
        auto step = [splash](const QString &text, int progress) {
            if (!splash)
                return;
            if (!text.isEmpty())
                splash->changeWorkInfo(text);
            splash->setProgress(progress);
            splash->repaint();
        };
        step(QStringLiteral("Parando serviços"), 10);
        step(QString(), 20);
        m_scrollTimer.stop();
        step(QString(), 30);
        step(QString(), 40);
        step(QString(), 60);
        step(QString(), 80);
        step(QStringLiteral("Finalizando..."), 80);
        delete splash;
    }
    m_canClose = QStringLiteral("Can");

    // The desktop heart (its timer and its advice card go with it).
    if (closeWidgetHook)
        closeWidgetHook();
    m_corason.reset();
    trayIcon->hide();
    journal(QStringLiteral("DoClose ok"));

    // Background work ends before anything it uses is freed.
    for (QTimer *timer :
         {&m_idleTimer, &m_servicesTimer, &m_windowTimer, &m_winMarkTimer, &m_matadorTimer,
          &m_winMarkThreadTimer, &m_memPrincTimer, &m_windowThreadTimer, &m_hideFormTimer})
        timer->stop();
    m_idle.reset();
    // No reminder comes up while the windows close.
    if (m_lembretes)
        m_lembretes->stop();
    try {
        TfrmFecharThreads window;
        window.show();
        const TWaitOutcome outcome = stopWorkers(
            m_workers, TfrmFecharThreads::kMaxRounds,
            [&window](const std::vector<int> &counts) {
                for (int count : counts)
                    window.showCount(count);
                waitRound();
                window.advance();
            },
            [&window] { return window.forceRequested(); });
        if (!outcome.allStopped)
            addLog(QStringLiteral("Fechamento sem esperar o fim dos trabalhos em andamento"));
        window.close();
        journal(QStringLiteral("FechaThread ok"));
    } catch (...) {
        journal(QStringLiteral("FechaThread Fail"));
    }

    // The control panel's windows.
    try {
        // The check in flight and the timers end before the windows showing them.
        if (m_connectionCheck)
            m_connectionCheck->stop();
        // The alert window is the panel's page once the panel was made.
        delete m_controlPanel.ifBuilt();
        delete m_alert.data();
        delete m_connectionCheck;
        m_connectionCheck = nullptr;
        journal(QStringLiteral("Alert iNetConnection OK"));
    } catch (...) {
        setTraceStep(QStringLiteral("iNetConnection close failure"));
        TMyException::instance().registerException();
        journal(QStringLiteral("iNetConnection close failure"));
    }

    // The tool windows. Those of the tools that are here are freed with their pages.
    try {
        // The work groups' windows (the manager holds the editor and the Mini), then the model.
        if (m_workGroups) {
            const bool managerMade = m_workGroups->managerBuilt();
            const bool findedMade = m_workGroups->findedBuilt();
            m_workGroups.reset();
            if (managerMade) {
                journal(QStringLiteral("Alert GroupManager OK"));
                journal(QStringLiteral("Alert WorkGroup OK"));
                journal(QStringLiteral("Alert Group Open OK"));
            }
            if (findedMade)
                journal(QStringLiteral("Alert GroupFinded OK"));
        }
        m_killGroupMan.reset();
        m_launcher->freeLink();
        journal(QStringLiteral("Alert frmLink OK"));
        closePlayerWindows();
        m_launcher->freeFavoritesManager();
        journal(QStringLiteral("Alert FavoritesManA OK"));
        m_launcher->freeShortcutsManager();
        journal(QStringLiteral("Alert FavoritesManExplorer OK"));
        // The renamer's batch, if any, stopped with the workers above.
        if (m_renamer) {
            delete m_renamer.data();
            journal(QStringLiteral("Alert FileRenameA OK"));
        }
        // The screen rest's page (its rests closed first), then its configurations.
        freeScreenRest();
        // The notes window holds the recurrence dialog; each says its line.
        if (m_notes) {
            const bool recurseMade = m_notes->recurseDayIfMade() != nullptr;
            delete m_notes.data();
            journal(QStringLiteral("Alert frmNotes OK"));
            if (recurseMade)
                journal(QStringLiteral("Alert frmRecurseDay OK"));
        }
        closeBarPlayer();
        if (m_crashReport)
            delete m_crashReport.data();
        // Closing the style window saves its settings; docked, its page frees it.
        if (m_style) {
            m_style->close();
            if (!m_style->parentWidget())
                delete m_style.data();
        }
        journal(QStringLiteral("FechaForms OK"));
    } catch (...) {
        const QString text =
            QStringLiteral("frmAlert failure: ") + errorText(std::current_exception());
        TMyException::instance().setiLogString(text);
        journal(text);
    }

    // The crash mark.
    if (!TCrashMarker(m_folders.SettingsFolder).markOrderlyEnd()) {
        setTraceStep(QStringLiteral("SetCrash failure"));
        TMyException::instance().registerException();
        journal(QStringLiteral("SetCrash failure"));
    }

    // The main settings.
    saveSettings();

    // The pending log lines.
    if (writeLog(QStringLiteral("Log do sistema"), pendingLogLines(), logFile(),
                 QStringLiteral("OK")))
        journal(QStringLiteral("IniWrite ok"));
    else
        journal(QStringLiteral("IniWrite failure"));

    // The controls.
    try {
        if (m_shortcuts) {
            qApp->removeEventFilter(m_shortcuts);
            delete m_shortcuts;
            m_shortcuts = nullptr;
        }
        delete takeCentralWidget();
        journal(QStringLiteral("Control free ok"));
    } catch (...) {
        journal(QStringLiteral("Control free failure"));
    }

    // Active screen-rest configurations come with the screen rest.
    journal(QStringLiteral("Descanso free OK"));

    saveJournal();
}

void TfrmPrincNew::saveJournal() {
    const QString text = joinLinesCrLf(m_journal);
    writeFileAtomically(m_folders.SettingsFolder + QStringLiteral("Despejo.txt"), text.toUtf8());
}

void TfrmPrincNew::terminate(int exitCode) {
    if (m_options.terminate)
        m_options.terminate(exitCode);
}
