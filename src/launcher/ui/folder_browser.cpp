/*
 * Implements a folder browser widget and its back-and-forward history of visited folders. A user's
 * move (tree click, entering a folder, setFolder) goes through showFolder with recording on, so
 * TShellExplorerCtrl appends the place and the menus are rebuilt. A history step instead goes
 * through moveTo, whose move function calls showFolder with recording off and then rebuilds the
 * menus, so stepping never rewrites the history. When the folder really changes, showFolder swaps
 * the watched path, reloads the list model, sets the label and asks the tree model for the path.
 * The tree answers later through pathReady, which expands and selects the node while m_syncingTree
 * keeps that from counting as a user move.
 */
#include "launcher/ui/folder_browser.h"

#include "launcher/ui/folder_models.h"
#include "launcher/ui/launcher_open.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// ---- history

quint32 shellIconIndex(const QString &path) {
    // Keys are a dot plus the upper-cased suffix, so lookups need no case folding; several
    // extensions share one number.
    static const QHash<QString, quint32> table = {
        {".BMP", 14}, {".GIF", 15},     {".JPG", 16},  {".JPEG", 16}, {".PNG", 17},  {".ICO", 18},
        {".SVG", 19}, {".WEBP", 20},    {".TIF", 21},  {".TIFF", 21}, {".HTML", 24}, {".HTM", 24},
        {".CSS", 25}, {".JS", 26},      {".XML", 27},  {".JSON", 27}, {".PDF", 34},  {".EXE", 42},
        {".SH", 43},  {".DESKTOP", 43}, {".CUE", 44},  {".NRG", 44},  {".ISO", 45},  {".IMG", 45},
        {".ZIP", 46}, {".RAR", 46},     {".7Z", 46},   {".TAR", 46},  {".GZ", 46},   {".XZ", 46},
        {".MP3", 47}, {".OGG", 48},     {".FLAC", 48}, {".WAV", 48},  {".M4A", 48},  {".TXT", 50},
        {".LOG", 50}, {".MD", 50},      {".AVI", 52},  {".MKV", 52},  {".MP4", 52},  {".WEBM", 52},
        {".DOC", 62}, {".DOCX", 62},    {".ODT", 62},  {".XLS", 63},  {".XLSX", 63}, {".ODS", 63},
        {".PPT", 64}, {".PPTX", 64},    {".ODP", 64},
    };
    const QFileInfo info(path);
    if (info.isDir())
        return 0;
    const QString suffix = info.suffix();
    // QFileInfo::suffix is the text after the last dot: "photo.jpeg" gives ".JPEG" and 16,
    // "a.tar.gz" gives ".GZ" and 46. A name with no dot, or an unlisted extension, gives 0.
    return suffix.isEmpty() ? 0 : table.value(QLatin1Char('.') + suffix.toUpper(), 0);
}

TShellExplorerItem::TShellExplorerItem(const QString &folder)
    : m_folder(std::make_unique<TNewItem>(folder, kNoneText)), m_iconIndex(shellIconIndex(folder)) {
}

TShellExplorerCtrl::TShellExplorerCtrl(const QString &folderIni, QWidget *form, TMove move)
    : m_popRetrocede(new QMenu(form)), m_popAvanca(new QMenu(form)), m_move(std::move(move)) {
    // With an empty start folder the history stays empty and m_index stays -1, which itemAtu
    // reports as nullptr.
    if (!folderIni.isEmpty()) {
        m_items.push_back(std::make_unique<TShellExplorerItem>(folderIni));
        m_index = 0;
    }
}

TShellExplorerCtrl::~TShellExplorerCtrl() = default;

TShellExplorerItem *TShellExplorerCtrl::itemAtu() const {
    return m_index < 0 ? nullptr : itemAt(m_index);
}

void TShellExplorerCtrl::addShellItem(const QString &path) {
    if (path.isEmpty())
        return;
    // Showing the current place again (a refresh, the tree following) is no new place.
    if (itemAtu() && itemAtu()->folder().fileUtil()->fullPath() == path)
        return;
    // Moving to a new place from the middle of the history drops the forward places. With [A,B,C]
    // at index 0, adding D erases B and C, leaving [A,D] at index 1.
    if (m_index + 1 < count())
        m_items.erase(m_items.begin() + m_index + 1, m_items.end());
    m_items.push_back(std::make_unique<TShellExplorerItem>(path));
    m_index = count() - 1;
}

