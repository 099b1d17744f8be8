// The systemd backend of the services part against a mock manager on a private bus of the test's
// own (it never reaches the real system bus).

#include "platform/services.h"
#include "support/private_system_bus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using namespace std::chrono_literals;
using norva::platform::IServices;
using norva::platform::makeSystemServices;
using norva::platform::TServiceCommand;
using norva::platform::TServiceOutcome;
using norva::platform::TServiceState;
using norva::platform::TServiceUnit;
using norva::test::PrivateSystemBus;
using norva::test::TMockUnit;

// Drives the systemd backend from makeSystemServices against a mock manager that PrivateSystemBus
// starts from a unit table, then checks listServices and control against what that table implies.
// The fixture builds a fresh bus from kUnits for each test. The last two tests make their own bus:
// one with 300 units and one with no manager at all. Each kUnits row gives a name, a description,
// an active state, a main pid and a last field. The tests pair that field with what they expect:
// locked.service refuses Stop, broken.service fails its job and stuck.service never finishes.
const std::vector<TMockUnit> kUnits = {
    {"cron.service", "Agendador de tarefas", "active", 4242, ""},
    {"backup.service", "Cópia de segurança", "inactive", 0, ""},
    {"mail.service", "Correio local", "deactivating", 4343, ""},
    {"locked.service", "Serviço protegido", "active", 5151, "refuse-stop"},
    {"broken.service", "Serviço quebrado", "inactive", 0, "fail-job"},
    {"stuck.service", "Serviço travado", "inactive", 0, "hang-job"},
    {"cron.socket", "Não é um serviço", "active", 0, ""},
};

// Returns the first unit with exactly that name, or nullptr. The pointer points into units, so it
// is only good while that vector lives.
const TServiceUnit *find(const std::vector<TServiceUnit> &units, const std::string &name) {
    for (const TServiceUnit &u : units)
        if (u.name == name)
            return &u;
    return nullptr;
}

class ServicesSystem : public ::testing::Test {
protected:
    // Declared before m_services, and members initialise in declaration order, so the mock bus is
    // up before the services object is made.
    PrivateSystemBus m_bus{MOCK_SYSTEMD_EXE, kUnits};
    std::unique_ptr<IServices> m_services = makeSystemServices();

    void SetUp() override { ASSERT_TRUE(m_bus.ready()) << m_bus.error(); }
};

TEST_F(ServicesSystem, ListsTheServiceUnitsWithStatesAndMainPids) {
    const auto units = m_services->listServices();
    ASSERT_TRUE(units.has_value());
    // The expected rows are in name order, not kUnits order, and cron.socket is absent, so
    // listServices must keep only .service units and sort them. subState follows the active state
    // here: active gives running, inactive gives dead and deactivating gives stop.
    const struct {
        const char *name;
        const char *description;
        const char *activeState;
        const char *subState;
        long mainPid;
        TServiceState state;
    } expected[] = {
        {"backup.service", "Cópia de segurança", "inactive", "dead", 0, TServiceState::Stopped},
        {"broken.service", "Serviço quebrado", "inactive", "dead", 0, TServiceState::Stopped},
        {"cron.service", "Agendador de tarefas", "active", "running", 4242, TServiceState::Running},
        {"locked.service", "Serviço protegido", "active", "running", 5151, TServiceState::Running},
        {"mail.service", "Correio local", "deactivating", "stop", 4343, TServiceState::StopPending},
        {"stuck.service", "Serviço travado", "inactive", "dead", 0, TServiceState::Stopped},
    };
    // Six rows, the seven units less the socket. Asserting the size first keeps the loop from
    // indexing past expected.
    ASSERT_EQ(units->size(), std::size(expected));
    for (std::size_t i = 0; i < units->size(); ++i) {
        const TServiceUnit &u = (*units)[i];
        EXPECT_EQ(u.name, expected[i].name);
        EXPECT_EQ(u.description, expected[i].description) << u.name;
        EXPECT_EQ(u.activeState, expected[i].activeState) << u.name;
        EXPECT_EQ(u.subState, expected[i].subState) << u.name;
        EXPECT_EQ(u.mainPid, expected[i].mainPid) << u.name;
        EXPECT_EQ(u.state, expected[i].state) << u.name;
    }
}

