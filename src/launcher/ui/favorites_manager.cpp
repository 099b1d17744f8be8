/*
 * Edits one store, of web favorites or of file and folder shortcuts as forFile chooses, in a
 * window with a category tree, the current category's entries as a checkable list, and an import
 * list. The import list is filled from ".fav" lists, HTML bookmark files or, for shortcuts, a
 * folder browser. The tree model and each node's TFavCtrl hold the data; TFavEntryListModel only
 * maps visible rows to item indexes of the listed category, so a deletion flags the item and drops
 * its row instead of erasing it. Every change moves the window to esEditing or esCreating, and
 * salvar writes the store only then, after comparing a file fingerprint taken at load. Drags
 * between the tree, the entry list and the import list are routed through treeDrop and
 * eventFilter.
 */
#include "launcher/ui/favorites_manager.h"

#include "core/alert.h"
#include "core/settings_document.h"
#include "core/util_paths.h"
#include "core/util_text.h"
#include "launcher/bookmarks.h"
#include "launcher/default_browser.h"
#include "launcher/fav_list.h"
#include "launcher/ui/folder_browser.h"
#include "launcher/ui/folder_models.h"
#include "launcher/ui/launcher_open.h"
#include "widgets/text_entry_watcher.h"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QStringListModel>
#include <QTabWidget>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// What m_urlInfo shows when no address is on show, one text for each kind of manager; build, and
// addDroppedLink after an add, put it there.
const QString kNoneUrl = QStringLiteral("http://Nenhum");
const QString kNoneFile = QStringLiteral("file:///Nenhum");
// The single format the entry model declares and puts into each drag it starts.
const QString kEntriesMime = QStringLiteral("application/x-norva-launcher-entries");

// Every row of a manager shows the same theme icon, chosen by the kind of manager.
QIcon entryIcon(bool forFile) {
    return QIcon::fromTheme(forFile ? QStringLiteral("emblem-symbolic-link")
                                    : QStringLiteral("text-html"));
}

// A URL and title from the formats browsers and file managers drop.
struct TDroppedLink {
    QString url;
    QString title;
    bool isFile = false;
};

// Formats are tried in order: Mozilla's (UTF-16, URL line then title line), _NETSCAPE_URL (UTF-8,
// the same two lines), the URL list, then plain text. The first format giving a non-empty URL
// wins, and an empty Mozilla or Netscape URL falls through to the next format.
std::optional<TDroppedLink> droppedLink(const QMimeData *data) {
    auto twoLines = [](const QString &text) {
        const QStringList lines = text.split(QLatin1Char('\n'));
        TDroppedLink link;
        link.url = lines.value(0).trimmed();
        link.title = lines.value(1).trimmed();
        return link;
    };
    if (data->hasFormat(QStringLiteral("text/x-moz-url"))) {
        const QByteArray bytes = data->data(QStringLiteral("text/x-moz-url"));
        // The bytes are read as UTF-16 code units, so an odd last byte is ignored, and any NUL
        // characters are removed before splitting.
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                               bytes.size() / 2)
                .remove(QChar(0));
        TDroppedLink link = twoLines(text);
        if (!link.url.isEmpty())
            return link;
    }
    if (data->hasFormat(QStringLiteral("_NETSCAPE_URL"))) {
        TDroppedLink link =
            twoLines(QString::fromUtf8(data->data(QStringLiteral("_NETSCAPE_URL"))));
        if (!link.url.isEmpty())
            return link;
    }
    if (data->hasUrls() && !data->urls().isEmpty()) {
        // Only the first dropped URL is taken and no title comes with it; a local file becomes its
        // path.
        const QUrl url = data->urls().first();
        TDroppedLink link;
        link.isFile = url.isLocalFile();
        link.url = link.isFile ? url.toLocalFile() : url.toString();
        return link;
    }
    if (data->hasText()) {
        const QString text = data->text().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        TDroppedLink link;
        link.url = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        const QUrl url(link.url);
        link.isFile = url.isLocalFile();
        if (link.isFile)
            link.url = url.toLocalFile();
        return link;
    }
    return std::nullopt;
}

// A shortcut's path from an address: a path or a file: URL.
QString shortcutPath(const QString &address) {
    if (address.startsWith(QLatin1Char('/')))
        return address;
    const QUrl url(address);
    if (url.isLocalFile() && url.toLocalFile().startsWith(QLatin1Char('/')))
        return url.toLocalFile();
    return {};
}

QString nameOfPath(const QString &path) {
    // The file name is used only when joinNameParts gives nothing for the path.
    const QString joined = joinNameParts(path);
    return joined.isEmpty() ? QFileInfo(path).fileName() : joined;
}

} // namespace

// ---- entry list model

TFavEntryListModel::TFavEntryListModel(bool forFile, QObject *parent)
    : QAbstractListModel(parent), m_forFile(forFile) {}

// Rows hold the indexes of the category's items not flagged deleted, all unticked: with items 0,
// 1, 2 and item 1 deleted, rows are [0, 2]. A null category leaves no rows.
void TFavEntryListModel::setCategory(TFavCtrl *category) {
    beginResetModel();
    m_category = category;
    m_rows.clear();
    if (category) {
        m_rows.reserve(static_cast<size_t>(category->count()));
        for (int i = 0; i < category->count(); ++i)
            if (!category->itemAt(i)->deleted())
                m_rows.push_back({i});
    }
    endResetModel();
}

// The caller passes the index of an item it has just added to the listed category; the item is
// shown as a new, unticked last row.
void TFavEntryListModel::appendEntry(int itemIndex) {
    const int row = rowCount();
    beginInsertRows({}, row, row);
    m_rows.push_back({itemIndex});
    endInsertRows();
}

