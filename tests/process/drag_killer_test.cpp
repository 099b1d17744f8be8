// The killer drop over a fake desktop and process table, with the real kill list and pages.
#include "core/alert.h"
#include "process/kill_man.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/drag_killer.h"
#include "process/ui/kill_process_dialog.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using norva::platform::TScreenPoint;
using norva::platform::TWindowHandle;
using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;

namespace {

struct Alert {
    QString text;
    TAlertTypes level;
};

// Wires the real kill list, cancel pages and killer over a fake process table and a fake desktop.
// Members are initialised in declaration order, and man, pages and killer take the earlier members
// in their initialisers, so this order has to be kept.
struct DragKillerFixture : ::testing::Test {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    // Folder handed to man for its stored kill list, and used by program() to hold the program
    // files the windows point at.
    QString dir = newTestDir(QStringLiteral("drag"));
    TKillMan man{dir, procs, desk};
    TfrmKillerCancel pages;
    TDragKiller killer{man, &pages, desk, procs};
    std::vector<Alert> alerts;
    // Source of pids for window() when none is given. It is pre-incremented, so the first pid is
    // 101, which stays clear of the fixed pids (2, 10, 20, 50, 51, 60, 61) the tests pass
    // explicitly.
    int nextPid = 100;

    // fillKillList binds the pages' kill-list view to man before any drop. The alert sink then
    // captures every alert raised by the code under test into alerts, with its text and level.
    void SetUp() override {
        pages.fillKillList(man);
        setAlertSink([this](const QString &text, TAlertTypes level) {
            alerts.push_back({text, level});
        });
    }
    // The sink's lambda captures this fixture, so it is reset here to stop later alerts from
    // writing into a destroyed vector.
    void TearDown() override { setAlertSink({}); }

