// The kill list over fake processes and windows: lookups, program kills, the store and the pass.
#include "core/log.h"
#include "core/settings_document.h"
#include "process/kill_man.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"
#include "support/wait.h"

#include "platform/process_identity.h"

#include <QFile>

#include <gtest/gtest.h>

using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

// The fake process table and fake window list are handed to TKillMan, so every kill, close and
// minimize is recorded instead of touching the real system. Each fixture gets its own store
// folder.
struct KillManFixture : ::testing::Test {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    QString dir = newTestDir(QStringLiteral("kill"));
    std::unique_ptr<TKillMan> man = std::make_unique<TKillMan>(dir, procs, desk);

    // Returns the pids in the order the manager asked the fake table to terminate them. The first
    // of each terminated pair is the pid.
    std::vector<long> ended() const {
        std::vector<long> out;
        for (const auto &t : procs.terminated)
            out.push_back(t.first);
        return out;
    }
    // Reads the store file written by save. It returns an empty string when the file cannot be
    // opened, so contains checks then fail.
    QString fileText() const {
        QFile f(dir + QStringLiteral("/ProcessToKill.iniEx"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A second manager on the same folder and fakes loads the file, which shows only what save
    // actually wrote.
    std::unique_ptr<TKillMan> reloaded() {
        auto other = std::make_unique<TKillMan>(dir, procs, desk);
        other->load();
        return other;
    }
};

// add returns the entry's index. Adding a match already in the list returns the same index and
// makes it current without adding a copy. A trailing slash on the folder still maps to entry 1, so
// the count stays at 2.
TEST_F(KillManFixture, AddFindAndStatusKeepKindsApart) {
    EXPECT_EQ(man->add(QStringLiteral("Editor"), {}, {}), 0);
    EXPECT_EQ(man->add({}, QStringLiteral("/opt/ed"), QStringLiteral("Editor")), 1);
    EXPECT_EQ(man->procAtu()->process(), kKillNoTitle);
    EXPECT_EQ(man->add(QStringLiteral("Editor"), {}, {}), 0); // no second copy
    EXPECT_EQ(man->index(), 0);
    EXPECT_EQ(man->add({}, QStringLiteral("/opt/ed/"), QStringLiteral("Editor")), 1);
    EXPECT_EQ(man->count(), 2);

    struct Case {
        const char *name, *path, *exe;
        int index;
        QString status;
    } cases[] = {
        {"Editor", "", "", 0, kKillStatusAtivo},
        {"editor", "", "", -1, kKillStatusUnknown}, // case-sensitive
        {"None", "", "", -1, kKillStatusUnknown},   // a program entry is never a title
        {"", "/opt/ed", "Editor", 1, kKillStatusAtivo},
        {"", "/opt/ed/", "Editor", 1, kKillStatusAtivo},
        {"", "/opt", "ed/Editor", 1, kKillStatusAtivo}, // joined text is what compares
        {"", "/opt/ed", "editor", -1, kKillStatusUnknown},
        {"", "/other", "Editor", -1, kKillStatusUnknown},
    };
    // Each row checks both lookup and status. A row with an empty path uses the title lookup;
    // otherwise the folder and name lookup is used. The row with /opt plus ed/Editor finds entry 1
    // because folder and name are compared joined.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.path + "|" + c.exe);
        const QString path = QString::fromUtf8(c.path);
        const int found = path.isEmpty() ? man->findOnMan(QString::fromUtf8(c.name))
                                         : man->findOnMan(path, QString::fromUtf8(c.exe));
        EXPECT_EQ(found, c.index);
        EXPECT_EQ(man->getStatus(QString::fromUtf8(c.name), path, QString::fromUtf8(c.exe)),
                  c.status);
    }
}

// Changes to procAtu do not reach the list until update, and update writes back only the current
// entry. A is changed and B keeps its active status.
TEST_F(KillManFixture, UpdateWritesTheCurrentEntryBack) {
    man->add(QStringLiteral("A"), {}, {});
    man->add(QStringLiteral("B"), {}, {});
    man->findOnMan(QStringLiteral("A"));
    man->procAtu()->setStatus(kKillStatusFalha);
    EXPECT_EQ(man->procs()[0]->status(), kKillStatusAtivo); // a working copy until update
    man->update();
    EXPECT_EQ(man->getStatus(QStringLiteral("A"), {}, {}), kKillStatusFalha);
    EXPECT_EQ(man->getStatus(QStringLiteral("B"), {}, {}), kKillStatusAtivo);
}

TEST_F(KillManFixture, KillExeEndsInstancesByFileName) {
    struct Case {
        const char *name;
        bool listed, todos;
        std::vector<long> ended;
    } cases[] = {
        {"unlisted, first only: every instance", false, false, {10, 12, 13}},
        {"unlisted, all", false, true, {10, 12, 13}},
        {"listed, first only", true, false, {10}},
        {"listed, all", true, true, {10, 12, 13}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TFakeProcesses p;
        p.add(1, 0, "/sbin/init", 0);
        p.add(10, 1, "/opt/app/Prog.exe", 0);
        p.add(11, 1, "/usr/bin/other", 0);
        p.add(12, 1, "/elsewhere/PROG.EXE", 0); // the folder takes no part
        p.add(13, 1, "/opt/app/prog.exe", 0);
        TKillMan m(dir, p, desk);
        if (c.listed)
            m.add({}, QStringLiteral("/opt/app/"), QStringLiteral("Prog.exe"));
        // A title entry is present in every case to show that it plays no part in killExe.
        m.add(QStringLiteral("Outro"), {}, {});
        EXPECT_EQ(m.killExe(QStringLiteral("/opt/app/Prog.exe"), c.todos),
                  static_cast<int>(c.ended.size()));
        std::vector<long> ended;
        for (const auto &t : p.terminated)
            ended.push_back(t.first);
        EXPECT_EQ(ended, c.ended);
        if (c.listed) {
            EXPECT_EQ(m.getStatus({}, QStringLiteral("/opt/app"), QStringLiteral("Prog.exe")),
                      kKillStatusKilled);
        }
    }
}

// Our own pid 20 is refused and the denied pid 21 is skipped, so the walk reaches pid 22. That
// gives one kill even though only the first instance was asked for.
TEST_F(KillManFixture, KillExeWalksOnPastRefusedAndDeniedProcesses) {
    procs.ownPid = 20;
    procs.add(20, 1, "/opt/app/prog", 0); // ourselves: refused
    procs.add(21, 1, "/opt/app/prog", 0);
    procs.add(22, 1, "/opt/app/prog", 0);
    procs.deniedPids = {21};
    man->add({}, QStringLiteral("/opt/app"), QStringLiteral("prog"));
    EXPECT_EQ(man->killExe(QStringLiteral("/opt/app/prog"), false), 1);
    EXPECT_EQ(ended(), std::vector<long>{22});
    // A program entry with no matching process reports that nothing was sent.
    EXPECT_TRUE(man->killOne({}, QStringLiteral("/opt/app"), QStringLiteral("nothing")) == false);
}

// Rows are traced from the expectations. With all instances and pid 5 not explorer, nothing ends.
// With all instances and pid 5 explorer, only 5 ends and 6 and 7 are left. With first only and a
// listed entry, 6 ends. With first only and no listed entry, 6 and 7 both end, since an unlisted
// program ends every instance.
TEST_F(KillManFixture, AllInstancesOfTheShellStopAfterTheFirstSnapshotEntry) {
    struct Case {
        bool explorerFirst, todos, listed;
        std::vector<long> ended;
    } cases[] = {{false, true, true, {}},
                 {true, true, false, {5}},
                 {false, false, true, {6}},
                 {false, false, false, {6, 7}}};
    for (const Case &c : cases) {
        TFakeProcesses p;
        if (c.explorerFirst)
            p.add(5, 0, "/win/explorer.exe", 0);
        else
            p.add(5, 0, "/win/idle", 0);
        p.add(6, 1, "/win/Explorer.exe", 0);
        p.add(7, 1, "/win/explorer.exe", 0);
        TKillMan m(dir, p, desk);
        if (c.listed)
            m.add({}, QStringLiteral("/win"), QStringLiteral("EXPLORER.EXE"));
        m.killExe(QStringLiteral("/win/EXPLORER.EXE"), c.todos);
        std::vector<long> ended;
        for (const auto &t : p.terminated)
            ended.push_back(t.first);
        EXPECT_EQ(ended, c.ended) << c.explorerFirst << c.todos << c.listed;
    }
}

// Title closing ignores case and accepts part of a title. An empty or absent title returns false.
// The second call closes "Minha Calculadora" because it contains "Calculadora".
TEST_F(KillManFixture, KillOneSaysWhetherACloseWasSent) {
    desk.add("Calculadora - Exata", 50);
    desk.add("Minha Calculadora", 51);
    EXPECT_FALSE(man->killOne(QStringLiteral("Ausente"), {}, {}));
    EXPECT_FALSE(man->killOne(QString(), {}, {}));
    EXPECT_TRUE(man->killOne(QStringLiteral("calculadora - exata"), {}, {}));
    ASSERT_EQ(desk.windows.size(), 1u);
    EXPECT_TRUE(man->killOne(QStringLiteral("Calculadora"), {}, {})); // partial title
    EXPECT_TRUE(desk.windows.empty());
}

// Minimize and restore need the whole title. "Planilha antiga", the newest window at the front of
// the list, stays untouched. The test also expects true when no window has the title.
TEST_F(KillManFixture, MinimizeAndRestoreByExactTitle) {
    const auto w = desk.add("Planilha", 60);
    desk.add("Planilha antiga", 61);
    EXPECT_TRUE(man->killMinimize(QStringLiteral("Planilha"), {}, {}));
    EXPECT_TRUE(desk.windows.front().minimized == false); // the newest, on top, is not it
    EXPECT_TRUE(std::any_of(desk.windows.begin(), desk.windows.end(),
                            [&](const auto &x) { return x.handle == w && x.minimized; }));
    EXPECT_TRUE(man->killRestore(QStringLiteral("Planilha"), {}, {}));
    EXPECT_TRUE(std::none_of(desk.windows.begin(), desk.windows.end(),
                             [](const auto &x) { return x.minimized; }));
    EXPECT_TRUE(man->killMinimize(QStringLiteral("Ausente"), {}, {}));
}

// The title holds quotes, tags and an equals sign to prove they are escaped on write and read back
// unchanged. The KillAll flag survives per entry. Entries read from the file come back as stored.
// Clearing registrar on one entry, then update and save, removes it from the file.
TEST_F(KillManFixture, StoreRoundTripKeepsKindsFlagsAndEscapedTitles) {
    const QString odd = QStringLiteral("Relatório \"final\" <b>x</b> a=b");
    man->add(odd, {}, {}, true);
    man->procAtu()->setKillAll(false);
    man->update();
    man->add({}, QStringLiteral("/opt/app"), QStringLiteral("prog"), true);
    man->procAtu()->setKillAll(true);
    man->update();
    man->add(QStringLiteral("Não guardado"), {}, {}); // not stored
    ASSERT_TRUE(man->save());
    EXPECT_FALSE(fileText().contains(QStringLiteral("Não guardado")));

    auto back = reloaded();
    ASSERT_EQ(back->count(), 2);
    ASSERT_EQ(back->findOnMan(odd), 0);
    EXPECT_FALSE(back->procAtu()->killAll());
    EXPECT_TRUE(back->procAtu()->registrar()); // read entries count as stored
    ASSERT_EQ(back->findOnMan(QStringLiteral("/opt/app"), QStringLiteral("prog")), 1);
    EXPECT_TRUE(back->procAtu()->killAll());
    EXPECT_EQ(back->procAtu()->process(), kKillNoTitle);

    // Deleting one and saving removes it from the file.
    back->findOnMan(odd);
    back->procAtu()->setRegistrar(false);
    back->update();
    ASSERT_TRUE(back->save());
    auto again = reloaded();
    EXPECT_EQ(again->count(), 1);
    EXPECT_EQ(again->findOnMan(odd), -1);
}

// Two headers are written straight through TIniManager. The one with a KillBy value other than the
// title kind loads as a program entry, split after its last backslash. A missing KillAll is read
// as true. The header without KillBy is found as a title entry, and its KillAlways value false is
// kept.
TEST_F(KillManFixture, LoadReadsEveryHeaderAndAnyOtherKillByAsAProgram) {
    TIniManager doc(dir, QStringLiteral("ProcessToKill"), QStringLiteral(".iniEx"));
    doc.writeKey(QStringLiteral("Qualquer"), QStringLiteral("KillBy"), QStringLiteral("Outro"),
                 ktString, QStringLiteral("C:\\Apps\\tool.exe"));
    doc.writeKey(QStringLiteral("Qualquer"), QStringLiteral("KillAlways"), false, ktBool,
                 QStringLiteral("Janela"));
    ASSERT_TRUE(doc.save(QStringLiteral("x")));
    man = std::make_unique<TKillMan>(dir, procs, desk); // opens the file just written
    man->load();
    ASSERT_EQ(man->count(), 2);
    ASSERT_EQ(man->findOnMan(QStringLiteral("C:\\Apps\\"), QStringLiteral("tool.exe")), 0);
    EXPECT_TRUE(man->procAtu()->killAll()); // default "True"
    ASSERT_EQ(man->findOnMan(QStringLiteral("Janela")), 1);
    EXPECT_FALSE(man->procAtu()->killAlays());
}

// Saving an empty list still produces a file with the "To Kill" text, and a pass over an empty
// list terminates nothing.
TEST_F(KillManFixture, EmptyListSaveStillWritesTheDocument) {
    ASSERT_TRUE(man->save());
    EXPECT_TRUE(fileText().contains(QStringLiteral("To Kill")));
    man->killPass();
    EXPECT_TRUE(procs.terminated.empty());
}

// One pass closes "JANELA CHATA" because title matching ignores case. It leaves the unstored
// "Apagada" window and the "None" window alone. It ends both copies of the all-instances program,
// 30 and 31, but only one copy, 32, of the other. The second pass closes the reopened title and
// ends 33.
TEST_F(KillManFixture, PassClosesTitlesEveryTimeAndEnforcesPrograms) {
    man->add(QStringLiteral("Janela Chata"), {}, {}, true);
    man->add({}, QStringLiteral("/opt/a"), QStringLiteral("todos"), true); // KillAll from add: off
    man->procAtu()->setKillAll(true);
    man->update();
    man->add({}, QStringLiteral("/opt/a"), QStringLiteral("um"), true);
    man->add(QStringLiteral("Apagada"), {}, {}); // not stored: left alone
    desk.add("None", 70);
    desk.add("Apagada", 71);
    desk.add("JANELA CHATA", 72);
    procs.add(30, 1, "/opt/a/todos", 0);
    procs.add(31, 1, "/opt/a/todos", 0);
    procs.add(32, 1, "/opt/a/um", 0);
    procs.add(33, 1, "/opt/a/um", 0);

    man->killPass();
    std::vector<std::string> titles;
    for (const auto &w : desk.windows)
        titles.push_back(w.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Apagada", "None"}));
    EXPECT_EQ(ended(), (std::vector<long>{30, 31, 32}));

    desk.add("Janela Chata", 73); // reopened: closed again
    man->killPass();
    EXPECT_EQ(desk.windows.size(), 2u);
    EXPECT_EQ(ended(), (std::vector<long>{30, 31, 32, 33}));
}

TEST_F(KillManFixture, ProgramEntriesEndOnlyOurUsersCopiesInTheirFolder) {
    const long us = norva::platform::currentUserId();
    // A uid different from ours is picked, whichever of the two values we happen to have.
    const long other = us == 65534 ? 1000 : 65534;
    man->add({}, QStringLiteral("/opt/a"), QStringLiteral("prog"), true);
    man->procAtu()->setKillAll(true);
    man->update();
    struct Case {
        long pid;
        const char *path;
        long uid;
        bool ended;
    } cases[] = {
        {40, "/opt/a/prog", us, true},
        {41, "/opt/a/prog", other, false},                         // another user's copy
        {42, "/opt/a/prog", norva::platform::kUnknownUser, false}, // owner unreadable
        {43, "/home/x/bin/prog", us, false},                       // same name, other folder
        {44, "prog", us, true},                                    // path unknown: the name decides
        {45, "/opt/a/prog", us, false},                            // refused by the system
    };
    for (const Case &c : cases)
        procs.add(c.pid, 1, c.path, 0).uid = c.uid;
    // The fixture table starts empty, so entry 4 is pid 44. Clearing its path leaves only the file
    // name to decide the match.
    procs.table[4].path.clear();
    procs.deniedPids = {45};

    // The log is cleared first so the count below covers only these three passes.
    clearPendingLog();
    for (int pass = 0; pass < 3; ++pass)
        man->killPass();
    std::vector<long> expected;
    for (const Case &c : cases)
        if (c.ended)
            expected.push_back(c.pid);
    EXPECT_EQ(ended(), expected);
    // The refusal is said once, not at every pass.
    const QStringList refusals =
        pendingLogLines().filter(QStringLiteral("Sem permissão para encerrar /opt/a/prog"));
    ASSERT_EQ(refusals.size(), 1) << pendingLogLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(refusals[0].contains(QStringLiteral("processo 45")));
    clearPendingLog();
}

// Two runs are started back to back and both are counted until they finish. The window added after
// starting must still be closed within 2 s.
TEST_F(KillManFixture, RunsEndAndQueuedPassesStopOnceCancelled) {
    man->add(QStringLiteral("Alvo"), {}, {}, true);
    man->startKillRun();
    man->startKillRun();
    EXPECT_EQ(man->threadCount(), 2);
    desk.add("Alvo", 80); // opened between the direct pass and the queued one
    ASSERT_TRUE(waitFor([&] { return man->threadCount() == 0; }, 2000));
    EXPECT_TRUE(desk.windows.empty());

    man->startKillRun();
    desk.add("Alvo", 81);
    // After cancelWork the run ends without closing window 81, so exactly one window is left.
    man->cancelWork();
    ASSERT_TRUE(waitFor([&] { return man->threadCount() == 0; }, 2000));
    EXPECT_EQ(desk.windows.size(), 1u);
}

} // namespace
