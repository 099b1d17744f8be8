// The services tab against the real service-manager backend, talking to a mock manager on a
// private bus of the test's own (never the machine's bus).
#include "core/alert.h"
#include "process/proc_grid_model.h"
#include "process/ui/services_page.h"
#include "support/private_system_bus.h"
#include "support/wait.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>

#include <gtest/gtest.h>

using norva::test::PrivateSystemBus;
using norva::test::TMockUnit;
using norva::test::waitFor;

namespace {

// Scans from row 1 because row 0 holds no service. Returns -1 when the name is absent, and the
// callers' ASSERT_GT or lookups catch that.
int rowNamed(const TStringGridModel &grid, const char *name) {
    for (int r = 1; r < grid.gridRowCount(); ++r)
        if (grid.cell(r, scName) == QString::fromUtf8(name))
            return r;
    return -1;
}

TEST(ServicesTabSystem, ListsStartsAndReportsARefusedStop) {
    // Each mock unit is given as its name, a description, an active state, a main pid and an
    // option. The option on locked.service is what the stop further down expects the manager to
    // refuse.
    PrivateSystemBus bus(MOCK_SYSTEMD_EXE,
                         {
                             {"cron.service", "Agendador", "active", 4242, ""},
                             {"backup.service", "Cópia", "inactive", 0, ""},
                             {"mail.service", "Correio", "activating", 0, ""},
                             {"locked.service", "Protegido", "active", 5151, "refuse-stop"},
                         });
    // On failure, the bus's own error text is printed.
    ASSERT_TRUE(bus.ready()) << bus.error();
    QStringList alerts;
    // Alerts are collected in order, so the refused stop can check both its headline and its
    // reason.
    setAlertSink([&](const QString &text, TAlertTypes) { alerts << text; });
    {
        TServicesPage page; // the system's backend, on the private bus
        TWServiceMan &man = page.serviceMan();
        TStringGridModel &grid = *page.model();
        QSignalSpy passes(&man, &TWServiceMan::passDone);
        page.tick();
        ASSERT_TRUE(waitFor([&] { return passes.count() == 1; }));
        EXPECT_TRUE(page.m_adminInfoLabel->isHidden());
        // The mock's states map to grid text: active to "Executando", inactive to "Parado",
        // activating to "Pendente". The pid column shows the unit's pid, or 0 when it has none.
        struct Case {
            const char *name, *status, *pid;
        } cases[] = {{"cron.service", "Executando", "4242"},
                     {"backup.service", "Parado", "0"},
                     {"mail.service", "Pendente", "0"},
                     {"locked.service", "Executando", "5151"}};
        for (const Case &c : cases) {
            const int row = rowNamed(grid, c.name);
            ASSERT_GT(row, 0) << c.name;
            EXPECT_EQ(grid.cell(row, scStatus), QString::fromUtf8(c.status)) << c.name;
            EXPECT_EQ(grid.cell(row, scPid), QString::fromUtf8(c.pid)) << c.name;
        }

        // "Iniciar" on the stopped service, chosen in the grid as a user would.
        page.m_servicesGrid->selectRow(rowNamed(grid, "backup.service") - 1);
        // selectRow above takes the view row, one less than the grid row, while preparePopup takes
        // the grid row. Both name backup.service.
        page.preparePopup(rowNamed(grid, "backup.service"));
        ASSERT_TRUE(page.m_iniciarAction->isEnabled());
        QSignalSpy controlled(&man, &TWServiceMan::controlDone);
        page.m_iniciarAction->trigger();
        // A 10-second wait, longer than waitFor's default. Argument 1 of controlDone is whether
        // the control succeeded.
        ASSERT_TRUE(waitFor([&] { return controlled.count() == 1; }, 10000));
        EXPECT_TRUE(controlled[0][1].toBool());
        // The status only changes on a later refresh after controlDone, so it is waited for rather
        // than read at once.
        EXPECT_TRUE(waitFor([&] {
            return grid.cell(rowNamed(grid, "backup.service"), scStatus) ==
                   QStringLiteral("Executando");
        }));
        // A service that changed state is marked "New" in the scWhatToDo column.
        EXPECT_EQ(grid.cell(rowNamed(grid, "backup.service"), scWhatToDo), QStringLiteral("New"));

        // "Parar" refused by the manager: the failure alert and why.
        alerts.clear();
        page.m_servicesGrid->selectRow(rowNamed(grid, "locked.service") - 1);
        page.preparePopup(rowNamed(grid, "locked.service"));
        ASSERT_TRUE(page.m_pararAction->isEnabled());
        // The manager refuses to stop locked.service, so controlDone reports failure in argument
        // 1.
        page.m_pararAction->trigger();
        ASSERT_TRUE(waitFor([&] { return controlled.count() == 2; }, 10000));
        EXPECT_FALSE(controlled[1][1].toBool());
        // At least two alerts: first the fixed failure headline, then a second one that starts
        // with the manager's reason.
        ASSERT_GE(alerts.size(), 2);
        EXPECT_EQ(alerts[0], QStringLiteral("Não foi possivel parar o serviço"));
        EXPECT_TRUE(alerts[1].startsWith(
            QStringLiteral("O gerenciador de serviços não permitiu a operação.")));
    }
    // Cleared only after the page's block has ended, so `alerts` is never written through a
    // dangling sink.
    setAlertSink(nullptr);
}

TEST(ServicesTabSystem, WithoutAManagerTheTabSaysSo) {
    // A bus with no units. The page is then pointed at the dead address instead.
    PrivateSystemBus bus(MOCK_SYSTEMD_EXE, {});
    ASSERT_TRUE(bus.ready()) << bus.error();
    // Set before the page is built, so its backend connects to an address where nothing answers.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", QByteArray::fromStdString(bus.deadAddress()));
    TServicesPage page;
    QSignalSpy passes(&page.serviceMan(), &TWServiceMan::passDone);
    page.tick();
    ASSERT_TRUE(waitFor([&] { return passes.count() == 1; }));
    EXPECT_FALSE(page.m_adminInfoLabel->isHidden());
    // With no services, the grid still reports 2 rows.
    EXPECT_EQ(page.model()->gridRowCount(), 2);
}

} // namespace
