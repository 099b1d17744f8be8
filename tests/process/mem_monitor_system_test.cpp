// The memory monitor against real windows of our helper program under Xvfb.
#include "process/kill_man.h"
#include "process/mem_proc_man.h"
#include "process/proc_grid_model.h"
#include "process/ui/lasso_icon.h"
#include "process/ui/mem_monitor.h"
#include "support/fake_user.h"
#include "support/helper_window_process.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using norva::test::FakeUser;
using norva::test::HelperWindowProcess;
using norva::test::NewTestDir;
using norva::test::WaitFor;

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString Title(const char *what) {
    return QStringLiteral("Monitor %1 %2").arg(QString::fromUtf8(what)).arg(
        QCoreApplication::applicationPid());
}

struct MonitorSystem : ::testing::Test {
    QWidget mainPage, markTab, resumePage;
    QTimer winMark, winMarkThread;
    TKillMan killMan{NewTestDir(QStringLiteral("monitor-system"))};
    TMemMonitor monitor{&mainPage, &markTab, &resumePage, winMark, winMarkThread};

    void SetUp() override {
        monitor.mainSwitchHook = [] { return true; };
        monitor.intervalHook = [] { return 1; };
        monitor.killManHook = [this] { return &killMan; };
        // The mark's timer drives it, as in the main window.
        QObject::connect(&winMarkThread, &QTimer::timeout, &monitor, &TMemMonitor::OnMarkTick);
    }
    static int RowOf(const TProcGridModel &grid, const QString &title) {
        for (int r = 1; r < grid.RowCount(); ++r)
            if (grid.Cell(r, pgcProcName) == title)
                return r;
        return -1;
    }
    static const TMemProcess *EntryOf(TMemProcMan *list, const QString &title) {
        if (list)
            for (const auto &entry : list->procs())
                if (entry->m_processName == title)
                    return entry.get();
        return nullptr;
    }
};

TEST_F(MonitorSystem, AProgramRunningAtStartUpIsInTheMainGridWithItsMemory) {
    const QString title = Title("principal");
    HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE), title,
                               {QStringLiteral("--touch-mib"), QStringLiteral("64")});
    ASSERT_TRUE(helper.Ready());
    monitor.StartupFill();
    const TProcGridModel &grid = *monitor.MainModel();
    const int row = RowOf(grid, title);
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid.Cell(row, pgcPid), QString::number(helper.Pid()));
    EXPECT_EQ(grid.Cell(row, pgcFileName), QStringLiteral("x11_helper_window"));
    const TMemProcess *entry = EntryOf(monitor.MainList(), title);
    ASSERT_NE(entry, nullptr);
    EXPECT_GE(entry->m_memAtu, 64 * MiB);
    EXPECT_TRUE(grid.Cell(row, pgcSize).endsWith(QStringLiteral(" MB")));
    EXPECT_GE(grid.Cell(row, pgcSize).section(QLatin1Char(' '), 0, 0).replace(',', '.').toDouble(),
              64.0);
}

TEST_F(MonitorSystem, AProgramStartedAfterTheMarkIsMarkedAndTurnsInactiveWhenClosed) {
    monitor.StartupFill();
    monitor.CreateMark();
    ASSERT_TRUE(winMarkThread.isActive());
    const QString title = Title("marca");
    HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE), title,
                               {QStringLiteral("--touch-mib"), QStringLiteral("8")});
    ASSERT_TRUE(helper.Ready());
    const TProcGridModel &grid = *monitor.MarkModel();
    // Interval x 2 s for the mark's timer, plus a margin.
    ASSERT_TRUE(WaitFor([&] { return RowOf(grid, title) > 0; }, 2000 + 3000));
    const int row = RowOf(grid, title);
    EXPECT_TRUE(grid.Cell(row, pgcAtivo).startsWith(QStringLiteral("Ativo")));
    EXPECT_EQ(RowOf(*monitor.MainModel(), title), -1);

    helper.Process().terminate(); // the window goes with its program
    ASSERT_TRUE(helper.Finished(5000));
    EXPECT_TRUE(WaitFor(
        [&] { return grid.Cell(row, pgcAtivo).startsWith(QStringLiteral("Inativo")); }, 5000))
        << grid.Cell(row, pgcAtivo).toStdString();
}

