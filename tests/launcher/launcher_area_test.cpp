// The launcher as the main window uses it: its trees read from the documents, the category
// menus with their tags, "Atualizar a Árvore", the heart's entries, the docked managers, the
// floating shortcuts tree and the mini explorer made once.

#include "launcher/ui/launcher_area.h"

#include "qt_print.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/url_catcher.h"
#include "support/wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QEnterEvent>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_base = newTestDir(QStringLiteral("launcher"));
        m_folders.dataManagerFolder = m_base + QStringLiteral("/dados");
        m_folders.dataManagerAppFolder = m_base + QStringLiteral("/dados/app");
        m_folders.programFolder = m_base;
        QDir().mkpath(m_folders.dataManagerFolder);
        m_target = newTestDir(QStringLiteral("alvo"));
        writeStore(true, {{"Tom & Jerry", m_target},
                          {"Apagado", m_target + "/x"},
                          {"Segundo", m_target + "/outro"}});
        writeStore(false, {{"Site & Cia", "https://um.org/"}, {"Outro", "https://dois.org/"}});
        m_launcher = std::make_unique<TLauncher>(&m_window);
        m_launcher->setFolders(m_folders, m_base);
        m_launcher->loadFav();
        m_launcher->loadExp();
    }

    // A document with a root category holding the entries; the second is marked deleted when
    // its name is "Apagado" (it is saved, then deleted in memory only).
    void writeStore(bool forFile, const std::vector<std::pair<QString, QString>> &entries) {
        TFavTreeModel model;
        const QString &root = forFile ? kShortcutsRoot : kFavoritesRoot;
        TVTFavUtil store(&model, storeDocumentPath(m_folders.dataManagerFolder, forFile), forFile);
        store.setPastaBase(root);
        store.setFavRoot(root);
        store.setForceNoCreateDir(true);
        store.setForceNoRelativePath(true);
        store.createNodeList(true);
        TFavNode *node = store.nodeAdd(root, true, false);
        for (const auto &[name, address] : entries)
            node->data.favCtrl->urlAdd(forFile ? std::make_unique<TFavItem>(address, name, true)
                                               : std::make_unique<TFavItem>(name, address));
        ASSERT_TRUE(forFile ? store.save(root, true) : store.save(root));
    }

    TFavNode *root(bool forFile) const {
        TFavTreeModel *model = forFile ? m_launcher->expModel() : m_launcher->favModel();
        return model->topCount() ? model->topNode(0) : nullptr;
    }

    struct Item {
        QString text;
        int tag;
        bool separator;
        bool operator==(const Item &) const = default;
        friend void PrintTo(const Item &item, std::ostream *os) {
            *os << item.text.toStdString() << "/" << item.tag << (item.separator ? "/-" : "");
        }
    };
    static std::vector<Item> items(QMenu *menu) {
        std::vector<Item> out;
        for (QAction *action : menu->actions())
            out.push_back({action->text(), action->data().toInt(), action->isSeparator()});
        return out;
    }

    QWidget m_window;
    QString m_base, m_target;
    TfrmFavoritesMan::TFolders m_folders;
    std::unique_ptr<TLauncher> m_launcher;
};

TEST_F(LauncherTest, CategoryMenusCarryTheirTags) {
    ASSERT_TRUE(root(true) && root(false));
    // Made deleted in memory, as a manager leaves it until saving.
    root(true)->data.favCtrl->itemAt(1)->setDeleted(true);
    m_launcher->clickCategory(true, root(true));
    m_launcher->clickCategory(false, root(false));
    const std::vector<Item> shortcuts = {{"Atualizar a Árvore", -1, false},
                                         {"", 666, true},
                                         {"Tom && Jerry", 0, false},
                                         {"Segundo", 2, false}};
    EXPECT_EQ(items(m_launcher->shortcutsMenu()), shortcuts);
    const std::vector<Item> utilities = {
        {"", 666, true}, {"Tom && Jerry", 0, false}, {"Segundo", 2, false}};
    EXPECT_EQ(items(m_launcher->utilitiesMenu()), utilities);
    EXPECT_EQ(m_launcher->utilitiesMenu()->actions().at(1)->toolTip(),
              QStringLiteral("Norva Tools"));
    const std::vector<Item> favorites = {{"Atualizar a Árvore", -1, false},
                                         {"", 7000, true},
                                         {"Site && Cia", 0, false},
                                         {"Outro", 1, false}};
    EXPECT_EQ(items(m_launcher->favoritesMenu()), favorites);
    EXPECT_EQ(m_launcher->favoritesMenu()->actions().at(2)->toolTip(),
              QStringLiteral("https://um.org/"));
    EXPECT_EQ(m_launcher->favoritesMenu()->actions().at(0)->toolTip(),
              QStringLiteral("Atualização da árvore de favoritos"));
}

