// Work groups over fake processes and windows: identities, the stored file and the commands.
#include "core/settings_document.h"
#include "process/kill_group.h"
#include "process/kill_group_countdown.h"
#include "process/ui/work_group_opener.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::ReadOnlyFolder;
using norva::test::testDataDir;
using norva::test::TFakeProcesses;

namespace {

// Counts how often the window table is read.
struct CountingDesktop : FakeDesktopWindows {
    // Incremented on each read of the window table, so tests can check how many reads a command
    // makes.
    int reads = 0;
    std::vector<norva::platform::TDesktopWindow> topLevelWindows() override {
        ++reads;
        return FakeDesktopWindows::topLevelWindows();
    }
    // Reads the base's window list directly, so it does not add to reads; an unknown title also
    // gives false.
    bool minimized(const std::string &title) const {
        for (const auto &w : windows)
            if (w.title == title)
                return w.minimized;
        return false;
    }
    // A window counts as open while it is in the list; closing it removes it, as the tests below
    // rely on.
    bool open(const std::string &title) const {
        for (const auto &w : windows)
            if (w.title == title)
                return true;
        return false;
    }
};

// A window item has a title only; folder and file name stay empty.
TKillProcess windowItem(const char *title) {
    return TKillProcess(QString::fromUtf8(title), QString(), QString());
}

// A program item has folder and file name and no title; killAll decides between ending one
// instance and all of them.
TKillProcess programItem(const char *folder, const char *exe, bool killAll = false) {
    TKillProcess item(QString(), QString::fromUtf8(folder), QString::fromUtf8(exe));
    item.setKillAll(killAll);
    return item;
}

QByteArray readFile(const QString &path) {
    QFile f(path);
    // An unreadable file gives an empty array, which the golden test's isEmpty check turns into a
    // failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets fresh fake process and window tables and a new folder; killMan and man are built
// on these fakes, so they must be declared after them, as member initialisers run in declaration
// order.
struct KillGroupFixture : ::testing::Test {
    TFakeProcesses procs;
    CountingDesktop desk;
    QString dir = newTestDir(QStringLiteral("groups"));
    TKillMan killMan{dir, procs, desk};
    QStringList opened;
    std::unique_ptr<TKillGroupMan> man = make();

    // Builds another manager on the same folder and file, so it reads whatever the first one
    // saved; its opener only records each link and reports success.
    std::unique_ptr<TKillGroupMan> make() {
        return std::make_unique<TKillGroupMan>(dir, kGroupsFileName, killMan,
                                               [this](const QString &link) {
                                                   opened.append(link);
                                                   return true;
                                               });
    }
    // Assumed to be the file the manager writes for kGroupsFileName; the golden test compares it
    // byte for byte.
    QString file() const { return dir + QStringLiteral("/KillGroups.iniEx"); }
    // Pids in the order the fake table saw them terminated.
    std::vector<long> ended() const {
        std::vector<long> out;
        for (const auto &t : procs.terminated)
            out.push_back(t.first);
        return out;
    }
};

TEST_F(KillGroupFixture, ItemIdentityFoldsCaseAndKeepsKindsApart) {
    TKillGroup group(QStringLiteral("Work"));
    // itemAdd returns the new item's index and makes it the current item, which the next two
    // checks read.
    EXPECT_EQ(group.itemAdd(QStringLiteral("Editor"), {}, {}, false), 0);
    EXPECT_EQ(group.itemAdd({}, QStringLiteral("/opt/ed"), QStringLiteral("ed"), true), 1);
    // A program item stores the no-title marker in place of a title, so no window lookup can hit
    // it by name.
    EXPECT_EQ(group.itemAtu()->process(), kKillNoTitle);
    EXPECT_TRUE(group.itemAtu()->killAll());

    struct Case {
        const char *title, *path, *exe;
        int index;
    } cases[] = {
        {"Editor", "", "", 0},    {"EDITOR", "", "", 0}, // one stored header either way
        {"Edit", "", "", -1},     {"None", "", "", -1},  // a program item is never a title
        {"", "/opt/ed", "ed", 1}, {"", "/opt/ed/", "ED", 1}, {"", "/opt", "ed", -1},
    };
    // Each case is looked up first and then added; adding a hit returns the existing index without
    // a second copy.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + "|" + c.path + "|" + c.exe);
        EXPECT_EQ(group.itemFind(QString::fromUtf8(c.title), QString::fromUtf8(c.path),
                                 QString::fromUtf8(c.exe)),
                  c.index);
        EXPECT_EQ(group.itemAdd(QString::fromUtf8(c.title), QString::fromUtf8(c.path),
                                QString::fromUtf8(c.exe), false) >= 0,
                  true);
    }
    // The two misses above ("Edit", "None", "/opt/ed") were added; the hits changed nothing.
    EXPECT_EQ(group.count(), 5);
    // Adding the program item again with killAll false left the stored KillAll set.
    EXPECT_TRUE(group.itens()[1]->killAll());

    // A removed item is found; adding it again brings it back.
    group.itens()[0]->setRegistrar(false);
    // A removed item is still found by itemFind, but registered() leaves it out: 4 of the 5 items.
    EXPECT_EQ(group.itemFind(QStringLiteral("editor"), {}, {}), 0);
    EXPECT_EQ(group.registered().size(), 4u);
    // Adding it again returns the same index and counts it as registered again.
    EXPECT_EQ(group.itemAdd(QStringLiteral("editor"), {}, {}, false), 0);
    EXPECT_EQ(group.registered().size(), 5u);
}

TEST_F(KillGroupFixture, GroupNamesFoldCaseAndRemovedNamesStayTaken) {
    EXPECT_EQ(man->groupAdd(QStringLiteral("Work")), 0);
    // A name differing only in case returns the existing index 0 and adds nothing.
    EXPECT_EQ(man->groupAdd(QStringLiteral("work")), 0);
    EXPECT_EQ(man->groupAdd(QStringLiteral("Play")), 1);
    EXPECT_EQ(man->count(), 2);
    EXPECT_EQ(man->groupFind(QStringLiteral("WORK")), 0);
    // The first spelling is kept as the group's name.
    EXPECT_EQ(man->groupAtu()->groupName(), QStringLiteral("Work"));
    // Removing by a differently cased name also works.
    man->groupDel(QStringLiteral("play"));

    struct Case {
        const char *name;
        bool live, free;
    } cases[] = {
        {"Work", true, false},  {"wORK", true, false}, {"Play", false, false},
        {"Other", false, true}, {"", false, false},    {"  ", false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(man->liveGroup(name) != nullptr, c.live);
        EXPECT_EQ(man->nameFree(name), c.free);
    }
    // groupNames lists live groups only.
    EXPECT_EQ(man->groupNames(), QStringList{QStringLiteral("Work")});
}

TEST_F(KillGroupFixture, AddGroupChecksTheNameForItsMode) {
    const std::vector<TKillProcess> items{windowItem("Editor"), programItem("/opt/ed", "ed", true)};
    struct Case {
        const char *name;
        bool replace, ok;
    } cases[] = {
        {"", false, false},    {"   ", false, false},  {"Work", true, false}, // not there yet
        {"Work", false, true}, {"WORK", false, false},                        // taken
        {"work", true, true},  {"Gone", false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.replace ? " replace" : " new"));
        QString error;
        EXPECT_EQ(man->addGroup(QString::fromUtf8(c.name), c.replace, items, &error), c.ok);
        // On failure the error is kGroupNameInvalid; on success it stays empty.
        EXPECT_EQ(error, c.ok ? QString() : kGroupNameInvalid);
        if (c.ok) { // the group just added is current
            EXPECT_TRUE(sameName(man->groupAtu()->groupName(), QString::fromUtf8(c.name)));
        }
    }
    man->groupDel(QStringLiteral("Gone"));
    QString error;
    // A removed name can be neither replaced nor added again.
    EXPECT_FALSE(man->addGroup(QStringLiteral("Gone"), true, items, &error));
    EXPECT_FALSE(man->addGroup(QStringLiteral("gone"), false, items, &error));
    EXPECT_EQ(man->groupNames(), QStringList{QStringLiteral("Work")});
    const TKillGroup &work = *man->liveGroup(QStringLiteral("Work"));
    // Replacing with the same items matched the existing ones, so the count stays 2.
    ASSERT_EQ(work.count(), 2); // the replace added nothing twice
    EXPECT_TRUE(work.itens()[1]->killAll());
}

// Two groups as the manager builds them, in the file they make.
void fillGolden(TKillGroupMan &man) {
    // "Trabalho" gets a window item and a program item with KillAll; "Jogos" gets no link, so it
    // stays not openable.
    ASSERT_TRUE(man.addGroup(
        QStringLiteral("Trabalho"), false,
        {windowItem("Planilha - Contas"), programItem("/opt/editor", "editor", true)}));
    // The link ends in '/', which the load below reads back as link type FOLDER.
    ASSERT_TRUE(man.setItemLink(QStringLiteral("Trabalho"), windowItem("Planilha - Contas"),
                                QStringLiteral("/home/ana/Documentos/")));
    ASSERT_TRUE(man.addGroup(QStringLiteral("Jogos"), false,
                             {programItem("/usr/games/", "xjogo"), windowItem("Placar")}));
}

TEST_F(KillGroupFixture, GoldenFileByteForByteAndBack) {
    // No save call is made: each change is written to the file as it happens.
    fillGolden(*man);
    const QByteArray golden = readFile(testDataDir() + QStringLiteral("/process/KillGroups.iniEx"));
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(file()), golden);

