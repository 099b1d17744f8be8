// The monitor pages over fake processes and windows: the frozen main list, the mark, its labels,
// the lasso and the grid commands.
#include "core/alert.h"
#include "process/kill_man.h"
#include "process/mem_history.h"
#include "process/proc_grid_model.h"
#include "process/ui/mem_monitor.h"
#include "process/ui/pid_resume_window.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// The monitor and kill manager read the fake tables procs and desk, so each test adds the
// processes and windows it needs.
struct MemMonitorFixture : ::testing::Test {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    QWidget mainPage, markTab, resumePage;
    QTimer winMark, winMarkThread;
    TKillMan killMan{newTestDir(QStringLiteral("monitor")), procs, desk};
    TMemMonitor monitor{&mainPage, &markTab, &resumePage, winMark, winMarkThread, procs, desk};
    QStringList alerts;
    int runs = 0;

    void SetUp() override {
        // Collects alert texts so the tests can compare them; TearDown removes the sink.
        setAlertSink([this](const QString &text, TAlertTypes) { alerts << text; });
        // The comma operator counts the run, then lets it go ahead by returning true.
        monitor.takeRunHook = [this](int) { return ++runs, true; };
        monitor.mainSwitchHook = [] { return true; };
        monitor.intervalHook = [] { return 1; };
        monitor.killManHook = [this] { return &killMan; };
        // init has parent 0 and no window; only the editor (pid 100, 64 MiB) has one, so the main
        // grid gets a single program row.
        procs.add(1, 0, "/sbin/init", 4 * MiB);
        procs.add(100, 1, "/usr/bin/editor", 64 * MiB);
        desk.add("Editor", 100, {0, 0, 100, 100});
        // The one fill of the main list; the list is blocked after it.
        monitor.startupFill();
    }
    void TearDown() override { setAlertSink(nullptr); }

    // Runs one pass of the main list (main) or of the mark and waits for its labels.
    bool pass(bool main) {
        // The spy exists before the tick so this pass's signal is caught; its first argument tells
        // a main pass (true) from a mark pass.
        QSignalSpy shown(&monitor, &TMemMonitor::passShown);
        if (main)
            monitor.onMainTick();
        else
            monitor.onMarkTick();
        // True only if exactly one pass was shown and it was the kind asked for.
        return waitFor([&] { return shown.count() == 1; }) && shown[0][0].toBool() == main;
    }
    void startLate() {
        // Late (pid 300) starts after the fill; its window spans x 200 to 300, so a drop at 210,10
        // lands on it.
        procs.add(300, 1, "/opt/late/late", 3 * MiB);
        desk.add("Late", 300, {200, 0, 100, 100});
    }
};

