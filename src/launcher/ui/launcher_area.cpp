/*
 * Builds the launcher side of the main window. That covers a page with two pictures that lift on
 * hover and two tabs showing the shortcut and favorite trees, context menus built from the last
 * clicked category, and on-demand manager, link and dock-tree windows. Each tree's state lives in
 * a TTree picked by forFile (true for shortcuts, false for favorites): its model, store, view,
 * clicked node, and loaded and menu-dirty flags. Clicking a category only marks its menus dirty;
 * they are rebuilt when about to show or when fetched through the menu getters. Managers are
 * created the first time they are shown and are stacked in the managers page, which must exist
 * before they can appear.
 */
#include "launcher/ui/launcher_area.h"

#include "launcher/ui/launcher_open.h"
#include "widgets/dock_tree.h"
#include "widgets/form_basic.h"
#include "widgets/form_placement.h"

#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Caption and hint of the refresh action at the top of each popup; the program title is the hint
// shown on every shortcut entry.
const QString kRefreshText = QStringLiteral("Atualizar a Árvore");
const QString kRefreshHint = QStringLiteral("Atualização da árvore de favoritos");
const QString kProgramTitle = QStringLiteral("Norva Tools");

// A menu caption shows "&" as written.
QString menuText(const QString &text) {
    // Example: "A&B" becomes "A&&B", so the menu shows "A&B" with no mnemonic.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Our pictures for the two managers: a rocket-like launcher tile and a star.
QPixmap launcherPicture(bool favorites) {
    // A 64x64 rounded tile whose colour depends on favorites, carrying either a white star or four
    // white squares.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(favorites ? QColor(0xd9, 0x8c, 0x1f) : QColor(0x1f, 0x7a, 0x8c));
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 10, 10);
    painter.setBrush(Qt::white);
    if (favorites) {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternate between radius 22 and 10, stepping 36 degrees from straight up,
            // which gives a five-pointed star centred at (32, 33).
            const double radius = i % 2 ? 10 : 22;
            const double angle = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(32 + radius * std::cos(angle), 33 + radius * std::sin(angle));
        }
        painter.drawPolygon(star);
    } else {
        // Four 15x13 squares in a two-by-two grid.
        painter.drawRoundedRect(QRectF(14, 16, 15, 13), 2, 2);
        painter.drawRoundedRect(QRectF(35, 16, 15, 13), 2, 2);
        painter.drawRoundedRect(QRectF(14, 35, 15, 13), 2, 2);
        painter.drawRoundedRect(QRectF(35, 35, 15, 13), 2, 2);
    }
    return pixmap;
}

} // namespace

// ---- picture

TLiftPicture::TLiftPicture(const QPixmap &picture, int restTop, QWidget *parent)
    : QLabel(parent), m_restTop(restTop) {
    // The widget is exactly the picture's size, so the hover area matches the picture.
    setPixmap(picture);
    setFixedSize(picture.size());
    setCursor(Qt::PointingHandCursor);
}

void TLiftPicture::enterEvent(QEnterEvent *event) {
    QLabel::enterEvent(event);
    // Lifts 10 pixels up and left only from the rest position, so repeated enter events do not
    // keep moving it. Example: a rest top of 14 lifts to 4.
    if (y() == m_restTop)
        move(x() - 10, y() - 10);
}

// Moves back only when lifted, undoing exactly what enterEvent did.
void TLiftPicture::drop() {
    if (y() == m_restTop - 10)
        move(x() + 10, y() + 10);
}

void TLiftPicture::leaveEvent(QEvent *event) {
    QLabel::leaveEvent(event);
    drop();
}

// A press also returns the picture to its rest position.
void TLiftPicture::mousePressEvent(QMouseEvent *event) {
    QLabel::mousePressEvent(event);
    drop();
}