    // Read back from the golden file alone, and written again unchanged.
    QDir().remove(file());
    // The written file is replaced by the checked-in copy, so the read below depends on that file
    // alone.
    QFile::copy(testDataDir() + QStringLiteral("/process/KillGroups.iniEx"), file());
    auto back = make();
    EXPECT_EQ(back->groupNames(),
              (QStringList{QStringLiteral("Trabalho"), QStringLiteral("Jogos")}));
    const TKillGroup &work = *back->liveGroup(QStringLiteral("Trabalho"));
    EXPECT_TRUE(work.abledToOpen());
    ASSERT_EQ(work.count(), 2);
    // Window items load as kbProcName and program items as kbExeName.
    EXPECT_EQ(work.itens()[0]->killBy(), kbProcName);
    EXPECT_EQ(work.itens()[0]->linkType(), QStringLiteral("FOLDER"));
    EXPECT_EQ(work.itens()[0]->link(), QStringLiteral("/home/ana/Documentos/"));
    EXPECT_EQ(work.itens()[1]->killBy(), kbExeName);
    // The folder was given without a trailing slash and comes back with one.
    EXPECT_EQ(work.itens()[1]->path(), QStringLiteral("/opt/editor/"));
    EXPECT_EQ(work.itens()[1]->exeName(), QStringLiteral("editor"));
    EXPECT_TRUE(work.itens()[1]->killAll());
    // An item without a link has link type "None".
    EXPECT_EQ(work.itens()[1]->linkType(), QStringLiteral("None"));
    EXPECT_FALSE(back->liveGroup(QStringLiteral("Jogos"))->abledToOpen());
    // Saving what was read must reproduce the golden bytes exactly.
    ASSERT_TRUE(back->save());
    EXPECT_EQ(readFile(file()), golden);
}