TEST_F(MemMonitorFixture, TheMainListIsFilledAtStartUpAndThenFrozen) {
    TProcGridModel &grid = *monitor.mainModel();
    // The header, the editor and the spare row.
    ASSERT_EQ(grid.gridRowCount(), 3);
    EXPECT_EQ(grid.cell(1, pgcProcName), QStringLiteral("Editor"));
    // Sizes use a decimal comma: 64 MiB shows as "64,00 MB".
    EXPECT_EQ(grid.cell(1, pgcSize), QStringLiteral("64,00 MB"));
    EXPECT_EQ(monitor.m_winTopTotalLabel->text(), QStringLiteral("64,00 MB"));
    EXPECT_TRUE(monitor.mainList()->isBlocked());

    // table[1] is the editor, the second process added; its memory doubles, yet the blocked row
    // keeps showing 64,00 MB.
    procs.table[1].residentBytes = 128 * MiB;
    startLate();
    ASSERT_TRUE(pass(true));
    EXPECT_EQ(grid.gridRowCount(), 3);                            // "Late" is not added
    EXPECT_EQ(grid.cell(1, pgcSize), QStringLiteral("64,00 MB")); // nor the row re-measured
    // The summary counts the grid's one row, "Ativo".
    EXPECT_EQ(monitor.m_winResPrincProcAtiveLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor.m_winResProcInativeLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(monitor.m_winResMemTotalStrLabel->text(), monitor.m_winTopTotalLabel->text());
    // takeRunHook ran once, for the one pass.
    EXPECT_EQ(runs, 1);
    ASSERT_FALSE(monitor.history().isEmpty());
    // The history records the 64 MiB main total and no mark total, since no mark exists yet.
    EXPECT_EQ(monitor.history().samples().last().m_mainBytes, 64 * MiB);
    EXPECT_FALSE(monitor.history().samples().last().m_markBytes.has_value());
}

TEST_F(MemMonitorFixture, TheMarkListsProgramsStartedAfterItAndTheirEnd) {
    // This placeholder text stands while no mark exists.
    EXPECT_EQ(monitor.m_winMarkStartTimeLabel->text(), QStringLiteral("dd/mm/yyy 00:00:00"));
    monitor.createMark();
    EXPECT_FALSE(monitor.m_markCreateButton->isEnabled());
    EXPECT_TRUE(monitor.m_winMarkAtivoCheck->isEnabled());
    EXPECT_TRUE(monitor.m_winMarkAtivoCheck->isChecked());
    EXPECT_TRUE(winMarkThread.isActive());
    // With intervalHook at 1, the mark's timer runs every 2000 ms.
    EXPECT_EQ(winMarkThread.interval(), 2000);
    EXPECT_NE(monitor.m_winMarkStartTimeLabel->text(), QStringLiteral("dd/mm/yyy 00:00:00"));

    // Nothing new yet: the mark stays empty.
    ASSERT_TRUE(pass(false));
    // Only the header and the spare row remain, and the total shows zero bytes.
    EXPECT_EQ(monitor.markModel()->gridRowCount(), 2);
    EXPECT_EQ(monitor.m_winMarkPidMemTotalLabel->text(), QStringLiteral("0,00 Bytes"));

    startLate();
    ASSERT_TRUE(pass(false));
    TProcGridModel &grid = *monitor.markModel();
    ASSERT_EQ(grid.gridRowCount(), 3);
    EXPECT_EQ(grid.cell(1, pgcProcName), QStringLiteral("Late"));
    EXPECT_EQ(grid.cell(1, pgcSize), QStringLiteral("3,00 MB"));
    EXPECT_TRUE(grid.cell(1, pgcAtivo).startsWith(QStringLiteral("Ativo - ")));
    EXPECT_FALSE(monitor.jvLed2->property("on").toBool());
    EXPECT_EQ(monitor.history().samples().last().m_markBytes, 3 * MiB);

    desk.windows.erase(desk.windows.begin()); // "Late" is topmost
    ASSERT_TRUE(pass(false));
    EXPECT_TRUE(grid.cell(1, pgcAtivo).startsWith(QStringLiteral("Inativo - ")));
    EXPECT_EQ(monitor.m_winResMarkProcInativeLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor.m_winResMarkProcAtiveLabel->text(), QStringLiteral("0"));
}

// onMarkTick only queues its pass; closing the mark before the event loop runs it means no
// passShown fires.
TEST_F(MemMonitorFixture, ClosingTheMarkResetsItsLabelsAndFreesItEvenWithAPassQueued) {
    monitor.createMark();
    startLate();
    ASSERT_TRUE(pass(false));
    QSignalSpy shown(&monitor, &TMemMonitor::passShown);
    monitor.onMarkTick(); // queued, not yet run
    monitor.closeMark();
    // Two rounds give the queued pass, and anything it posts, a chance to run.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(monitor.markList(), nullptr);
    EXPECT_EQ(monitor.markThreads(), 0);
    EXPECT_EQ(monitor.markModel()->gridRowCount(), 2);
    // A closed mark shows "0,0 Gb", unlike the "0,00 Bytes" of an open, empty mark.
    EXPECT_EQ(monitor.m_winMarkPidMemTotalLabel->text(), QStringLiteral("0,0 Gb"));
    EXPECT_EQ(monitor.m_winMarkMemAcuTotalLabel->text(), QStringLiteral("0,0 Gb"));
    EXPECT_EQ(monitor.m_winMarkStartTimeLabel->text(), QStringLiteral("dd/mm/yyy 00:00:00"));
    EXPECT_FALSE(monitor.m_winMarkAtivoCheck->isChecked());
    EXPECT_FALSE(monitor.m_winMarkAtivoCheck->isEnabled());
    EXPECT_TRUE(monitor.m_markCreateButton->isEnabled());
    EXPECT_FALSE(winMark.isActive());
    EXPECT_FALSE(winMarkThread.isActive());
}

TEST_F(MemMonitorFixture, TheLassoAddsTheProgramUnderThePointerToTheMark) {
    // 500,500 lies outside every fake window (Editor spans 0 to 100, Late 200 to 300).
    monitor.lassoDrop({500, 500}); // no window there
    EXPECT_EQ(alerts,
              QStringList({QStringLiteral("Este procedimento não está acessível...!"),
                           QStringLiteral("Tente executar o aplicativo como administrador.")}));
    alerts.clear();

    monitor.createMark();
    startLate();
    // 210,10 falls in Late's window, whose program started after the mark.
    monitor.lassoDrop({210, 10});
    EXPECT_EQ(monitor.winDragFind(), QStringLiteral("Late"));
    ASSERT_EQ(monitor.markList()->count(), 1);
    EXPECT_EQ(monitor.markList()->procs()[0]->m_exeName, QStringLiteral("late"));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Adicionado ao processmark")});

    // A program of the main list is not added to the mark.
    alerts.clear();
    // 10,10 falls on Editor, whose program is in the main list, so the mark skips it without an
    // alert.
    monitor.lassoDrop({10, 10});
    EXPECT_EQ(monitor.markList()->count(), 1);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(MemMonitorFixture, GridCommandsActOnTheRowsProgram) {
    monitor.createMark();
    startLate();
    ASSERT_TRUE(pass(false));
    // The header and the spare row name no program.
    monitor.openPidResume(false, 0);
    monitor.openPidResume(false, 2);
    EXPECT_EQ(monitor.pidResume(), nullptr);
    monitor.openPidResume(false, 1);
    ASSERT_NE(monitor.pidResume(), nullptr);
    EXPECT_EQ(monitor.pidResume()->memProc().m_processName, QStringLiteral("Late"));
    EXPECT_FALSE(monitor.pidResume()->isMain());
    monitor.pidResume()->close();

    // The spare row names no program, so nothing is killed; row 1 terminates Late's pid 300.
    monitor.killMainProcess(false, 2);
    EXPECT_TRUE(procs.terminated.empty());
    monitor.killMainProcess(false, 1);
    ASSERT_EQ(procs.terminated.size(), 1u);
    EXPECT_EQ(procs.terminated[0].first, 300);
}

TEST_F(MemMonitorFixture, TheWindowTickShowsUsedMemoryAndRunningPasses) {
    monitor.onWindowTick();
    EXPECT_EQ(monitor.m_winMemAcuLabel->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.m_totMeuUsadaLabel->text(), QStringLiteral("4,00 GB"));
    // Three counts, all zero while no pass is running.
    EXPECT_EQ(monitor.m_actionLabel->text(), QStringLiteral("0 0 0"));
    monitor.createMark();
    monitor.onMainTick();
    monitor.onMarkTick();
    // With the service hook at -1, the third count reads 0, next to the one main pass and one mark
    // pass just started.
    monitor.serviceThreadsHook = [] { return -1; };
    monitor.onWindowTick();
    EXPECT_EQ(monitor.m_actionLabel->text(), QStringLiteral("1 1 0"));
    // onMemTick takes seconds: 61 shows as "1m 1s".
    monitor.onMemTick(61);
    EXPECT_EQ(monitor.m_winMemFisicaLabel->text(), QStringLiteral("8,00 GB"));
    EXPECT_EQ(monitor.m_winMemDisponivelLabel->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.m_horaLabel->text(), QStringLiteral("1m 1s"));
}

} // namespace