// Only the row goes; the item stays in its category, so callers flag it deleted first or
// setCategory would list it again. The row must exist.
void TFavEntryListModel::removeRowAt(int row) {
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

// A row of -1, such as an empty current index, or any other out-of-range row gives null, which
// most callers use as "nothing chosen".
TFavItem *TFavEntryListModel::itemAt(int row) const {
    if (!m_category || row < 0 || row >= rowCount())
        return nullptr;
    return m_category->itemAt(itemIndexAt(row));
}

void TFavEntryListModel::setChecked(int row, bool checked) {
    // There is no bounds check here: the row must be valid.
    m_rows[static_cast<size_t>(row)].checked = checked;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

// Rows come out in ascending order; callers that remove rows walk this list backwards.
QList<int> TFavEntryListModel::checkedRows() const {
    QList<int> rows;
    for (size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].checked)
            rows << static_cast<int>(i);
    return rows;
}

void TFavEntryListModel::checkAll(int how) {
    for (Row &row : m_rows)
        row.checked = how == 2 ? !row.checked : how == 1;
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

int TFavEntryListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant TFavEntryListModel::data(const QModelIndex &index, int role) const {
    const TFavItem *item = itemAt(index.row());
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->displayName(m_forFile);
    case Qt::ToolTipRole:
        // The address is escaped because a tooltip may render its text as rich text.
        return item->address(m_forFile).toHtmlEscaped();
    case Qt::CheckStateRole:
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    case Qt::DecorationRole:
        return entryIcon(m_forFile);
    }
    return {};
}

bool TFavEntryListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Only the tick can be set through the model, and only on a row that maps to an item.
    if (role != Qt::CheckStateRole || !itemAt(index.row()))
        return false;
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags TFavEntryListModel::flags(const QModelIndex &index) const {
    // The empty area of the list takes drops; rows can be dragged and ticked but not edited.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemIsDragEnabled;
}

QStringList TFavEntryListModel::mimeTypes() const {
    return {kEntriesMime};
}

QMimeData *TFavEntryListModel::mimeData(const QModelIndexList &) const {
    // The entries moved are the ticked ones; the window knows them.
    auto *data = new QMimeData;
    data->setData(kEntriesMime, QByteArray("1"));
    return data;
}

Qt::DropActions TFavEntryListModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// ---- category tree view

TCategoryTreeView::TDropPlace TCategoryTreeView::placeOf(const QPoint &pos,
                                                         QModelIndex *target) const {
    *target = indexAt(pos);
    // No row is under the cursor.
    if (!target->isValid())
        return dpBeside;
    const QRect rect = visualRect(*target);
    // The top quarter of a row, at least 2 pixels, means above, the bottom quarter below and the
    // middle onto. With a 20-pixel row the margin is 5, so a point 3 pixels below the top is
    // dpAbove.
    const int margin = std::max(2, rect.height() / 4);
    if (pos.y() - rect.top() < margin)
        return dpAbove;
    if (rect.bottom() - pos.y() < margin)
        return dpBelow;
    return dpOnto;
}

void TCategoryTreeView::dragEnterEvent(QDragEnterEvent *event) {
    // Every drag is let in so that move events arrive; dragMoveEvent decides for each position.
    event->acceptProposedAction();
}

void TCategoryTreeView::dragMoveEvent(QDragMoveEvent *event) {
    QModelIndex target;
    const TDropPlace place = placeOf(event->position().toPoint(), &target);
    // With drop false the handler only says whether it would take the drop here; without a handler
    // nothing is accepted.
    if (dropHandler && dropHandler(event, target, place, false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TCategoryTreeView::dropEvent(QDropEvent *event) {
    QModelIndex target;
    const TDropPlace place = placeOf(event->position().toPoint(), &target);
    // With drop true the handler carries out the move or copy and says whether it did.
    if (dropHandler && dropHandler(event, target, place, true))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- the manager

TfrmFavoritesMan::TfrmFavoritesMan(const TFolders &folders, bool forFile, QWidget *parent)
    : TformBasic(forFile ? QStringLiteral("Gerenciador de Atalhos")
                         : QStringLiteral("Gerenciador de favoritos"),
                 parent),
      m_folders(folders), m_forFile(forFile), m_treeModel(new TFavTreeModel(this)),
      m_watcher(new TTextEntryWatcher(this)) {
    // build must run first: openStore, setEditStatus and lookUpDefaultBrowser all use widgets that
    // it creates.
    setWindowTitle(m_topBasicFrame->frameTopTitle());
    prepareIconTheme();
    connect(m_watcher, &TTextEntryWatcher::focusEntered, this, &TfrmFavoritesMan::focusEntered);
    connect(m_watcher, &TTextEntryWatcher::focusLeft, this, &TfrmFavoritesMan::focusLeft);
    build();
    openStore();
    setEditStatus(esView);
    lookUpDefaultBrowser();
}

TfrmFavoritesMan::~TfrmFavoritesMan() {
    // Ended here, while the window is whole: its answer must not reach a half-destroyed one.
    if (m_browserQuery) {
        // Disconnecting first keeps the finished handler, which uses this window, from running
        // while the process is deleted.
        m_browserQuery->disconnect(this);
        delete m_browserQuery.data();
    }
}

void TfrmFavoritesMan::build() {
    auto *client = clientArea();
    auto *layout = new QVBoxLayout(client);

    // Categories.
    auto *categories = new QWidget(client);
    auto *catLayout = new QVBoxLayout(categories);
    catLayout->setContentsMargins(0, 0, 0, 0);
    auto *categoriesLabel = new QPushButton(QStringLiteral("Categorias"), categories);
    categoriesLabel->setFlat(true);
    categoriesLabel->setObjectName(QStringLiteral("Label1"));
    // Clicking the "Categorias" label expands the whole tree.
    connect(categoriesLabel, &QPushButton::clicked, this, &TfrmFavoritesMan::expandAll);
    m_categoryTree = new TCategoryTreeView(categories);
    m_categoryTree->setObjectName(QStringLiteral("VirtualStringTree1"));
    m_categoryTree->setModel(m_treeModel);
    m_categoryTree->setHeaderHidden(true);
    m_categoryTree->setDragEnabled(true);
    m_categoryTree->setAcceptDrops(true);
    m_categoryTree->setDropIndicatorShown(true);
    m_categoryTree->setDragDropMode(QAbstractItemView::DragDrop);
    m_categoryTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drops on the tree go to treeDrop, which moves categories and takes entries or imports
    // dropped onto a category.
    m_categoryTree->dropHandler = [this](QDropEvent *event, const QModelIndex &target,
                                         TCategoryTreeView::TDropPlace place, bool drop) {
        return treeDrop(event, target, place, drop);
    };
    connect(m_categoryTree, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Abrir locald o arquivo"), this,
                       &TfrmFavoritesMan::openStoreFolder);
        menu.exec(m_categoryTree->viewport()->mapToGlobal(pos));
    });
    // A new current category refills the entry list and its description through clickCategory.
    connect(m_categoryTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { clickCategory(m_treeModel->nodeOf(current)); });
    // A press records the node a category drag starts from, and moveCategory moves that node when
    // the drag is dropped.
    connect(m_categoryTree, &QTreeView::pressed, this,
            [this](const QModelIndex &index) { m_draggedNode = m_treeModel->nodeOf(index); });
    m_categoryName = new QLineEdit(categories);
    m_categoryName->setObjectName(QStringLiteral("cxTextEditCategMAdd"));
    // Text dropped on the name field is caught in eventFilter and becomes a proposed category
    // name.
    m_categoryName->installEventFilter(this);
    auto *addCategoryButton = new QPushButton(QStringLiteral("Adicionar"), categories);
    addCategoryButton->setObjectName(QStringLiteral("cxButtonCategMAdd"));
    connect(addCategoryButton, &QPushButton::clicked, this, &TfrmFavoritesMan::addCategory);
    m_child = new QCheckBox(QStringLiteral("Filho"), categories);
    auto *addRow = new QHBoxLayout;
    addRow->addWidget(m_categoryName, 1);
    addRow->addWidget(m_child);
    addRow->addWidget(addCategoryButton);
    m_categoryDesc = new QPlainTextEdit(categories);
    m_categoryDesc->setMaximumHeight(70);
    auto *applyCategory = new QPushButton(QStringLiteral("Aplicar"), categories);
    connect(applyCategory, &QPushButton::clicked, this,
            &TfrmFavoritesMan::applyCategoryDescription);
    catLayout->addWidget(categoriesLabel, 0, Qt::AlignLeft);
    catLayout->addWidget(m_categoryTree, 1);
    catLayout->addLayout(addRow);
    catLayout->addWidget(m_categoryDesc);
    catLayout->addWidget(applyCategory, 0, Qt::AlignRight);

    // Entries.
    auto *entries = new QWidget(client);
    auto *entLayout = new QVBoxLayout(entries);
    entLayout->setContentsMargins(0, 0, 0, 0);
    m_entryModel = new TFavEntryListModel(m_forFile, this);
    m_entryList = new QListView(entries);
    m_entryList->setObjectName(QStringLiteral("cxCheckListBoxFavItens"));
    m_entryList->setModel(m_entryModel);
    m_entryList->setUniformItemSizes(true);
    m_entryList->setIconSize(QSize(16, 16));
    m_entryList->setDragEnabled(true);
    m_entryList->setAcceptDrops(true);
    m_entryList->setDragDropMode(QAbstractItemView::DragDrop);
    m_entryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Drag and drop on the entry list is handled in eventFilter, not by the model, so the
    // viewport's events are filtered.
    m_entryList->viewport()->installEventFilter(this);
    m_entryList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_entryList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Apagar selecionado"), this,
                       &TfrmFavoritesMan::deleteSelected);
        menu.addAction(QStringLiteral("Apagar marcados"), this, &TfrmFavoritesMan::deleteChecked);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Desmarcar todos"), this,
                       [this] { m_entryModel->checkAll(0); });
        menu.addAction(QStringLiteral("Inverter marcação"), this,
                       [this] { m_entryModel->checkAll(2); });
        menu.addAction(QStringLiteral("Marcar todos"), this, [this] { m_entryModel->checkAll(1); });
        menu.exec(m_entryList->viewport()->mapToGlobal(pos));
    });
    connect(m_entryList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { selectEntry(current.row()); });
    // A double click opens the entry, and openEntry then clears that row's tick.
    connect(m_entryList, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { openEntry(index.row()); });
    m_itemCount = new QLabel(QStringLiteral("0"), entries);
    m_urlInfo = new QLabel(m_forFile ? kNoneFile : kNoneUrl, entries);
    // Addresses are shown as plain text so that none is taken for markup.
    m_urlInfo->setTextFormat(Qt::PlainText);
    m_urlInfo->setObjectName(QStringLiteral("LabelURLInfo"));
    m_urlInfo->setWordWrap(true);

    m_namingPanel = new QWidget(entries);
    m_namingPanel->setObjectName(QStringLiteral("PanelURLDisplayName"));
    auto *naming = new QHBoxLayout(m_namingPanel);
    naming->setContentsMargins(0, 0, 0, 0);
    m_displayName = new QLineEdit(m_namingPanel);
    auto *addLink = new QPushButton(QStringLiteral("Adicionar"), m_namingPanel);
    connect(addLink, &QPushButton::clicked, this, &TfrmFavoritesMan::addDroppedLink);
    m_noDescription = new QCheckBox(QStringLiteral("Add sem descrição"), m_namingPanel);
    naming->addWidget(m_displayName, 1);
    naming->addWidget(addLink);
    naming->addWidget(m_noDescription);
    // The naming panel appears only after a link is dropped on the entry list, and addDroppedLink
    // hides it again.
    m_namingPanel->hide();
    m_itemDesc = new QPlainTextEdit(entries);
    m_itemDesc->setMaximumHeight(70);
    auto *applyItem = new QPushButton(QStringLiteral("Aplicar"), entries);
    connect(applyItem, &QPushButton::clicked, this, &TfrmFavoritesMan::applyEntryDescription);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Itens:"), entries));
    countRow->addWidget(m_itemCount);
    countRow->addStretch();
    entLayout->addLayout(countRow);
    entLayout->addWidget(m_entryList, 1);
    entLayout->addWidget(m_urlInfo);
    entLayout->addWidget(m_namingPanel);
    entLayout->addWidget(m_itemDesc);
    entLayout->addWidget(applyItem, 0, Qt::AlignRight);

    // The import list.
    auto *importPage = new QWidget(client);
    auto *impLayout = new QVBoxLayout(importPage);
    m_importModel = new QStringListModel(this);
    m_importList = new QListView(importPage);
    m_importList->setObjectName(QStringLiteral("cxListBoxURLImport"));
    m_importList->setModel(m_importModel);
    m_importList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_importList->setDragEnabled(true);
    m_importList->setDragDropMode(QAbstractItemView::DragOnly);
    m_importList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_importList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_importList, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("Limpar lista"), this, &TfrmFavoritesMan::clearImportList);
        menu.exec(m_importList->viewport()->mapToGlobal(pos));
    });
    connect(m_importList->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // The bounds check keeps a current row that m_imports no longer has from reaching
                // the vector.
                if (current.isValid() && current.row() < static_cast<int>(m_imports.size())) {
                    const TFavItem &item = *m_imports[static_cast<size_t>(current.row())];
                    m_importText->setPlainText(item.displayName(false) + QLatin1Char('\n') +
                                               item.address(false));
                }
            });
    m_importTotal = new QLabel(QStringLiteral("0"), importPage);
    m_importText = new QPlainTextEdit(importPage);
    m_importText->setReadOnly(true);
    m_importText->setMaximumHeight(50);
    auto *load = new QPushButton(QStringLiteral("Carregar"), importPage);
    auto *saveList = new QPushButton(QStringLiteral("Salvar"), importPage);
    auto *html = new QPushButton(QStringLiteral("Importar de HTML"), importPage);
    m_utf8 = new QCheckBox(QStringLiteral("UTF8"), importPage);
    const QString favFilter = QStringLiteral("Lista de favoritos (*.fav)");
    connect(load, &QPushButton::clicked, this, [this, favFilter] {
        const QString file =
            fileDialog(QStringLiteral("Carregar itens favoritos"), favFilter, false);
        if (!file.isEmpty())
            loadImportList(file);
    });
    connect(saveList, &QPushButton::clicked, this, [this, favFilter] {
        const QString file = fileDialog(QStringLiteral("Salvar itens favoritos"), favFilter, true);
        if (!file.isEmpty())
            saveImportList(file);
    });
    connect(html, &QPushButton::clicked, this, [this] {
        const QString file =
            fileDialog(QStringLiteral("Escolha o arquivo para importar"),
                       QStringLiteral("HTML File (*.html);;HTM File (*.htm);;Todos (*)"), false);
        if (!file.isEmpty())
            importHtml(file);
    });
    auto *importButtons = new QHBoxLayout;
    importButtons->addWidget(load);
    importButtons->addWidget(saveList);
    importButtons->addWidget(html);
    importButtons->addWidget(m_utf8);
    importButtons->addStretch();
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("Total:"), importPage));
    totalRow->addWidget(m_importTotal);
    totalRow->addStretch();
    impLayout->addLayout(totalRow);
    impLayout->addWidget(m_importList, 1);
    impLayout->addWidget(m_importText);
    impLayout->addLayout(importButtons);
    m_importTabs = new QTabWidget(client);
    m_importTabs->addTab(importPage, QStringLiteral("Importar de um arquivo"));

    // State and browser.
    m_new = new QPushButton(QStringLiteral("Novo"), client);
    m_save = new QPushButton(QStringLiteral("Salvar"), client);
    m_cancel = new QPushButton(QStringLiteral("Cancelar"), client);
    m_new->setObjectName(QStringLiteral("cxButtonFavNew"));
    m_save->setObjectName(QStringLiteral("cxButtonFavSave"));
    m_cancel->setObjectName(QStringLiteral("cxButtonFavCancel"));
    connect(m_new, &QPushButton::clicked, this, &TfrmFavoritesMan::novo);
    connect(m_save, &QPushButton::clicked, this, &TfrmFavoritesMan::salvar);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmFavoritesMan::cancelar);
    m_status = new QLabel(client);
    m_status->setObjectName(QStringLiteral("LabelPRJStatus"));
    m_lamp = new QLabel(client);
    m_lamp->setFixedSize(14, 14);
    m_browserLabel = new QLabel(kNoBrowser, client);
    m_browserLabel->setTextFormat(Qt::PlainText);
    m_browserLabel->setObjectName(QStringLiteral("LabelDefaultBrowser"));
    // A double click on the browser label runs the browser lookup again.
    m_browserLabel->installEventFilter(this);
    auto *findBrowser = new QPushButton(QStringLiteral("Default Browser"), client);
    findBrowser->setFlat(true);
    connect(findBrowser, &QPushButton::clicked, this, [this] {
        const QString file = fileDialog(QStringLiteral("Escolha seu Browser"),
                                        QStringLiteral("Navegador (*)"), false);
        if (!file.isEmpty())
            chooseBrowser(file);
    });
    m_private = new QCheckBox(QStringLiteral("Abrir link em janela anônima"), client);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_new);
    bottom->addWidget(m_save);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_lamp);
    bottom->addWidget(m_status);
    bottom->addStretch();
    // The shortcut manager still creates the browser widgets, so the code that uses them needs no
    // checks; it only hides them.
    if (m_forFile) {
        m_browserLabel->hide();
        findBrowser->hide();
        m_private->hide();
    } else {
        bottom->addWidget(findBrowser);
        bottom->addWidget(m_browserLabel);
        bottom->addWidget(m_private);
    }

    auto *top = new QSplitter(client);
    top->addWidget(categories);
    top->addWidget(entries);
    auto *vertical = new QSplitter(Qt::Vertical, client);
    vertical->addWidget(top);
    vertical->addWidget(m_importTabs);
    vertical->setStretchFactor(0, 3);
    vertical->setStretchFactor(1, 2);
    layout->addWidget(vertical, 1);
    layout->addLayout(bottom);

    // The watcher's focus signals from these four text fields reach focusEntered and focusLeft.
    for (QWidget *entry :
         {static_cast<QWidget *>(m_categoryName), static_cast<QWidget *>(m_categoryDesc),
          static_cast<QWidget *>(m_displayName), static_cast<QWidget *>(m_itemDesc)})
        m_watcher->watch(entry);
    resize(980, 640);
}