TEST_F(KillGroupFixture, LoadMergesAndRemovedEntriesStayOut) {
    fillGolden(*man);
    // Another copy that also has "Novo"; here "jogos" is removed and one item of "trabalho".
    auto other = make();
    ASSERT_TRUE(other->addGroup(QStringLiteral("Novo"), false, {windowItem("Novo")}));
    man->groupsDel({QStringLiteral("jogos")});
    // The program item is matched despite the missing trailing slash and the upper-case file name.
    man->itemsDel(QStringLiteral("trabalho"), {programItem("/opt/editor", "EDITOR")});
    EXPECT_EQ(man->groupNames(), QStringList{QStringLiteral("Trabalho")});
    EXPECT_EQ(man->liveGroup(QStringLiteral("Trabalho"))->registered().size(), 1u);
    // Each removal is saved at once, so the file already lacks the removed entries.
    const QByteArray saved = readFile(file());
    EXPECT_FALSE(saved.contains("Jogos"));
    // In the file the program item appears as folder and file name joined.
    EXPECT_FALSE(saved.contains("/opt/editor/editor"));
    EXPECT_TRUE(saved.contains("Trabalho"));
    // Saved from the older state plus "Novo", so this file again holds "Jogos" and the program
    // item.
    ASSERT_TRUE(other->save());

    // The file written by `other` holds everything: loading it registers the program item again,
    // adds "Novo", keeps "Jogos" removed and adds nothing twice.
    man->registro().buildStructure(false);
    man->load();
    EXPECT_EQ(man->groupNames(), (QStringList{QStringLiteral("Trabalho"), QStringLiteral("Novo")}));
    // count includes the removed "Jogos", so it is 3 while groupNames lists 2.
    EXPECT_EQ(man->count(), 3);
    EXPECT_EQ(man->liveGroup(QStringLiteral("Trabalho"))->registered().size(), 2u);
    // The merge adds no duplicate item: still 2 items.
    EXPECT_EQ(man->liveGroup(QStringLiteral("Trabalho"))->count(), 2);
}

