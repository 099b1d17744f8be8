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
using norva::test::newTestDir;
using norva::test::waitFor;

namespace {

constexpr qint64 MiB = 1024 * 1024;

// Appends this test process's pid to the title; e.g. titleOf("marca") under pid 4321 gives
// "Monitor marca 4321".
QString titleOf(const char *what) {
    return QStringLiteral("Monitor %1 %2")
        .arg(QString::fromUtf8(what))
        .arg(QCoreApplication::applicationPid());
}

// Members are built in declaration order, so the pages, both timers and the kill manager all exist
// before monitor is constructed from them.
struct MonitorSystem : ::testing::Test {
    QWidget mainPage, markTab, resumePage;
    QTimer winMark, winMarkThread;
    TKillMan killMan{newTestDir(QStringLiteral("monitor-system"))};
    TMemMonitor monitor{&mainPage, &markTab, &resumePage, winMark, winMarkThread};

    void SetUp() override {
        // Turns the main switch on, sets the interval to 1 and hands the monitor this fixture's
        // kill manager.
        monitor.mainSwitchHook = [] { return true; };
        monitor.intervalHook = [] { return 1; };
        monitor.killManHook = [this] { return &killMan; };
        // The mark's timer drives it, as in the main window.
        QObject::connect(&winMarkThread, &QTimer::timeout, &monitor, &TMemMonitor::onMarkTick);
    }
    // Row 0 is the header, so the search starts at 1; -1 means no row holds the title.
    static int rowOf(const TProcGridModel &grid, const QString &title) {
        for (int r = 1; r < grid.gridRowCount(); ++r)
            if (grid.cell(r, pgcProcName) == title)
                return r;
        return -1;
    }
    // A null list, such as a mark not yet created, gives nullptr, the same as an unmatched title.
    static const TMemProcess *entryOf(TMemProcMan *list, const QString &title) {
        if (list)
            for (const auto &entry : list->procs())
                if (entry->m_processName == title)
                    return entry.get();
        return nullptr;
    }
};

// The helper is started and listed before startupFill, so the single fill sees it.
TEST_F(MonitorSystem, AProgramRunningAtStartUpIsInTheMainGridWithItsMemory) {
    const QString title = titleOf("principal");
    HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE), title,
                               {QStringLiteral("--touch-mib"), QStringLiteral("64")});
    ASSERT_TRUE(helper.listed(title));
    monitor.startupFill();
    const TProcGridModel &grid = *monitor.mainModel();
    const int row = rowOf(grid, title);
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid.cell(row, pgcPid), QString::number(helper.pid()));
    EXPECT_EQ(grid.cell(row, pgcFileName), QStringLiteral("x11_helper_window"));
    const TMemProcess *entry = entryOf(monitor.mainList(), title);
    ASSERT_NE(entry, nullptr);
    // EXPECT_GE leaves room for the program's other memory on top of the 64 MiB the helper
    // touched.
    EXPECT_GE(entry->m_memAtu, 64 * MiB);
    EXPECT_TRUE(grid.cell(row, pgcSize).endsWith(QStringLiteral(" MB")));
    EXPECT_GE(grid.cell(row, pgcSize).section(QLatin1Char(' '), 0, 0).replace(',', '.').toDouble(),
              64.0);
}

// The helper starts only after createMark, so it is new to the mark and absent from the main grid
// filled before it.
TEST_F(MonitorSystem, AProgramStartedAfterTheMarkIsMarkedAndTurnsInactiveWhenClosed) {
    monitor.startupFill();
    monitor.createMark();
    // createMark starts the mark's timer, which SetUp wired to onMarkTick.
    ASSERT_TRUE(winMarkThread.isActive());
    const QString title = titleOf("marca");
    HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE), title,
                               {QStringLiteral("--touch-mib"), QStringLiteral("8")});
    ASSERT_TRUE(helper.ready());
    const TProcGridModel &grid = *monitor.markModel();
    // Interval x 2 s for the mark's timer, plus a margin.
    ASSERT_TRUE(waitFor([&] { return rowOf(grid, title) > 0; }, 2000 + 3000));
    const int row = rowOf(grid, title);
    EXPECT_TRUE(grid.cell(row, pgcAtivo).startsWith(QStringLiteral("Ativo")));
    // The main list was filled before the helper existed and is not refilled, so it has no row for
    // the title.
    EXPECT_EQ(rowOf(*monitor.mainModel(), title), -1);

    helper.process().terminate(); // the window goes with its program
    ASSERT_TRUE(helper.finished(5000));
    // The row keeps its place; only its status text turns to "Inativo".
    EXPECT_TRUE(waitFor(
        [&] { return grid.cell(row, pgcAtivo).startsWith(QStringLiteral("Inativo")); }, 5000))
        << grid.cell(row, pgcAtivo).toStdString();
}

