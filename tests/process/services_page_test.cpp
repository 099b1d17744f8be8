// The services tab over a fake service manager: the popup, the filter buttons, the manager's
// absence and the double click.
#include "core/alert.h"
#include "process/proc_grid_model.h"
#include "process/ui/services_page.h"
#include "support/fake_services.h"
#include "support/wait.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using norva::platform::TServiceState;
using norva::test::FakeServices;
using norva::test::waitFor;

namespace {

// SetUp gives the page a fake backend that holds two services, ssh.service Running and
// cups.service Stopped. `api` keeps a raw pointer to the fake after its ownership moves into the
// page, so tests can still change its answers and read the controls it recorded.
struct ServicesPageFixture : ::testing::Test {
    FakeServices *api = nullptr;
    std::unique_ptr<TServicesPage> page;

    void SetUp() override {
        // A no-op sink, so any alert the page raises goes nowhere during a test.
        setAlertSink([](const QString &, TAlertTypes) {});
        auto fake = std::make_unique<FakeServices>();
        api = fake.get();
        api->set("ssh.service", TServiceState::Running);
        api->set("cups.service", TServiceState::Stopped);
        page = std::make_unique<TServicesPage>(std::move(fake));
    }
    void TearDown() override {
        // The page is destroyed before the sink is cleared, so any alert raised while it tears
        // down still reaches the no-op sink.
        page.reset();
        setAlertSink(nullptr);
    }
    // One refresh pass. The spy is connected before tick() so a passDone that comes at once is not
    // missed. Returns false if waitFor gives up.
    bool pass() {
        QSignalSpy done(&page->serviceMan(), &TWServiceMan::passDone);
        page->tick();
        return waitFor([&] { return done.count() >= 1; });
    }
};

TEST_F(ServicesPageFixture, ThePopupActsOnTheSelectedService) {
    ASSERT_TRUE(pass());
    TStringGridModel &grid = *page->model();
    // Service rows start at grid row 1, so with two services cups.service sits at row 2 and
    // ssh.service at row 1.
    ASSERT_EQ(grid.cell(2, scName), QStringLiteral("cups.service"));
    struct Case {
        int row;
        bool start, stop;
    } cases[] = {{1, false, true}, {2, true, false}, {3, false, false}, {0, false, false}};
    for (const Case &c : cases) {
        page->preparePopup(c.row);
        EXPECT_EQ(page->m_iniciarAction->isEnabled(), c.start) << c.row;
        EXPECT_EQ(page->m_pararAction->isEnabled(), c.stop) << c.row;
    }
    // selectRow takes a view row, one less than the grid row, so view row 1 selects grid row 2,
    // cups.service, the row the popup is prepared for.
    page->m_servicesGrid->selectRow(1);
    page->preparePopup(2);
    QSignalSpy controlled(&page->serviceMan(), &TWServiceMan::controlDone);
    page->m_iniciarAction->trigger();
    ASSERT_TRUE(waitFor([&] { return controlled.count() == 1; }));
    // Exactly one control reaches the fake: a Start for the selected service.
    ASSERT_EQ(api->controls.size(), 1u);
    EXPECT_EQ(api->controls[0].first, "cups.service");
    EXPECT_EQ(api->controls[0].second, norva::platform::TServiceCommand::Start);
}

TEST_F(ServicesPageFixture, TheFilterButtonsChooseWhatTheGridShows) {
    ASSERT_TRUE(pass());
    QSignalSpy done(&page->serviceMan(), &TWServiceMan::passDone);
    // The click changes the manager's filter at once, but the grid only changes after the pass the
    // click starts. That is why the spy is set up before the click.
    page->m_servicesShowGroup->button(ssStop)->click();
    EXPECT_EQ(page->serviceMan().serviceShow(), ssStop);
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    // Only cups.service is stopped. It becomes the first service row, and the grid's count of 3
    // includes rows that are not services.
    EXPECT_EQ(page->model()->gridRowCount(), 3);
    EXPECT_EQ(page->model()->cell(1, scName), QStringLiteral("cups.service"));
}

TEST_F(ServicesPageFixture, WithoutAManagerTheLabelSaysSo) {
    // Hidden before any pass has run.
    EXPECT_TRUE(page->m_adminInfoLabel->isHidden());
    api->answers = false;
    ASSERT_TRUE(pass());
    EXPECT_FALSE(page->m_adminInfoLabel->isHidden());
    EXPECT_TRUE(page->m_adminInfoLabel->text().startsWith(
        QStringLiteral("Nenhum gerenciador de serviços respondeu")));
    // The label follows each pass rather than staying shown: once the fake answers again, the next
    // pass hides it.
    api->answers = true;
    ASSERT_TRUE(pass());
    EXPECT_TRUE(page->m_adminInfoLabel->isHidden());
}

TEST_F(ServicesPageFixture, ADoubleClickAsksForThePidSummary) {
    ASSERT_TRUE(pass());
    // Shown and exposed so that visualRect gives real geometry and the synthetic mouse events
    // reach the viewport.
    page->resize(600, 300);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    QSignalSpy asked(page.get(), &TServicesPage::pidSummaryRequested);
    QTableView *grid = page->m_servicesGrid;
    const QRect cell = grid->visualRect(page->model()->index(0, scName));
    // The view needs the first click of the pair to take a double click.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The pair of clicks yields exactly one request.
    EXPECT_EQ(asked.count(), 1);
}

} // namespace
