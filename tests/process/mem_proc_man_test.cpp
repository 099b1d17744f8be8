// The memory monitor's lists over fake processes and windows: entries, matching, children, the
// grid, the activity scan and the passes.
#include "process/mem_pass.h"
#include "process/mem_proc_man.h"
#include "process/proc_grid_model.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/wait.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using norva::test::FakeDesktopWindows;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

constexpr qint64 MiB = 1024 * 1024;

QString item(const char *memory, const char *title) {
    return QString::fromUtf8(memory) + kItemSep + QString::fromUtf8(title);
}

struct MonitorFixture : ::testing::Test {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    TMemProcessCommon common{procs, desk};
    TProcGridModel grid;
    TMemProcMan list{&grid, &common};

    void SetUp() override {
        procs.add(1, 0, "/sbin/init", 4 * MiB);
        procs.add(100, 1, "/usr/bin/editor", 10 * MiB);
        procs.add(200, 1, "/usr/bin/viewer", 20 * MiB);
        desk.add("Editor - a.txt", 100);
        desk.add("Editor - b.txt", 100);
        desk.add("Viewer", 200);
        list.setAtivo(true);
        ASSERT_TRUE(common.refreshTables());
    }
    // Every entry shown in the grid, as a pass does.
    void showAll() {
        for (int i = 0; i < list.count(); ++i) {
            list.findByLine(i);
            list.addInGrid();
        }
    }
    int rowOf(const QString &title) const {
        for (int r = 1; r < grid.gridRowCount(); ++r)
            if (grid.cell(r, pgcProcName) == title)
                return r;
        return -1;
    }
};

TEST(MemProcessTest, CurrentMemoryMovesLowestAndHighestButNeverToZero) {
    TMemProcess entry;
    EXPECT_EQ(entry.m_memMin, kMemMinUnset);
    struct Step {
        qint64 value, min, max;
        bool modified;
    } steps[] = {
        {0, kMemMinUnset, 0, false}, // an unreadable sample is not a minimum
        {300, 300, 300, true},
        {100, 100, 300, true},
        {100, 100, 300, false},
        {0, 100, 300, true},
        {kMemMinUnset + 1, 100, kMemMinUnset + 1, true}, // 64-bit amounts do not wrap
    };
    for (const Step &s : steps) {
        entry.setMemAtu(s.value);
        EXPECT_EQ(entry.m_memAtu, s.value);
        EXPECT_EQ(entry.m_memMin, s.min) << s.value;
        EXPECT_EQ(entry.m_memMax, s.max) << s.value;
        EXPECT_EQ(entry.m_modified, s.modified) << s.value;
    }
    EXPECT_EQ(entry.m_processSizeMin, QStringLiteral("100,00 Bytes"));
    entry.setMemMin(50);
    entry.setMemMin(0);
    entry.setMemMax(10);
    EXPECT_EQ(entry.m_memMin, 50);
    EXPECT_EQ(entry.m_memMax, kMemMinUnset + 1);
    entry.setMemAcu(5 * MiB);
    EXPECT_EQ(entry.m_memAcuStr, QStringLiteral("5,00 MB"));

    entry.setProcessPath(QStringLiteral("/usr/lib/firefox/firefox-bin"));
    EXPECT_EQ(entry.m_processPath, QStringLiteral("/usr/lib/firefox/"));
    EXPECT_EQ(entry.m_exeName, QStringLiteral("firefox-bin"));
    entry.setProcessPath(QStringLiteral("[System Process]"));
    EXPECT_EQ(entry.m_processPath, QStringLiteral("[System Process]"));
    EXPECT_EQ(entry.m_exeName, QStringLiteral("Windows"));
}

