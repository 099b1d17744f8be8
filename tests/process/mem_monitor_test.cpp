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
        SetAlertSink([this](const QString &aText, TAlertTypes) { alerts << aText; });
        monitor.p_TakeRun = [this](int) { return ++runs, true; };
        monitor.p_MainSwitch = [] { return true; };
        monitor.p_Interval = [] { return 1; };
        monitor.p_KillMan = [this] { return &killMan; };
        procs.Add(1, 0, "/sbin/init", 4 * MiB);
        procs.Add(100, 1, "/usr/bin/editor", 64 * MiB);
        desk.Add("Editor", 100, {0, 0, 100, 100});
        monitor.StartupFill();
    }
    void TearDown() override { SetAlertSink(nullptr); }

    // Runs one pass of the main list (aMain) or of the mark and waits for its labels.
    bool Pass(bool aMain) {
        QSignalSpy shown(&monitor, &TMemMonitor::passShown);
        if (aMain)
            monitor.OnMainTick();
        else
            monitor.OnMarkTick();
        return WaitFor([&] { return shown.count() == 1; }) && shown[0][0].toBool() == aMain;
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
    EXPECT_EQ(monitor.lblWinTopTotal->text(), QStringLiteral("64,00 MB"));
    EXPECT_TRUE(monitor.MainList()->p_isBlocked());

    procs.table[1].residentBytes = 128 * MiB;
    StartLate();
    ASSERT_TRUE(Pass(true));
    EXPECT_EQ(grid.RowCount(), 3);                                   // "Late" is not added
    EXPECT_EQ(grid.Cell(1, pgcSize), QStringLiteral("64,00 MB"));  // nor the row re-measured
    // The summary counts the grid's one row, "Ativo".
    EXPECT_EQ(monitor.lblWinResPrincProcAtive->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor.lblWinResProcInative->text(), QStringLiteral("0"));
    EXPECT_EQ(monitor.lblWinResMemTotalStr->text(), monitor.lblWinTopTotal->text());
    EXPECT_EQ(runs, 1);
    ASSERT_FALSE(monitor.History().IsEmpty());
    EXPECT_EQ(monitor.History().Samples().last().FMainBytes, 64 * MiB);
    EXPECT_FALSE(monitor.History().Samples().last().FMarkBytes.has_value());
}

TEST_F(MemMonitorFixture, TheMarkListsProgramsStartedAfterItAndTheirEnd) {
    EXPECT_EQ(monitor.lblWinMarkStartTime->text(), QStringLiteral("dd/mm/yyy 00:00:00"));
    monitor.CreateMark();
    EXPECT_FALSE(monitor.cxBtnMarkCreate->isEnabled());
    EXPECT_TRUE(monitor.cxChkBoxWinMarkAtivo->isEnabled());
    EXPECT_TRUE(monitor.cxChkBoxWinMarkAtivo->isChecked());
    EXPECT_TRUE(winMarkThread.isActive());
    EXPECT_EQ(winMarkThread.interval(), 2000);
    EXPECT_NE(monitor.lblWinMarkStartTime->text(), QStringLiteral("dd/mm/yyy 00:00:00"));

    // Nothing new yet: the mark stays empty.
    ASSERT_TRUE(Pass(false));
    EXPECT_EQ(monitor.MarkModel()->RowCount(), 2);
    EXPECT_EQ(monitor.lblWinMarkPidMemTotal->text(), QStringLiteral("0,00 Bytes"));

    StartLate();
    ASSERT_TRUE(Pass(false));
    TProcGridModel &grid = *monitor.MarkModel();
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cell(1, pgcProcName), QStringLiteral("Late"));
    EXPECT_EQ(grid.Cell(1, pgcSize), QStringLiteral("3,00 MB"));
    EXPECT_TRUE(grid.Cell(1, pgcAtivo).startsWith(QStringLiteral("Ativo - ")));
    EXPECT_FALSE(monitor.jvLed2->property("on").toBool());
    EXPECT_EQ(monitor.History().Samples().last().FMarkBytes, 3 * MiB);

    desk.windows.erase(desk.windows.begin()); // "Late" is topmost
    ASSERT_TRUE(Pass(false));
    EXPECT_TRUE(grid.Cell(1, pgcAtivo).startsWith(QStringLiteral("Inativo - ")));
    EXPECT_EQ(monitor.lblWinResMarkProcInative->text(), QStringLiteral("1"));
    EXPECT_EQ(monitor.lblWinResMarkProcAtive->text(), QStringLiteral("0"));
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
    EXPECT_EQ(monitor.lblWinMarkPidMemTotal->text(), QStringLiteral("0,0 Gb"));
    EXPECT_EQ(monitor.lblWinMarkMemAcuTotal->text(), QStringLiteral("0,0 Gb"));
    EXPECT_EQ(monitor.lblWinMarkStartTime->text(), QStringLiteral("dd/mm/yyy 00:00:00"));
    EXPECT_FALSE(monitor.cxChkBoxWinMarkAtivo->isChecked());
    EXPECT_FALSE(monitor.cxChkBoxWinMarkAtivo->isEnabled());
    EXPECT_TRUE(monitor.cxBtnMarkCreate->isEnabled());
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
    EXPECT_EQ(monitor.p_WinDragFind(), QStringLiteral("Late"));
    ASSERT_EQ(monitor.MarkList()->p_Count(), 1);
    EXPECT_EQ(monitor.MarkList()->p_Procs()[0]->FExeName, QStringLiteral("late"));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Adicionado ao processmark")});

    // A program of the main list is not added to the mark.
    alerts.clear();
    monitor.LassoDrop({10, 10});
    EXPECT_EQ(monitor.MarkList()->p_Count(), 1);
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
    EXPECT_EQ(monitor.PidResume()->p_MemProc().FProcessName, QStringLiteral("Late"));
    EXPECT_FALSE(monitor.PidResume()->p_IsMain());
    monitor.PidResume()->close();

    monitor.KillMainProcess(false, 2);
    EXPECT_TRUE(procs.terminated.empty());
    monitor.KillMainProcess(false, 1);
    ASSERT_EQ(procs.terminated.size(), 1u);
    EXPECT_EQ(procs.terminated[0].first, 300);
}

TEST_F(MemMonitorFixture, TheWindowTickShowsUsedMemoryAndRunningPasses) {
    monitor.OnWindowTick();
    EXPECT_EQ(monitor.lblWinMemAcu->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.lblTotMeuUsada->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.lblAction->text(), QStringLiteral("0 0 0"));
    monitor.CreateMark();
    monitor.OnMainTick();
    monitor.OnMarkTick();
    monitor.p_ServiceThreads = [] { return -1; };
    monitor.OnWindowTick();
    EXPECT_EQ(monitor.lblAction->text(), QStringLiteral("1 1 0"));
    monitor.OnMemTick(61);
    EXPECT_EQ(monitor.lblWinMemFisica->text(), QStringLiteral("8,00 GB"));
    EXPECT_EQ(monitor.lbl1WinMemDisponivel->text(), QStringLiteral("4,00 GB"));
    EXPECT_EQ(monitor.lblHora->text(), QStringLiteral("1m 1s"));
}

} // namespace