void TfrmFavoritesMan::openStore() {
    const QString file = storeDocumentPath(m_folders.dataManagerFolder, m_forFile);
    // The store is bound to the tree model and uses the root word as both its base and its root,
    // without creating folders or relative paths.
    m_store = std::make_unique<TVTFavUtil>(m_treeModel, file, m_forFile);
    m_store->setPastaBase(rootWord());
    m_store->setFavRoot(rootWord());
    m_store->setForceNoCreateDir(true);
    m_store->setForceNoRelativePath(true);
    m_store->setListPaths({});
    m_store->createNodeList(true);
    // An empty or absent store still gets one top category, which addCategory uses as its default
    // parent.
    if (m_treeModel->topCount() == 0)
        m_store->nodeAdd(rootWord(), true, false);
    // The fingerprint is taken after loading so that salvar can tell whether the file changed
    // outside this window.
    m_loadedFingerprint = storeFingerprint();
    m_categoryTree->expandToDepth(0);
}

QByteArray TfrmFavoritesMan::storeFingerprint() const {
    // Size and times, not the bytes: hashing a large document cost a quarter of the opening.
    // Documents are replaced by renaming a new file over them, which gives a new birth time
    // even within the same millisecond of modification.
    const QFileInfo info(m_store->storeFullPath());
    // A missing file has its own fingerprint, so a file that appears outside the window after
    // loading also counts as a change.
    if (!info.exists())
        return QByteArray("absent");
    // The fingerprint reads "size/modified/birth/metadata-change", each time in milliseconds since
    // the epoch.
    return QByteArray::number(info.size()) + '/' +
           QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '/' +
           QByteArray::number(info.birthTime().toMSecsSinceEpoch()) + '/' +
           QByteArray::number(info.metadataChangeTime().toMSecsSinceEpoch());
}