TEST(MemProcessTest, PidListCleanFollowsItsWalk) {
    struct Case {
        QStringList in, out;
    } cases[] = {
        {{item("0", "a"), item("5", "b")}, {item("5", "b")}},
        {{item("5", "a"), item("0", "b"), item("7", "c")}, {item("5", "a"), item("7", "c")}},
        {{item("5", "a"), item("6", "a"), item("7", "b"), item("8", "a")},
         {item("5", "a"), item("7", "b")}},
        // The last item is never examined, nor the one moving into a deleted item's place.
        {{item("5", "a"), item("0", "b")}, {item("5", "a"), item("0", "b")}},
        {{item("0", "a"), item("0", "b"), item("5", "c")}, {item("0", "b"), item("5", "c")}},
    };
    for (const Case &c : cases) {
        TMemProcess entry;
        entry.m_listPid = c.in;
        TMemProcMan::pidListClean(entry);
        EXPECT_EQ(entry.m_listPid, c.out) << c.in.join(QLatin1Char('|')).toStdString();
    }
    TMemProcess entry;
    entry.m_listPid = {item("5", "Editor")};
    EXPECT_TRUE(TMemProcMan::inPidList(QStringLiteral("Editor"), entry));
    EXPECT_FALSE(TMemProcMan::inPidList(QStringLiteral("editor"), entry));
}

TEST_F(MonitorFixture, SamplesMatchByProgramThenPidThenNewUnlessTheTitleIsKnown) {
    list.add(common.makeSample(QStringLiteral("Editor - a.txt")));
    ASSERT_EQ(list.count(), 1);
    const TMemProcess &editor = *list.procs()[0];
    EXPECT_EQ(editor.m_processPid, 100);
    EXPECT_EQ(editor.m_exeName, QStringLiteral("editor"));
    EXPECT_EQ(editor.m_memAtu, 10 * MiB);

    // A second window of the same program joins its entry's PID list.
    list.add(common.makeSample(QStringLiteral("Editor - b.txt")));
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(TMemProcMan::inPidList(QStringLiteral("Editor - b.txt"), editor));

    list.add(common.makeSample(QStringLiteral("Viewer")));
    ASSERT_EQ(list.count(), 2);

    // Another program file with a known pid is that pid's entry.
    TMemProcess byPid;
    byPid.m_processName = QStringLiteral("Other");
    byPid.m_processPid = 100;
    byPid.m_ativo = true;
    byPid.setProcessPath(QStringLiteral("/opt/other/other"));
    byPid.setMemAtu(11 * MiB);
    list.add(byPid);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(editor.m_memAtu, 11 * MiB + 0); // pid 100 has no children

    // Unknown program and pid, known title: that title's entry.
    TMemProcess byName;
    byName.m_processName = QStringLiteral("Viewer");
    byName.m_processPid = 999;
    byName.setProcessPath(QStringLiteral("/opt/x/x"));
    byName.setMemAtu(1 * MiB);
    list.add(byName);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.procs()[1]->m_memAtu, 1 * MiB);

    // Nothing known: a new entry.
    byName.m_processName = QStringLiteral("Fresh");
    list.add(byName);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(common.m_count, 6);

    // A list that is off takes nothing.
    list.setAtivo(false);
    byName.m_processName = QStringLiteral("Later");
    list.add(byName);
    EXPECT_EQ(list.count(), 3);
}

TEST_F(MonitorFixture, AProgramsMemoryHoldsItsChildrenWhicheverWindowComesLast) {
    // A second process of the editor with a window of its own, and a helper of another file.
    procs.add(101, 100, "/usr/bin/editor", 5 * MiB);
    procs.add(102, 100, "/usr/lib/editor/spell", 1 * MiB);
    desk.add("Editor - janela filha", 101);
    ASSERT_TRUE(common.refreshTables());
    const QStringList children{QStringLiteral("101À5242880ÀeditorÀ/usr/bin/À"),
                               QStringLiteral("102À1048576ÀspellÀ/usr/lib/editor/À")};
    for (const char *last : {"Editor - a.txt", "Editor - janela filha", "Editor - a.txt"}) {
        list.add(common.makeSample(QString::fromUtf8(last)));
        ASSERT_EQ(list.count(), 1);
        const TMemProcess &editor = *list.procs()[0];
        EXPECT_EQ(editor.m_memAtu, 16 * MiB) << last;
        EXPECT_EQ(editor.m_memMax, 16 * MiB) << last;
        EXPECT_EQ(editor.m_processChildsList, children) << last;
    }
}

