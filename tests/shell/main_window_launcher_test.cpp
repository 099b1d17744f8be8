// The launcher in the main window: its trees loaded at start-up with nothing else made, the
// pictures docking the managers into page 8, and the heart's "Launcher" entries and "Atual".
#include "shell/main_window.h"

#include "launcher/ui/launcher_area.h"
#include "shell/heart_widget.h"
#include "support/test_env.h"
#include "support/url_catcher.h"
#include "support/wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QMenu>
#include <QStackedWidget>
#include <QTest>
#include <QToolBox>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;

// start builds the main window with every root under a fresh folder and no splash. It writes a
// shortcuts document with one entry pointing at m_target before inicializar reads it, and returns
// the initialised window.
class MainWindowLauncherTest : public ::testing::Test {
protected:
    std::unique_ptr<TfrmPrincNew> start() {
        const QString root = newTestDir(QStringLiteral("main-launcher"));
        TfrmPrincNew::TOptions options;
        options.roots.documents = root + QStringLiteral("/Documents");
        options.roots.music = root + QStringLiteral("/Music");
        options.roots.userData = root + QStringLiteral("/.local/share");
        options.roots.executable = root + QStringLiteral("/bin/norva-tools");
        QDir().mkpath(root + QStringLiteral("/bin"));
        options.version = QStringLiteral("1.2.3.4");
        options.showSplash = false;
        options.terminate = [](int) {};
        auto window = std::make_unique<TfrmPrincNew>(options);
        // A shortcuts document with one entry, there before the start-up reads it.
        m_target = newTestDir(QStringLiteral("pasta-alvo"));
        const QString folder = window->folders().DataManagerFolder;
        QDir().mkpath(folder);
        {
            TFavTreeModel model;
            TVTFavUtil store(&model, storeDocumentPath(folder, true), true);
            store.setPastaBase(kShortcutsRoot);
            store.setFavRoot(kShortcutsRoot);
            store.createNodeList(true);
            store.nodeAdd(kShortcutsRoot, true, false)
                ->data.favCtrl->urlAdd(
                    std::make_unique<TFavItem>(m_target, QStringLiteral("Tom & Jerry"), true));
            EXPECT_TRUE(store.save(kShortcutsRoot, true));
        }
        EXPECT_TRUE(window->inicializar());
        return window;
    }
    QString m_target;
};

// Start-up loads both trees and the one entry but builds neither the tree view nor frmLink.
// Showing page 2 creates its picture, whose click switches to pgFavorites with the shortcuts
// manager inside it. On orderly exit the journal names frmLink, FavoritesManA and
// FavoritesManExplorer in that order.
TEST_F(MainWindowLauncherTest, TreesLoadAtStartUpAndWindowsOnFirstUse) {
    auto w = start();
    TLauncher *launcher = w->launcher();
    EXPECT_TRUE(launcher->favLoaded());
    EXPECT_TRUE(launcher->expLoaded());
    ASSERT_EQ(launcher->expModel()->topCount(), 1);
    EXPECT_EQ(launcher->expModel()->topNode(0)->data.favCtrl->count(), 1);
    EXPECT_FALSE(launcher->shortcutsTree());
    EXPECT_FALSE(launcher->frmLinkIfMade());

    // Page 2 made when shown; its picture docks the manager into page 8.
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->m_mainPane->setCurrentIndex(2);
    ASSERT_TRUE(launcher->progsPicture());
    emit launcher->progsPicture()->clicked();
    EXPECT_EQ(w->m_mainPages->currentIndex(), int(pgFavorites));
    EXPECT_EQ(w->headerText(), QStringLiteral("Gerenciador de Atalhos"));
    ASSERT_TRUE(launcher->shortcutsManager());
    EXPECT_TRUE(w->m_pages[pgFavorites]->isAncestorOf(launcher->shortcutsManager()));
    // Two calls must return the same object, so frmLink is made once and kept.
    EXPECT_EQ(w->frmLink(), w->frmLink());

    w->requestOrderlyExit();
    ASSERT_TRUE(norva::test::waitFor([&] { return w->shutdownDone(); }));
    const QStringList journal = w->journal();
    const qsizetype link = journal.indexOf(QStringLiteral("Alert frmLink OK"));
    ASSERT_GE(link, 0);
    EXPECT_EQ(journal.value(link + 1), QStringLiteral("Alert FavoritesManA OK"));
    EXPECT_EQ(journal.value(link + 2), QStringLiteral("Alert FavoritesManExplorer OK"));
}

TEST_F(MainWindowLauncherTest, TheHeartOpensEntriesAndFloatsTheTreeOnce) {
    auto w = start();
    norva::test::TUrlCatcher catcher;
    // The catcher receives file URLs, so each opened entry is recorded instead of launched.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    TLauncher *launcher = w->launcher();
    w->hideIntoWidgetHook();
    TfrmCorason *heart = w->m_corason.get();
    ASSERT_TRUE(heart);
    launcher->clickCategory(true, launcher->expModel()->topNode(0));
    heart->prepareMenu();
    QList<QAction *> entries = heart->mnuLauncher->actions();
    ASSERT_EQ(entries.size(), 4); // "Atual", separator, the menu's separator, the entry
    // The ampersand is doubled so the menu shows it as text and not as a shortcut marker.
    EXPECT_EQ(entries.at(3)->text(), QStringLiteral("Tom && Jerry"));
    entries.at(3)->trigger();
    EXPECT_EQ(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(m_target)});

    // After "Atualizar a Árvore" an entry copied before opens nothing.
    launcher->refresh(true);
    catcher.urls.clear();
    entries.at(3)->trigger();
    EXPECT_TRUE(catcher.urls.isEmpty());
    heart->prepareMenu();
    EXPECT_EQ(heart->mnuLauncher->actions().size(), 3);

    // "Atual": 300 below and 50 left of the heart, once (the window fits the screen there).
    heart->m_top = -250;
    heart->m_left = 400;
    heart->doOnAtual();
    TfrmDockTree *dock = launcher->dockTree();
    ASSERT_TRUE(dock);
    EXPECT_EQ(dock->pos(), QPoint(350, 50));
    QTreeView *tree = launcher->shortcutsTree();
    EXPECT_EQ(tree->parentWidget(), dock->pnl1);
    dock->close();
    EXPECT_NE(tree->parentWidget(), dock->pnl1);
    EXPECT_TRUE(w->m_mainPane->widget(2)->isAncestorOf(tree));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    w->requestOrderlyExit();
    ASSERT_TRUE(norva::test::waitFor([&] { return w->shutdownDone(); }));
}

} // namespace