void TfrmFavoritesMan::message(const QString &text) {
    // When messageHook is set, the text goes to it and no box is shown.
    if (messageHook) {
        messageHook(text);
        return;
    }
    QMessageBox::information(this, windowTitle(), text);
}

bool TfrmFavoritesMan::ask(const QString &question) {
    // With askHook set it answers; otherwise the box defaults to No, so only an explicit Yes gives
    // true.
    if (askHook)
        return askHook(question);
    return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

QString TfrmFavoritesMan::fileDialog(const QString &title, const QString &filter, bool save) {
    if (fileHook)
        return fileHook(title, filter, save);
    // The browser dialog, recognised by its filter, starts in /usr/bin and every other dialog in
    // the home folder. An empty result means nothing was chosen, and fileHook bypasses the dialog
    // entirely.
    const QString start = filter.startsWith(QLatin1String("Navegador")) ? QStringLiteral("/usr/bin")
                                                                        : QDir::homePath();
    return save ? QFileDialog::getSaveFileName(this, title, start, filter)
                : QFileDialog::getOpenFileName(this, title, start, filter);
}

void TfrmFavoritesMan::setEditStatus(TEditStatus status) {
    m_editStatus = status;
    // Creating and editing count alike: New is off, Save and Cancel are on. Any status other than
    // those two and esView reads "Status Desconhecido".
    const bool editing = status == esCreating || status == esEditing;
    m_new->setEnabled(!editing);
    m_save->setEnabled(editing);
    m_cancel->setEnabled(editing);
    m_status->setText(editing            ? QStringLiteral("Manipulando")
                      : status == esView ? QStringLiteral("Visualizando")
                                         : QStringLiteral("Status Desconhecido"));
    m_lamp->setStyleSheet(editing ? QStringLiteral("background:#2ecc40;border-radius:7px;")
                                  : QStringLiteral("background:#6b6b6b;border-radius:7px;"));
}

TFavNode *TfrmFavoritesMan::selectedNode() const {
    return m_treeModel->nodeOf(m_categoryTree->currentIndex());
}

void TfrmFavoritesMan::selectNode(TFavNode *node) {
    const QModelIndex index = m_treeModel->indexOf(node);
    // When the node is already current, currentChanged will not fire, so the category is refilled
    // directly.
    if (index == m_categoryTree->currentIndex())
        clickCategory(node);
    else
        m_categoryTree->setCurrentIndex(index);
}

void TfrmFavoritesMan::emptyEntries() {
    // The list shows no category now; entries added meanwhile are not listed.
    m_lastNode = nullptr;
    m_entryModel->setCategory(nullptr);
    refreshCount();
}

void TfrmFavoritesMan::clickCategory(TFavNode *node) {
    m_lastNode = node;
    fillEntries();
    // A null node clears the description box.
    m_categoryDesc->setPlainText(node ? node->data.favCtrl->description().join(QLatin1Char('\n'))
                                      : QString());
}

void TfrmFavoritesMan::fillEntries() {
    m_entryModel->setCategory(m_lastNode ? m_lastNode->data.favCtrl.get() : nullptr);
    refreshCount();
}

void TfrmFavoritesMan::refreshCount() {
    m_itemCount->setText(QString::number(m_entryModel->rowCount()));
}

QString TfrmFavoritesMan::categoryNameError(const QString &name, const TFavNode *parent,
                                            const TFavNode *except) const {
    // Backslashes are refused because the path built in addCategory uses them as separators; names
    // starting with kCheckPrefix or equal to either root name are refused too.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) ||
        name.startsWith(kCheckPrefix, Qt::CaseInsensitive) || sameName(name, kFavoritesRoot) ||
        sameName(name, kShortcutsRoot))
        return QStringLiteral("Nome de categoria inválido. Obrigado!");
    const TFavNode *holder = parent ? parent : nullptr;
    // Siblings are the parent's children, or the top nodes when there is no parent. except is
    // skipped so that a node moved under its own parent does not clash with itself; an empty
    // result means the name is accepted.
    const int count = holder ? holder->childCount() : m_treeModel->topCount();
    for (int i = 0; i < count; ++i) {
        const TFavNode *sibling = holder ? holder->childAt(i) : m_treeModel->topNode(i);
        if (sibling != except && sameName(sibling->data.caption, name))
            return QStringLiteral("Já existe uma categoria com esse nome aqui. Obrigado!");
    }
    return {};
}