TEST_F(LauncherTest, EntriesOpenThroughTheOpeningRulesAndNothingAfterARefresh) {
    norva::test::TUrlCatcher catcher;
    for (const char *scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "open");
    m_launcher->clickCategory(true, root(true));
    m_launcher->clickCategory(false, root(false));
    EXPECT_TRUE(m_launcher->openUtilitiesEntry(0));
    EXPECT_TRUE(m_launcher->openEntry(false, 1));
    EXPECT_EQ(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(m_target),
                                         QUrl(QStringLiteral("https://dois.org/"))}));

    // "Atualizar a Árvore" through its menu entry: the clicked category is forgotten.
    m_launcher->shortcutsMenu()->actions().first()->trigger();
    ASSERT_TRUE(norva::test::waitFor([&] { return !m_launcher->clickedCategory(true); }));
    EXPECT_EQ(m_launcher->utilitiesMenu()->actions().size(), 1);
    catcher.urls.clear();
    EXPECT_FALSE(m_launcher->openUtilitiesEntry(0));
    EXPECT_FALSE(m_launcher->openEntry(true, 0));
    EXPECT_TRUE(catcher.urls.isEmpty());
    // The tree is there again.
    ASSERT_TRUE(root(true));
    EXPECT_EQ(root(true)->data.favCtrl->count(), 3);
    for (const char *scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(LauncherTest, PageManagersAndTheMiniExplorer) {
    QWidget pages;
    QWidget *page = m_launcher->buildPage(&pages);
    QWidget *managersPage = m_launcher->buildManagersPage(&pages);
    QStringList headers;
    m_launcher->showManagersPageHook = [&](const QString &header) { headers << header; };
    EXPECT_EQ(m_launcher->titleLabel()->text(), QStringLiteral("Norva Tools Launcher"));
    EXPECT_EQ(m_launcher->tabs()->tabText(0), QStringLiteral("Atalhos"));
    EXPECT_EQ(m_launcher->tabs()->tabText(1), QStringLiteral("Favoritos"));
    auto *stack = qobject_cast<QStackedWidget *>(managersPage);
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->currentWidget(), m_launcher->emptyManagersLabel());

    emit m_launcher->favoritesPicture()->clicked();
    TfrmFavoritesManA *favorites = m_launcher->favoritesManager();
    ASSERT_TRUE(favorites);
    EXPECT_EQ(stack->currentWidget(), favorites);
    EXPECT_EQ(m_launcher->titleLabel()->text(), QStringLiteral("Favoritos"));
    EXPECT_EQ(m_launcher->tabs()->currentIndex(), 1);
    emit m_launcher->progsPicture()->clicked();
    ASSERT_TRUE(m_launcher->shortcutsManager());
    EXPECT_EQ(stack->currentWidget(), m_launcher->shortcutsManager());
    EXPECT_EQ(m_launcher->titleLabel()->text(), QStringLiteral("Atalhos"));
    m_launcher->showManager(false);
    EXPECT_EQ(m_launcher->favoritesManager(), favorites) << "made once";
    EXPECT_EQ(headers, (QStringList{"Gerenciador de Favoritos", "Gerenciador de Atalhos",
                                    "Gerenciador de Favoritos"}));

    TfrmLink *link = m_launcher->frmLink();
    EXPECT_EQ(m_launcher->frmLink(), link);
    EXPECT_TRUE(m_launcher->freeLink());
    EXPECT_FALSE(m_launcher->freeLink());
    EXPECT_TRUE(m_launcher->freeFavoritesManager());
    EXPECT_TRUE(m_launcher->freeShortcutsManager());
    EXPECT_FALSE(m_launcher->freeShortcutsManager());
    Q_UNUSED(page);
}

TEST_F(LauncherTest, TheFloatingShortcutsTreeComesBackOnClose) {
    QWidget pages;
    m_launcher->buildPage(&pages);
    QTreeView *tree = m_launcher->shortcutsTree();
    QWidget *home = tree->parentWidget();
    m_launcher->showShortcutsTree(120, 200, 0);
    TfrmDockTree *dock = m_launcher->dockTree();
    ASSERT_TRUE(dock);
    EXPECT_EQ(tree->parentWidget(), dock->pnl1);
    // Placed where the heart said, moved no further.
    EXPECT_EQ(dock->pos(), QPoint(200, 120));
    dock->close();
    EXPECT_EQ(tree->parentWidget(), home);
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(LauncherTest, LiftedPictures) {
    QWidget pages;
    m_launcher->buildPage(&pages);
    TLiftPicture *picture = m_launcher->progsPicture();
    const QPoint rest = picture->pos();
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(picture, &enter);
    EXPECT_EQ(picture->pos(), rest - QPoint(10, 10));
    QCoreApplication::sendEvent(picture, &enter);
    EXPECT_EQ(picture->pos(), rest - QPoint(10, 10)) << "lifts once";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(picture, &leave);
    EXPECT_EQ(picture->pos(), rest);
}

} // namespace
