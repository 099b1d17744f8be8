// The PID summary window over fake windows and processes: its list, the grid refresh, the two
// close buttons and the refresh timer.
#include "process/kill_man.h"
#include "process/ui/pid_resume_window.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using norva::platform::TDesktopWindow;
using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

// Counts the window table reads.
struct CountingDesktop : FakeDesktopWindows {
    // Each call adds one, so a test can compare the count before and after a refresh and prove
    // that one tick reads the window table exactly once.
    int reads = 0;
    std::vector<TDesktopWindow> topLevelWindows() override {
        ++reads;
        return FakeDesktopWindows::topLevelWindows();
    }
};

// A child of pid 1234 that shows in the list as "firefox (pid 1234)". Its memory figure, 52428800,
// is later used as a window title to prove that the number is never matched as a target.
const QString kFirefoxChild =
    childListItem(1234, 52428800, QStringLiteral("firefox"), QStringLiteral("/usr/lib/firefox/"));

// Builds an "Editor" entry from a pid list and a child list. The child count is kept equal to the
// size of the child list, so the two never disagree.
TMemProcess program(const QStringList &pidList, const QStringList &children = {}) {
    TMemProcess program;
    program.m_processName = QStringLiteral("Editor");
    program.m_listPid = pidList;
    program.m_processChildsList = children;
    program.m_processChilds = static_cast<int>(children.size());
    return program;
}

// One window over its own fakes and kill list.
struct PidResumeBench {
    // Members are built in the order they are declared, so procs, desk and dir exist before the
    // kill list takes them, and the kill list exists before the form that is given it.
    TFakeProcesses procs;
    CountingDesktop desk;
    QString dir = newTestDir(QStringLiteral("pid-resume"));
    TKillMan man{dir, procs, desk};
    TfrmPidResumeI form{man, desk, procs};

    // Changing the check state alone is enough to enable the close buttons and start the refresh
    // timer, with no tick needed, as the close-button test shows.
    void setChecked(int row, bool on = true) {
        form.m_pidList->item(row)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    QStringList texts() const {
        QStringList out;
        for (int i = 0; i < form.m_pidList->count(); ++i)
            out << form.m_pidList->item(i)->text();
        return out;
    }
    // Reads the three grid columns of a row: the title, then the two state columns that are
    // compared against kFound or kGone.
    QStringList row(int row) const {
        QStringList out;
        for (int c = 0; c < 3; ++c)
            out << form.m_processosGrid->item(row, c)->text();
        return out;
    }
    QString label() const { return form.m_selecionadosLabel->text(); }
    bool hasWindow(const std::string &title) const {
        for (const auto &w : desk.windows)
            if (w.title == title)
                return true;
        return false;
    }
    // A second kill list over the same directory, loaded from disk, shows what the first one
    // actually wrote rather than what it holds in memory.
    std::unique_ptr<TKillMan> reloaded() {
        auto other = std::make_unique<TKillMan>(dir, procs, desk);
        other->load();
        return other;
    }
};

// Every TEST_F gets a fresh bench. CloseOnceAndCloseAlways builds its own bench for each case
// instead, so each case starts with an empty kill list and directory.
struct PidResumeFixture : ::testing::Test, PidResumeBench {};

// The two state columns of a grid row: found and active, or not found and killed.
const QStringList kFound = {QStringLiteral("Encontrado"), QStringLiteral("Ativo")};
const QStringList kGone = {QStringLiteral("Não encontrado"), QStringLiteral("Killed")};

QStringList rowOf(const QString &title, const QStringList &state) {
    return QStringList{title} + state;
}

TEST_F(PidResumeFixture, ListsPidItemsThenChildrenFromACopyAndCountsTheChecked) {
    auto entry = std::make_unique<TMemProcess>(
        program({pidListItem(1000, QStringLiteral("Editor")),
                 // The separator inside a title does not cut it.
                 pidListItem(2000, QStringLiteral("À propos - <b>x</b>"))},
                {kFirefoxChild}));
    form.showFor(*entry, false);
    // Once the caller's entry is freed, the form still reports its name and its two pids, so
    // showFor must keep its own copy.
    entry.reset(); // the monitor may free its entry
    EXPECT_EQ(form.memProc().m_processName, QStringLiteral("Editor"));
    EXPECT_EQ(form.memProc().m_listPid.size(), 2);
    EXPECT_FALSE(form.isMain());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Resumo do PID"));
    EXPECT_EQ(form.m_pidListPages->tabText(0), QStringLiteral("Lista de processos"));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Editor"), QStringLiteral("À propos - <b>x</b>"),
                                    QStringLiteral("firefox (pid 1234)")}));
    EXPECT_EQ(label(), QStringLiteral("Selecionados-0"));
    EXPECT_EQ(form.m_selecionadosLabel->textFormat(), Qt::PlainText);

    // Only the item with this title has a window. Its row is therefore the one read as found at
    // the end.
    desk.add("À propos - <b>x</b>", 50);
    struct Case {
        std::vector<int> checked;
        const char *label;
    } cases[] = {{{1}, "Selecionados-1"}, {{}, "Selecionados-0"}, {{0, 1, 2}, "Selecionados-3"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        for (int i = 0; i < 3; ++i)
            setChecked(i, std::find(c.checked.begin(), c.checked.end(), i) != c.checked.end());
        // Calling the timer slot directly refreshes the grid and the "Selecionados-N" label at
        // once, without waiting a second for the timer.
        form.tmrProcessUpdTimer();
        EXPECT_EQ(label(), QString::fromUtf8(c.label));
        EXPECT_EQ(form.threadsAll(), 0);
    }
    // Row 0 belongs to the item checked in the first case. Grid rows are added when an item is
    // first checked and stay when it is unchecked, so the later checks of items 0 and 2 do not
    // take its place.
    EXPECT_EQ(row(0), rowOf(QStringLiteral("À propos - <b>x</b>"), kFound));
    EXPECT_EQ(form.m_processosGrid->horizontalHeaderItem(1)->text(), QStringLiteral("Encontrado"));
}

