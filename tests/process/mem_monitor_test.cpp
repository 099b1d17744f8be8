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
using norva::test::NewTestDir;
using norva::test::TFakeProcesses;
using norva::test::WaitFor;

namespace {

constexpr qint64 MiB = 1024 * 1024;

struct MemMonitorFixture : ::testing::Test {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    QWidget mainPage, markTab, resumePage;
    QTimer winMark, winMarkThread;
    TKillMan killMan{NewTestDir(QStringLiteral("monitor")), procs, desk};
    TMemMonitor monitor{&mainPage, &markTab, &resumePage, winMark, winMarkThread, procs, desk};
    QStringList alerts;
    int runs = 0;

    void SetUp() override {
        SetAlertSink([this](const QString &text, TAlertTypes) { alerts << text; });
        monitor.takeRunHook = [this](int) { return ++runs, true; };
        monitor.mainSwitchHook = [] { return true; };
        monitor.intervalHook = [] { return 1; };
        monitor.killManHook = [this] { return &killMan; };
        procs.Add(1, 0, "/sbin/init", 4 * MiB);
        procs.Add(100, 1, "/usr/bin/editor", 64 * MiB);
        desk.Add("Editor", 100, {0, 0, 100, 100});
        monitor.StartupFill();
    }
    void TearDown() override { SetAlertSink(nullptr); }

    // Runs one pass of the main list (main) or of the mark and waits for its labels.
    bool Pass(bool main) {
        QSignalSpy shown(&monitor, &TMemMonitor::passShown);
        if (main)
            monitor.OnMainTick();
        else
            monitor.OnMarkTick();
        return WaitFor([&] { return shown.count() == 1; }) && shown[0][0].toBool() == main;
    }
    void StartLate() {
        procs.Add(300, 1, "/opt/late/late", 3 * MiB);
        desk.Add("Late", 300, {200, 0, 100, 100});
    }
};

TEST_F(MemMonitorFixture, TheMainListIsFilledAtStartUpAndThenFrozen) {
    TProcGridModel &grid = *monitor.MainModel();
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(1, pgcProcName), QStringLiteral("Editor"));
    EXPECT_EQ(grid.Cell(1, pgcSize), QStringLiteral("64,00 MB"));
    EXPECT_EQ(monitor.m_winTopTotalLabel->text(), QStringLiteral("64,00 MB"));
    EXPECT_TRUE(monitor.MainList()->isBlocked());

    procs.table[1].residentBytes = 128 * MiB;
    StartLate();
    ASSERT_TRUE(Pass(true));
    EXPECT_EQ(grid.RowCount(), 3);                                   // "Late" is not added
    EXPECT_EQ(grid.Cell(1, pgcSize), QStringLiteral("64,00 MB"));  // nor the row re-measured
    // The summary counts the grid's one row, "Ativo".
    EXPECT_EQ(monitor.m_winResPrincProcAtiveLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor.m_winResProcInativeLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(monitor.m_winResMemTotalStrLabel->text(), monitor.m_winTopTotalLabel->text());
    EXPECT_EQ(runs, 1);
    ASSERT_FALSE(monitor.History().IsEmpty());
    EXPECT_EQ(monitor.History().Samples().last().m_mainBytes, 64 * MiB);
    EXPECT_FALSE(monitor.History().Samples().last().m_markBytes.has_value());
}

TEST_F(MemMonitorFixture, TheMarkListsProgramsStartedAfterItAndTheirEnd) {
    EXPECT_EQ(monitor.m_winMarkStartTimeLabel->text(), QStringLiteral("dd/mm/yyy 00:00:00"));
    monitor.CreateMark();
    EXPECT_FALSE(monitor.m_markCreateButton->isEnabled());
    EXPECT_TRUE(monitor.m_winMarkAtivoCheck->isEnabled());
    EXPECT_TRUE(monitor.m_winMarkAtivoCheck->isChecked());
    EXPECT_TRUE(winMarkThread.isActive());
    EXPECT_EQ(winMarkThread.interval(), 2000);
    EXPECT_NE(monitor.m_winMarkStartTimeLabel->text(), QStringLiteral("dd/mm/yyy 00:00:00"));

    // Nothing new yet: the mark stays empty.
    ASSERT_TRUE(Pass(false));
    EXPECT_EQ(monitor.MarkModel()->RowCount(), 2);
    EXPECT_EQ(monitor.m_winMarkPidMemTotalLabel->text(), QStringLiteral("0,00 Bytes"));

    StartLate();
    ASSERT_TRUE(Pass(false));
    TProcGridModel &grid = *monitor.MarkModel();
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(1, pgcProcName), QStringLiteral("Late"));
    EXPECT_EQ(grid.Cell(1, pgcSize), QStringLiteral("3,00 MB"));
    EXPECT_TRUE(grid.Cell(1, pgcAtivo).startsWith(QStringLiteral("Ativo - ")));
    EXPECT_FALSE(monitor.jvLed2->property("on").toBool());
    EXPECT_EQ(monitor.History().Samples().last().m_markBytes, 3 * MiB);