void TfrmFavoritesMan::addCategory() {
    const QString name = m_categoryName->text().trimmed();
    TFavNode *root = m_treeModel->topCount() > 0 ? m_treeModel->topNode(0) : nullptr;
    TFavNode *selected = selectedNode();
    // "Filho" with nothing selected adds below the root as well.
    TFavNode *parent = m_child->isChecked() && selected ? selected : root;
    const QString error = categoryNameError(name, parent, nullptr);
    if (!error.isEmpty()) {
        message(error);
        return;
    }
    TFavNodeData data;
    data.caption = name;
    data.relativePath = name;
    data.absolutePath = rootWord() + QLatin1Char('\\') + name;
    data.favCtrl = std::make_unique<TFavCtrl>(name);
    TFavNode *node = m_treeModel->addNode(parent, std::move(data));
    if (parent)
        m_categoryTree->expand(m_treeModel->indexOf(parent));
    m_categoryTree->scrollTo(m_treeModel->indexOf(node));
    m_categoryName->clear();
    emptyEntries();
    setEditStatus(esEditing);
    setEditStatus(esCreating);
    // Only the shortcut manager shows this hint, and only while the window is visible, for five
    // seconds below the name field.
    if (m_forFile && isVisible())
        QToolTip::showText(
            m_categoryName->mapToGlobal(QPoint(0, m_categoryName->height())),
            QStringLiteral("O primeiro acesso ao novo item deve ser com o teclado. Obrigado!"),
            m_categoryName, {}, 5000);
}

void TfrmFavoritesMan::dropOnCategoryName(const QString &text) {
    // A drop is ignored while editing; in view or creating it fills the name field and clears the
    // entry list.
    if (m_editStatus == esEditing)
        return;
    m_categoryName->setText(text.trimmed());
    emptyEntries();
    setEditStatus(esCreating);
}

bool TfrmFavoritesMan::dropOnEntryList(const QMimeData *data) {
    const auto link = droppedLink(data);
    if (!link)
        return false;
    if (m_forFile) {
        // A dropped file is already a path; other text must be a path or a file: URL to become a
        // shortcut.
        const QString path = link->isFile ? link->url : shortcutPath(link->url);
        if (path.isEmpty()) {
            message(QStringLiteral("Somente arquivos e pastas podem virar atalhos. Obrigado!"));
            return false;
        }
        m_lastUrl = path;
        m_displayName->setText(nameOfPath(path));
        m_urlInfo->setText(QStringLiteral("file:///") + path.mid(path.startsWith('/') ? 1 : 0));
    } else {
        if (link->isFile) {
            message(QStringLiteral("Arraste arquivos e pastas para o Gerenciador de Atalhos. "
                                   "Obrigado!"));
            return false;
        }
        m_lastUrl = link->url;
        m_displayName->setText(link->title);
        m_urlInfo->setText(shortenMiddle(link->url, 250));
    }
    m_namingPanel->show();
    m_displayName->setFocus();
    m_itemDesc->clear();
    // A window that is already editing stays editing; otherwise it moves to creating.
    if (m_editStatus != esEditing)
        setEditStatus(esCreating);
    return true;
}