void TShellExplorerCtrl::moveTo(int index) {
    // The index is set before calling the move function, so that function already sees the new
    // current place; it must not call addShellItem or the history would grow while stepping.
    m_index = index;
    if (m_move)
        m_move(itemAt(index)->folder().fileUtil()->fullPath());
}

void TShellExplorerCtrl::avancar(int index) {
    if (m_items.empty())
        return;
    // -1 means one step forward; any index is clamped into the history. At index 2 of 3 places,
    // avancar(-1) clamps 3 to 2 and moveTo still runs, showing the same folder again.
    moveTo(std::clamp(index == -1 ? m_index + 1 : index, 0, count() - 1));
}

void TShellExplorerCtrl::retroceder(int index) {
    if (m_items.empty())
        return;
    // Same clamp one step back: at index 0, retroceder(-1) stays at 0 and still calls the move
    // function.
    moveTo(std::clamp(index == -1 ? m_index - 1 : index, 0, count() - 1));
}

// Adds one menu entry for a history place, labelled with its display name and carrying its index
// in the action's data.
static void addPlace(QMenu *menu, TShellExplorerItem *item, int index,
                     const std::function<void(int)> &go) {
    const TNewItem &folder = item->folder();
    QAction *action = menu->addAction(folder.fileUtil()->displayName());
    action->setData(index);
    // Whether the place is still there shows in its picture.
    action->setIcon(folder.fileUtil()->isValid()
                        ? TFileIcons::ownFolderIcon()
                        : QIcon::fromTheme(QStringLiteral("dialog-warning")));
    action->setIconVisibleInMenu(true);
    // The lambda copies go and index, and the menu is the connection's context, so clearing or
    // deleting the menu ends the connection.
    QObject::connect(action, &QAction::triggered, menu, [go, index] { go(index); });
}

// The forward menu lists places in history order; each entry jumps with avancar, which clamps the
// index.
QList<int> TShellExplorerCtrl::getNextItens() {
    m_popAvanca->clear();
    QList<int> listed;
    for (int i = m_index + 1; i < count(); ++i) {
        addPlace(m_popAvanca, itemAt(i), i, [this](int index) { avancar(index); });
        listed << i;
    }
    return listed;
}

QList<int> TShellExplorerCtrl::getPreviousItens() {
    m_popRetrocede->clear();
    QList<int> listed;
    // Walks down from the place before the current one, so the back menu lists the nearest place
    // first.
    for (int i = m_index - 1; i >= 0; --i) {
        addPlace(m_popRetrocede, itemAt(i), i, [this](int index) { retroceder(index); });
        listed << i;
    }
    return listed;
}

// ---- browser

