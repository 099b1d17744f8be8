// The desktop heart: its border toggled by a double click and close refused while it has one,
// monitor numbers that name no attached monitor, the picture's click, the advice window's
// lifetime and the menu driven by hooks.

#include "shell/heart_widget.h"

#include "shell/advice_window.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A point on the heart's left lobe, away from the picture.
const QPoint kOnShape(30, 28);

// Used both for the primary screen's index in the screen list and for its geometry.
QScreen *primaryScreen() {
    return QGuiApplication::primaryScreen();
}

// A bordered heart refuses close and has an empty mask. A double click on the shape drops the
// frame, sets the active tooltip and masks the window to the heart outline, after which close
// succeeds. A second double click brings back the border, the tooltip asking for a double click,
// and the refusal.
TEST(HeartWidget, DoubleClickTogglesTheBorderAndCloseIsRefusedWhileBordered) {
    TfrmCorason heart;
    heart.showCorason(QStringLiteral("No ponto"));
    ASSERT_TRUE(heart.isVisible());
    // A fresh heart has its border: it can be dragged to its place, and not closed.
    EXPECT_TRUE(heart.bordered());
    EXPECT_FALSE(heart.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(heart.mask().isEmpty());
    EXPECT_FALSE(heart.close());
    EXPECT_TRUE(heart.isVisible());

    QTest::mouseDClick(&heart, Qt::LeftButton, {}, kOnShape);
    EXPECT_FALSE(heart.bordered());
    EXPECT_TRUE(heart.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(heart.isVisible()) << "changing the border keeps the heart on screen";
    EXPECT_EQ(heart.toolTip(), "O coração está ativo");
    // Only the heart itself is left of the window.
    EXPECT_TRUE(heart.mask().contains(QPoint(65, 60)));
    EXPECT_TRUE(heart.mask().contains(kOnShape));
    EXPECT_FALSE(heart.mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(heart.mask().contains(QPoint(126, 112)));
    EXPECT_FALSE(heart.mask().contains(QPoint(65, 4))) << "the dip between the lobes";
    EXPECT_TRUE(heart.close());
    EXPECT_FALSE(heart.isVisible());

    heart.showCorason(QStringLiteral("No ponto"));
    QTest::mouseDClick(&heart, Qt::LeftButton, {}, kOnShape);
    EXPECT_TRUE(heart.bordered());
    EXPECT_EQ(heart.toolTip(), "Duplo clique para ativar o coração");
    EXPECT_FALSE(heart.close());

    // The main window's restore hides it whatever its state.
    heart.closeCorason();
    EXPECT_FALSE(heart.isVisible());
}

// Monitor 4 and a place far off every screen are both out of range, so showCorason falls back to
// the primary monitor. It pulls the whole frame, and the advice window's centre, inside that
// screen. The advice timer is stopped so the advice is still there to check.
TEST(HeartWidget, MonitorNumbersThatNameNoMonitorMeanThePrimary) {
    const int primary = static_cast<int>(QGuiApplication::screens().indexOf(primaryScreen()));
    const QRect screen = primaryScreen()->geometry();
    TfrmCorason heart;
    heart.m_closeAdviceTimer.stop();
    // A monitor unplugged since the position was taken, and a place far off every screen.
    heart.m_monitor = 4;
    heart.m_top = 100000;
    heart.m_left = -100000;
    heart.showCorason(QStringLiteral("No monitor"));
    EXPECT_EQ(heart.monitor(), primary);
    EXPECT_TRUE(screen.contains(heart.frameGeometry())) << "frame and all";
    ASSERT_NE(heart.advice(), nullptr);
    EXPECT_TRUE(screen.contains(heart.advice()->frameGeometry().center()));

    // The main window hiding on the primary monitor counts as the heart's monitor.
    TfrmCorason second;
    second.m_closeAdviceTimer.stop();
    // Monitor 9 is out of range too; hideInto replaces it with the primary monitor and takes the
    // main window's position as the heart's top and left.
    second.m_monitor = 9;
    QWidget main;
    main.setGeometry(200, 150, 300, 200);
    main.show();
    ASSERT_TRUE(second.hideInto(&main));
    EXPECT_EQ(second.mess(), "No ponto");
    EXPECT_EQ(second.monitor(), primary);
    EXPECT_EQ(second.top(), main.y());
    EXPECT_EQ(second.left(), main.x());
    EXPECT_EQ(second.pos(), main.pos());
}

// The first hideInto puts the heart at the main window. Then the stored place is changed to left
// 60 and top 40, and the main window moves. The second hideInto shows the heart at 60,40 rather
// than at the main window, and corasonCount reaches 2.
TEST(HeartWidget, LaterHidesShowTheHeartWhereItWasLeft) {
    TfrmCorason heart;
    heart.m_closeAdviceTimer.stop();
    QWidget main;
    main.setGeometry(200, 150, 300, 200);
    main.show();
    ASSERT_TRUE(heart.hideInto(&main));
    heart.closeCorason();
    heart.m_top = 40;
    heart.m_left = 60;
    main.move(400, 300);
    // Not left hidden with nothing on screen to bring the window back.
    ASSERT_TRUE(heart.hideInto(&main));
    EXPECT_TRUE(heart.isVisible());
    EXPECT_EQ(heart.pos(), QPoint(60, 40));
    EXPECT_EQ(heart.corasonCount(), 2);
}

// The border is dropped first. A click on the heart shape calls no hook; only a click on m_image1
// calls restoreMainHook, and that click also stores the heart's current position as top and left.
TEST(HeartWidget, ClickOnThePictureRestoresTheMainWindow) {
    TfrmCorason heart;
    heart.m_closeAdviceTimer.stop();
    int restores = 0;
    heart.restoreMainHook = [&restores] { ++restores; };
    heart.showCorason(QStringLiteral("No ponto"));
    QTest::mouseDClick(&heart, Qt::LeftButton, {}, kOnShape);
    ASSERT_FALSE(heart.bordered());

    QTest::mouseClick(&heart, Qt::LeftButton, {}, kOnShape);
    EXPECT_EQ(restores, 0);
    QTest::mouseClick(heart.m_image1, Qt::LeftButton, {}, QPoint(26, 25));
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(heart.top(), heart.y());
    EXPECT_EQ(heart.left(), heart.x());
}

// The advice opens on the first show at a fixed size. The same object comes back on later shows,
// but it is not reopened.
TEST(HeartWidget, AdviceShowsOnceAndClosesOnTheEighthTick) {
    TfrmCorason heart;
    heart.m_closeAdviceTimer.stop(); // its ticks are given by hand
    heart.showCorason(QStringLiteral("No ponto"));
    TfrmAdvice *advice = heart.advice();
    ASSERT_NE(advice, nullptr);
    EXPECT_TRUE(advice->isVisible());
    EXPECT_EQ(advice->size(), QSize(291, 274));
    EXPECT_EQ(heart.size(), QSize(130, 117));

    advice->close();
    heart.closeCorason();
    heart.showCorason(QStringLiteral("No ponto"));
    EXPECT_EQ(heart.advice(), advice);
    EXPECT_FALSE(advice->isVisible()) << "once per run";

    // Seven hand-given ticks leave the advice open. The timer is started before the eighth tick so
    // its stop on closing can be seen.
    advice->show();
    for (int tick = 1; tick < 8; ++tick)
        heart.onCloseAdviceTick();
    EXPECT_TRUE(advice->isVisible());
    heart.m_closeAdviceTimer.start();
    heart.onCloseAdviceTick();
    EXPECT_FALSE(advice->isVisible());
    EXPECT_FALSE(heart.m_closeAdviceTimer.isActive());
}

// Before any hook is set, every submenu and the end action are disabled, and the launcher menu
// holds only Atual and a separator.
TEST(HeartWidget, MenuEntriesFollowTheirHooks) {
    TfrmCorason heart;
    heart.m_closeAdviceTimer.stop();
    heart.prepareMenu();
    for (QMenu *menu : {heart.mnuPlayer, heart.mnuLauncher, heart.mnuWorkGroups,
                        heart.mnuScreenRest, heart.mnuRemote})
        EXPECT_FALSE(menu->menuAction()->isEnabled()) << menu->title().toStdString();
    EXPECT_FALSE(heart.m_endProgramAction->isEnabled());
    ASSERT_EQ(heart.mnuLauncher->actions().size(), 2);
    EXPECT_EQ(heart.mnuLauncher->actions().at(0)->text(), "Atual");
    EXPECT_TRUE(heart.mnuLauncher->actions().at(1)->isSeparator());

    QStringList calls;
    QMenu utilities;
    utilities.addSeparator();
    utilities.addAction(QStringLiteral("Editor"));
    utilities.addAction(QStringLiteral("Terminal"));
    heart.utilitiesMenuHook = [&utilities] { return &utilities; };
    heart.openLauncherEntryHook = [&calls](int tag) {
        calls << QStringLiteral("entry %1").arg(tag);
    };
    heart.showShortcutsTreeHook = [&calls](int top, int left) {
        calls << QStringLiteral("tree %1,%2").arg(top).arg(left);
    };
    heart.playerPlay = [&calls] { calls << QStringLiteral("play"); };
    heart.setShortcutsDisabledHook = [&calls](bool off) {
        calls << QStringLiteral("keys off %1").arg(off);
    };
    heart.m_top = 400;
    heart.m_left = 120;
    // prepareMenu rebuilds rather than appends, so two calls still give five entries. These are
    // Atual and its separator, both tagged 666, then the three utilities actions. The utilities
    // separator is tagged -1, and Editor and Terminal carry the status tip Norva Tools.
    heart.prepareMenu();
    heart.prepareMenu(); // rebuilt, not added to

    const QList<QAction *> launcher = heart.mnuLauncher->actions();
    ASSERT_EQ(launcher.size(), 5);
    EXPECT_EQ(launcher.at(0)->data().toInt(), 666);
    EXPECT_EQ(launcher.at(1)->data().toInt(), 666);
    EXPECT_TRUE(launcher.at(2)->isSeparator());
    EXPECT_EQ(launcher.at(2)->data().toInt(), -1);
    EXPECT_EQ(launcher.at(3)->text(), "Editor");
    EXPECT_EQ(launcher.at(3)->statusTip(), "Norva Tools");
    EXPECT_EQ(launcher.at(4)->text(), "Terminal");
    EXPECT_TRUE(heart.mnuPlayer->menuAction()->isEnabled());
    EXPECT_TRUE(heart.m_playAction->isEnabled());
    EXPECT_FALSE(heart.m_pauseAction->isEnabled());
    EXPECT_FALSE(heart.mnuWorkGroups->menuAction()->isEnabled());

    // Atual calls the tree hook at top+300 and left-50: 400 and 120 give 700,70. Terminal opens
    // entry 1, and the key actions pass true, then false.
    launcher.at(0)->trigger();
    launcher.at(4)->trigger();
    heart.m_playAction->trigger();
    heart.m_disableKeysAction->trigger();
    heart.m_enableKeysAction->trigger();
    EXPECT_EQ(calls, QStringList({"tree 700,70", "entry 1", "play", "keys off 1", "keys off 0"}));
}

} // namespace
