// The work-group windows offscreen over fake windows and processes.
#include "process/kill_group.h"
#include "process/ui/group_commands.h"
#include "process/ui/group_finded_window.h"
#include "process/ui/group_manager_window.h"
#include "process/ui/group_open_window.h"
#include "process/ui/kill_process_dialog.h"
#include "process/ui/work_group_window.h"
#include "process/ui/work_groups.h"
#include "support/alert_catcher.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

using norva::test::AlertCatcher;
using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

// Runs the real kill-list and group managers over the fakes. The opener lambda records each link
// it is asked to open and always reports success, so tests see which links were opened without
// launching anything.
struct GroupWindowsFixture : ::testing::Test {
    TFakeProcesses procs;
    FakeDesktopWindows desk;
    QString dir = newTestDir(QStringLiteral("groupwin"));
    TKillMan killMan{dir, procs, desk};
    QStringList opened;
    TKillGroupMan man{dir, kGroupsFileName, killMan, [this](const QString &link) {
                          opened.append(link);
                          return true;
                      }};

    // Windows "Alvo" (pid 50) and "Outro" (pid 51) are open, and groups A and B each hold one of
    // them by title, with a link. "Fechado" holds a title with no window and gets no link, and the
    // tests expect it to be the group that cannot be opened.
    void SetUp() override {
        desk.add("Alvo", 50);
        desk.add("Outro", 51);
        ASSERT_TRUE(man.addGroup(QStringLiteral("A"), false,
                                 {TKillProcess(QStringLiteral("Alvo"), {}, {})}));
        ASSERT_TRUE(man.addGroup(QStringLiteral("B"), false,
                                 {TKillProcess(QStringLiteral("Outro"), {}, {})}));
        ASSERT_TRUE(man.addGroup(QStringLiteral("Fechado"), false,
                                 {TKillProcess(QStringLiteral("X"), {}, {})}));
        ASSERT_TRUE(man.setItemLink(QStringLiteral("A"),
                                    TKillProcess(QStringLiteral("Alvo"), {}, {}),
                                    QStringLiteral("/tmp/a b")));
        ASSERT_TRUE(man.setItemLink(QStringLiteral("B"),
                                    TKillProcess(QStringLiteral("Outro"), {}, {}),
                                    QStringLiteral("/tmp/b")));
    }
    // True if any fake window has exactly that title. It is the tests' view of whether a group's
    // window was closed.
    bool open(const std::string &title) const {
        for (const auto &w : desk.windows)
            if (w.title == title)
                return true;
        return false;
    }
};

// Checks every item whose text matches and leaves the others as they are. A text that is not in
// the list is ignored.
void check(QListWidget *list, const QString &text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            list->item(i)->setCheckState(Qt::Checked);
}