    // A real program file in the test folder.
    QString program(const QString &name) {
        // Creates bin under the test folder and writes a two-byte file there. It returns the full
        // path, so tests can expect dir + "/bin/" + name as a program path.
        QDir(dir).mkpath(QStringLiteral("bin"));
        const QString path = dir + QStringLiteral("/bin/") + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!");
        return path;
    }
    // A window of a new process of program covering a 100×100 square at (x, y).
    TWindowHandle window(const QString &title, const QString &program, int x = 0, int y = 0,
                         long pidArg = 0) {
        // A zero pidArg means a fresh pid. An explicit pid lets a test compare exact pids with
        // endedPids() later.
        const long pid = pidArg ? pidArg : ++nextPid;
        // The process row is added only when the pid is not in the table yet. Windows that share a
        // pid, or that reuse procs.ownPid, therefore share one process row instead of duplicating
        // it.
        if (!std::any_of(procs.table.begin(), procs.table.end(),
                         [&](const auto &e) { return e.pid == pid; }))
            procs.add(pid, 1, program.toStdString(), 1 << 20);
        // The tests rely on a window added later lying above earlier ones at the same point. The
        // 100×100 rectangle is what the dropAt coordinates hit.
        return desk.add(title.toStdString(), pid, {x, y, 100, 100});
    }
    // Replaces the whole held-key state, so keys from a previous case never linger. An empty list
    // means that no key is held.
    void pressKeys(std::initializer_list<int> virtualKeys) {
        desk.keys = {};
        for (int vk : virtualKeys)
            desk.keys[vk] = true;
    }
    TDropAction dropAt(int x, int y) { return killer.drop(TScreenPoint{x, y}); }
    // Pids in the order the fake table recorded their termination. Tests compare whole vectors, so
    // both the order and the count matter.
    std::vector<long> endedPids() const {
        std::vector<long> out;
        for (const auto &t : procs.terminated)
            out.push_back(t.first);
        return out;
    }
};

// Each modifier is given as the set of codes the fake key state must report together. kRightCtrl
// shares its first code with kCtrl but not its second, and the tests expect it to trigger nothing.
const std::initializer_list<int> kCtrl = {17, 162}, kShift = {16, 160}, kAlt = {18, 164},
                                 kCtrlShift = {17, 162, 16, 160}, kCtrlAlt = {17, 162, 18, 164},
                                 kRightCtrl = {17, 163};

// Each case builds a window with pid 50 plus a second instance, pid 51, of the same program.
// Ending the program then shows up as both pids ending, while closing one window ends neither pid.
TEST_F(DragKillerFixture, DirectModeActsByTheKeysHeld) {
    const QString editor = program(QStringLiteral("editor"));
    struct Case {
        const char *name;
        std::initializer_list<int> keys;
        TDropAction action;
        bool windowClosed, programEnded;
    } cases[] = {
        {"no key", {}, daKillOne, true, false},
        {"ctrl", kCtrl, daKillExe, false, true},
        {"shift, no work groups yet", kShift, daWorkGroup, false, false},
        {"ctrl+shift, no work groups yet", kCtrlShift, daWorkGroupFind, false, false},
        {"ctrl+alt", kCtrlAlt, daKillOne, true, false},
        {"alt", kAlt, daNothing, false, false},
        {"right ctrl", kRightCtrl, daNothing, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The shared fake state is cleared for each case, since the previous case may have closed
        // the window or ended both pids.
        desk.windows.clear();
        procs.table.clear();
        procs.terminated.clear();
        const TWindowHandle w = window(QStringLiteral("Editor - notas.txt"), editor, 0, 0, 50);
        procs.add(51, 1, editor.toStdString(), 1 << 20); // a second instance
        pressKeys(c.keys);
        EXPECT_EQ(dropAt(10, 10), c.action);
        EXPECT_EQ(desk.isWindow(w), !c.windowClosed);
        const std::vector<long> ended =
            c.programEnded ? std::vector<long>{50, 51} : std::vector<long>{};
        EXPECT_EQ(endedPids(), ended);
        EXPECT_TRUE(alerts.empty());
        // After any acted-on drop, winDragFind holds the title, then " Path: ", then the program
        // path. The path is empty only for ctrl+alt, the one daKillOne case with keys held; the
        // no-key daKillOne case still gets the editor path.
        if (c.action != daNothing) {
            EXPECT_EQ(killer.winDragFind(),
                      QStringLiteral("Editor - notas.txt Path: ") +
                          (c.action == daKillOne && c.keys.size() ? QString() : editor));
        }
    }
}

// Shift and Ctrl+Shift drops kill nothing. They pass the target's TProcInfo to workGroupHook and
// workGroupFindHook respectively, in drop order.
TEST_F(DragKillerFixture, WorkGroupKeysHandTheTargetToTheirHooks) {
    const QString editor = program(QStringLiteral("editor"));
    window(QStringLiteral("Editor"), editor);
    std::vector<std::pair<char, TProcInfo>> calls;
    killer.workGroupHook = [&](const TProcInfo &info) { calls.emplace_back('s', info); };
    killer.workGroupFindHook = [&](const TProcInfo &info) { calls.emplace_back('f', info); };
    pressKeys(kShift);
    dropAt(5, 5);
    pressKeys(kCtrlShift);
    dropAt(5, 5);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 's');
    EXPECT_EQ(calls[1].first, 'f');
    // The info splits the target into the window title, the folder with its trailing slash, and
    // the bare file name.
    EXPECT_EQ(calls[1].second.m_procname, QStringLiteral("Editor"));
    EXPECT_EQ(calls[1].second.m_procPath, dir + QStringLiteral("/bin/"));
    EXPECT_EQ(calls[1].second.m_procExeName, QStringLiteral("editor"));
    EXPECT_TRUE(endedPids().empty());
}

// Two windows share a title, and the one with pid 10 lies elsewhere. The Ctrl drop at x 210 hits
// only the pid 20 window, so only its program ends, which shows that the lookup goes by the window
// hit and not by its title.
TEST_F(DragKillerFixture, TheProgramIsThatOfTheWindowDroppedOnNotOfItsTitle) {
    const QString first = program(QStringLiteral("primeiro"));
    const QString second = program(QStringLiteral("segundo"));
    window(QStringLiteral("Documento"), second, 200, 0, 20);
    window(QStringLiteral("Documento"), first, 0, 0, 10); // same title, on top
    pressKeys(kCtrl);
    EXPECT_EQ(dropAt(210, 10), daKillExe);
    EXPECT_EQ(endedPids(), std::vector<long>{20});
}

// Every case must be refused with or without Ctrl, with exactly one warning that quotes the title,
// and nothing closed or ended. Only "Secreto" is added to protection, so the titles containing it
// are refused through that entry, while the other two titles are refused without any added entry.
TEST_F(DragKillerFixture, RefusedDropsLeaveTheWindowAndSayWhy) {
    const QString editor = program(QStringLiteral("editor"));
    pages.addProtection(QStringLiteral("Secreto"));
    struct Case {
        QString title;
        std::initializer_list<int> keys;
    } cases[] = {
        {QStringLiteral("Norva Tools"), {}},
        {QStringLiteral("Norva Tools"), kCtrl},
        {QStringLiteral("Velkor"), {}},
        {QStringLiteral("Documento Secreto"), {}},
        {QStringLiteral("Documento Secreto"), kCtrl},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        desk.windows.clear();
        alerts.clear();
        const TWindowHandle w = window(c.title, editor);
        pressKeys(c.keys);
        EXPECT_EQ(dropAt(50, 50), daRefuse);
        EXPECT_TRUE(desk.isWindow(w));
        EXPECT_TRUE(endedPids().empty());
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text, QStringLiteral("Este procedimento está protegido! - ") + c.title);
        EXPECT_EQ(alerts[0].level, talWarning);
    }
}