void TLiftPicture::mouseReleaseEvent(QMouseEvent *event) {
    QLabel::mouseReleaseEvent(event);
    // A click counts only when the left button is released inside the picture, so moving off it
    // before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// ---- launcher

TLauncher::TLauncher(QWidget *window)
    : QObject(window), m_window(window), m_favMenu(new QMenu(window)), m_expMenu(new QMenu(window)),
      m_utilities(new QMenu(window)) {
    // Both tree models exist from construction, before any view or store is made.
    m_fav.model = new TFavTreeModel(this);
    m_exp.model = new TFavTreeModel(this);
    m_utilities->setObjectName(QStringLiteral("pmUtilidades"));
    // Menus are rebuilt lazily as they open. The utilities menu uses the shortcuts rebuild, which
    // fills both menus.
    connect(m_favMenu, &QMenu::aboutToShow, this, [this] { rebuildMenus(false); });
    connect(m_expMenu, &QMenu::aboutToShow, this, [this] { rebuildMenus(true); });
    connect(m_utilities, &QMenu::aboutToShow, this, [this] { rebuildMenus(true); });
}

TLauncher::~TLauncher() {
    // Windows made here may sit in pages of the main window; they go with it.
}

void TLauncher::setFolders(const TfrmFavoritesMan::TFolders &folders, const QString &dataFolder) {
    m_folders = folders;
    m_dataFolder = dataFolder;
}

void TLauncher::load(bool forFile) {
    // Reloads one tree from its document. The clicked category is forgotten because its node goes
    // with the old tree, and the menus are marked for rebuilding. The old store is then destroyed
    // and the model emptied before a new store fills it.
    TTree &t = tree(forFile);
    const QString &root = forFile ? kShortcutsRoot : kFavoritesRoot;
    t.clicked = nullptr;
    t.menuDirty = true;
    t.store.reset();
    t.model->clear();
    t.store = std::make_unique<TVTFavUtil>(t.model,
                                           storeDocumentPath(m_folders.dataManagerFolder, forFile),
                                           forFile, TDamagedFile::Leave);
    // The store's settings are applied before createNodeList, so the nodes are built under them.
    t.store->setPastaBase(root);
    t.store->setFavRoot(root);
    t.store->setForceNoCreateDir(true);
    t.store->setForceNoRelativePath(true);
    t.store->createNodeList(true);
    t.loaded = true;
    // A view exists only after makeTreeView; until then only the model is filled.
    if (t.view)
        t.view->expandToDepth(0);
}

void TLauncher::loadFav() {
    load(false);
}

void TLauncher::loadExp() {
    load(true);
}

QTreeView *TLauncher::makeTreeView(bool forFile, QWidget *parent) {
    auto *view = new QTreeView(parent);
    view->setObjectName(forFile ? QStringLiteral("VirtualStringTree1")
                                : QStringLiteral("VirtualStringTreeFav"));
    view->setModel(tree(forFile).model);
    view->setHeaderHidden(true);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->expandToDepth(0);
    // A plain click only records the category; the menu content changes at its next rebuild.
    connect(view, &QTreeView::clicked, this, [this, forFile](const QModelIndex &index) {
        clickCategory(forFile, tree(forFile).model->nodeOf(index));
    });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, forFile, view](const QPoint &pos) {
                // A right-click on an item makes it the category first; on empty space the
                // previous category's menu is shown.
                const QModelIndex index = view->indexAt(pos);
                if (index.isValid())
                    clickCategory(forFile, tree(forFile).model->nodeOf(index));
                (forFile ? m_expMenu : m_favMenu)->popup(view->viewport()->mapToGlobal(pos));
            });
    // Kept so load() can expand the top level after a reload.
    tree(forFile).view = view;
    return view;
}