// The slot is called by hand instead of waiting on the timer. With 2 given, the first tick only
// advances the label, and the second ends group A, stops the timer and hides the window, so only
// A's window closes.
TEST_F(GroupWindowsFixture, FoundGroupCountdownEndsTheGroupAndCloses) {
    TfrmGroupFinded window(man, 2);
    window.setGroups({QStringLiteral("A")});
    window.show();
    EXPECT_FALSE(window.m_fecharEMatarButton->isEnabled());
    EXPECT_TRUE(window.m_countTimer->isActive());
    // Ticks are 1000 ms apart, and the label shows the elapsed time as hours:minutes:seconds,
    // starting at zero.
    EXPECT_EQ(window.m_countTimer->interval(), 1000);
    EXPECT_EQ(window.m_timeLabel->text(), QStringLiteral("00:00:00"));
    window.tmrCountTimer();
    EXPECT_EQ(window.m_timeLabel->text(), QStringLiteral("00:00:01"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(open("Alvo"));
    window.tmrCountTimer();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.m_countTimer->isActive());
    EXPECT_TRUE(window.concluido());
    EXPECT_FALSE(open("Alvo"));
    EXPECT_TRUE(open("Outro"));
}

// The same path driven by the real event loop: with 1 given, the window must hide within the 5000
// ms wait bound, and group B's window is then closed.
TEST_F(GroupWindowsFixture, FoundGroupsRealTimerEndsAfterOneSecond) {
    TfrmGroupFinded window(man, 1);
    window.setGroups({QStringLiteral("B")});
    window.show();
    ASSERT_TRUE(waitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_TRUE(window.concluido());
    EXPECT_FALSE(open("Outro"));
}

// With two groups the countdown does not start and the button is enabled. A click with nothing
// checked raises one alert and keeps the window; after B is checked, only B's window closes.
TEST_F(GroupWindowsFixture, TwoFoundGroupsWaitForACheck) {
    AlertCatcher alerts;
    TfrmGroupFinded window(man, 1);
    window.setGroups({QStringLiteral("A"), QStringLiteral("B")});
    window.show();
    EXPECT_EQ(window.m_groupList->count(), 2);
    EXPECT_FALSE(window.m_countTimer->isActive());
    EXPECT_TRUE(window.m_fecharEMatarButton->isEnabled());
    window.m_fecharEMatarButton->click();
    EXPECT_EQ(alerts.alerts(), QStringList{QStringLiteral("Nenhum grupo marcado!")});
    EXPECT_TRUE(window.isVisible());
    check(window.m_groupList, QStringLiteral("B"));
    window.m_fecharEMatarButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.concluido());
    EXPECT_TRUE(open("Alvo"));
    EXPECT_FALSE(open("Outro"));
}

// Cancel stops the timer and hides the window, leaving cancelar() true and concluido() false, and
// no window is closed.
TEST_F(GroupWindowsFixture, CancelEndsNothing) {
    TfrmGroupFinded window(man, 1);
    window.setGroups({QStringLiteral("A")});
    window.show();
    window.m_cancelarButton->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.m_countTimer->isActive());
    EXPECT_TRUE(window.cancelar());
    EXPECT_FALSE(window.concluido());
    EXPECT_TRUE(open("Alvo"));
}

// The mini lists only groups that can be opened, so row 1 is B. The commands run on whichever name
// list they are given and return how many groups were handled. With asking on, the question names
// every marked group, and a "no" answer kills nothing.
TEST_F(GroupWindowsFixture, MiniListsOpenableGroupsAndActsOnWhatTheUserSees) {
    TfrmGroupOpen mini(man);
    mini.killGroupPopulate();
    ASSERT_EQ(mini.m_groupList->count(), 2); // "Fechado" cannot be opened
    EXPECT_EQ(mini.m_groupList->item(0)->text(), QStringLiteral("A"));
    mini.killItemPopulate(QStringLiteral("B"));
    ASSERT_EQ(mini.m_itemList->count(), 1);
    EXPECT_EQ(mini.m_itemList->item(0)->text(), QStringLiteral("Outro"));

    // Nothing selected: the selected-group commands do nothing.
    EXPECT_EQ(mini.commands().run(TGroupCommands::gcKill, mini.commands().selectedNames()), 0);
    mini.m_groupList->item(1)->setSelected(true);
    EXPECT_EQ(mini.commands().selectedNames(), QStringList{QStringLiteral("B")});

    QStringList asked;
    bool answer = false;
    mini.commands().setAskToKill(true);
    mini.commands().setConfirm([&](const QString &question) {
        asked.append(question);
        return answer;
    });
    check(mini.m_groupList, QStringLiteral("A"));
    check(mini.m_groupList, QStringLiteral("B"));
    EXPECT_EQ(mini.commands().run(TGroupCommands::gcKill, mini.commands().markedNames()), 0);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Matar os grupos de trabalho: A, B?")});
    EXPECT_TRUE(open("Alvo"));
    answer = true;
    // Only the selected group B is killed, although A is marked as well.
    EXPECT_EQ(mini.commands().run(TGroupCommands::gcKill, mini.commands().selectedNames()), 1);
    EXPECT_TRUE(open("Alvo"));
    EXPECT_FALSE(open("Outro"));

    // The mini's open restores an open window and opens the link of a closed one.
    EXPECT_EQ(mini.commands().run(TGroupCommands::gcOpen, mini.commands().markedNames()), 2);
    // Both groups count as handled, but only B, whose window was killed above, goes through the
    // link opener.
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/b")});
    EXPECT_EQ(mini.m_groupMenu->actions().size(), 8);
}