void TfrmFavoritesMan::addDroppedLink() {
    const QString name = m_displayName->text().trimmed();
    if (name.isEmpty())
        return;
    const QString description = m_itemDesc->toPlainText();
    // A blank description is asked about unless "Add sem descrição" is ticked.
    if (description.trimmed().isEmpty() && !m_noDescription->isChecked() &&
        !ask(QStringLiteral("Deseja adicionar o item sem uma descrição?")))
        return;
    TFavNode *node = selectedNode();
    if (!node) {
        message(QStringLiteral("Adicione uma categoria ou selecione uma. Obrigado!"));
        return;
    }
    // The two kinds take their arguments in different orders: a shortcut is path, name and true,
    // and a favorite is name and URL.
    auto item = m_forFile ? std::make_unique<TFavItem>(m_lastUrl, name, true)
                          : std::make_unique<TFavItem>(name, m_lastUrl);
    // A non-empty description is stored as one entry per line.
    if (!description.isEmpty())
        item->setDescription(description.split(QLatin1Char('\n')));
    appendToCategory(node, std::move(item));
    setEditStatus(esEditing);
    m_displayName->clear();
    m_urlInfo->setText(m_forFile ? kNoneFile : kNoneUrl);
    m_namingPanel->hide();
}

bool TfrmFavoritesMan::appendToCategory(TFavNode *target, std::unique_ptr<TFavItem> item) {
    TFavCtrl &category = *target->data.favCtrl;
    // The item goes to the end of the category. Only when that category is the one listed does the
    // entry list gain a row for it, at the last index.
    category.urlAdd(std::move(item));
    if (target == m_lastNode) {
        m_entryModel->appendEntry(category.count() - 1);
        refreshCount();
    }
    return true;
}

void TfrmFavoritesMan::applyCategoryDescription() {
    TFavNode *node = selectedNode();
    const QString text = m_categoryDesc->toPlainText();
    // An empty box leaves the category's description as it was.
    if (!node || text.isEmpty())
        return;
    node->data.favCtrl->setDescription(text.split(QLatin1Char('\n')));
    setEditStatus(esEditing);
}

void TfrmFavoritesMan::applyEntryDescription() {
    // With no current row, itemAt gives null and nothing is applied.
    TFavItem *item = m_entryModel->itemAt(m_entryList->currentIndex().row());
    const QString text = m_itemDesc->toPlainText();
    if (!item || !selectedNode() || text.isEmpty())
        return;
    item->restoreDescription(text.split(QLatin1Char('\n')));
    setEditStatus(esEditing);
}

void TfrmFavoritesMan::selectEntry(int row) {
    const TFavItem *item = m_entryModel->itemAt(row);
    if (!item)
        return;
    m_itemDesc->setPlainText(item->description().join(QLatin1Char('\n')));
    m_urlInfo->setText(shortenMiddle(item->address(m_forFile), 250));
}

void TfrmFavoritesMan::deleteSelected() {
    const int row = m_entryList->currentIndex().row();
    TFavItem *item = m_entryModel->itemAt(row);
    if (!item)
        return;
    // The item stays in its category, flagged, so setCategory will not list it again.
    item->setDeleted(true);
    m_entryModel->removeRowAt(row);
    refreshCount();
    setEditStatus(esEditing);
}

void TfrmFavoritesMan::deleteChecked() {
    // The question comes before checking whether anything is ticked.
    if (!ask(QStringLiteral("Cuidado! Quando você dá um duplo clique em um item ele fica "
                            "marcado.\nSe você tem certeza que quer apagar os itens marcados "
                            "clique em YES/SIM")))
        return;
    const QList<int> rows = m_entryModel->checkedRows();
    if (rows.isEmpty()) {
        message(QStringLiteral("Marque os itens que quer apagar. Obrigado!"));
        return;
    }
    // Rows are removed from the highest down: with [1, 3] ticked, row 3 goes first so row 1 still
    // names its item; going up, row 3 would have moved to 2.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        m_entryModel->itemAt(*it)->setDeleted(true);
        m_entryModel->removeRowAt(*it);
    }
    refreshCount();
    setEditStatus(esEditing);
}

void TfrmFavoritesMan::openEntry(int row) {
    const TFavItem *item = m_entryModel->itemAt(row);
    if (!item)
        return;
    if (m_forFile) {
        // Shortcuts open through the launcher with the item's URL; favorites are planned for the
        // default browser, in a private window when that box is ticked.
        openLauncherItem(this, item->url());
    } else {
        const bool privateWindow = m_private->isChecked();
        const TOpenPlan plan =
            planBrowserOpening(m_defaultBrowser, item->address(false), privateWindow);
        // A refusal with no scheme while a private window was asked for is reported as the browser
        // not offering one.
        if (plan.kind == okRefused && plan.scheme.isEmpty() && privateWindow)
            showAlert(noPrivateWindowText(browserLabel(m_defaultBrowser)), talWarning);
        else
            openLauncherPlan(this, plan);
    }
    // The row's tick is cleared once the entry has been opened.
    m_entryModel->setChecked(row, false);
}

void TfrmFavoritesMan::lookUpDefaultBrowser() {
    // The saved browser list comes first. desktopBrowserHook, when set, answers the desktop's
    // question at once; otherwise the list is tried with an empty desktop answer.
    m_defBrowserFullPath = defBrowserListPath(m_folders.dataManagerAppFolder);
    if (desktopBrowserHook) {
        m_defaultBrowser = findDefaultBrowser(m_defBrowserFullPath, desktopBrowserHook);
        m_browserLabel->setText(browserLabel(m_defaultBrowser));
        return;
    }
    m_defaultBrowser = findDefaultBrowser(m_defBrowserFullPath, [] { return QString(); });
    m_browserLabel->setText(browserLabel(m_defaultBrowser));
    if (m_defaultBrowser != kNoBrowser)
        return;
    // Asking the desktop runs a script that takes a while: the window does not wait for it.
    auto *query = new QProcess(this);
    m_browserQuery = query;
    connect(query, &QProcess::finished, this, [this, query](int code, QProcess::ExitStatus status) {
        // A failed query is ignored, and so is an answer that comes after a browser has already
        // been found; only the first line of output is used.
        if (status != QProcess::NormalExit || code != 0 || m_defaultBrowser != kNoBrowser)
            return;
        const QString desktop = QString::fromUtf8(query->readAllStandardOutput())
                                    .section(QLatin1Char('\n'), 0, 0)
                                    .trimmed();
        m_defaultBrowser = findDefaultBrowser(m_defBrowserFullPath, [desktop] { return desktop; });
        m_browserLabel->setText(browserLabel(m_defaultBrowser));
    });
    // The process deletes itself once it has finished, or when it fails to start, since it then
    // never finishes.
    connect(query, &QProcess::finished, query, &QObject::deleteLater);
    connect(query, &QProcess::errorOccurred, query, [query](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            query->deleteLater();
    });
    // The desktop is asked which handler it has for https addresses.
    query->start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                              QStringLiteral("x-scheme-handler/https")});
}

