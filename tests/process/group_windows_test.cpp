// The work-group windows offscreen over fake windows and processes.
#include "process/kill_group.h"
#include "process/ui/group_commands.h"
#include "process/ui/group_finded_window.h"
#include "process/ui/group_open_window.h"
#include "support/alert_catcher.h"
#include "support/fake_desktop_windows.h"
#include "support/fake_processes.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

using norva::test::AlertCatcher;
using norva::test::FakeDesktopWindows;
using norva::test::newTestDir;
using norva::test::TFakeProcesses;
using norva::test::waitFor;

namespace {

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
    bool open(const std::string &title) const {
        for (const auto &w : desk.windows)
            if (w.title == title)
                return true;
        return false;
    }
};

void check(QListWidget *list, const QString &text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            list->item(i)->setCheckState(Qt::Checked);
}

TEST_F(GroupWindowsFixture, FoundGroupCountdownEndsTheGroupAndCloses) {
    TfrmGroupFinded window(man, 2);
    window.setGroups({QStringLiteral("A")});
    window.show();
    EXPECT_FALSE(window.m_fecharEMatarButton->isEnabled());
    EXPECT_TRUE(window.m_countTimer->isActive());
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

TEST_F(GroupWindowsFixture, FoundGroupsRealTimerEndsAfterOneSecond) {
    TfrmGroupFinded window(man, 1);
    window.setGroups({QStringLiteral("B")});
    window.show();
    ASSERT_TRUE(waitFor([&] { return !window.isVisible(); }, 5000));
    EXPECT_TRUE(window.concluido());
    EXPECT_FALSE(open("Outro"));
}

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
    EXPECT_EQ(mini.commands().run(TGroupCommands::gcKill, mini.commands().selectedNames()), 1);
    EXPECT_TRUE(open("Alvo"));
    EXPECT_FALSE(open("Outro"));

    // The mini's open restores an open window and opens the link of a closed one.
    EXPECT_EQ(mini.commands().run(TGroupCommands::gcOpen, mini.commands().markedNames()), 2);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/tmp/b")});
    EXPECT_EQ(mini.m_groupMenu->actions().size(), 8);
}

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
