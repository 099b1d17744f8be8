// The services list over a fake service manager: statuses, "New" marking, the filter, the popup
// and start/stop outcomes.
#include "core/alert.h"
#include "process/proc_grid_model.h"
#include "process/services_man.h"
#include "support/fake_processes.h"
#include "support/fake_services.h"
#include "support/wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using norva::platform::TServiceCommand;
using norva::platform::TServiceOutcome;
using norva::platform::TServiceResult;
using norva::platform::TServiceState;
using norva::platform::TServiceUnit;
using norva::test::FakeServices;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

// The manager writes its passes into the grid model built from the service column names. Alerts
// are collected as plain text through the alert sink.
struct ServicesFixture : ::testing::Test {
    FakeServices api;
    TFakeProcesses procs;
    TStringGridModel grid{serviceGridNames()};
    TWServiceMan man{&grid, api, procs};
    QStringList alerts;

    // Three services cover the main states: ssh running as pid 700 with a 6 MiB process, cups
    // stopped with no pid, and cron start-pending.
    void SetUp() override {
        setAlertSink([this](const QString &text, TAlertTypes) { alerts << text; });
        procs.add(700, 1, "/usr/sbin/sshd", 6 * 1024 * 1024);
        api.set("ssh.service", TServiceState::Running, 700);
        api.set("cups.service", TServiceState::Stopped);
        api.set("cron.service", TServiceState::StartPending);
    }
    // Clears the sink so the lambda holding this fixture cannot be called after the fixture is
    // gone.
    void TearDown() override { setAlertSink(nullptr); }
    // The spy is made before tick so that the passDone signal of this pass cannot be missed.
    // waitFor lets the pass finish and reports whether it did.
    bool pass() {
        QSignalSpy done(&man, &TWServiceMan::passDone);
        man.tick();
        return waitFor([&] { return done.count() >= 1; });
    }
    // The search starts at row 1 because row 0 is the header. A missing service gives -1.
    int rowNamed(const char *name) const {
        for (int r = 1; r < grid.gridRowCount(); ++r)
            if (grid.cell(r, scName) == QString::fromUtf8(name))
                return r;
        return -1;
    }
    QString cell(const char *name, int column) const {
        const int row = rowNamed(name);
        return row > 0 ? grid.cell(row, column) : QStringLiteral("<none>");
    }
};

TEST(ServiceStatusTest, EachStateHasItsLongAndShortStatus) {
    struct Case {
        TServiceState state;
        const char *myStatus, *status;
    } cases[] = {
        {TServiceState::Stopped, "Serviço continuo parado", "Parado"},
        {TServiceState::StartPending, "Serviço continuo inicio pendente", "Pendente"},
        {TServiceState::StopPending, "Serviço continuo parada pendente", "Pendente"},
        {TServiceState::Running, "Serviço continuo executando", "Executando"},
        {TServiceState::ContinuePending, "Serviço continuo pendente", "Pendente"},
        {TServiceState::PausePending, "Serviço continuo pausa pendente", "Pendente"},
        {TServiceState::Paused, "Serviço continuo pausado", "Pausado"},
    };
    for (const Case &c : cases) {
        // Every pending state shortens to "Pendente", and text that is no known long status
        // shortens to an empty string.
        EXPECT_EQ(serviceLongStatus(c.state), QString::fromUtf8(c.myStatus));
        EXPECT_EQ(serviceShortStatus(serviceLongStatus(c.state)), QString::fromUtf8(c.status));
    }
    EXPECT_EQ(serviceShortStatus(QStringLiteral("outra coisa")), QString());
}