// Both untitled windows are under the point, and only the top one, added last, is a candidate. The
// confirm hook is asked exactly once, and the drop reports daRefuse with a warning that has an
// empty title for either answer; the window closes only on yes.
TEST_F(DragKillerFixture, UntitledWindowIsClosedOnlyAfterYesAndOnlyThatOne) {
    const QString editor = program(QStringLiteral("editor"));
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        desk.windows.clear();
        alerts.clear();
        const TWindowHandle below = window(QString(), editor);
        const TWindowHandle untitled = window(QString(), editor);
        QStringList asked;
        killer.confirmHook = [&](const QString &question) {
            asked << question;
            return yes;
        };
        EXPECT_EQ(dropAt(50, 50), daRefuse);
        EXPECT_EQ(asked,
                  QStringList{QStringLiteral(
                      "Esta janela está sem caption... Deseja matá-la. Pode ser perigoso!")});
        EXPECT_EQ(desk.isWindow(untitled), !yes);
        EXPECT_TRUE(desk.isWindow(below)); // the next window under the pointer was not chosen
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text, QStringLiteral("Este procedimento está protegido! - "));
    }
}

// A point over no window, or a window whose pid 9999 has no process row, ends the drop with
// daNothing and no alert. Only an unreadable desktop gives daInvalid together with a warning.
TEST_F(DragKillerFixture, UnreadableTargetsEndTheDrop) {
    const QString editor = program(QStringLiteral("editor"));
    // Nothing under the pointer, or a window whose process cannot be read: nothing happens.
    EXPECT_EQ(dropAt(500, 500), daNothing);
    const TWindowHandle gone = desk.add("Sem processo", 9999, {0, 0, 100, 100});
    EXPECT_EQ(dropAt(50, 50), daNothing);
    EXPECT_TRUE(desk.isWindow(gone));
    EXPECT_TRUE(alerts.empty());
    // No desktop to read at all.
    desk.display = false;
    EXPECT_EQ(dropAt(50, 50), daInvalid);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Soltar inválido...!"));
    EXPECT_EQ(alerts[0].level, talWarning);
}

