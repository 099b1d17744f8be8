#pragma once

// What the main window uses of the launcher: its two trees (loaded at start-up, never saved
// here), the launcher page, the category menus, the docked managers, the mini explorer and the
// floating shortcuts tree. Every window is made on first use.

#include "launcher/ui/favorites_manager.h"
#include "launcher/ui/link_window.h"
#include "widgets/dock_tree.h"
#include "widgets/lazy_page.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QMenu;
class QStackedWidget;
class QTabWidget;
class QTreeView;

// A picture of the launcher page: it lifts 10 pixels up and left under the pointer.
class TLiftPicture : public QLabel {
    Q_OBJECT
public:
    TLiftPicture(const QPixmap &picture, int restTop, QWidget *parent);
    int restTop() const { return m_restTop; }

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drop();
    int m_restTop;
};

class TLauncher : public QObject {
    Q_OBJECT
public:
    // Menu tags.
    static constexpr int kRefreshTag = -1;
    static constexpr int kFavoritesSeparatorTag = 7000;
    static constexpr int kShortcutsSeparatorTag = 666;

    // window: the owner of the menus and windows.
    explicit TLauncher(QWidget *window);
    ~TLauncher() override;

    // The folders; dataFolder holds "MiniExplorer.iniEx".
    void setFolders(const TfrmFavoritesMan::TFolders &folders, const QString &dataFolder);
    // Build a tree with a new store from its document, then mark it loaded.
    void loadFav();
    void loadExp();
    bool favLoaded() const { return m_fav.loaded; }
    bool expLoaded() const { return m_exp.loaded; }
    TFavTreeModel *favModel() const { return m_fav.model; }
    TFavTreeModel *expModel() const { return m_exp.model; }

    // Navigation page 2, the launcher pane.
    QWidget *buildPage(QWidget *parent);
    // The lazy page that holds the launcher page: the floating tree makes it when needed.
    void attachPage(TLazyPage *page) { m_page = page; }
    QLabel *titleLabel() const { return m_title; }
    QTabWidget *tabs() const { return m_tabs; }
    QTreeView *shortcutsTree() const { return m_exp.view; }
    QTreeView *favoritesTree() const { return m_fav.view; }
    TLiftPicture *progsPicture() const { return m_imgProgs; }
    TLiftPicture *favoritesPicture() const { return m_imgFavoritos; }

    // A category clicked: its menus are rebuilt when they open next.
    void clickCategory(bool forFile, TFavNode *node);
    TFavNode *clickedCategory(bool forFile) const;
    // The menus, as they are now (rebuilt first when their category changed).
    QMenu *favoritesMenu();
    QMenu *shortcutsMenu();
    QMenu *utilitiesMenu();
    // "Atualizar a Árvore": the tree read again; the clicked category and its menus forgotten.
    void refresh(bool forFile);
    // Opens the entry of the clicked category with index tag; false when there is none.
    bool openEntry(bool forFile, int tag);
    // The heart's entry k: the k-th entry of the utilities menu.
    bool openUtilitiesEntry(int k);

    // Navigation page 8: the docked managers.
    QWidget *buildManagersPage(QWidget *parent);
    // Shown before a manager is made or raised: the shell shows page 8 there.
    std::function<void(const QString &header)> showManagersPageHook;
    // The picture's click: the manager made on first use, docked and brought to front.
    void showManager(bool forFile);
    TfrmFavoritesManA *favoritesManager() const { return m_favManager; }
    TfrmFavoritesManExplorer *shortcutsManager() const { return m_expManager; }
    QLabel *emptyManagersLabel() const { return m_emptyManagers; }

    // The mini explorer, made on first use.
    TfrmLink *frmLink();
    TfrmLink *frmLinkIfMade() const { return m_link; }

    // The heart's "Atual": the shortcuts tree floats at top, left of monitor until its window is
    // closed, which docks it back.
    void showShortcutsTree(int top, int left, int monitor);
    TfrmDockTree *dockTree() const { return m_dockTree; }

    // The shutdown frees each window that was made; true when there was one.
    bool freeLink();
    bool freeFavoritesManager();
    bool freeShortcutsManager();

signals:
    // Typing in a launcher window: the main window's single-key shortcuts stay off meanwhile.
    void focusEntered();
    void focusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TTree {
        TFavTreeModel *model = nullptr;
        std::unique_ptr<TVTFavUtil> store;
        QTreeView *view = nullptr;
        TFavNode *clicked = nullptr;
        bool loaded = false;
        bool menuDirty = true;
    };
    TTree &tree(bool forFile) { return forFile ? m_exp : m_fav; }
    void load(bool forFile);
    QTreeView *makeTreeView(bool forFile, QWidget *parent);
    void rebuildMenus(bool forFile);
    template <class T> T *makeManager();

    QWidget *m_window;
    TfrmFavoritesMan::TFolders m_folders;
    QString m_dataFolder;
    TTree m_fav, m_exp;
    QMenu *m_favMenu, *m_expMenu, *m_utilities;
    QLabel *m_title = nullptr;
    QTabWidget *m_tabs = nullptr;
    QWidget *m_shortcutsTab = nullptr;
    TLiftPicture *m_imgProgs = nullptr;
    TLiftPicture *m_imgFavoritos = nullptr;
    QStackedWidget *m_managers = nullptr;
    QLabel *m_emptyManagers = nullptr;
    QPointer<TfrmFavoritesManA> m_favManager;
    QPointer<TfrmFavoritesManExplorer> m_expManager;
    QPointer<TfrmLink> m_link;
    QPointer<TfrmDockTree> m_dockTree;
    QPointer<TLazyPage> m_page;
};