TEST_F(MonitorSystem, AParentsMemoryIncludesItsChild) {
    const QString title = titleOf("pai");
    HelperWindowProcess helper(
        QStringLiteral(X11_HELPER_WINDOW_EXE), title,
        {QStringLiteral("--touch-mib"), QStringLiteral("32"), QStringLiteral("--child")});
    ASSERT_TRUE(helper.ready());
    // The child maps its own window too.
    const std::string childTitle = (title + QStringLiteral(" - filho")).toStdString();
    // Waits for the child's window so that startupFill finds both processes.
    ASSERT_TRUE(waitFor([&] {
        for (const auto &window : norva::platform::sessionDesktop().topLevelWindows())
            if (window.title == childTitle)
                return true;
        return false;
    }));
    monitor.startupFill();
    const TMemProcess *entry = nullptr;
    // Matches by pid or by a title prefix, and keeps the last match found.
    for (const auto &e : monitor.mainList()->procs())
        if (e->m_processPid == helper.pid() || e->m_processName.startsWith(title))
            entry = e.get();
    ASSERT_NE(entry, nullptr);
    // 32 MiB touched by each; the kernel's resident counts lag a little, so well over one.
    EXPECT_GE(entry->m_memAtu, 56 * MiB);
    ASSERT_FALSE(entry->m_processChildsList.isEmpty());
    EXPECT_EQ(itemField(entry->m_processChildsList.first(), 3),
              QStringLiteral("x11_helper_window"));
}

TEST_F(MonitorSystem, TheLassoDroppedOnAWindowPutsItsProgramInTheMark) {
    monitor.startupFill();
    monitor.createMark();
    winMarkThread.stop(); // only the lasso adds to the mark here
    // A copy of the helper under its own name: a program of its own for the mark.
    const QString copy = newTestDir(QStringLiteral("lasso")) + QStringLiteral("/laco_alvo");
    ASSERT_TRUE(QFile::copy(QStringLiteral(X11_HELPER_WINDOW_EXE), copy));
    // Makes sure the owner can run the copy before it is started.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);
    const QString title = titleOf("laço");
    HelperWindowProcess helper(copy, title);
    ASSERT_TRUE(helper.ready());

    auto &desktop = norva::platform::sessionDesktop();
    norva::platform::TWindowHandle target = norva::platform::kNoWindow;
    // Polls until the helper's top-level window is listed; the assignment inside the condition
    // keeps the handle that was found.
    ASSERT_TRUE(waitFor([&] {
        return (target = norva::platform::findWindowTitled(desktop.topLevelWindows(),
                                                           title.toStdString())) != 0;
    }));
    FakeUser user;
    std::optional<norva::platform::TScreenPoint> over;
    desktop.activateWindow(target);
    // Moves the pointer 30 px inside the window's origin and retries until the desktop reports
    // that window under it, since the window may still be mapping or moving.
    ASSERT_TRUE(waitFor([&] {
        const auto origin = user.origin(target);
        if (!origin)
            return false;
        over = norva::platform::TScreenPoint{origin->x + 30, origin->y + 30};
        user.moveTo(over->x, over->y);
        return desktop.windowAt(*over) == target;
    }));

    // The lasso sits in its own small window away from the helper's, so the drag starts on the
    // lasso and ends over the target.
    QWidget header;
    header.setWindowTitle(QStringLiteral("Cabeçalho de teste"));
    auto *lasso = new TLassoIcon(QString(), &header);
    // The drop goes to the monitor, which looks up the window at the global point.
    QObject::connect(lasso, &TLassoIcon::dropped, &monitor, &TMemMonitor::lassoDropAtGlobal);
    header.resize(120, 60);
    header.move(900, 100);
    header.show();
    // The lasso must be visible and its window active before the button goes down.
    ASSERT_TRUE(waitFor([&] { return lasso->isVisible() && header.isActiveWindow(); }));
    const QPoint centre = lasso->mapToGlobal(lasso->rect().center());
    user.moveTo(centre.x(), centre.y());
    ASSERT_TRUE(waitFor([&] { return lasso->underMouse(); }));
    user.button(true);
    // The move to the target waits until the press has started a drag.
    ASSERT_TRUE(waitFor([&] { return lasso->dragging(); }));
    user.moveTo(over->x, over->y);
    user.button(false);
    // Releasing over the target ends the drag, and the drop has been handled by the time dragging
    // turns false.
    ASSERT_TRUE(waitFor([&] { return !lasso->dragging(); }));
    // winDragFind holds the title of the window the drop found.
    EXPECT_EQ(monitor.winDragFind(), title);
    const TMemProcess *entry = entryOf(monitor.markList(), title);
    ASSERT_NE(entry, nullptr);
    // The copy's own file name shows the mark took the program behind that window.
    EXPECT_EQ(entry->m_exeName, QStringLiteral("laco_alvo"));
    EXPECT_EQ(entry->m_processPid, helper.pid());
}

} // namespace