TEST_F(ServicesFixture, APassWritesEveryServiceWithItsProcessAndMemory) {
    ASSERT_TRUE(pass());
    // Each unchanged service is marked "DQ". The ssh size, 6 × 1024 × 1024 bytes, reads as "6,00
    // MB", while cups, with no pid, reads as "0" and "0,00 Bytes".
    EXPECT_EQ(grid.gridRowCount(), 5); // header, three services, the empty row
    EXPECT_EQ(cell("ssh.service", scWhatToDo), QStringLiteral("DQ"));
    EXPECT_EQ(cell("ssh.service", scDisplayName), QStringLiteral("ssh.service daemon"));
    EXPECT_EQ(cell("ssh.service", scStatus), QStringLiteral("Executando"));
    EXPECT_EQ(cell("ssh.service", scPid), QStringLiteral("700"));
    EXPECT_EQ(cell("ssh.service", scSize), QStringLiteral("6,00 MB"));
    EXPECT_EQ(cell("cups.service", scPid), QStringLiteral("0"));
    EXPECT_EQ(cell("cups.service", scSize), QStringLiteral("0,00 Bytes"));
    EXPECT_EQ(cell("cron.service", scStatus), QStringLiteral("Pendente"));
    EXPECT_FALSE(man.isFirst());
    EXPECT_EQ(man.threadsAll(), 0);
    // Each service records the host it was read on.
    EXPECT_EQ(man.services()[0].m_machine, QSysInfo::machineHostName());
}

TEST_F(ServicesFixture, AChangedServiceIsNewUntilItIsBackInItsFirstState) {
    ASSERT_TRUE(pass());
    api.set("ssh.service", TServiceState::Stopped);
    ASSERT_TRUE(pass());
    // A state that differs from the one first seen marks the service "New", while cups, unchanged,
    // stays "DQ".
    EXPECT_EQ(cell("ssh.service", scWhatToDo), QStringLiteral("New"));
    EXPECT_EQ(cell("cups.service", scWhatToDo), QStringLiteral("DQ"));
    man.setServiceShow(ssAlter);
    // Choosing the "changed" view empties the grid to two rows at once. The next pass fills it
    // with the header, ssh and the empty row, three in all.
    EXPECT_EQ(grid.gridRowCount(), 2); // emptied at once
    QSignalSpy done(&man, &TWServiceMan::passDone);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(grid.gridRowCount(), 3);
    EXPECT_GT(rowNamed("ssh.service"), 0);

    // Back to running: "DQ" again, and it leaves the "Alterado" view.
    api.set("ssh.service", TServiceState::Running, 700);
    // Running again is ssh's first state, so it goes back to "DQ" and leaves the changed view.
    ASSERT_TRUE(pass());
    EXPECT_EQ(rowNamed("ssh.service"), -1);
    man.setServiceShow(ssAll);
    ASSERT_TRUE(waitFor([&] { return grid.gridRowCount() == 5; }));
    EXPECT_EQ(cell("ssh.service", scWhatToDo), QStringLiteral("DQ"));
}

TEST_F(ServicesFixture, FiltersShowOnlyTheirStatusAndDropRowsThatStopMatching) {
    struct Case {
        TServiceShow show;
        QStringList names;
    } cases[] = {
        {ssExec, {"ssh.service"}},
        {ssStop, {"cups.service"}},
        {ssPend, {"cron.service"}},
        {ssPause, {}},
        {ssAll, {"ssh.service", "cups.service", "cron.service"}},
    };
    for (const Case &c : cases) {
        man.setServiceShow(c.show);
        QSignalSpy done(&man, &TWServiceMan::passDone);
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
        QStringList names;
        // Rows 1 to count−2 are services. The last row is always an empty row, whatever the
        // filter.
        for (int r = 1; r < grid.gridRowCount() - 1; ++r)
            names << grid.cell(r, scName);
        EXPECT_EQ(names, c.names) << int(c.show);
        EXPECT_TRUE(grid.cell(grid.gridRowCount() - 1, scName).isEmpty());
    }
    man.setServiceShow(ssExec);
    ASSERT_TRUE(waitFor([&] { return rowNamed("ssh.service") > 0; }));
    api.set("ssh.service", TServiceState::Stopped);
    // Under the running filter, a service that stops drops out on the next pass, leaving only the
    // header and the empty row.
    ASSERT_TRUE(pass());
    EXPECT_EQ(rowNamed("ssh.service"), -1);
    EXPECT_EQ(grid.gridRowCount(), 2);

    // A service the manager no longer lists leaves the grid and the list.
    man.setServiceShow(ssAll);
    ASSERT_TRUE(waitFor([&] { return grid.gridRowCount() == 5; }));
    api.remove("cups.service");
    // A service the manager stops listing is removed from the grid and from the manager's own
    // list, which drops from 3 to 2.
    ASSERT_TRUE(pass());
    EXPECT_EQ(rowNamed("cups.service"), -1);
    EXPECT_EQ(man.count(), 2);
}