// With or without Ctrl, the pid-0 window gives daNothing and one warning. The other window of the
// same program, at x 200, is never taken in its place.
TEST_F(DragKillerFixture, AWindowWhoseProgramIsUnknownIsSaidSo) {
    const QString editor = program(QStringLiteral("editor"));
    window(QStringLiteral("Editor"), editor, 200, 0);
    // An old X client: no pid from the window nor from the server.
    const TWindowHandle old = desk.add("xmessage", 0, {0, 0, 100, 100});
    for (const auto &keys : {std::initializer_list<int>{}, kCtrl}) {
        pressKeys(keys);
        alerts.clear();
        EXPECT_EQ(dropAt(50, 50), daNothing);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].text,
                  QStringLiteral("Não foi possível identificar o programa desta janela."));
        EXPECT_EQ(alerts[0].level, talWarning);
    }
    EXPECT_TRUE(desk.isWindow(old));
    EXPECT_TRUE(endedPids().empty());
}

// Page index 1 switches the pages to building the protection list, where a drop records the window
// title instead of acting on it. A second drop on the same title gives daNothing and leaves one
// entry, so duplicates are not added. Back on page 0 the title is protected.
TEST_F(DragKillerFixture, ProtectionPageAddsTheTitleAndKillsNothing) {
    const QString editor = program(QStringLiteral("editor"));
    const TWindowHandle w = window(QStringLiteral("Planilha"), editor);
    pages.pages()->setCurrentIndex(1);
    ASSERT_TRUE(pages.creatingProtectionList());
    EXPECT_EQ(dropAt(50, 50), daAddProtection);
    EXPECT_EQ(dropAt(50, 50), daNothing);
    EXPECT_EQ(pages.protectionList()->count(), 1);
    EXPECT_TRUE(pages.isProtected(QStringLiteral("Planilha")));
    EXPECT_TRUE(desk.isWindow(w));
    // Back on another page the protected title is refused.
    pages.pages()->setCurrentIndex(0);
    EXPECT_EQ(dropAt(50, 50), daRefuse);
}

// For the shell's folder window, Ctrl still reports daKillExe, yet no process ends and the window
// stays. A plain drop closes just that window.
TEST_F(DragKillerFixture, FolderWindowOfTheShellIsClosedButItsProgramNeverEnded) {
    procs.add(2, 0, "/sbin/init-like", 0); // first snapshot entry
    const QString explorer = program(QStringLiteral("EXPLORER.EXE"));
    const TWindowHandle folder = window(QStringLiteral("Documentos"), explorer);
    pressKeys(kCtrl);
    EXPECT_EQ(dropAt(50, 50), daKillExe);
    EXPECT_TRUE(endedPids().empty());
    EXPECT_TRUE(desk.isWindow(folder));
    pressKeys({});
    EXPECT_EQ(dropAt(50, 50), daKillOne);
    EXPECT_FALSE(desk.isWindow(folder));
}

// A scripted answer to the kill dialog.
struct Answer {
    // page picks the dialog's tab and the three booleans set its check boxes. button indexes the
    // array in answerDialog, so the enum order must match that array.
    int page;
    bool todas, registrar, notAgain;
    enum { Processo, Programa, MatarEFechar, Cancelar } button;
};

// Shows the dialog so its widgets are live, sets every control from the answer, and then clicks
// exactly one button, as a user would.
void answerDialog(TfrmKillProcess &dialog, const Answer &answer) {
    dialog.show();
    dialog.m_killPages->setCurrentIndex(answer.page);
    dialog.m_todasCheck->setChecked(answer.todas);
    dialog.m_registrarCheck->setChecked(answer.registrar);
    dialog.m_naoMostrarCheck->setChecked(answer.notAgain);
    // The order mirrors the Answer enum: Processo, Programa, MatarEFechar, Cancelar.
    QPushButton *buttons[] = {dialog.m_matarProcessoButton, dialog.m_matarProgramaButton,
                              dialog.m_matarEFecharButton, dialog.m_cancelarButton};
    buttons[answer.button]->click();
}

