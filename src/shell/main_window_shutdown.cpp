// The orderly shutdown: stop the work, free the windows, clear the crash mark, save the
// settings and the log, and keep a journal of the steps.
#include "shell/main_window.h"

#include "appearance/ui/appearance_area.h"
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
#include "shell/crash_report_window.h"
#include "shell/control_panel.h"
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
void WaitRound() {
    QEventLoop loop;
    QTimer::singleShot(1, &loop, &QEventLoop::quit);
    loop.exec();
}

QString ErrorText(std::exception_ptr error) { return ErrorInfoOf(error).message; }
} // namespace

void TfrmPrincNew::OrderlyShutdown() {
    if (m_shuttingDown || m_shutdownDone)
        return;
    m_shuttingDown = true;
    int exitCode = 0;
    try {
        ShutdownSteps();
    } catch (...) {
        // Something escaped the steps: the journal still says how far it got, and the exit
        // code says it went wrong.
        TMyException::instance().AppException(std::current_exception());
        Journal(QStringLiteral("Shutdown failure: ") + ErrorText(std::current_exception()));
        SaveJournal();
        exitCode = 1;
    }
    m_shutdownDone = true;
    m_shuttingDown = false;
    Terminate(exitCode);
}

void TfrmPrincNew::ShutdownSteps() {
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
            splash->SetIcon(KillerIcon(m_folders.ProgramFolder));
            splash->SetVersionText(m_version);
            splash->HideTimeLabels();
            splash->show();
        }
        auto step = [splash](const QString &text, int progress) {
            if (!splash)
                return;
            if (!text.isEmpty())
                splash->ChangeWorkInfo(text);
            splash->SetProgress(progress);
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
    Journal(QStringLiteral("DoClose ok"));

    // Background work ends before anything it uses is freed.
    for (QTimer *timer : {&m_idleTimer, &m_servicesTimer, &m_windowTimer, &m_winMarkTimer, &m_matadorTimer,
                          &m_winMarkThreadTimer, &m_memPrincTimer, &m_windowThreadTimer, &m_hideFormTimer})
        timer->stop();
    try {
        TfrmFecharThreads window;
        window.show();
        const TWaitOutcome outcome = StopWorkers(
            m_workers, TfrmFecharThreads::kMaxRounds,
            [&window](const std::vector<int> &counts) {
                for (int count : counts)
                    window.ShowCount(count);
                WaitRound();
                window.Advance();
            },
            [&window] { return window.ForceRequested(); });
        if (!outcome.allStopped)
            AddLog(QStringLiteral("Fechamento sem esperar o fim dos trabalhos em andamento"));
        window.close();
        Journal(QStringLiteral("FechaThread ok"));
    } catch (...) {
        Journal(QStringLiteral("FechaThread Fail"));
    }

    // The control panel's windows.
    try {
        if (m_controlPanel) {
            delete m_controlPanel;
            m_controlPanel = nullptr;
            m_alert = nullptr;
        }
        Journal(QStringLiteral("Alert iNetConnection OK"));
    } catch (...) {
        SetTraceStep(QStringLiteral("iNetConnection close failure"));
        TMyException::instance().RegisterException();
        Journal(QStringLiteral("iNetConnection close failure"));
    }

    // The tool windows. Those of the tools that are here are freed with their pages.
    try {
        if (m_crashReport)
            delete m_crashReport.data();
        // Closing the style window saves its settings; docked, its page frees it.
        if (m_style) {
            m_style->close();
            if (!m_style->parentWidget())
                delete m_style.data();
        }
        Journal(QStringLiteral("FechaForms OK"));
    } catch (...) {
        const QString text = QStringLiteral("frmAlert failure: ") + ErrorText(std::current_exception());
        TMyException::instance().SetiLogString(text);
        Journal(text);
    }

    // The crash mark.
    if (!TCrashMarker(m_folders.SettingsFolder).MarkOrderlyEnd()) {
        SetTraceStep(QStringLiteral("SetCrash failure"));
        TMyException::instance().RegisterException();
        Journal(QStringLiteral("SetCrash failure"));
    }

    // The main settings.
    SaveSettings();

    // The pending log lines.
    if (WriteLog(QStringLiteral("Log do sistema"), PendingLogLines(), LogFile(),
                 QStringLiteral("OK")))
        Journal(QStringLiteral("IniWrite ok"));
    else
        Journal(QStringLiteral("IniWrite failure"));

    // The controls.
    try {
        if (m_shortcuts) {
            qApp->removeEventFilter(m_shortcuts);
            delete m_shortcuts;
            m_shortcuts = nullptr;
        }
        delete takeCentralWidget();
        Journal(QStringLiteral("Control free ok"));
    } catch (...) {
        Journal(QStringLiteral("Control free failure"));
    }

    // Active screen-rest configurations come with the screen rest.
    Journal(QStringLiteral("Descanso free OK"));

    SaveJournal();
}

void TfrmPrincNew::SaveJournal() {
    const QString text = JoinLinesCrLf(m_journal);
    WriteFileAtomically(m_folders.SettingsFolder + QStringLiteral("Despejo.txt"), text.toUtf8());
}

void TfrmPrincNew::Terminate(int exitCode) {
    if (m_options.terminate)
        m_options.terminate(exitCode);
}
