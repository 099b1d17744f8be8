/*
 * Tests two floating windows that borrow a control from its home widget and give it back.
 * TfrmDockPlayer takes each control through dockar into a new tab of m_dockPages, named TS plus a
 * slot number and captioned with the file name. unDock returns the control to a given site, hides
 * its tab and hides the window once nothing stays docked. TfrmDockTree's abrir moves a control
 * into pnl1 and shows the window near a point, and fechar gives it back. Home builds a site whose
 * layout holds one control, so the tests can see the control return into that layout.
 */
#include "widgets/dock_player.h"
#include "widgets/dock_tree.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A site the controls come from and go back to, with a control living in it.
struct Home {
    QWidget site;
    QWidget *control = new QWidget(&site);
    Home() { (new QVBoxLayout(&site))->addWidget(control); }
};

bool tabShown(const TfrmDockPlayer &win, const QString &name) {
    QWidget *tab = win.m_dockPages->findChild<QWidget *>(name);
    // A hidden tab stays in m_dockPages, so visibility rather than presence tells whether a slot
    // is in use; an unknown name gives false.
    return tab && win.m_dockPages->isTabVisible(win.m_dockPages->indexOf(tab));
}

TEST(TfrmDockPlayer, IsTheStayOnTopPlayerWindow) {
    TfrmDockPlayer win;
    EXPECT_EQ(win.windowTitle(), QStringLiteral("Player em Barra Floating"));
    EXPECT_EQ(win.size(), QSize(707, 395));
    EXPECT_TRUE(win.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(win.dockCount(), 0);
    EXPECT_EQ(win.m_dockPages->count(), 0);
}

TEST(TfrmDockPlayer, DocksIntoATabNamedByFileName) {
    struct Case {
        QString item;
        QString caption;
    };
    const Case cases[] = {
        {QStringLiteral("/home/ana/Música/faixa 01.mp3"), QStringLiteral("faixa 01.mp3")},
        {QStringLiteral("C:\\Musicas\\tema.ogg"), QStringLiteral("tema.ogg")},
        {QStringLiteral("radio.m3u"), QStringLiteral("radio.m3u")},
    };
    TfrmDockPlayer win;
    Home homes[3];
    for (int i = 0; i < 3; ++i) {
        win.dockar(cases[i].item, homes[i].control);
        QWidget *tab = win.m_dockPages->widget(i);
        // Slot i is named TS i, and the caption is the part after the last slash or backslash, so
        // a Windows path splits too.
        EXPECT_EQ(tab->objectName(), QStringLiteral("TS%1").arg(i));
        EXPECT_EQ(win.m_dockPages->tabText(i), cases[i].caption);
        // Each dock makes its own tab the current one.
        EXPECT_EQ(win.m_dockPages->currentIndex(), i);
        EXPECT_EQ(homes[i].control->parentWidget(), tab);
    }
    EXPECT_EQ(win.dockCount(), 3);
}

TEST(TfrmDockPlayer, SlotsAreNeverReused) {
    TfrmDockPlayer win;
    win.show();
    Home a, b, c;
    win.dockar(QStringLiteral("a.mp3"), a.control);
    win.dockar(QStringLiteral("b.mp3"), b.control);

    // unDock returns false here, where b stays docked.
    EXPECT_FALSE(win.unDock(a.control, &a.site));
    EXPECT_EQ(a.control->parentWidget(), &a.site);
    // The control goes back into the site's layout, at index 0.
    EXPECT_EQ(a.site.layout()->indexOf(a.control), 0);
    EXPECT_FALSE(tabShown(win, QStringLiteral("TS0")));
    EXPECT_EQ(win.dockCount(), 1);
    EXPECT_TRUE(win.isVisible());

    win.dockar(QStringLiteral("c.mp3"), c.control);
    // c gets the third slot, not the freed TS0: slot numbers only grow within one window.
    ASSERT_TRUE(tabShown(win, QStringLiteral("TS2")));
    EXPECT_EQ(c.control->parentWidget()->objectName(), QStringLiteral("TS2"));
    EXPECT_EQ(win.dockCount(), 2);

    win.unDock(b.control, &b.site);
    win.unDock(c.control, &c.site);
    EXPECT_EQ(win.dockCount(), 0);
    EXPECT_EQ(c.control->parentWidget(), &c.site);
    // The window hides once its last control leaves.
    EXPECT_FALSE(win.isVisible());
}

TEST(TfrmDockPlayer, RefusesToCloseUntilTheFirstUndock) {
    TfrmDockPlayer win;
    Home a, b;
    win.dockar(QStringLiteral("a.mp3"), a.control);
    win.dockar(QStringLiteral("b.mp3"), b.control);
    win.show();
    // Closing is refused until the first undock.
    EXPECT_FALSE(win.close());
    EXPECT_TRUE(win.isVisible());

    win.unDock(a.control, &a.site);
    EXPECT_TRUE(win.isVisible());
    // One undock is enough to allow closing, though b is still docked.
    EXPECT_TRUE(win.close());
    EXPECT_FALSE(win.isVisible());
}

TEST(TfrmDockPlayer, UndockingAStrangerChangesNoSlot) {
    TfrmDockPlayer win;
    win.show();
    Home a, stranger;
    win.dockar(QStringLiteral("a.mp3"), a.control);
    // A control that was never docked stays in its own site whatever site is passed, and the
    // docked one keeps its tab.
    win.unDock(stranger.control, &a.site);
    EXPECT_EQ(stranger.control->parentWidget(), &stranger.site);
    EXPECT_EQ(a.control->parentWidget()->objectName(), QStringLiteral("TS0"));
    EXPECT_TRUE(tabShown(win, QStringLiteral("TS0")));
    EXPECT_EQ(win.dockCount(), 1);
    EXPECT_TRUE(win.isVisible());
    // The undock still lets the user close it.
    EXPECT_TRUE(win.close());
}

TEST(TfrmDockPlayer, UndockingFromAnEmptyWindowHidesIt) {
    TfrmDockPlayer win;
    win.show();
    Home stranger;
    // Even with nothing docked, unDock hides the window.
    win.unDock(stranger.control, &stranger.site);
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(stranger.control->parentWidget(), &stranger.site);
}

TEST(TfrmDockPlayer, ANewWindowStartsAgainAtTheFirstSlot) {
    Home player, other;
    auto win = std::make_unique<TfrmDockPlayer>();
    win->dockar(QStringLiteral("/m/um.mp3"), player.control);
    win->dockar(QStringLiteral("/m/dois.mp3"), other.control);
    win->show();
    win->unDock(player.control, &player.site);
    win.reset();
    EXPECT_EQ(player.control->parentWidget(), &player.site);

    win = std::make_unique<TfrmDockPlayer>();
    win->dockar(QStringLiteral("/m/tres.mp3"), player.control);
    ASSERT_EQ(win->m_dockPages->count(), 1);
    // Slot numbering belongs to each window, so a new window starts again at TS0.
    EXPECT_EQ(win->m_dockPages->widget(0)->objectName(), QStringLiteral("TS0"));
    win->unDock(player.control, &player.site);
}

TEST(TfrmDockTree, OpensNearTheHeartAndGivesTheTreeBack) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TfrmDockTree win;
    EXPECT_EQ(win.windowTitle(), QStringLiteral("frmDockTree"));
    EXPECT_EQ(win.size(), QSize(276, 474));
    Home home;

    // The window is expected 50 px left of the point and 300 px below it, with the frame kept on
    // the screen.
    win.abrir(home.control, screen.top(), screen.left() + 100, 0);
    EXPECT_TRUE(win.isVisible());
    EXPECT_EQ(home.control->parentWidget(), win.pnl1);
    // The top is the point plus 300, pulled up so the frame's bottom stays on the screen, but
    // never above the screen's top.
    const int top =
        std::min(screen.top() + 300, screen.bottom() + 1 - win.frameGeometry().height());
    EXPECT_EQ(win.frameGeometry().topLeft(),
              QPoint(screen.left() + 50, std::max(top, screen.top())));

    win.fechar(home.control, &home.site);
    EXPECT_FALSE(win.isVisible());
    EXPECT_EQ(home.control->parentWidget(), &home.site);

    // A heart at the far corner still opens the window wholly on the monitor.
    win.abrir(home.control, screen.bottom(), screen.right(), 3);
    EXPECT_TRUE(screen.contains(win.frameGeometry()));
    EXPECT_EQ(home.control->parentWidget(), win.pnl1);
    win.fechar(home.control, &home.site);
}

} // namespace