TEST_F(MonitorSystem, AParentsMemoryIncludesItsChild) {
    const QString title = Title("pai");
    HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE), title,
                               {QStringLiteral("--touch-mib"), QStringLiteral("32"),
                                QStringLiteral("--child")});
    ASSERT_TRUE(helper.Ready());
    // The child maps its own window too.
    const std::string childTitle = (title + QStringLiteral(" - filho")).toStdString();
    ASSERT_TRUE(WaitFor([&] {
        for (const auto &window : norva::platform::SessionDesktop().TopLevelWindows())
            if (window.title == childTitle)
                return true;
        return false;
    }));
    monitor.StartupFill();
    const TMemProcess *entry = nullptr;
    for (const auto &e : monitor.MainList()->procs())
        if (e->m_processPid == helper.Pid() || e->m_processName.startsWith(title))
            entry = e.get();
    ASSERT_NE(entry, nullptr);
    // 32 MiB touched by each; the kernel's resident counts lag a little, so well over one.
    EXPECT_GE(entry->m_memAtu, 56 * MiB);
    ASSERT_FALSE(entry->m_processChildsList.isEmpty());
    EXPECT_EQ(ItemField(entry->m_processChildsList.first(), 3), QStringLiteral("x11_helper_window"));
}

TEST_F(MonitorSystem, TheLassoDroppedOnAWindowPutsItsProgramInTheMark) {
    monitor.StartupFill();
    monitor.CreateMark();
    winMarkThread.stop(); // only the lasso adds to the mark here
    // A copy of the helper under its own name: a program of its own for the mark.
    const QString copy = NewTestDir(QStringLiteral("lasso")) + QStringLiteral("/laco_alvo");
    ASSERT_TRUE(QFile::copy(QStringLiteral(X11_HELPER_WINDOW_EXE), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    const QString title = Title("laço");
    HelperWindowProcess helper(copy, title);
    ASSERT_TRUE(helper.Ready());

    auto &desktop = norva::platform::SessionDesktop();
    norva::platform::TWindowHandle target = norva::platform::kNoWindow;
    ASSERT_TRUE(WaitFor([&] {
        return (target = norva::platform::FindWindowTitled(desktop.TopLevelWindows(),
                                                           title.toStdString())) != 0;
    }));
    FakeUser user;
    std::optional<norva::platform::TScreenPoint> over;
    desktop.ActivateWindow(target);
    ASSERT_TRUE(WaitFor([&] {
        const auto origin = user.Origin(target);
        if (!origin)
            return false;
        over = norva::platform::TScreenPoint{origin->x + 30, origin->y + 30};
        user.MoveTo(over->x, over->y);
        return desktop.WindowAt(*over) == target;
    }));

    QWidget header;
    header.setWindowTitle(QStringLiteral("Cabeçalho de teste"));
    auto *lasso = new TLassoIcon(QString(), &header);
    QObject::connect(lasso, &TLassoIcon::dropped, &monitor, &TMemMonitor::LassoDropAtGlobal);
    header.resize(120, 60);
    header.move(900, 100);
    header.show();
    ASSERT_TRUE(WaitFor([&] { return lasso->isVisible() && header.isActiveWindow(); }));
    const QPoint centre = lasso->mapToGlobal(lasso->rect().center());
    user.MoveTo(centre.x(), centre.y());
    ASSERT_TRUE(WaitFor([&] { return lasso->underMouse(); }));
    user.Button(true);
    ASSERT_TRUE(WaitFor([&] { return lasso->dragging(); }));
    user.MoveTo(over->x, over->y);
    user.Button(false);
    ASSERT_TRUE(WaitFor([&] { return !lasso->dragging(); }));
    EXPECT_EQ(monitor.winDragFind(), title);
    const TMemProcess *entry = EntryOf(monitor.MarkList(), title);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_exeName, QStringLiteral("laco_alvo"));
    EXPECT_EQ(entry->m_processPid, helper.Pid());
}

} // namespace