TEST_F(MonitorFixture, AWindowWithoutProcessIsTheUnknownProgramWithoutChildren) {
    desk.add("Remote window", 0);
    ASSERT_TRUE(common.refreshTables());
    TMemProcess sample = common.makeSample(QStringLiteral("Remote window"));
    list.add(sample);
    const TMemProcess &entry = *list.procs()[0];
    EXPECT_EQ(entry.m_processPath, QStringLiteral("c:\\Desconhecido\\"));
    EXPECT_EQ(entry.m_exeName, QStringLiteral("Desconhecido.j"));
    EXPECT_EQ(entry.m_memAtu, 0); // init (parent 0) is not its child
    EXPECT_TRUE(entry.m_processChildsList.isEmpty());
    // Two windows with the same title are the first one's process.
    desk.add("Viewer", 100);
    ASSERT_TRUE(common.refreshTables());
    EXPECT_EQ(common.getPid(QStringLiteral("Viewer")), 100);
}

TEST_F(MonitorFixture, GridRowsKeepASpareRowAndShowActivity) {
    list.add(common.makeSample(QStringLiteral("Editor - a.txt")));
    list.add(common.makeSample(QStringLiteral("Viewer")));
    showAll();
    ASSERT_EQ(grid.gridRowCount(), 4); // header, two programs, the spare row
    EXPECT_EQ(grid.rowCount(), 3);
    const int viewer = rowOf(QStringLiteral("Viewer"));
    ASSERT_EQ(viewer, 2);
    const QStringList expected{QStringLiteral("DQ"),
                               QStringLiteral("Viewer"),
                               QStringLiteral("viewer"),
                               QStringLiteral("/usr/bin/"),
                               QStringLiteral("200"),
                               QStringLiteral("20,00 MB"),
                               QStringLiteral("20,00 MB"),
                               QStringLiteral("20,00 MB"),
                               QStringLiteral("20,00 MB"),
                               QStringLiteral("2"),
                               QStringLiteral("Ativo - Modificado")};
    for (int c = 0; c < kProcGridColumns; ++c)
        EXPECT_EQ(grid.cell(viewer, c), expected[c]) << c;
    for (int c = 0; c < kProcGridColumns; ++c)
        EXPECT_TRUE(grid.cell(3, c).isEmpty());

    // Shown again: the same rows, and a settled program is no longer "Modificado".
    showAll();
    showAll();
    EXPECT_EQ(grid.gridRowCount(), 4);
    EXPECT_EQ(grid.cell(viewer, pgcAtivo), QStringLiteral("Ativo - Não Modificado"));
    // Showing a later row re-judges the earlier ones without losing their modified text.
    EXPECT_EQ(grid.cell(rowOf(QStringLiteral("Editor - a.txt")), pgcAtivo),
              QStringLiteral("Ativo - Não Modificado"));

    // Its window closes: the row turns inactive.
    desk.windows.erase(desk.windows.begin()); // "Viewer" was added last, topmost
    ASSERT_TRUE(common.refreshTables());
    showAll();
    EXPECT_TRUE(grid.cell(viewer, pgcAtivo).startsWith(QStringLiteral("Inativo - ")));
    EXPECT_FALSE(list.procs()[1]->m_ativo);
    EXPECT_TRUE(list.procs()[0]->m_ativo);

    grid.clear();
    EXPECT_EQ(grid.gridRowCount(), 2);
    EXPECT_TRUE(grid.cell(1, pgcProcName).isEmpty());
}

// Rows of the grid by their status column, as the user reads them.
std::pair<int, int> gridCounts(const TProcGridModel &grid) {
    int active = 0, inactive = 0;
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        const QString state = grid.cell(r, pgcAtivo);
        active += state.startsWith(QStringLiteral("Ativo - "));
        inactive += state.startsWith(QStringLiteral("Inativo - "));
    }
    return {active, inactive};
}