// Closing emits managerWanted only after setLonely(false). With the default setting, a close emits
// nothing.
TEST_F(GroupWindowsFixture, MiniClosedFromTheManagerAsksForIt) {
    TfrmGroupOpen mini(man);
    QSignalSpy wanted(&mini, &TfrmGroupOpen::managerWanted);
    mini.show();
    mini.close();
    EXPECT_EQ(wanted.count(), 0);
    mini.setLonely(false);
    mini.show();
    mini.close();
    EXPECT_EQ(wanted.count(), 1);
}

} // namespace

namespace {

// All item texts in row order, for whole-list comparisons.
QStringList texts(QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// Calling addGroup with true on the existing name A adds two items to it. An item with no title is
// shown as its folder joined to its exe name. Removing marked items keeps the group shown, and
// removing marked groups empties the item list.
TEST_F(GroupWindowsFixture, ManagerRemovesMarkedGroupsAndItemsOnce) {
    ASSERT_TRUE(man.addGroup(QStringLiteral("A"), true,
                             {TKillProcess(QStringLiteral("Dois"), {}, {}),
                              TKillProcess({}, QStringLiteral("/opt/x"), QStringLiteral("x"))}));
    TfrmGroupManager manager(man, dir, desk, procs);
    manager.killGroupPopulate();
    EXPECT_EQ(texts(manager.m_groupList),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Fechado")}));
    manager.groupClicked(manager.m_groupList->item(0));
    EXPECT_EQ(manager.m_statusGroup->text(), QStringLiteral("A"));
    EXPECT_EQ(
        texts(manager.m_itemList),
        (QStringList{QStringLiteral("Alvo"), QStringLiteral("Dois"), QStringLiteral("/opt/x/x")}));
    EXPECT_EQ(manager.m_titleLabel->text(), QStringLiteral("Alvo")); // the first item's details
    check(manager.m_itemList, QStringLiteral("Alvo"));
    check(manager.m_itemList, QStringLiteral("/opt/x/x"));
    manager.apagarItensMarcados();
    EXPECT_EQ(texts(manager.m_itemList), QStringList{QStringLiteral("Dois")});
    EXPECT_EQ(manager.m_statusGroup->text(), QStringLiteral("A"));

    check(manager.m_groupList, QStringLiteral("A"));
    check(manager.m_groupList, QStringLiteral("Fechado"));
    manager.apagarGruposMarcados();
    EXPECT_EQ(texts(manager.m_groupList), QStringList{QStringLiteral("B")});
    EXPECT_EQ(manager.m_itemList->count(), 0);
    // A second manager reading the same folder and file shows that the removals were saved, not
    // only shown.
    TKillGroupMan back(dir, kGroupsFileName, killMan, {});
    EXPECT_EQ(back.groupNames(), QStringList{QStringLiteral("B")});
}

// A dropped path is used only when an item is shown, so the first drop changes nothing. After
// Fechado is clicked, the folder becomes its first item's link, makes the group openable, is
// saved, and is passed to linkFolderHook. For a file, the hook gets the file's folder.
TEST_F(GroupWindowsFixture, ManagerLinkDropGoesToTheItemShown) {
    TfrmGroupManager manager(man, dir, desk, procs);
    manager.killGroupPopulate();
    const QString folder = newTestDir(QStringLiteral("link target"));
    // Sends an enter and then a drop to the memo's viewport, the order in which a real drag
    // delivers them.
    const auto dropOn = [&](const QString &path) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(manager.m_linkMemo->viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(manager.m_linkMemo->viewport(), &drop);
    };
    QStringList remembered;
    manager.linkFolderHook = [&](const QString &f) { remembered << f; };
    dropOn(folder); // no item shown: ignored
    EXPECT_FALSE(man.liveGroup(QStringLiteral("Fechado"))->abledToOpen());
    EXPECT_TRUE(remembered.isEmpty());
    manager.groupClicked(manager.m_groupList->item(2)); // "Fechado"
    dropOn(folder);
    EXPECT_EQ(remembered, QStringList{folder});
    const TKillGroup *group = man.liveGroup(QStringLiteral("Fechado"));
    EXPECT_TRUE(group->abledToOpen());
    EXPECT_EQ(group->itens()[0]->link(), folder);
    EXPECT_EQ(manager.m_linkTypeLabel->text(), QStringLiteral("FOLDER"));
    EXPECT_EQ(manager.m_linkMemo->toPlainText(), folder);
    TKillGroupMan back(dir, kGroupsFileName, killMan, {});
    EXPECT_EQ(back.liveGroup(QStringLiteral("Fechado"))->itens()[0]->link(), folder);

    // A file's link: its folder is the one to remember.
    QFile file(folder + QStringLiteral("/abrir.sh"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    dropOn(file.fileName());
    EXPECT_EQ(remembered.last(), folder);
    EXPECT_EQ(manager.m_linkTypeLabel->text(), QStringLiteral("ARQUIVO"));
}

// When the item menu is about to show, CreateLinks is enabled only if createLinksHook is set.
// Triggering it then calls the hook once.
TEST_F(GroupWindowsFixture, CreateLinksIsOfferedOnlyWhenTheMiniExplorerIsThere) {
    TfrmGroupManager manager(man, dir, desk, procs);
    QAction *createLinks = nullptr;
    for (QAction *a : manager.m_itemMenu->actions())
        if (a->text() == QStringLiteral("CreateLinks"))
            createLinks = a;
    ASSERT_TRUE(createLinks);
    emit manager.m_itemMenu->aboutToShow();
    EXPECT_FALSE(createLinks->isEnabled());
    int opened = 0;
    manager.createLinksHook = [&] { ++opened; };
    emit manager.m_itemMenu->aboutToShow();
    EXPECT_TRUE(createLinks->isEnabled());
    createLinks->trigger();
    EXPECT_EQ(opened, 1);
}

// In add mode, the first item is shown by its title and the second by its folder plus file name.
// Among the names tried, only "Novo" shows the tick. "b" is refused with kGroupNameInvalid by the
// add button, and close-and-kill does nothing with it.
TEST_F(GroupWindowsFixture, EditorAddsNamedGroupsAndClosesAndKillsTheNewOne) {
    AlertCatcher alerts;
    TfrmWorkGroup editor(man, dir, desk, procs);
    editor.inicializar(false);
    EXPECT_TRUE(editor.m_fecharEMatarButton->isVisibleTo(&editor));
    EXPECT_FALSE(editor.m_replaceLabel->isVisibleTo(&editor));
    TProcInfo window{QStringLiteral("Outro"), QStringLiteral("/opt/o/"), QStringLiteral("o"),
                     false};
    TProcInfo program{QStringLiteral("Alvo"), QStringLiteral("/opt/a/"), QStringLiteral("a"), true};
    editor.addItem(window, true);
    editor.addItem(program, false);
    EXPECT_EQ(texts(editor.m_itemList),
              (QStringList{QStringLiteral("Outro"), QStringLiteral("/opt/a/a")}));

    struct Case {
        const char *name;
        bool tick;
    } cases[] = {{"", false}, {"  ", false}, {"b", false}, {"Novo", true}};
    for (const Case &c : cases) {
        editor.m_nameEdit->setText(QString::fromUtf8(c.name));
        EXPECT_EQ(editor.m_tickLabel->isVisibleTo(&editor), c.tick) << c.name;
    }
    editor.m_nameEdit->setText(QStringLiteral("b"));
    editor.m_soAdicionarButton->click();
    EXPECT_EQ(alerts.alerts(), QStringList{kGroupNameInvalid});
    editor.m_fecharEMatarButton->click(); // an invalid name: nothing
    EXPECT_TRUE(open("Outro"));

    // Two instances of the program item, pids 30 and 31. Close-and-kill on the new group must end
    // both of them, close "Outro" and leave group A's window open.
    procs.add(30, 1, "/opt/a/a", 0, 3);
    procs.add(31, 1, "/opt/a/a", 0, 4);
    editor.m_nameEdit->setText(QStringLiteral("Novo"));
    editor.m_fecharEMatarButton->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    const TKillGroup *group = man.liveGroup(QStringLiteral("Novo"));
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->count(), 2);
    EXPECT_TRUE(group->itens()[1]->killAll());
    EXPECT_FALSE(open("Outro"));
    EXPECT_EQ(procs.terminated.size(), 2u); // every instance
    EXPECT_TRUE(open("Alvo"));              // not another group's window

    // Replace mode needs a live group.
    editor.inicializar(true);
    EXPECT_FALSE(editor.m_fecharEMatarButton->isVisibleTo(&editor));
    editor.addItem(window, true);
    editor.m_nameEdit->setText(QStringLiteral("Nenhum"));
    editor.m_soAdicionarButton->click();
    EXPECT_EQ(alerts.alerts().size(), 2);
    EXPECT_EQ(man.liveGroup(QStringLiteral("Nenhum")), nullptr);
    editor.m_nameEdit->setText(QStringLiteral("a"));
    editor.m_soAdicionarButton->click();
    EXPECT_EQ(man.liveGroup(QStringLiteral("A"))->count(), 2);
}

// Stubs the three interactive steps of TWorkGroups. The dialog answers according to choice, the
// editor only records its checked items, and the found-groups window either ticks its countdown
// out or cancels. The counters show which steps ran.
struct RouteFixture : GroupWindowsFixture {
    TWorkGroups groups{man, dir, desk, procs};
    QStringList editorItems;
    int dialogs = 0;
    int foundWindows = 0;
    // What the stubbed kill dialog chooses: 0 cancel, 1 window, 2 program with all instances.
    int choice = 1;
    bool endGroups = false;

    void SetUp() override {
        GroupWindowsFixture::SetUp();
        groups.runDialogHook = [this](TfrmKillProcess &dialog) {
            ++dialogs;
            dialog.show(); // as exec() does
            // Every route that reaches the dialog is expected to arrive with the register box
            // already ticked.
            EXPECT_TRUE(dialog.m_registrarCheck->isChecked());
            if (choice == 0) {
                dialog.m_cancelarButton->click();
            } else if (choice == 1) {
                dialog.m_matarProcessoButton->click();
            } else {
                dialog.m_todasCheck->setChecked(true);
                dialog.m_matarProgramaButton->click();
            }
        };
        groups.manager().runEditorHook = [this](TfrmWorkGroup &editor) {
            editorItems.clear();
            for (const TKillProcess &item : editor.checkedItems())
                editorItems.append(
                    QStringLiteral("%1|%2").arg(groupItemText(item)).arg(item.killAll()));
        };
        groups.runFindedHook = [this](TfrmGroupFinded &window) {
            ++foundWindows;
            window.show();
            if (endGroups) {
                // One group: its countdown runs out.
                for (int second = 0; second < 30 && window.isVisible(); ++second)
                    window.tmrCountTimer();
            } else {
                window.m_cancelarButton->click();
            }
        };
    }
};

// A TProcInfo with its last flag false. The folder and exe may be empty, as in the lower-case
// "alvo" lookup.
TProcInfo target(const char *title, const char *folder, const char *exe) {
    return {QString::fromUtf8(title), QString::fromUtf8(folder), QString::fromUtf8(exe), false};
}

// Each Shift route runs the dialog. A window choice adds the title with killAll 0, and a
// program-with-all choice adds folder plus exe with 1, placed after the items already in the
// editor. A cancel never reaches the editor.
TEST_F(RouteFixture, ShiftAppendsTheChosenTargetToTheEditor) {
    groups.workGroup(target("Janela", "/opt/j/", "j"));
    EXPECT_EQ(editorItems, QStringList{QStringLiteral("Janela|0")});
    choice = 2;
    groups.workGroup(target("Janela", "/opt/j/", "j"));
    EXPECT_EQ(editorItems, (QStringList{QStringLiteral("Janela|0"), QStringLiteral("/opt/j/j|1")}));
    choice = 0;
    editorItems.clear();
    groups.workGroup(target("Outra", "/opt/k/", "k"));
    EXPECT_TRUE(editorItems.isEmpty()); // cancelled: no editor
    EXPECT_EQ(dialogs, 3);
}

// Ctrl+Shift first looks for groups holding the target. With none, it goes straight to the dialog;
// a found window that is cancelled falls back to the dialog; a found window that runs out skips
// it. The lower-case "alvo" with an empty folder and exe still finds A.
TEST_F(RouteFixture, CtrlShiftFindsGroupsOrFallsBackToShift) {
    // No group holds it: the Shift route.
    groups.workGroupFind(target("Nada", "/opt/n/", "n"));
    EXPECT_EQ(foundWindows, 0);
    EXPECT_EQ(dialogs, 1);
    // Found and cancelled: the Shift route follows.
    groups.workGroupFind(target("Alvo", "/opt/n/", "n"));
    EXPECT_EQ(foundWindows, 1);
    EXPECT_EQ(dialogs, 2);
    EXPECT_TRUE(open("Alvo"));
    // Found and ended: the drop ends there.
    endGroups = true;
    groups.workGroupFind(target("alvo", "", ""));
    EXPECT_EQ(foundWindows, 2);
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(open("Alvo"));
    EXPECT_EQ(groups.finded().groups(), QStringList{QStringLiteral("A")});
}

// The found-groups countdown is kept between 1 and 30: 0 becomes 1 and 3600 becomes 30.
TEST_F(RouteFixture, TimeToKillGIsClampedForTheFoundGroupsWindow) {
    groups.setTimeToKillG(0);
    EXPECT_EQ(groups.finded().countdown().timeToKill(), 1);
    groups.setTimeToKillG(3600);
    EXPECT_EQ(groups.finded().countdown().timeToKill(), 30);
}

} // namespace

namespace {

// The drop reads the program of the window under the point. At x 250 that is the second "Igual",
// pid 61, so the item is .../segundo, with killAll set by the stubbed dialog. The "Área de
// cancelamento" window is refused although its program is the same. The two later drops raise two
// more alerts, the last being the invalid-drop warning, and only the first drop opened the dialog.
TEST_F(GroupWindowsFixture, EditorDropTakesTheProgramOfTheWindowUnderThePointer) {
    AlertCatcher alerts;
    // Two windows share a title; only the one under the pointer says which program it is.
    const QString folder = newTestDir(QStringLiteral("drop programs"));
    for (const char *name : {"/primeiro", "/segundo"}) {
        QFile f(folder + QString::fromUtf8(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    procs.add(60, 1, (folder + QStringLiteral("/primeiro")).toStdString(), 0);
    procs.add(61, 1, (folder + QStringLiteral("/segundo")).toStdString(), 0);
    desk.add("Igual", 60, {0, 0, 100, 100});
    desk.add("Igual", 61, {200, 0, 100, 100});
    desk.add("Área de cancelamento", 61, {400, 0, 100, 100});
    desk.add("Sem programa", 99, {600, 0, 100, 100});

    TfrmWorkGroup editor(man, dir, desk, procs);
    editor.inicializar(false);
    int dialogs = 0;
    editor.runDialogHook = [&](TfrmKillProcess &dialog) {
        ++dialogs;
        dialog.show();
        dialog.m_todasCheck->setChecked(true);
        dialog.m_matarProgramaButton->click();
    };
    editor.dropAt({250, 50});
    EXPECT_EQ(texts(editor.m_itemList), QStringList{folder + QStringLiteral("/segundo")});
    ASSERT_EQ(editor.checkedItems().size(), 1u);
    EXPECT_TRUE(editor.checkedItems()[0].killAll());

    editor.dropAt({450, 50}); // refused
    EXPECT_EQ(alerts.alerts(), QStringList{QStringLiteral("Este procedimento está protegido!")});
    editor.dropAt({650, 50}); // no program to read
    editor.dropAt({900, 50}); // no window
    EXPECT_EQ(alerts.alerts().size(), 3);
    EXPECT_EQ(alerts.alerts().last(), QStringLiteral("Soltar inválido...!"));
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(editor.m_itemList->count(), 1);
}

} // namespace