TFolderBrowser::TFolderBrowser(const QString &startFolder, QWidget *parent)
    : QWidget(parent), m_treeModel(new TFolderTreeModel(this)),
      m_listModel(new TFileListModel(this)), m_tree(new QTreeView(this)),
      m_views(new QStackedWidget(this)), m_iconView(new QListView(this)),
      m_detailView(new QTreeView(this)), m_folderLabel(new QLabel(this)),
      m_back(new QToolButton(this)), m_home(new QPushButton(QStringLiteral("Home"), this)),
      m_forward(new QToolButton(this)),
      m_style(new QPushButton(QStringLiteral("Formato da lista"), this)),
      m_buttons(new QHBoxLayout), m_watcher(new QFileSystemWatcher(this)),
      m_changed(new QTimer(this)) {
    m_back->setText(QStringLiteral("Anterior   ."));
    m_forward->setText(QStringLiteral("Próxima   ."));
    // The history starts empty; the move function shows the folder without recording it, then
    // refreshes the menus and buttons itself, because showFolder skips refreshMenus when record is
    // false.
    m_history =
        std::make_unique<TShellExplorerCtrl>(QString(), this, [this](const QString &folder) {
            showFolder(folder, false);
            refreshMenus();
        });

    m_tree->setModel(m_treeModel);
    m_tree->setHeaderHidden(true);
    m_tree->setObjectName(QStringLiteral("ShellTree"));
    connect(m_tree, &QTreeView::clicked, this, &TFolderBrowser::treeClicked);
    connect(m_tree, &QTreeView::activated, this, &TFolderBrowser::treeClicked);
    // Expanding a node by hand also shows its folder, but the expansions pathReady makes while
    // following the shown folder are ignored.
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        if (!m_syncingTree)
            treeClicked(index);
    });
    connect(m_treeModel, &TFolderTreeModel::pathReady, this, &TFolderBrowser::pathReady);

    // Both views share one list model and one setup; only one is visible at a time, in the stacked
    // widget.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_iconView),
                                    static_cast<QAbstractItemView *>(m_detailView)}) {
        view->setModel(m_listModel);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->setDragEnabled(true);
        view->setDragDropMode(QAbstractItemView::DragOnly);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(view, &QAbstractItemView::activated, this,
                [this](const QModelIndex &index) { activateRow(index.row()); });
        // Each view has its own selection model, so each needs its own connection; an invalid
        // current index, as when the model resets, emits nothing.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this](const QModelIndex &index) {
                    if (index.isValid())
                        emit itemSelected(m_listModel->pathOf(index.row()),
                                          m_listModel->isFolderRow(index.row()));
                });
    }
    m_iconView->setObjectName(QStringLiteral("ShellListIcons"));
    m_iconView->setUniformItemSizes(true);
    m_iconView->setLayoutMode(QListView::Batched);
    m_iconView->setResizeMode(QListView::Adjust);
    m_detailView->setObjectName(QStringLiteral("ShellList"));
    m_detailView->setRootIsDecorated(false);
    m_detailView->setUniformRowHeights(true);
    m_detailView->setAllColumnsShowFocus(true);
    m_detailView->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_detailView->header()->resizeSection(TFileListModel::colName, 260);
    m_views->addWidget(m_iconView);
    m_views->addWidget(m_detailView);
    // Starts on the detail view to match m_viewStyle's initial vsDetails.
    m_views->setCurrentWidget(m_detailView);

    m_folderLabel->setTextFormat(Qt::PlainText);
    m_folderLabel->setObjectName(QStringLiteral("FolderLabel"));
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // The step is a click; the places before and after drop down from the arrow.
    for (QToolButton *button : {m_back, m_forward}) {
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    m_back->setMenu(m_history->popRetrocede());
    m_forward->setMenu(m_history->popAvanca());
    connect(m_back, &QToolButton::clicked, this, &TFolderBrowser::back);
    connect(m_forward, &QToolButton::clicked, this, &TFolderBrowser::forward);
    connect(m_home, &QPushButton::clicked, this, &TFolderBrowser::home);
    connect(m_style, &QPushButton::clicked, this, &TFolderBrowser::cycleViewStyle);

    // Changes come in bursts (a copy of many files): read the folder once they settle.
    m_changed->setSingleShot(true);
    m_changed->setInterval(300);
    // QTimer::start restarts a running timer, so reload runs once, 300 ms after the last change in
    // a burst.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_changed,
            qOverload<>(&QTimer::start));
    connect(m_changed, &QTimer::timeout, m_listModel, &TFileListModel::reload);

    m_buttons->addWidget(m_back);
    m_buttons->addWidget(m_home);
    m_buttons->addWidget(m_forward);
    m_buttons->addWidget(m_style);
    m_buttons->addStretch();

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tree);
    splitter->addWidget(m_views);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_buttons);
    layout->addWidget(m_folderLabel);
    layout->addWidget(splitter, 1);

    // Given a start folder, the browser shows it and makes it the first history place.
    if (!startFolder.isEmpty())
        setFolder(startFolder);
}

TFolderBrowser::~TFolderBrowser() = default;

QAbstractItemView *TFolderBrowser::listView() const {
    return m_viewStyle == vsDetails ? static_cast<QAbstractItemView *>(m_detailView)
                                    : static_cast<QAbstractItemView *>(m_iconView);
}

void TFolderBrowser::setFolder(const QString &folder) {
    showFolder(folder, true);
}