TEST_F(PidResumeFixture, CloseButtonsWaitForACheckChangeWhichStartsTheTimer) {
    desk.add("Editor", 50);
    form.showFor(
        program({pidListItem(1, QStringLiteral("Editor")), pidListItem(2, QStringLiteral("Mail"))}),
        true);
    EXPECT_TRUE(form.isMain());
    // With nothing checked, a refresh leaves both close buttons disabled and does not start the
    // timer.
    form.tmrProcessUpdTimer();
    EXPECT_FALSE(form.m_closeOneButton->isEnabled());
    EXPECT_FALSE(form.m_closeAlwaysButton->isEnabled());
    EXPECT_FALSE(form.m_processUpdTimer->isActive());

    // Checking one item enables both buttons and starts a 1000 ms timer. The label wait below then
    // passes on the timer's own ticks.
    setChecked(0);
    EXPECT_TRUE(form.m_closeOneButton->isEnabled());
    EXPECT_TRUE(form.m_closeAlwaysButton->isEnabled());
    ASSERT_TRUE(form.m_processUpdTimer->isActive());
    EXPECT_EQ(form.m_processUpdTimer->interval(), 1000);
    // The timer itself drives the refresh.
    EXPECT_TRUE(waitFor([&] { return label() == QStringLiteral("Selecionados-1"); }));
    // Unchecking does not disable the buttons again; only showing another program resets them.
    setChecked(0, false);
    EXPECT_TRUE(form.m_closeOneButton->isEnabled());

    // Another program: nothing of its list is checked yet.
    form.showFor(program({pidListItem(3, QStringLiteral("Other"))}), true);
    EXPECT_FALSE(form.m_closeOneButton->isEnabled());
    EXPECT_FALSE(form.m_closeAlwaysButton->isEnabled());
    EXPECT_EQ(label(), QStringLiteral("Selecionados-0"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Other")});
}

TEST_F(PidResumeFixture, ChildRowsFollowTheirProcessAndAreEndedByPid) {
    struct Case {
        const char *name;
        // When this is null, no process holds pid 1234, so the child is simply gone.
        const char *path;      // of the process now holding pid 1234; null: none
        const char *shortName; // the system's own name when the path cannot be read
        bool running;
    } cases[] = {
        {"same program", "/usr/lib/firefox/firefox", nullptr, true},
        {"no readable path", "", "firefox", true},
        {"pid reused by another program", "/bin/bash", nullptr, false},
        {"gone", nullptr, nullptr, false},
    };
    // A window titled like the child's memory figure: never a target.
    desk.add("52428800", 77);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fakes and the grid are emptied for each case, so a row or termination left by the
        // previous case cannot be counted here.
        procs.table.clear();
        procs.terminated.clear();
        form.m_processosGrid->setRowCount(0);
        if (c.path) {
            // The 77 passed here is the value expected next to 1234 in the termination record
            // below.
            auto &entry = procs.add(1234, 1, c.path, 1 << 20, 77);
            if (c.shortName)
                entry.name = c.shortName;
        }
        form.showFor(program({}, {kFirefoxChild}), true);
        setChecked(0);
        form.tmrProcessUpdTimer();
        ASSERT_EQ(form.m_processosGrid->rowCount(), 1);
        // Only a process whose path is the child's program, or whose own name is "firefox" when no
        // path can be read, counts as the child. A reused pid running /bin/bash reads as gone.
        EXPECT_EQ(row(0), rowOf(QStringLiteral("firefox (pid 1234)"), c.running ? kFound : kGone));

        // Closing once ends the child by pid, and only when it is running. The window titled with
        // the memory figure survives, and nothing enters the kill list.
        form.m_closeOneButton->click();
        EXPECT_EQ(procs.terminated.size(), c.running ? 1u : 0u);
        if (c.running) {
            EXPECT_EQ(procs.terminated[0], std::make_pair(1234L, std::uint64_t{77}));
        }
        EXPECT_TRUE(hasWindow("52428800"));
        EXPECT_EQ(man.count(), 0);
        // After the click, every case reads as gone on the next tick.
        form.tmrProcessUpdTimer();
        EXPECT_EQ(row(0), rowOf(QStringLiteral("firefox (pid 1234)"), kGone));
    }
}

TEST_F(PidResumeFixture, OneRowPerItemReJudgedAtEveryTickFromOneTableRead) {
    const auto editor = desk.add("Editor", 50);
    desk.add("Mail", 51);
    procs.add(1234, 1, "/usr/lib/firefox/firefox", 1 << 20, 77);
    form.showFor(
        program({pidListItem(1, QStringLiteral("Editor")), pidListItem(2, QStringLiteral("Mail"))},
                {kFirefoxChild}),
        true);
    for (int i = 0; i < 3; ++i)
        setChecked(i);
    // However many items are checked, each tick takes one window-table read and one process
    // snapshot; the rows are judged from those.
    for (int tick = 0; tick < 3; ++tick) {
        const int reads = desk.reads;
        const int snapshots = procs.snapshots;
        form.tmrProcessUpdTimer();
        EXPECT_EQ(desk.reads, reads + 1);
        EXPECT_EQ(procs.snapshots, snapshots + 1);
    }
    ASSERT_EQ(form.m_processosGrid->rowCount(), 3);
    EXPECT_EQ(row(0), rowOf(QStringLiteral("Editor"), kFound));
    EXPECT_EQ(row(1), rowOf(QStringLiteral("Mail"), kFound));
    EXPECT_EQ(row(2), rowOf(QStringLiteral("firefox (pid 1234)"), kFound));

    // The window goes, and comes back; the row, unchecked, is still followed.
    desk.closeWindow(editor);
    setChecked(0, false);
    // The unchecked row stays in the grid, and this tick judges it as gone because its window is
    // closed.
    form.tmrProcessUpdTimer();
    ASSERT_EQ(form.m_processosGrid->rowCount(), 3);
    EXPECT_EQ(row(0), rowOf(QStringLiteral("Editor"), kGone));
    EXPECT_EQ(row(1), rowOf(QStringLiteral("Mail"), kFound));
    desk.add("Editor", 52);
    // The new window has a different identifier, 52, yet the row is found again, so rows are
    // matched by title.
    form.tmrProcessUpdTimer();
    EXPECT_EQ(row(0), rowOf(QStringLiteral("Editor"), kFound));

    // Opened for another program: the grid keeps its rows and adds only what is new.
    form.showFor(
        program({pidListItem(9, QStringLiteral("Mail")), pidListItem(9, QStringLiteral("Gone"))}),
        true);
    setChecked(0);
    setChecked(1);
    // Both new items share pid 9. "Mail" already has a row, so only "Gone" is appended, as row 3,
    // and it reads as gone because it has no window.
    form.tmrProcessUpdTimer();
    ASSERT_EQ(form.m_processosGrid->rowCount(), 4);
    EXPECT_EQ(row(3), rowOf(QStringLiteral("Gone"), kGone));
}

TEST_F(PidResumeFixture, CloseOnceAndCloseAlways) {
    struct Case {
        const char *name;
        bool always;
    } cases[] = {{"Fechar uma vez", false}, {"Fechar sempre", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PidResumeBench b;
        b.desk.add("Editor", 50);
        // Item 3 has an empty title. This untitled window must survive both clicks, because an
        // empty title matches nothing.
        b.desk.add("", 51); // untitled: matches no item
        b.form.showFor(program({pidListItem(1, QStringLiteral("Editor")),
                                pidListItem(2, QStringLiteral("Gone")), pidListItem(3, {})}),
                       true);
        for (int i = 0; i < 3; ++i)
            b.setChecked(i);
        QPushButton *button = c.always ? b.form.m_closeAlwaysButton : b.form.m_closeOneButton;

        // A second click closes a window that reopened under the same title, whether or not the
        // title was registered.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "first" : "the window came back");
            button->click();
            ASSERT_EQ(b.desk.windows.size(), 1u);
            EXPECT_EQ(b.desk.windows[0].title, "");
            b.desk.add("Editor", 52);
        }
        // Both buttons put "Editor" in the kill list as killed, but only "close always" registers
        // it. "Gone", which had no window, enters the list only with "close always", and an empty
        // title never enters it.
        ASSERT_GE(b.man.findOnMan(QStringLiteral("Editor")), 0);
        EXPECT_EQ(b.man.procAtu()->registrar(), c.always);
        EXPECT_EQ(b.man.procAtu()->status(), kKillStatusKilled);
        EXPECT_EQ(b.man.findOnMan(QStringLiteral("Gone")) >= 0, c.always);
        EXPECT_EQ(b.man.findOnMan(QString()), -1);

        // Saved at once: nothing waits for "Sair".
        const auto reloaded = b.reloaded();
        QStringList stored;
        for (const auto &entry : reloaded->procs())
            stored << entry->process();
        // Closing once stores nothing. Closing always writes both registered titles to disk at
        // once, in item order.
        EXPECT_EQ(stored, c.always ? (QStringList{QStringLiteral("Editor"), QStringLiteral("Gone")})
                                   : QStringList{});
    }
}

TEST_F(PidResumeFixture, RefreshTimerStopsHoweverTheWindowCloses) {
    enum Means { Sair, Close, HeaderX, Hide };
    struct Case {
        const char *name;
        Means means;
    } cases[] = {{"Sair", Sair}, {"close", Close}, {"header X", HeaderX}, {"hide", Hide}};
    // This entry is registered but not saved. In the Sair case, the reload below finds it at index
    // 0, so Sair writes the kill list.
    man.add(QStringLiteral("Kept"), {}, {}, true); // registered, not yet saved
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form.showFor(program({pidListItem(1, QStringLiteral("Editor"))}), true);
        setChecked(0);
        ASSERT_TRUE(form.m_processUpdTimer->isActive());
        // Clicking Sair, closing, clicking the header X and hiding the window must all stop the
        // refresh timer.
        switch (c.means) {
        case Sair:
            form.m_pidOKButton->click();
            break;
        case Close:
            form.close();
            break;
        case HeaderX:
            form.m_topBasicFrame->m_closeFormButton->click();
            break;
        case Hide:
            form.hide();
            break;
        }
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.m_processUpdTimer->isActive());
        if (c.means == Sair) {
            EXPECT_EQ(reloaded()->findOnMan(QStringLiteral("Kept")), 0);
        }
    }
}

} // namespace