// Each case gets its own list folder, kill list and killer, so an entry registered in one case
// cannot appear in the next. The outcome is read from the window, the ended pids, the ask-off
// counter and the stored list file.
TEST_F(DragKillerFixture, AskModeFollowsTheDialog) {
    const QString editor = program(QStringLiteral("editor"));
    struct Case {
        const char *name;
        Answer answer;
        bool windowClosed;
        std::vector<long> ended;
        QString registered; // kill-list text of the stored entry, if any
        int askOff;
    } cases[] = {
        {"cancel", {0, false, true, false, Answer::Cancelar}, false, {}, {}, 0},
        {"processo", {0, false, false, false, Answer::Processo}, true, {}, {}, 0},
        {"processo registered",
         {0, false, true, false, Answer::Processo},
         true,
         {},
         QStringLiteral("Editor"),
         0},
        {"programa, one window", {1, false, false, false, Answer::Programa}, true, {}, {}, 0},
        {"programa, all",
         {1, true, true, false, Answer::Programa},
         false,
         {60, 61},
         dir + QStringLiteral("/bin/editor"),
         0},
        {"matar e fechar", {0, false, false, true, Answer::MatarEFechar}, true, {}, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString listDir = newTestDir(QStringLiteral("ask"));
        TKillMan list(listDir, procs, desk);
        // The shared pages are rebound to this case's list, so killList() shows only what this
        // case registered.
        pages.fillKillList(list);
        TDragKiller ask(list, &pages, desk, procs);
        desk.windows.clear();
        procs.table.clear();
        procs.terminated.clear();
        const TWindowHandle w = window(QStringLiteral("Editor"), editor, 0, 0, 60);
        procs.add(61, 1, editor.toStdString(), 1 << 20);
        int askOff = 0;
        QString shownTitle;
        // Forcing askToKillHook to true sends the no-key drop to the dialog, which yields daAsk.
        // Only the MatarEFechar case with its third box ticked is expected to call
        // setAskToKillOffHook, exactly once.
        ask.askToKillHook = [] { return true; };
        ask.setAskToKillOffHook = [&] { ++askOff; };
        ask.runDialogHook = [&](TfrmKillProcess &dialog) {
            shownTitle = dialog.windowTitle();
            answerDialog(dialog, c.answer);
        };
        pressKeys({});
        EXPECT_EQ(ask.drop(TScreenPoint{5, 5}), daAsk);
        EXPECT_EQ(shownTitle, QStringLiteral("Kill Process - Item"));
        EXPECT_EQ(desk.isWindow(w), !c.windowClosed);
        EXPECT_EQ(endedPids(), c.ended);
        EXPECT_EQ(askOff, c.askOff);
        if (c.registered.isEmpty()) {
            EXPECT_EQ(pages.killList()->count(), 0);
        } else {
            ASSERT_EQ(pages.killList()->count(), 1);
            EXPECT_EQ(pages.killList()->item(0)->text(), c.registered);
            // The entry must also be written to the list's file, not only shown in the view.
            QFile stored(listDir + QStringLiteral("/ProcessToKill.iniEx"));
            ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(stored.readAll()).contains(c.registered));
        }
    }
}

// A Programa answer with all instances ticked, aimed at the test's own pid, must end nothing: the
// window stays and the own pid stays in the table. Alt alone gave daNothing earlier, but with
// askToKillHook set it reaches the dialog.
TEST_F(DragKillerFixture, EndingOurOwnProgramFromTheDialogFailsCleanly) {
    const QString self = program(QStringLiteral("norva-tools"));
    const TWindowHandle own = window(QStringLiteral("Norva Tools"), self, 0, 0, procs.ownPid);
    killer.askToKillHook = [] { return true; };
    killer.runDialogHook = [](TfrmKillProcess &dialog) {
        answerDialog(dialog, {1, true, false, false, Answer::Programa});
    };
    pressKeys(kAlt);
    EXPECT_EQ(dropAt(50, 50), daAsk);
    EXPECT_TRUE(endedPids().empty());
    EXPECT_TRUE(desk.isWindow(own));
    EXPECT_TRUE(std::any_of(procs.table.begin(), procs.table.end(),
                            [&](const auto &e) { return e.pid == procs.ownPid; }));
}

} // namespace