TEST_F(KillGroupFixture, RemovingSeveralEntriesSavesEachOnce) {
    ASSERT_TRUE(man->addGroup(QStringLiteral("A"), false,
                              {windowItem("a1"), windowItem("a2"), windowItem("a3")}));
    ASSERT_TRUE(man->addGroup(QStringLiteral("B"), false, {windowItem("b")}));
    ASSERT_TRUE(man->addGroup(QStringLiteral("C"), false, {windowItem("c")}));
    // "A3" matches "a3" by folded case.
    EXPECT_TRUE(man->itemsDel(QStringLiteral("A"), {windowItem("a1"), windowItem("A3")}));
    // The repeated "B" and the lower-case "c" are accepted; the call still reports success.
    EXPECT_TRUE(man->groupsDel({QStringLiteral("B"), QStringLiteral("c"), QStringLiteral("B")}));
    // A fresh manager reads the file, showing the removals reached it.
    auto back = make();
    EXPECT_EQ(back->groupNames(), QStringList{QStringLiteral("A")});
    ASSERT_EQ(back->groupAtu()->count(), 1);
    EXPECT_EQ(back->groupAtu()->itens()[0]->process(), QStringLiteral("a2"));
}

TEST_F(KillGroupFixture, AFailedSaveKeepsTheOldFile) {
    fillGolden(*man);
    const QByteArray before = readFile(file());
    {
        // The folder is unwritable only inside this scope; the removal reports failure because the
        // save fails.
        ReadOnlyFolder readOnly(dir);
        ASSERT_TRUE(readOnly.made());
        EXPECT_FALSE(man->groupsDel({QStringLiteral("Jogos")}));
    }
    // After the folder is writable again the file still holds the contents from before the failed
    // save.
    EXPECT_EQ(readFile(file()), before);
}

TEST_F(KillGroupFixture, KillEndsRegisteredItemsAndSparesDecoys) {
    const QString app = QCoreApplication::applicationName();
    // The manager spares the main window whose title is the application name, so the name is set
    // here and restored at the end.
    QCoreApplication::setApplicationName(QStringLiteral("Norva Tools"));
    // Owned by our own pid and titled like an item of "Nosso"; it must stay open.
    desk.add("Norva Tools", procs.ownPid);     // our own main window
    desk.add("Norva Tools - ajuda", 77);       // contains the item's title
    desk.add("Planilha - Contas (cópia)", 78); // contains an item's title
    desk.add("None", 79);                      // a program item's non-title
    // Equal to the item's title apart from ASCII case, so this is the window that closes.
    desk.add("planilha - contas", 80);         // the item, ASCII case aside
    procs.add(10, 1, "/opt/editor/editor", 0, 5);
    procs.add(11, 1, "/opt/editor/editor", 0, 6);
    // Same file name in another folder, so the program item must not match it.
    procs.add(12, 1, "/other/editor", 0, 7); // same name, another folder
    procs.add(13, 1, "/usr/games/xjogo", 0, 8);
    fillGolden(*man);
    ASSERT_TRUE(man->addGroup(QStringLiteral("Nosso"), false,
                              {windowItem("Norva Tools"), windowItem("Sumiu")}));
    // Removing xjogo leaves "Jogos" with only a window item whose window is not open.
    man->itemsDel(QStringLiteral("Jogos"), {programItem("/usr/games", "xjogo")});

    // Counters are reset so only the kill below is measured.
    desk.reads = 0;
    procs.snapshots = 0;
    // The unknown group "Ninguém" is ignored; the result 2 comes from the Trabalho window item and
    // its program item.
    EXPECT_EQ(man->killGroups({QStringLiteral("trabalho"), QStringLiteral("Jogos"),
                               QStringLiteral("Nosso"), QStringLiteral("Ninguém")}),
              2);
    // One window read and one process snapshot serve all the groups together.
    EXPECT_EQ(desk.reads, 1);
    EXPECT_EQ(procs.snapshots, 1);
    EXPECT_EQ(ended(), (std::vector<long>{10, 11})); // every instance; xjogo was removed
    EXPECT_FALSE(desk.open("planilha - contas"));
    for (const char *kept :
         {"Norva Tools", "Norva Tools - ajuda", "Planilha - Contas (cópia)", "None"})
        EXPECT_TRUE(desk.open(kept)) << kept;

    // Opened again, the window is closed again; one instance only without KillAll.
    desk.add("Planilha - Contas", 81);
    procs.add(14, 1, "/opt/editor/editor", 0, 9);
    procs.add(15, 1, "/opt/editor/editor", 0, 10);
    // Without KillAll only one of the two running instances is ended.
    man->liveGroup(QStringLiteral("Trabalho"))->itens()[1]->setKillAll(false);
    // 2 counts the reopened window and the one ended instance.
    EXPECT_EQ(man->killGroups({QStringLiteral("Trabalho")}), 2);
    EXPECT_FALSE(desk.open("Planilha - Contas"));
    EXPECT_EQ(ended(), (std::vector<long>{10, 11, 14}));

    // Window items alone read no process table.
    EXPECT_EQ(man->killGroups({QStringLiteral("Nosso")}), 0);
    EXPECT_EQ(procs.snapshots, 2);
    QCoreApplication::setApplicationName(app);
}