TEST_F(MonitorFixture, SummaryCountsWhatTheGridShows) {
    procs.add(300, 1, "/usr/bin/player", 5 * MiB);
    desk.add("Player", 300);
    ASSERT_TRUE(common.refreshTables());
    list.setIsMain(true);
    QSignalSpy done(&list, &TMemProcMan::passFinished);
    // The windows of each step, the rows then shown "Ativo" and "Inativo".
    struct Step {
        std::vector<const char *> closed;
        int active, inactive;
    } steps[] = {
        {{}, 3, 0}, // editor (two windows), viewer, player
        {{"Viewer"}, 2, 1},
        {{"Viewer", "Editor - a.txt"}, 2, 1}, // the editor still has a window
        {{"Viewer", "Editor - a.txt", "Editor - b.txt", "Player"}, 0, 3},
    };
    const auto all = desk.windows;
    for (const Step &step : steps) {
        SCOPED_TRACE(step.closed.size());
        desk.windows = all;
        for (const char *title : step.closed)
            std::erase_if(desk.windows, [&](const auto &w) { return w.title == title; });
        ASSERT_TRUE(list.startPass());
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
        const auto figures = done.takeFirst().at(0).value<TPassFigures>();
        list.setBlocked(true); // the start-up fill is over
        EXPECT_EQ(grid.gridRowCount(), 5);
        EXPECT_EQ(gridCounts(grid), std::make_pair(step.active, step.inactive));
        EXPECT_EQ(figures.countActive, step.active);
        EXPECT_EQ(figures.countInative, step.inactive);
    }
}

TEST_F(MonitorFixture, OurOwnEntryTakesTheMainWindowsTitleOnceItIsShown) {
    common.ownPid = 500;
    norva::platform::TWindowHandle mainWindow = norva::platform::kNoWindow; // not made yet
    common.ownWindowHook = [&] { return mainWindow; };
    procs.add(500, 1, "/opt/norva/norva-tools", 50 * MiB);
    // At start-up the splash is our only window.
    const auto splash = desk.add("Iniciando o Norva Tools", 500);
    list.setIsMain(true);
    QSignalSpy done(&list, &TMemProcMan::passFinished);
    auto pass = [&] {
        done.clear();
        return list.startPass() && waitFor([&] { return done.count() == 1; });
    };
    ASSERT_TRUE(pass());
    list.setBlocked(true);
    const int own = rowOf(QStringLiteral("Iniciando o Norva Tools"));
    ASSERT_GT(own, 0);

    // The splash goes; another program's window titled as ours is not ours.
    desk.closeWindow(splash);
    desk.add("Norva Tools", 100);
    ASSERT_TRUE(pass());
    EXPECT_EQ(grid.cell(own, pgcProcName), QStringLiteral("Iniciando o Norva Tools"));
    EXPECT_TRUE(grid.cell(own, pgcAtivo).startsWith(QStringLiteral("Inativo - ")));

    // Our main window is shown; its title follows the page it shows.
    mainWindow = desk.add("Norva Tools - Gerenciador principal", 500);
    for (const char *title : {"Norva Tools - Gerenciador principal", "Norva Tools - Resumo"}) {
        SCOPED_TRACE(title);
        desk.windows.front().title = title;
        ASSERT_TRUE(pass());
        EXPECT_EQ(rowOf(QString::fromUtf8(title)), own);
        EXPECT_TRUE(grid.cell(own, pgcAtivo).startsWith(QStringLiteral("Ativo - ")));
        EXPECT_EQ(grid.cell(own, pgcPid), QStringLiteral("500"));
        EXPECT_EQ(grid.gridRowCount(),
                  5); // editor, viewer, us and the spare row: no second own row
        const auto figures = done.takeFirst().at(0).value<TPassFigures>();
        EXPECT_EQ(figures.countActive, 3);
        EXPECT_EQ(figures.countInative, 0);
    }
}