void TFolderBrowser::showFolder(const QString &folder, bool record) {
    if (folder.isEmpty())
        return;
    // cleanPath makes the history and the watcher compare one spelling: "/home/a/../b/" becomes
    // "/home/b".
    const QString clean = QDir::cleanPath(folder);
    if (record)
        m_history->addShellItem(clean);
    // Showing the current folder again records it, but reloads and re-watches nothing.
    if (clean != m_folder) {
        // Only the shown folder is watched: the old path is dropped before the new one is added.
        if (!m_folder.isEmpty())
            m_watcher->removePath(m_folder);
        m_folder = clean;
        m_watcher->addPath(clean);
        m_listModel->setFolder(clean);
        m_folderLabel->setText(clean);
        m_treeModel->requestPath(clean);
        emit folderChanged(clean);
    }
    // Menus are rebuilt here only for recorded moves; history steps rebuild them in the move
    // function.
    if (record)
        refreshMenus();
}

void TFolderBrowser::refreshMenus() {
    m_history->getPreviousItens();
    m_history->getNextItens();
    // Back is enabled only past the first place, and forward only when places follow the current
    // one; with an empty history (index -1, count 0) both are disabled.
    m_back->setEnabled(m_history->index() > 0);
    m_forward->setEnabled(m_history->index() + 1 < m_history->count());
}

void TFolderBrowser::treeClicked(const QModelIndex &index) {
    if (m_syncingTree || !index.isValid())
        return;
    setFolder(m_treeModel->pathOf(index));
}

void TFolderBrowser::pathReady(const QString &path, const QModelIndex &index) {
    // An answer for a folder that is no longer shown is ignored.
    if (path != m_folder || !index.isValid())
        return;
    // Following the shown folder in the tree is no move of the user's.
    m_syncingTree = true;
    // Ancestors are expanded from the nearest parent up to the root; the flag makes the expanded
    // handler and treeClicked ignore these steps.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        m_tree->expand(up);
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
    m_syncingTree = false;
}

void TFolderBrowser::cycleViewStyle() {
    // Steps through the four styles in enum order and wraps: vsDetails (3) plus one, modulo 4,
    // gives vsLargeIcons (0).
    m_viewStyle = static_cast<TViewStyle>((m_viewStyle + 1) % 4);
    switch (m_viewStyle) {
    case vsLargeIcons:
        m_iconView->setViewMode(QListView::IconMode);
        m_iconView->setIconSize(QSize(48, 48));
        m_iconView->setGridSize(QSize(96, 80));
        m_iconView->setWordWrap(true);
        break;
    case vsList:
        m_iconView->setViewMode(QListView::ListMode);
        m_iconView->setFlow(QListView::TopToBottom);
        m_iconView->setWrapping(true);
        m_iconView->setIconSize(QSize(16, 16));
        m_iconView->setGridSize(QSize());
        break;
    case vsSmallIcons:
        m_iconView->setViewMode(QListView::IconMode);
        m_iconView->setIconSize(QSize(24, 24));
        m_iconView->setGridSize(QSize(120, 36));
        m_iconView->setWordWrap(false);
        break;
    // The detail view needs no change; listView() then returns it instead of the icon view.
    case vsDetails:
        break;
    }
    m_views->setCurrentWidget(listView());
}

void TFolderBrowser::back() {
    m_history->retroceder(-1);
}

void TFolderBrowser::forward() {
    m_history->avancar(-1);
}

void TFolderBrowser::home() {
    // Home is the first place of the history, not a fixed folder; it is reached by a history step
    // and adds no place.
    m_history->retroceder(0);
}

void TFolderBrowser::activateRow(int row) {
    const QString path = m_listModel->pathOf(row);
    if (path.isEmpty())
        return;
    // A folder row is entered and recorded like any other user move; any other path is handed to
    // openLauncherItem as a link.
    if (m_listModel->isFolderRow(row)) {
        setFolder(path);
        return;
    }
    openLauncherItem(this, TNewItem(path, kNoneText));
}

QStringList TFolderBrowser::selectedPaths() const {
    QStringList paths;
    // selectedRows(0) gives one index per selected row, so the detail view's several columns do
    // not repeat a path.
    for (const QModelIndex &index : listView()->selectionModel()->selectedRows(0))
        paths << m_listModel->pathOf(index.row());
    return paths;
}