void TfrmFavoritesMan::chooseBrowser(const QString &path) {
    // The program behind the chosen file must exist and be executable before it is kept.
    if (browserProgram(path).isEmpty() || !QFileInfo(browserProgram(path)).isExecutable()) {
        message(QStringLiteral("Programa não encontrado: ") + path);
        return;
    }
    m_defaultBrowser = path;
    m_browserLabel->setText(browserLabel(path));
    QDir().mkpath(m_folders.dataManagerAppFolder);
    // A failed write is only reported; the choice still holds for this window.
    if (!writeDefBrowser(m_defBrowserFullPath, path))
        message(QStringLiteral("Não foi possível salvar ") + m_defBrowserFullPath);
}

void TfrmFavoritesMan::refreshImport() {
    QStringList names;
    names.reserve(static_cast<int>(m_imports.size()));
    for (const auto &item : m_imports)
        names << item->displayName(false);
    // Row i of the import list is always m_imports[i], so the list is rebuilt from the vector
    // after every change.
    m_importModel->setStringList(names);
    m_importTotal->setText(QString::number(m_imports.size()));
}

void TfrmFavoritesMan::importHtml(const QString &file) {
    QFile html(file);
    if (!html.open(QIODevice::ReadOnly)) {
        message(QStringLiteral("Não foi possível ler ") + file);
        return;
    }
    // The UTF8 box is passed to the bookmark reader. Imported links are added after the ones
    // already listed, and a non-empty description becomes a single line.
    const TBookmarks bookmarks = readBookmarks(html.readAll(), m_utf8->isChecked());
    for (const TBookmarkLink &link : bookmarks.links) {
        auto item = std::make_unique<TFavItem>(link.name, link.url);
        if (!link.description.isEmpty())
            item->restoreDescription({link.description});
        m_imports.push_back(std::move(item));
    }
    refreshImport();
}

bool TfrmFavoritesMan::loadImportList(const QString &file) {
    const auto list = readFavList(file);
    if (!list) {
        message(QStringLiteral("Não foi possível ler ") + file);
        return false;
    }
    // A read list is appended, not swapped in, for the import list.
    for (const TFavListLink &link : list->links)
        m_imports.push_back(std::make_unique<TFavItem>(link.name, link.url));
    refreshImport();
    return true;
}

bool TfrmFavoritesMan::saveImportList(const QString &file) {
    QList<TFavListLink> links;
    // The whole import list is written, not just its selection.
    for (const auto &item : m_imports)
        links << TFavListLink{item->displayName(false), item->address(false)};
    if (writeFavList(file, links))
        return true;
    message(QStringLiteral("Não foi possível salvar ") + file);
    return false;
}

void TfrmFavoritesMan::clearImportList() {
    m_imports.clear();
    refreshImport();
}

void TfrmFavoritesMan::selectImport(const QList<int> &rows) {
    QItemSelection selection;
    for (int row : rows)
        selection.select(m_importModel->index(row), m_importModel->index(row));
    // The given rows replace the selection.
    m_importList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

std::unique_ptr<TFavItem> TfrmFavoritesMan::copyOf(const TFavItem &item, bool keepModified) const {
    std::unique_ptr<TFavItem> copy;
    if (m_forFile) {
        // For shortcuts, the address must yield an absolute path: a URL item's address is read
        // with false and a file item's with true. Anything else gives null.
        const QString path = shortcutPath(item.address(item.url().isUrl() ? false : true));
        if (path.isEmpty())
            return nullptr;
        const QString name = item.url().isUrl() ? item.displayName(false) : item.displayName(true);
        copy = std::make_unique<TFavItem>(path, name, true);
    } else {
        copy = std::make_unique<TFavItem>(item.displayName(false), item.address(false));
    }
    // The description and creation time are carried over; the modification time is kept or set to
    // now.
    copy->restoreDescription(item.description());
    copy->setDataCriacao(item.dataCriacao());
    copy->setDataModify(keepModified ? item.dataModify() : favNowText());
    return copy;
}

static QList<int> selectedImportRows(QListView *view) {
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << index.row();
    // The rows are sorted because the selection lists them in the order they were selected, and
    // the removals below walk them backwards.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TfrmFavoritesMan::importToEntryList() {
    TFavNode *node = selectedNode();
    if (!node) {
        message(QStringLiteral("Por favor selecione um nó na árvore. Obrigado!"));
        return;
    }
    importToCategory(node, false);
}

void TfrmFavoritesMan::importToCategory(TFavNode *target, bool copy) {
    Q_UNUSED(copy); // the import list gives its entries up either way
    const QList<int> rows = selectedImportRows(m_importList);
    if (rows.isEmpty()) {
        message(QStringLiteral("Selecione os itens que deseja Mover/Copiar. Obrigado!"));
        return;
    }
    QList<int> moved;
    bool refused = false;
    for (int row : rows) {
        // An import that cannot become an entry of this kind stays in the import list.
        auto item = copyOf(*m_imports[static_cast<size_t>(row)], false);
        if (!item) {
            refused = true;
            continue;
        }
        appendToCategory(target, std::move(item));
        moved << row;
    }
    // Moved imports are erased from the highest row down so that lower rows keep their indexes.
    for (auto it = moved.crbegin(); it != moved.crend(); ++it)
        m_imports.erase(m_imports.begin() + *it);
    refreshImport();
    if (!moved.isEmpty())
        setEditStatus(esEditing);
    if (refused)
        message(QStringLiteral("Somente arquivos e pastas podem virar atalhos. Obrigado!"));
}

void TfrmFavoritesMan::entriesToCategory(TFavNode *target, bool copy) {
    const QList<int> rows = m_entryModel->checkedRows();
    if (rows.isEmpty()) {
        message(QStringLiteral("Marque os itens que deseja Mover/Copiar. Obrigado!"));
        return;
    }
    // Moving into the listed category changes nothing; copying there appends duplicates at its
    // end.
    if (target == m_lastNode && !copy)
        return;
    // Copies are made first, while every ticked row still maps to its item; null copies are
    // skipped when appending.
    std::vector<std::unique_ptr<TFavItem>> copies;
    for (int row : rows)
        copies.push_back(copyOf(*m_entryModel->itemAt(row), false));
    // Moving: the rows themselves leave their category, found by row, not by address.
    if (!copy) {
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            m_entryModel->itemAt(*it)->setDeleted(true);
            m_entryModel->removeRowAt(*it);
        }
    } else {
        // Copying leaves the originals in place, with every tick cleared.
        m_entryModel->checkAll(0);
    }
    for (auto &item : copies)
        if (item)
            appendToCategory(target, std::move(item));
    refreshCount();
    setEditStatus(esEditing);
}