TEST_F(ServicesSystem, StartingAStoppedServiceRunsIt) {
    const auto result = m_services->control("backup.service", TServiceCommand::Start, 5s);
    EXPECT_EQ(result.outcome, TServiceOutcome::Done) << result.message;

    const auto units = m_services->listServices();
    ASSERT_TRUE(units.has_value());
    const TServiceUnit *backup = find(*units, "backup.service");
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->state, TServiceState::Running);
    // Before the start the unit had pid 0. Afterwards the test expects the mock manager's own pid
    // as its main pid.
    EXPECT_EQ(backup->mainPid, m_bus.managerPid());
}

TEST_F(ServicesSystem, CommandsThatDoNotGetThere) {
    const struct {
        const char *unit;
        TServiceCommand command;
        std::chrono::milliseconds bound;
        TServiceOutcome outcome;
        const char *message;
    } cases[] = {
        {"locked.service", TServiceCommand::Stop, 5000ms, TServiceOutcome::Refused,
         "Access denied to stop locked.service."},
        {"broken.service", TServiceCommand::Start, 5000ms, TServiceOutcome::Failed, "failed"},
        {"nothing.service", TServiceCommand::Start, 5000ms, TServiceOutcome::Failed,
         "Unit nothing.service not found."},
        {"stuck.service", TServiceCommand::Start, 300ms, TServiceOutcome::TimedOut, ""},
    };
    // Each case is timed. stuck.service gets a 300 ms bound and must come back within 2.3 s, so
    // control has to give up at its own bound rather than hang. The refusal and the unknown unit
    // carry the manager's error text, broken.service carries the job result "failed", and a
    // timeout carries no text.
    for (const auto &c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto result = m_services->control(c.unit, c.command, c.bound);
        const auto spent = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(result.outcome, c.outcome) << c.unit << ": " << result.message;
        EXPECT_EQ(result.message, c.message) << c.unit;
        EXPECT_LT(spent, c.bound + 2s) << c.unit;
    }
}

// More units that may have a main pid than the system bus lets one connection wait for.
TEST(ServicesSystemMany, ListsEveryMainPidOfManyActiveServices) {
    std::vector<TMockUnit> many;
    // Names run from unit1000 to unit1299, all with four digits, so name order equals creation
    // order. Index i must then carry pid 10000 + i; for example unit1299.service sits at index 299
    // with pid 11299.
    for (int i = 0; i < 300; ++i)
        many.push_back(
            {"unit" + std::to_string(1000 + i) + ".service", "Serviço", "active", 10000 + i, ""});
    PrivateSystemBus bus(MOCK_SYSTEMD_EXE, many);
    ASSERT_TRUE(bus.ready()) << bus.error();
    const auto units = makeSystemServices()->listServices();
    ASSERT_TRUE(units.has_value());
    ASSERT_EQ(units->size(), many.size());
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ((*units)[i].mainPid, 10000 + i) << (*units)[i].name;
}

TEST(ServicesSystemNoManager, NothingWithoutAManager) {
    // A bus with no manager program behind it. Both its live address and deadAddress must yield no
    // list and NoManager.
    PrivateSystemBus bus("", {});
    ASSERT_TRUE(bus.ready()) << bus.error();
    for (const std::string &address : {bus.address(), bus.deadAddress()}) {
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        const auto services = makeSystemServices();
        EXPECT_FALSE(services->listServices().has_value()) << address;
        EXPECT_EQ(services->control("cron.service", TServiceCommand::Start, 5s).outcome,
                  TServiceOutcome::NoManager)
            << address;
    }
}

} // namespace