TEST_F(ServicesFixture, ThePopupOffersStartForStoppedAndStopForRunning) {
    ASSERT_TRUE(pass());
    struct Case {
        int row;
        bool start, stop;
    } cases[] = {{rowNamed("cups.service"), true, false},
                 {rowNamed("ssh.service"), false, true},
                 {rowNamed("cron.service"), false, false},
                 {grid.gridRowCount() - 1, false, false}};
    for (const Case &c : cases) {
        // Start is offered only for a stopped service and stop only for a running one. A pending
        // service and the empty last row get neither.
        const auto state = man.popupState(c.row);
        EXPECT_EQ(state.start, c.start) << c.row;
        EXPECT_EQ(state.stop, c.stop) << c.row;
    }
}

TEST_F(ServicesFixture, StartAndStopRunAwayFromTheWindowAndReportTheirOutcome) {
    ASSERT_TRUE(pass());
    QSignalSpy controlled(&man, &TWServiceMan::controlDone);
    ASSERT_TRUE(man.serviceStart(QStringLiteral("cups.service")));
    // The row is marked "IBK" as soon as the start is sent, before the outcome arrives. The second
    // signal argument carries success.
    EXPECT_EQ(cell("cups.service", scWhatToDo), QStringLiteral("IBK"));
    ASSERT_TRUE(waitFor([&] { return controlled.count() == 1; }));
    EXPECT_TRUE(controlled[0][1].toBool());
    EXPECT_EQ(alerts, QStringList{QStringLiteral("O serviço cups.service foi iniciado.")});
    // The grid is read again at once.
    ASSERT_TRUE(waitFor([&] { return cell("cups.service", scStatus) == "Executando"; }));

    alerts.clear();
    api.result = {TServiceOutcome::Refused, "Access denied"};
    ASSERT_TRUE(man.serviceStop(QStringLiteral("ssh.service")));
    EXPECT_EQ(cell("ssh.service", scWhatToDo), QStringLiteral("PBK"));
    ASSERT_TRUE(waitFor([&] { return controlled.count() == 2; }));
    EXPECT_FALSE(controlled[1][1].toBool());
    // A refused stop raises two alerts: a heading, then the reason with the manager's own text
    // appended.
    EXPECT_EQ(alerts, QStringList({QStringLiteral("Não foi possivel parar o serviço"),
                                   QStringLiteral("O gerenciador de serviços não permitiu a "
                                                  "operação. Access denied")}));
    alerts.clear();
    api.result = {TServiceOutcome::TimedOut, {}};
    // With a 3000 ms bound, the timeout alert reads "3 segundos", so the bound in milliseconds is
    // shown in whole seconds.
    man.controlBound = std::chrono::milliseconds(3000);
    ASSERT_TRUE(man.serviceStart(QStringLiteral("cups.service")));
    ASSERT_TRUE(waitFor([&] { return controlled.count() == 3; }));
    EXPECT_EQ(alerts.value(1), QStringLiteral("A operação não terminou dentro de 3 segundos."));

    // An empty name and an unlisted name are rejected before anything is sent, so only the three
    // earlier controls reach the fake.
    EXPECT_FALSE(man.serviceStart(QString()));           // the empty last row
    EXPECT_FALSE(man.serviceStart(QStringLiteral("x"))); // not listed
    EXPECT_EQ(api.controls.size(), 3u);
}

TEST_F(ServicesFixture, WithoutAServiceManagerTheGridKeepsWhatItHad) {
    ASSERT_TRUE(pass());
    // When the fake stops answering, the manager reports no service manager, and the grid keeps
    // all five rows of the previous pass.
    api.answers = false;
    man.tick();
    ASSERT_TRUE(waitFor([&] { return !man.hasManager(); }));
    EXPECT_EQ(man.threadsAll(), 0);
    EXPECT_EQ(grid.gridRowCount(), 5);
    // A run never starts while the previous one has not ended.
    man.tick();
    man.tick();
    // Of two ticks in a row, only one starts a run, because a run never starts while the previous
    // one is still going.
    EXPECT_EQ(man.threadsAll(), 1);
    ASSERT_TRUE(waitFor([&] { return man.threadsAll() == 0; }));
}

} // namespace