TEST_F(KillGroupFixture, MinimiseRestoreAndOpenActOnOpenableGroupsOnly) {
    const QString app = QCoreApplication::applicationName();
    // Our main window now carries the title of the "Jogos" window item, so commands must skip it.
    QCoreApplication::setApplicationName(QStringLiteral("Placar"));
    desk.add("Placar", procs.ownPid); // our main window, named as an item
    desk.add("None", 79);
    desk.add("Planilha - Contas", 80);
    fillGolden(*man); // "Trabalho" openable, "Jogos" not
    // A link with a blank, a single quote and double quotes, to check it is passed whole.
    ASSERT_TRUE(man->setItemLink(QStringLiteral("Trabalho"), programItem("/opt/editor", "editor"),
                                 QStringLiteral("/tmp/a folder/it's \"here\".sh")));

    struct Case {
        const char *group;
        int minimized, restored;
    } cases[] = {{"Jogos", 0, 0}, {"Trabalho", 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.group);
        desk.reads = 0;
        EXPECT_EQ(man->minimizeGroups({QString::fromUtf8(c.group)}), c.minimized);
        EXPECT_EQ(desk.minimized("Planilha - Contas"), c.minimized == 1);
        EXPECT_FALSE(desk.minimized("None"));
        EXPECT_FALSE(desk.minimized("Placar"));
        EXPECT_EQ(man->restoreGroups({QString::fromUtf8(c.group)}), c.restored);
        EXPECT_FALSE(desk.minimized("Planilha - Contas"));
        EXPECT_EQ(desk.reads, c.minimized == 1 ? 2 : 0);
    }

    // The manager's open: every link, whole; a missing link is skipped.
    EXPECT_EQ(man->openGroups({QStringLiteral("Jogos")}), 0);
    // Links open in item order, one per linked item.
    EXPECT_EQ(man->openGroups({QStringLiteral("Trabalho")}), 2);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("/home/ana/Documentos/"),
                                   QStringLiteral("/tmp/a folder/it's \"here\".sh")}));
    // The mini's: an open window is restored instead; a program item looks for no "None".
    opened.clear();
    desk.reads = 0;
    ASSERT_TRUE(desk.minimizeWindow(desk.windows.back().handle)); // "Planilha - Contas"
    ASSERT_TRUE(desk.minimizeWindow(desk.windows[1].handle));     // "None"
    // The minimized window is restored instead of opening its link, the program item's link opens,
    // and one window read serves both.
    EXPECT_EQ(man->openGroupsMini({QStringLiteral("Trabalho")}), 2);
    EXPECT_EQ(desk.reads, 1);
    EXPECT_FALSE(desk.minimized("Planilha - Contas"));
    // The program item ignores the window titled "None", so it stays minimized.
    EXPECT_TRUE(desk.minimized("None"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/a folder/it's \"here\".sh")});
    // Closed, the window's link opens.
    opened.clear();
    ASSERT_TRUE(desk.closeWindow(desk.windows[0].handle));
    EXPECT_FALSE(desk.open("Planilha - Contas"));
    // With the window closed, both links open.
    EXPECT_EQ(man->openGroupsMini({QStringLiteral("Trabalho")}), 2);
    EXPECT_EQ(opened.size(), 2);
    QCoreApplication::setApplicationName(app);
}

TEST_F(KillGroupFixture, GroupsOfSeeLiveGroupsAndRegisteredItems) {
    fillGolden(*man);
    ASSERT_TRUE(
        man->addGroup(QStringLiteral("Outro"), false, {programItem("/opt/editor", "editor")}));
    ASSERT_TRUE(man->addGroup(QStringLiteral("Velho"), false, {windowItem("Placar")}));
    // Everything about "Velho" is removed, and "Placar" is removed from "Jogos", so no group lists
    // "Placar".
    man->groupsDel({QStringLiteral("Velho")});
    man->itemsDel(QStringLiteral("Jogos"), {windowItem("Placar")});
    struct Case {
        const char *title, *path, *exe;
        QStringList groups;
    } cases[] = {
        {"planilha - contas", "", "", {QStringLiteral("Trabalho")}},
        {"Placar", "", "", {}}, // removed item, removed group
        {"None", "", "", {}},   // program items are no title
        {"Janela", "/opt/editor/", "editor", {QStringLiteral("Trabalho"), QStringLiteral("Outro")}},
        {"Janela", "/usr/games", "XJOGO", {QStringLiteral("Jogos")}},
        {"Janela", "/opt", "editor", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        // Groups come back in live order; when a folder and file name are given they decide the
        // match, with case folded and a trailing slash optional.
        EXPECT_EQ(man->groupsOf(QString::fromUtf8(c.title), QString::fromUtf8(c.path),
                                QString::fromUtf8(c.exe)),
                  c.groups);
    }
}

TEST_F(KillGroupFixture, TheLinkGoesOnlyToAnItemOfALiveGroup) {
    fillGolden(*man);
    // Fails because "Sumiu" is no item of "Jogos".
    EXPECT_FALSE(
        man->setItemLink(QStringLiteral("Jogos"), windowItem("Sumiu"), QStringLiteral("/x")));
    // Fails because no group "Nada" exists.
    EXPECT_FALSE(
        man->setItemLink(QStringLiteral("Nada"), windowItem("Placar"), QStringLiteral("/x")));
    EXPECT_FALSE(man->liveGroup(QStringLiteral("Jogos"))->abledToOpen());
    // Group and item names fold case; the test folder as link makes the group openable and its
    // item current.
    EXPECT_TRUE(man->setItemLink(QStringLiteral("jogos"), windowItem("placar"), dir));
    EXPECT_TRUE(man->liveGroup(QStringLiteral("Jogos"))->abledToOpen());
    EXPECT_EQ(man->liveGroup(QStringLiteral("Jogos"))->itemAtu()->linkType(),
              QStringLiteral("FOLDER"));
}

} // namespace

namespace {

struct CountdownFixture : KillGroupFixture {
    void SetUp() override {
        // Each group gets one open window, so a kill of either can be seen in the fake desktop.
        desk.add("Alvo", 50);
        desk.add("Outro", 51);
        ASSERT_TRUE(man->addGroup(QStringLiteral("A"), false, {windowItem("Alvo")}));
        ASSERT_TRUE(man->addGroup(QStringLiteral("B"), false, {windowItem("Outro")}));
    }
};

TEST_F(CountdownFixture, OneGroupEndsAfterTheDelayTickByTick) {
    for (int delay : {1, 5, 30}) {
        SCOPED_TRACE(delay);
        // The previous delay's kill closed "Alvo", so it is added again.
        if (!desk.open("Alvo"))
            desk.add("Alvo", 50); // reopened for the next delay
        TGroupCountdown countdown(*man, delay);
        countdown.setGroups({QStringLiteral("A")});
        countdown.reset();
        // With one group the countdown runs by itself, so the close-and-kill choice is off.
        EXPECT_FALSE(countdown.closeAndKillEnabled());
        EXPECT_EQ(countdown.timeText(), QStringLiteral("00:00:00"));
        // Every tick before the last leaves the window open.
        for (int second = 1; second < delay; ++second) {
            ASSERT_FALSE(countdown.tick());
            ASSERT_TRUE(desk.open("Alvo"));
        }
        // The tick that reaches the delay returns true and kills the group.
        EXPECT_TRUE(countdown.tick());
        EXPECT_EQ(countdown.tempo(), delay);
        // timeText shows elapsed seconds as hh:mm:ss, so a delay of 5 reads "00:00:05".
        EXPECT_EQ(countdown.timeText(), QStringLiteral("00:00:%1").arg(delay, 2, 10, QChar('0')));
        EXPECT_TRUE(countdown.concluido());
        EXPECT_FALSE(desk.open("Alvo"));
        EXPECT_TRUE(desk.open("Outro"));
        // Once concluded, further ticks return false and time stops.
        EXPECT_FALSE(countdown.tick()); // stopped
        EXPECT_EQ(countdown.tempo(), delay);
    }
}

TEST_F(CountdownFixture, StoredDelaysOutsideTheRangeAreClamped) {
    struct Case {
        int stored, used;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {30, 30}, {31, 30}, {3600, 30}};
    for (const Case &c : cases)
        EXPECT_EQ(TGroupCountdown(*man, c.stored).timeToKill(), c.used) << c.stored;
}

TEST_F(CountdownFixture, TwoGroupsWaitForTheUsersChoice) {
    TGroupCountdown countdown(*man, 1);
    countdown.setGroups({QStringLiteral("A"), QStringLiteral("B")});
    countdown.reset();
    // With two groups there is no countdown; the user must choose.
    EXPECT_FALSE(countdown.counting());
    EXPECT_TRUE(countdown.closeAndKillEnabled());
    // Ticks neither count nor kill while waiting.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(countdown.tick());
    EXPECT_EQ(countdown.tempo(), 0);
    EXPECT_FALSE(countdown.closeAndKill({})); // "Nenhum grupo marcado!", the window stays
    EXPECT_FALSE(countdown.concluido());
    EXPECT_TRUE(desk.open("Alvo"));
    // Only the chosen group is killed, leaving "Alvo" open.
    EXPECT_TRUE(countdown.closeAndKill({QStringLiteral("B")}));
    EXPECT_TRUE(countdown.concluido());
    EXPECT_TRUE(desk.open("Alvo"));
    EXPECT_FALSE(desk.open("Outro"));
}

TEST_F(CountdownFixture, CancelStopsTheCountdown) {
    TGroupCountdown countdown(*man, 2);
    countdown.setGroups({QStringLiteral("A")});
    countdown.reset();
    EXPECT_FALSE(countdown.tick());
    // Cancelled after one tick of two, so the countdown never reaches the kill.
    countdown.cancel();
    EXPECT_FALSE(countdown.tick());
    EXPECT_FALSE(countdown.tick());
    // cancelar records the cancel, and the group's window stays open.
    EXPECT_TRUE(countdown.cancelar());
    EXPECT_FALSE(countdown.concluido());
    EXPECT_TRUE(desk.open("Alvo"));
}

} // namespace

namespace {

TEST(WorkGroupOpener, TheRealOpenerStartsTheLinkWholeAndRefusesAMissingOne) {
    // The blank, single quote and double quote in the folder name check that the opener passes the
    // path whole.
    const QString folder = newTestDir(QStringLiteral("a b'c\"d"));
    const QString marker = folder + QStringLiteral("/started");
    const QString script = folder + QStringLiteral("/run me.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The script writes its argument count next to itself, so "0" shows the path arrived as the
    // program alone, not split into arguments.
    f.write("#!/bin/sh\necho \"$#\" > \"$(dirname \"$0\")/started\"\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));

    const TGroupOpener open = shellGroupOpener();
    EXPECT_TRUE(open(script));
    // Polled, since the marker is written by the started script and not by the call.
    ASSERT_TRUE(norva::test::waitFor([&] { return readFile(marker).startsWith("0"); }));
    // A path that does not exist is refused with false.
    EXPECT_FALSE(open(folder + QStringLiteral("/missing file")));
}

} // namespace