    desk.windows.erase(desk.windows.begin()); // "Late" is topmost
    ASSERT_TRUE(Pass(false));
    EXPECT_TRUE(grid.Cell(1, pgcAtivo).startsWith(QStringLiteral("Inativo - ")));
    EXPECT_EQ(monitor.m_winResMarkProcInativeLabel->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor.m_winResMarkProcAtiveLabel->text(), QStringLiteral("0"));
}

TEST_F(MemMonitorFixture, ClosingTheMarkResetsItsLabelsAndFreesItEvenWithAPassQueued) {
    monitor.CreateMark();
    StartLate();
    ASSERT_TRUE(Pass(false));
    QSignalSpy shown(&monitor, &TMemMonitor::passShown);
    monitor.OnMarkTick(); // queued, not yet run
    monitor.CloseMark();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(monitor.MarkList(), nullptr);
    EXPECT_EQ(monitor.MarkThreads(), 0);
    EXPECT_EQ(monitor.MarkModel()->RowCount(), 2);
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
    monitor.LassoDrop({500, 500}); // no window there
    EXPECT_EQ(alerts, QStringList({QStringLiteral("Este procedimento não está acessível...!"),
                                   QStringLiteral("Tente executar o aplicativo como administrador.")}));
    alerts.clear();

    monitor.CreateMark();
    StartLate();
    monitor.LassoDrop({210, 10});
    EXPECT_EQ(monitor.winDragFind(), QStringLiteral("Late"));
    ASSERT_EQ(monitor.MarkList()->count(), 1);
    EXPECT_EQ(monitor.MarkList()->procs()[0]->m_exeName, QStringLiteral("late"));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Adicionado ao processmark")});

    // A program of the main list is not added to the mark.
    alerts.clear();
    monitor.LassoDrop({10, 10});
    EXPECT_EQ(monitor.MarkList()->count(), 1);
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(MemMonitorFixture, GridCommandsActOnTheRowsProgram) {
    monitor.CreateMark();
    StartLate();
    ASSERT_TRUE(Pass(false));
    // The header and the spare row name no program.
    monitor.OpenPidResume(false, 0);
    monitor.OpenPidResume(false, 2);
    EXPECT_EQ(monitor.PidResume(), nullptr);
    monitor.OpenPidResume(false, 1);
    ASSERT_NE(monitor.PidResume(), nullptr);
    EXPECT_EQ(monitor.PidResume()->memProc().m_processName, QStringLiteral("Late"));
    EXPECT_FALSE(monitor.PidResume()->isMain());
    monitor.PidResume()->close();

    monitor.KillMainProcess(false, 2);
    EXPECT_TRUE(procs.terminated.empty());
    monitor.KillMainProcess(false, 1);
    ASSERT_EQ(procs.terminated.size(), 1u);
    EXPECT_EQ(procs.terminated[0].first, 300);
}

TEST_F(MemMonitorFixture, TheWindowTickShowsUsedMemoryAndRunningPasses) {
    monitor.OnWindowTick();
    EXPECT_EQ(monitor.m_winMemAcuLabel->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.m_totMeuUsadaLabel->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.m_actionLabel->text(), QStringLiteral("0 0 0"));
    monitor.CreateMark();
    monitor.OnMainTick();
    monitor.OnMarkTick();
    monitor.serviceThreadsHook = [] { return -1; };
    monitor.OnWindowTick();
    EXPECT_EQ(monitor.m_actionLabel->text(), QStringLiteral("1 1 0"));
    monitor.OnMemTick(61);
    EXPECT_EQ(monitor.m_winMemFisicaLabel->text(), QStringLiteral("8,00 GB"));
    EXPECT_EQ(monitor.m_winMemDisponivelLabel->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.m_horaLabel->text(), QStringLiteral("1m 1s"));
}

} // namespace