TEST_F(MonitorFixture, WindowsWithoutAProcessKeepOneRowEach) {
    desk.add("xmessage", 0);
    desk.add("xeyes", 0);
    desk.add("Remote", 0);
    ASSERT_TRUE(common.refreshTables());
    list.setIsMain(true);
    QSignalSpy done(&list, &TMemProcMan::passFinished);
    ASSERT_TRUE(list.startPass());
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    list.setBlocked(true);
    ASSERT_EQ(grid.gridRowCount(), 7); // editor, viewer, three unknown windows, the spare row
    for (const char *title : {"xmessage", "xeyes", "Remote"}) {
        const int row = rowOf(QString::fromUtf8(title));
        ASSERT_GT(row, 0) << title;
        EXPECT_EQ(grid.cell(row, pgcFileName), QStringLiteral("Desconhecido.j"));
        EXPECT_TRUE(grid.cell(row, pgcAtivo).startsWith(QStringLiteral("Ativo - "))) << title;
    }

    // One of them closes: only its row turns inactive.
    std::erase_if(desk.windows, [](const auto &w) { return w.title == "xeyes"; });
    ASSERT_TRUE(list.startPass());
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    EXPECT_TRUE(grid.cell(rowOf(QStringLiteral("xeyes")), pgcAtivo)
                    .startsWith(QStringLiteral("Inativo - ")));
    EXPECT_TRUE(grid.cell(rowOf(QStringLiteral("xmessage")), pgcAtivo)
                    .startsWith(QStringLiteral("Ativo - ")));
    EXPECT_TRUE(grid.cell(rowOf(QStringLiteral("Remote")), pgcAtivo)
                    .startsWith(QStringLiteral("Ativo - ")));

    // A mark takes a new unknown window by its own title.
    TProcGridModel markGrid;
    TMemProcessCommon markCommon{procs, desk};
    markCommon.mainList = &list;
    TMemProcMan mark{&markGrid, &markCommon};
    mark.setAtivo(true);
    desk.add("xclock", 0);
    ASSERT_TRUE(markCommon.getWindowsList(mark));
    ASSERT_EQ(mark.count(), 1);
    EXPECT_EQ(mark.procs()[0]->m_processName, QStringLiteral("xclock"));
}

TEST_F(MonitorFixture, APassRunsOnceFromTheEventLoopAndReportsItsFigures) {
    list.setIsMain(true);
    QSignalSpy done(&list, &TMemProcMan::passFinished);
    ASSERT_TRUE(list.startPass());
    EXPECT_FALSE(list.startPass()); // never two at once
    EXPECT_EQ(common.m_threadsAll, 1);
    EXPECT_EQ(list.count(), 0); // nothing before the event loop
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(common.m_threadsAll, 0);
    EXPECT_EQ(list.count(), 2);
    const auto figures = done.takeFirst().at(0).value<TPassFigures>();
    EXPECT_TRUE(figures.isMain);
    EXPECT_EQ(figures.aliveTotal, 30 * MiB);
    EXPECT_EQ(grid.gridRowCount(), 4);

    // A blocked list re-shows its rows but takes no new program.
    list.setBlocked(true);
    procs.add(300, 1, "/usr/bin/late", 3 * MiB);
    desk.add("Late", 300);
    ASSERT_TRUE(list.startPass());
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    EXPECT_EQ(list.count(), 2);
}

TEST_F(MonitorFixture, AListFreedBeforeItsPassRunsEndsThePassUntouched) {
    TProcGridModel markGrid;
    auto *mark = new TMemProcMan(&markGrid);
    mark->setAtivo(true);
    QSignalSpy done(mark, &TMemProcMan::passFinished);
    ASSERT_TRUE(mark->startPass());
    delete mark;
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(markGrid.gridRowCount(), 2);

    // The closing flag stops a pass before it reads anything.
    bool closing = true;
    common.closingHook = [&] { return closing; };
    QSignalSpy mainDone(&list, &TMemProcMan::passFinished);
    ASSERT_TRUE(list.startPass());
    ASSERT_TRUE(waitFor([&] { return mainDone.count() == 1; }));
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(common.m_threadsAll, 0);
}

} // namespace