QWidget *TLauncher::buildPage(QWidget *parent) {
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("LauncherPage"));
    auto *layout = new QVBoxLayout(page);
    m_title = new QLabel(QStringLiteral("Norva Tools Launcher"), page);
    m_title->setObjectName(QStringLiteral("lblLauncherTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);

    // The pictures stand free of layouts: they lift by moving.
    auto *pictures = new QWidget(page);
    // 84 pixels leave room for a 64-pixel picture resting at 14 and lifted to 4.
    pictures->setFixedHeight(84);
    const int restTop = 14;
    m_imgProgs = new TLiftPicture(launcherPicture(false), restTop, pictures);
    m_imgProgs->setObjectName(QStringLiteral("imgProgs"));
    m_imgProgs->setToolTip(QStringLiteral("Gerenciador de Atalhos"));
    m_imgProgs->move(24, restTop);
    m_imgFavoritos = new TLiftPicture(launcherPicture(true), restTop, pictures);
    m_imgFavoritos->setObjectName(QStringLiteral("imgFavoritos"));
    m_imgFavoritos->setToolTip(QStringLiteral("Gerenciador de Favoritos"));
    m_imgFavoritos->move(104, restTop);
    // The launcher picture opens the shortcuts manager, and the star opens the favorites manager.
    connect(m_imgProgs, &TLiftPicture::clicked, this, [this] { showManager(true); });
    connect(m_imgFavoritos, &TLiftPicture::clicked, this, [this] { showManager(false); });
    layout->addWidget(pictures);

    m_tabs = new QTabWidget(page);
    m_shortcutsTab = new QWidget(m_tabs);
    m_shortcutsTab->setObjectName(QStringLiteral("cxTSLauncher"));
    auto *shortcutsLayout = new QVBoxLayout(m_shortcutsTab);
    shortcutsLayout->setContentsMargins(0, 0, 0, 0);
    shortcutsLayout->addWidget(makeTreeView(true, m_shortcutsTab));
    auto *favoritesTab = new QWidget(m_tabs);
    auto *favoritesLayout = new QVBoxLayout(favoritesTab);
    favoritesLayout->setContentsMargins(0, 0, 0, 0);
    favoritesLayout->addWidget(makeTreeView(false, favoritesTab));
    // Tab order matters: showManager selects index 0 for shortcuts and 1 for favorites.
    m_tabs->addTab(m_shortcutsTab, QStringLiteral("Atalhos"));
    m_tabs->addTab(favoritesTab, QStringLiteral("Favoritos"));
    layout->addWidget(m_tabs, 1);
    return page;
}

void TLauncher::clickCategory(bool forFile, TFavNode *node) {
    TTree &t = tree(forFile);
    // Clicking the same category again keeps the menu already built.
    if (node == t.clicked)
        return;
    t.clicked = node;
    t.menuDirty = true;
}

TFavNode *TLauncher::clickedCategory(bool forFile) const {
    return forFile ? m_exp.clicked : m_fav.clicked;
}

void TLauncher::rebuildMenus(bool forFile) {
    TTree &t = tree(forFile);
    if (!t.menuDirty)
        return;
    t.menuDirty = false;
    QMenu *popup = forFile ? m_expMenu : m_favMenu;
    // The popup starts over with the refresh action and a tagged separator; entries follow only
    // when a category is clicked.
    popup->clear();
    // Queued: the refresh clears the menu that holds the action being triggered.
    QAction *refreshAction = popup->addAction(kRefreshText, this, [this, forFile] {
        QMetaObject::invokeMethod(
            this, [this, forFile] { refresh(forFile); }, Qt::QueuedConnection);
    });
    refreshAction->setData(kRefreshTag);
    refreshAction->setStatusTip(kRefreshHint);
    refreshAction->setToolTip(kRefreshHint);
    popup->addSeparator()->setData(forFile ? kShortcutsSeparatorTag : kFavoritesSeparatorTag);
    if (forFile) {
        m_utilities->clear();
        // The utilities menu gets only the separator, so its k-th entry is action k + 1.
        m_utilities->addSeparator()->setData(kShortcutsSeparatorTag);
    }
    if (!t.clicked)
        return;
    const TFavCtrl &category = *t.clicked->data.favCtrl;
    for (int i = 0; i < category.count(); ++i) {
        const TFavItem &item = *category.itemAt(i);
        // Deleted items are skipped but keep their index. Action data is the item's position in
        // the category, so the data can have gaps. Example: with item 0 deleted, the entries carry
        // 1 and 2.
        if (item.deleted())
            continue;
        const QString caption = menuText(item.displayName(forFile));
        // Shortcuts show the program title as hint; favorites show their address.
        const QString hint = forFile ? kProgramTitle : item.address(false);
        // Each shortcut goes into both the popup and the utilities menu with the same index.
        for (QMenu *menu : forFile ? QList<QMenu *>{popup, m_utilities} : QList<QMenu *>{popup}) {
            QAction *action =
                menu->addAction(caption, this, [this, forFile, i] { openEntry(forFile, i); });
            action->setData(i);
            action->setStatusTip(hint);
            action->setToolTip(hint);
        }
    }
}

// Rebuilt first, so a caller gets current contents without the menu having been shown.
QMenu *TLauncher::favoritesMenu() {
    rebuildMenus(false);
    return m_favMenu;
}

QMenu *TLauncher::shortcutsMenu() {
    rebuildMenus(true);
    return m_expMenu;
}

QMenu *TLauncher::utilitiesMenu() {
    rebuildMenus(true);
    return m_utilities;
}

// load() clears the clicked category and sets the dirty flag, so this rebuild leaves only the
// refresh action and its separator.
void TLauncher::refresh(bool forFile) {
    load(forFile);
    // The menus hold nothing of the old tree any more.
    rebuildMenus(forFile);
}

// The index is checked again against the current category's count, and a deleted item opens
// nothing. The result is whatever openLauncherItem returns.
bool TLauncher::openEntry(bool forFile, int tag) {
    const TFavNode *node = tree(forFile).clicked;
    if (!node || tag < 0 || tag >= node->data.favCtrl->count())
        return false;
    const TFavItem &item = *node->data.favCtrl->itemAt(tag);
    if (item.deleted())
        return false;
    return openLauncherItem(m_window, item.url());
}

// Example: with actions [separator, item 1, item 2], k = 0 opens the item whose data is 1.
bool TLauncher::openUtilitiesEntry(int k) {
    const QList<QAction *> actions = utilitiesMenu()->actions();
    // The menu opens with its separator: entry k is action k + 1.
    if (k < 0 || k + 1 >= actions.size())
        return false;
    return openEntry(true, actions.at(k + 1)->data().toInt());
}

// The stack starts with a placeholder label at index 0; managers are added after it as they are
// made.
QWidget *TLauncher::buildManagersPage(QWidget *parent) {
    m_managers = new QStackedWidget(parent);
    m_managers->setObjectName(QStringLiteral("pgFavorites"));
    m_emptyManagers = new QLabel(
        QStringLiteral("Escolha Atalhos ou Favoritos para abrir o gerenciador."), m_managers);
    m_emptyManagers->setAlignment(Qt::AlignCenter);
    m_emptyManagers->setWordWrap(true);
    m_managers->addWidget(m_emptyManagers);
    return m_managers;
}

template <class T> T *TLauncher::makeManager() {
    // Each manager is built from the shared folder settings and parented to the stack; its focus
    // signals are forwarded as the launcher's own.
    auto *manager = new T(m_folders, m_managers);
    connect(manager, &TfrmFavoritesMan::focusEntered, this, &TLauncher::focusEntered);
    connect(manager, &TfrmFavoritesMan::focusLeft, this, &TLauncher::focusLeft);
    m_managers->addWidget(manager);
    return manager;
}

// Title, tab and hook are updated even when no managers page exists; only showing the manager
// itself needs m_managers.
void TLauncher::showManager(bool forFile) {
    const QString caption = forFile ? QStringLiteral("Atalhos") : QStringLiteral("Favoritos");
    if (m_title)
        m_title->setText(caption);
    if (m_tabs)
        m_tabs->setCurrentIndex(forFile ? 0 : 1);
    if (showManagersPageHook)
        showManagersPageHook(forFile ? QStringLiteral("Gerenciador de Atalhos")
                                     : QStringLiteral("Gerenciador de Favoritos"));
    if (!m_managers)
        return;
    TfrmFavoritesMan *manager = nullptr;
    if (forFile) {
        if (!m_expManager) {
            m_expManager = makeManager<TfrmFavoritesManExplorer>();
            // After a save, the tree is loaded only if it has never been loaded yet.
            connect(m_expManager, &TfrmFavoritesMan::saved, this, [this] {
                if (!m_exp.loaded)
                    loadExp();
            });
        }
        manager = m_expManager;
    } else {
        if (!m_favManager) {
            m_favManager = makeManager<TfrmFavoritesManA>();
            connect(m_favManager, &TfrmFavoritesMan::saved, this, [this] {
                if (!m_fav.loaded)
                    loadFav();
            });
        }
        manager = m_favManager;
    }
    m_managers->setCurrentWidget(manager);
    // The window state is cleared, then the manager is shown and raised, so a minimised or hidden
    // manager comes back in front.
    manager->setWindowState(Qt::WindowNoState);
    manager->show();
    manager->raise();
}

TfrmLink *TLauncher::frmLink() {
    // Created on first use, parented to the main window, with its focus signals forwarded.
    if (!m_link) {
        m_link = new TfrmLink(m_dataFolder, m_window);
        connect(m_link, &TfrmLink::focusEntered, this, &TLauncher::focusEntered);
        connect(m_link, &TfrmLink::focusLeft, this, &TLauncher::focusLeft);
    }
    return m_link;
}

void TLauncher::showShortcutsTree(int top, int left, int monitor) {
    // If the shortcuts view does not exist yet, m_page->content() is called first; when there is
    // still no view afterwards, nothing is shown.
    if (!m_exp.view && m_page)
        m_page->content();
    if (!m_exp.view)
        return;
    // The dock window is made once and watched so its close can be caught.
    if (!m_dockTree) {
        m_dockTree = new TfrmDockTree(m_window);
        m_dockTree->installEventFilter(this);
    }
    m_dockTree->show();
    // The heart already moved the place away from itself; it moves once.
    placeFormAt(m_dockTree, top, left, monitor);
    // The shortcuts view is handed to the dock's pnl1 after the window is placed.
    dockControl(m_exp.view, m_dockTree->pnl1);
}

bool TLauncher::eventFilter(QObject *watched, QEvent *event) {
    // On the dock's close, fechar receives the view and the tab it was built in. The event still
    // goes on to the base filter, so it is not consumed.
    if (watched == m_dockTree && event->type() == QEvent::Close && m_exp.view && m_shortcutsTab)
        m_dockTree->fechar(m_exp.view, m_shortcutsTab);
    return QObject::eventFilter(watched, event);
}

bool TLauncher::freeLink() {
    if (!m_link)
        return false;
    // Hidden before it is deleted; returns false when there is no form to free.
    m_link->hide();
    delete m_link.data();
    return true;
}

bool TLauncher::freeFavoritesManager() {
    if (!m_favManager)
        return false;
    // Returns false when no favorites manager exists; the shortcuts manager below follows the same
    // pattern.
    delete m_favManager.data();
    return true;
}

bool TLauncher::freeShortcutsManager() {
    if (!m_expManager)
        return false;
    delete m_expManager.data();
    return true;
}