QString TfrmFavoritesMan::moveCategory(TFavNode *node, TFavNode *target,
                                       TCategoryTreeView::TDropPlace place) {
    // An empty result means the move was done; any text is the reason it was not.
    if (!node || !target || place == TCategoryTreeView::dpBeside)
        return QStringLiteral("Solte a categoria sobre, acima ou abaixo de outra.");
    // A node with no grandparent is a top category and stays where it is.
    if (!node->parent || !node->parent->parent)
        return QStringLiteral("A categoria raiz não pode ser movida.");
    // The walk starts at the target itself, so dropping a category on itself is refused too.
    for (const TFavNode *up = target; up; up = up->parent)
        if (up == node)
            return QStringLiteral("Uma categoria não pode ir para dentro de si mesma.");
    const bool targetIsTop = !target->parent || !target->parent->parent;
    // Above or below a top category would put the node beside the root, so only onto is allowed
    // there.
    if (place != TCategoryTreeView::dpOnto && targetIsTop)
        return QStringLiteral("Nada fica fora da categoria raiz.");
    TFavNode *newParent = place == TCategoryTreeView::dpOnto ? target : target->parent;
    const QString error = categoryNameError(node->data.caption, newParent, node);
    if (!error.isEmpty())
        return error;
    // Onto appends as the last child; above takes the target's row and below the next one, e.g.
    // target row 2 with dpBelow gives row 3.
    const int row = place == TCategoryTreeView::dpOnto    ? newParent->childCount()
                    : place == TCategoryTreeView::dpAbove ? target->row()
                                                          : target->row() + 1;
    if (!m_treeModel->moveNode(node, newParent, row))
        return QStringLiteral("Não foi possível mover a categoria.");
    m_categoryTree->expand(m_treeModel->indexOf(newParent));
    setEditStatus(esEditing);
    return {};
}

bool TfrmFavoritesMan::treeDrop(QDropEvent *event, const QModelIndex &target,
                                TCategoryTreeView::TDropPlace place, bool drop) {
    TFavNode *node = m_treeModel->nodeOf(target);
    if (!node || place == TCategoryTreeView::dpBeside)
        return false;
    // Holding Ctrl asks for a copy instead of a move.
    const bool copy = event->modifiers() & Qt::ControlModifier;
    if (event->source() == m_categoryTree) {
        // While a category is dragged over the tree, every row is accepted; the checks run only on
        // the drop.
        if (!drop)
            return true;
        const QString error = moveCategory(m_draggedNode, node, place);
        if (!error.isEmpty())
            message(error);
        return error.isEmpty();
    }
    // Entries and imports are taken only when dropped onto a category, never above or below one.
    if (place != TCategoryTreeView::dpOnto)
        return false;
    if (event->source() == m_importList) {
        if (drop)
            importToCategory(node, copy);
        return true;
    }
    if (event->source() == m_entryList) {
        if (drop)
            entriesToCategory(node, copy);
        return true;
    }
    return false;
}

bool TfrmFavoritesMan::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_entryList->viewport()) {
        // Every drag over the entry list is accepted.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            drag->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            // A drop from the import list goes into the selected category; a drop from anywhere
            // but the list itself is read as a link. A drop of the list's own rows does nothing
            // and is still accepted.
            if (drop->source() == m_importList)
                importToEntryList();
            else if (drop->source() != m_entryList)
                dropOnEntryList(drop->mimeData());
            drop->acceptProposedAction();
            return true;
        }
    } else if (watched == m_categoryName && event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        // Only text is used, but every drop on the name field is consumed.
        if (drop->mimeData()->hasText())
            dropOnCategoryName(drop->mimeData()->text());
        drop->acceptProposedAction();
        return true;
    } else if (watched == m_browserLabel && event->type() == QEvent::MouseButtonDblClick) {
        lookUpDefaultBrowser();
        return true;
    }
    return TformBasic::eventFilter(watched, event);
}

void TfrmFavoritesMan::novo() {
    setEditStatus(esCreating);
}

void TfrmFavoritesMan::cancelar() {
    setEditStatus(esView);
}

bool TfrmFavoritesMan::salvar() {
    // Saving is possible only while creating or editing.
    if (m_editStatus != esCreating && m_editStatus != esEditing)
        return false;
    // When the file's fingerprint differs from the one taken at load, the file is replaced only
    // after a Yes.
    if (storeFingerprint() != m_loadedFingerprint &&
        !ask(QStringLiteral("Os favoritos foram alterados fora desta janela. Substituir?")))
        return false;
    QDir().mkpath(m_folders.dataManagerFolder);
    // The shortcut store is saved under its root name with an extra true, the favorites store
    // under its own root name.
    const bool written =
        m_forFile ? m_store->save(kShortcutsRoot, true) : m_store->save(kFavoritesRoot);
    if (!written) {
        message(QStringLiteral("Não foi possível salvar ") + m_store->storeFullPath());
        return false;
    }
    // The fingerprint of the file just written becomes the new baseline, so the next save does not
    // ask.
    m_loadedFingerprint = storeFingerprint();
    setEditStatus(esView);
    emit saved();
    return true;
}

void TfrmFavoritesMan::expandAll() {
    m_categoryTree->expandAll();
}

void TfrmFavoritesMan::openStoreFolder() {
    // The data folder is opened by the shortcut rule, so an absolute folder becomes a path plan.
    openLauncherPlan(this, planShortcutOpening(m_folders.dataManagerFolder));
}

// ---- the two managers

TfrmFavoritesManA::TfrmFavoritesManA(const TFolders &folders, QWidget *parent)
    : TfrmFavoritesMan(folders, false, parent) {
    // The frame title and window title are replaced after the base constructor has set them.
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Gerenciador de Favoritos"));
    setWindowTitle(QStringLiteral("Gerenciador de Favoritos"));
    setObjectName(QStringLiteral("frmFavoritesManA"));
}

TfrmFavoritesManExplorer::TfrmFavoritesManExplorer(const TFolders &folders, QWidget *parent)
    : TfrmFavoritesMan(folders, true, parent), m_browser(new TFolderBrowser(QString(), this)) {
    setObjectName(QStringLiteral("frmFavoritesManExplorer"));
    m_browser->tree()->setToolTip(
        QStringLiteral("Ao criar um item o primeiro acesso deve ser com o teclado"));
    const std::pair<QString, QString> places[] = {
        {QStringLiteral("Desktop"),
         QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)},
        {QStringLiteral("Iniciar"),
         QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation)},
        {QStringLiteral("Arqyivo Prog"), QStringLiteral("/usr/share/applications")}};
    // The three place buttons go before the last button in the browser's row, and at++ keeps them
    // in the order listed.
    int at = m_browser->buttonRow()->count() - 1;
    for (const auto &[caption, folder] : places) {
        auto *button = new QPushButton(caption, m_browser);
        connect(button, &QPushButton::clicked, this,
                [this, folder] { m_browser->setFolder(folder); });
        m_browser->buttonRow()->insertWidget(at++, button);
    }
    // The folder browser becomes the current import tab and starts in the home folder.
    importTabs()->addTab(m_browser, QStringLiteral("Importar do Explorer"));
    importTabs()->setCurrentWidget(m_browser);
    m_browser->setFolder(QDir::homePath());
}
