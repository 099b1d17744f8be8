/*
 * Keeps favorites or shortcuts as a tree of categories backed by an INI document. TFavItem holds
 * one link with its dates and description, and TFavCtrl holds a category's items with first-wins
 * lookups by name, URL and path. TFavTreeModel exposes the category nodes to Qt views. TVTFavUtil
 * loads the Arquivo section (FavRoot, PastaBase, the Arvore path list), builds nodes from each
 * backslash path and fills each node from the section named by its path below FavRoot.
 * fillDocument reverses this, clearing the document and rewriting every node and item.
 */
#include "launcher/fav_store.h"

#include <algorithm>

#include "core/atomic_file.h"
#include "core/log.h"
#include "core/text_codec.h"
#include "core/trace_context.h"
#include "core/util_paths.h"
#include "core/util_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {

// Clock hook for favNowText; while it is empty the system time is used.
std::function<QDateTime()> &favClock() {
    static std::function<QDateTime()> clock;
    return clock;
}

// Section holding FavRoot, PastaBase and the Arvore list of category paths.
const QString kArquivo = QStringLiteral("Arquivo");

// Keeps the first position of each key.
template <typename Hash, typename Value>
void insertFirst(Hash &hash, const QString &key, Value value) {
    if (!hash.contains(key))
        hash.insert(key, value);
}
const QString kBackslash = QStringLiteral("\\");

} // namespace

QString storeDocumentPath(const QString &dataManagerFolder, bool forFile) {
    return QDir(dataManagerFolder).filePath(forFile ? kShortcutsFile : kFavoritesFile);
}

QString favDateText(const QDateTime &when, const QLocale &locale) {
    // Date in the locale's short form; the time is always 24-hour HH:mm:ss.
    return locale.toString(when.date(), QLocale::ShortFormat) + u' ' +
           when.time().toString(QStringLiteral("HH:mm:ss"));
}

QString favNowText() {
    const auto &clock = favClock();
    // A clock set through setFavClock gives fixed creation and modification stamps.
    return favDateText(clock ? clock() : QDateTime::currentDateTime());
}

void setFavClock(std::function<QDateTime()> clock) {
    favClock() = std::move(clock);
}

QStringList nodePathComponents(const QString &path) {
    QStringView text(path);
    if (text.endsWith(u'\\'))
        text.chop(1);
    QStringList out;
    // An empty path, or a lone "\", names no node.
    if (text.isEmpty())
        return out;
    for (QStringView part : text.split(u'\\')) {
        part = trimText(part);
        // An empty component ("a\\b") names no category.
        if (!part.isEmpty())
            out << part.toString();
    }
    return out;
}

QString plainNodeName(const QString &name, bool *checked) {
    const bool has = name.contains(kCheckPrefix);
    if (checked)
        *checked = has;
    // Every occurrence of kCheckPrefix is removed, not only a leading one; checked reports whether
    // there was any.
    return has ? QString(name).remove(kCheckPrefix) : name;
}

// ---------------------------------------------------------------------------------------------

TFavItem::TFavItem(const QString &displayName, const QString &url)
    : m_url(std::make_unique<TNewItem>(url, true)), m_dataCriacao(favNowText()) {
    m_url->setDisplayUrl(displayName);
}

TFavItem::TFavItem(const QString &fullPath, const QString &displayName, bool file)
    : m_url(std::make_unique<TNewItem>(fullPath, kNoneText)), m_dataCriacao(favNowText()) {
    // The file flag only selects this overload; the display name goes on the TNewItem's file part,
    // which this relies on existing.
    Q_UNUSED(file);
    m_url->fileUtil()->setDisplayName(displayName);
}

std::unique_ptr<TFavItem> TFavItem::restored(const QString &displayName, const QString &url) {
    auto link = std::make_unique<TNewItem>(url, true);
    // loadNodeItems overwrites this item's dates and description from the store right after
    // restoring it.
    link->setDisplayUrl(displayName);
    return std::unique_ptr<TFavItem>(new TFavItem(std::move(link)));
}

QString TFavItem::displayName(bool forFile) const {
    // An item without a file part falls back to its URL name even in a file store.
    return forFile && m_url->fileUtil() ? m_url->fileUtil()->displayName() : m_url->displayUrl();
}

QString TFavItem::address(bool forFile) const {
    return forFile && m_url->fileUtil() ? m_url->fileUtil()->fullPath() : m_url->url();
}

void TFavItem::setDescription(const QStringList &lines) {
    m_description = lines;
    // Setting the description stamps the modification time.
    m_dataModificacao = favNowText();
}

// ---------------------------------------------------------------------------------------------

TFavCtrl::TFavCtrl(const QString &displayName) : m_displayName(displayName) {}

void TFavCtrl::clear() {
    m_itens.clear();
    m_byName.clear();
    m_byUrl.clear();
    m_byPath.clear();
    // -1 means no current item.
    m_index = -1;
}

int TFavCtrl::current(int index) {
    // Only a hit becomes current; a miss returns -1 and leaves the current item as it was.
    if (index >= 0)
        m_index = index;
    return index;
}

int TFavCtrl::findUrl(const QString &displayName) {
    return current(m_byName.value(displayName, -1));
}

int TFavCtrl::findUrlByUrl(const QString &url) {
    return current(m_byUrl.value(url, -1));
}

int TFavCtrl::findUrlByUrl(const QString &fullPath, bool file) {
    Q_UNUSED(file);
    // The file flag only selects this overload; lookup is always by full path.
    return current(m_byPath.value(fullPath, -1));
}

void TFavCtrl::append(std::unique_ptr<TFavItem> item) {
    const int index = count();
    const TNewItem &link = item->url();
    // Repeated keys keep their first index, so a later duplicate stays in the list but cannot be
    // found by that key. The appended item becomes current.
    insertFirst(m_byName, link.displayUrl(), index);
    insertFirst(m_byUrl, link.url(), index);
    if (link.fileUtil())
        insertFirst(m_byPath, link.fileUtil()->fullPath(), index);
    m_itens.push_back(std::move(item));
    m_index = index;
}

void TFavCtrl::urlAdd(const QString &displayName, const QString &url) {
    // An existing display name makes this a no-op.
    if (findUrl(displayName) >= 0)
        return;
    append(std::make_unique<TFavItem>(displayName, url));
}

void TFavCtrl::urlAdd(const QString &displayName, const QString &url, bool forFile) {
    // Duplicates are checked against the file-path index for both kinds of entry.
    if (findUrlByUrl(url, true) >= 0)
        return;
    if (forFile)
        append(std::make_unique<TFavItem>(url, displayName, true));
    else
        append(std::make_unique<TFavItem>(displayName, url));
}

void TFavCtrl::urlAdd(std::unique_ptr<TFavItem> item) {
    // No duplicate check here, so restored entries of equal names are all kept; a re-added item is
    // undeleted.
    item->setDeleted(false);
    append(std::move(item));
}

int TFavCtrl::urlRemove(const QString &address, bool del, bool file) {
    const int index = findUrlByUrl(address, file);
    // Deletion only flags the item: it keeps its index, del false restores it, and fillDocument
    // skips flagged items.
    if (index >= 0)
        itemAt(index)->setDeleted(del);
    return index;
}

int TFavCtrl::urlRemove(const QString &address, bool del) {
    const int index = findUrlByUrl(address);
    if (index >= 0)
        itemAt(index)->setDeleted(del);
    return index;
}

// ---------------------------------------------------------------------------------------------

TFavTreeModel::TFavTreeModel(QObject *parent) : QAbstractItemModel(parent) {}

TFavTreeModel::~TFavTreeModel() = default;

TFavNode *TFavTreeModel::nodeOrRoot(const TFavNode *node) const {
    // A null node means the invisible root; const_cast lets const lookups return it.
    return node ? const_cast<TFavNode *>(node) : &m_root;
}

TFavNode *TFavTreeModel::nodeOf(const QModelIndex &index) const {
    return index.isValid() ? static_cast<TFavNode *>(index.internalPointer()) : nullptr;
}

QModelIndex TFavTreeModel::indexOf(const TFavNode *node) const {
    // Null and the root both map to the invalid index, which Qt takes as the top level.
    if (!node || node == &m_root)
        return {};
    // The row comes from m_row, so every change to a child list has to renumber its siblings.
    return createIndex(node->m_row, 0, const_cast<TFavNode *>(node));
}

TFavNode *TFavTreeModel::addNode(TFavNode *parent, TFavNodeData data) {
    TFavNode *p = nodeOrRoot(parent);
    const int row = p->childCount();
    // New nodes are always appended as the last child, inside begin/endInsertRows so that attached
    // views stay in step.
    beginInsertRows(indexOf(p), row, row);
    auto node = std::make_unique<TFavNode>();
    node->data = std::move(data);
    node->parent = p;
    node->m_row = row;
    // Captions are indexed in ASCII upper case, so lookups ignore case; the first node of a name
    // wins.
    insertFirst(p->m_byName, asciiUpperCase(node->data.caption), node.get());
    TFavNode *made = node.get();
    p->children.push_back(std::move(node));
    endInsertRows();
    return made;
}

void TFavTreeModel::removeNode(TFavNode *node) {
    TFavNode *p = node->parent;
    const int row = node->m_row;
    beginRemoveRows(indexOf(p), row, row);
    // Erasing frees the node and its subtree, so callers must drop pointers to it (as nodeRemove
    // does with m_nodeChecked).
    p->children.erase(p->children.begin() + row);
    p->m_byName.clear();
    // Later siblings shift down, so rows and the name index are rebuilt; a removed first-of-name
    // hands its name over to the next sibling.
    for (int i = 0; i < p->childCount(); ++i) {
        TFavNode *c = p->childAt(i);
        c->m_row = i;
        insertFirst(p->m_byName, asciiUpperCase(c->data.caption), c);
    }
    endRemoveRows();
}

void TFavTreeModel::renumber(TFavNode *parent) {
    parent->m_byName.clear();
    for (int i = 0; i < parent->childCount(); ++i) {
        TFavNode *c = parent->childAt(i);
        c->m_row = i;
        insertFirst(parent->m_byName, asciiUpperCase(c->data.caption), c);
    }
}

bool TFavTreeModel::moveNode(TFavNode *node, TFavNode *newParent, int row) {
    TFavNode *from = node->parent;
    TFavNode *to = nodeOrRoot(newParent);
    // A node cannot move into itself or its own descendants; the loop climbs from the target up to
    // the root.
    for (const TFavNode *up = to; up; up = up->parent)
        if (up == node)
            return false;
    const int source = node->m_row;
    row = std::clamp(row, 0, to->childCount());
    // row is a slot counted before removal, so inside one parent slots source and source+1 both
    // leave the node in place, and beginMoveRows would refuse them.
    if (from == to && (row == source || row == source + 1))
        return true;
    if (!beginMoveRows(indexOf(from), source, source, indexOf(to), row))
        return false;
    std::unique_ptr<TFavNode> owned = std::move(from->children[static_cast<size_t>(source)]);
    from->children.erase(from->children.begin() + source);
    // Removing the node first shifts later slots down: moving row 1 to slot 4 of the same parent
    // inserts it at 3.
    const int target = from == to && row > source ? row - 1 : row;
    owned->parent = to;
    to->children.insert(to->children.begin() + target, std::move(owned));
    renumber(from);
    if (to != from)
        renumber(to);
    endMoveRows();
    return true;
}

void TFavTreeModel::nodeChanged(TFavNode *node) {
    TFavNode *p = node->parent;
    // The caption may have changed, so the parent's name index is rebuilt; rows stay as they are.
    p->m_byName.clear();
    for (const auto &c : p->children)
        insertFirst(p->m_byName, asciiUpperCase(c->data.caption), c.get());
    const QModelIndex index = indexOf(node);
    emit dataChanged(index, index);
}

void TFavTreeModel::clear() {
    beginResetModel();
    // The root itself stays; clearing its children frees every descendant.
    m_root.children.clear();
    m_root.m_byName.clear();
    endResetModel();
}

TFavNode *TFavTreeModel::findChild(const TFavNode *parent, const QString &name) const {
    // A null parent searches the top level; the name is compared in ASCII upper case.
    return nodeOrRoot(parent)->m_byName.value(asciiUpperCase(name));
}

void TFavTreeModel::setChecked(TFavNode *node, bool checked) {
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    // This never emits nodeCheckChanged, so checks set in code do not trigger the only-one-checked
    // handler.
    if (node->check == state)
        return;
    node->check = state;
    const QModelIndex index = indexOf(node);
    emit dataChanged(index, index, {Qt::CheckStateRole});
}

void TFavTreeModel::forEachNode(const std::function<void(TFavNode *)> &visit) const {
    std::vector<TFavNode *> stack;
    // Depth-first pre-order in row order: children are pushed in reverse so the first one is
    // popped next. The root itself is not visited.
    for (int i = m_root.childCount() - 1; i >= 0; --i)
        stack.push_back(m_root.childAt(i));
    while (!stack.empty()) {
        TFavNode *node = stack.back();
        stack.pop_back();
        visit(node);
        for (int i = node->childCount() - 1; i >= 0; --i)
            stack.push_back(node->childAt(i));
    }
}

QModelIndex TFavTreeModel::index(int row, int column, const QModelIndex &parent) const {
    const TFavNode *p = parent.isValid() ? nodeOf(parent) : &m_root;
    // Only column 0 exists.
    if (column != 0 || row < 0 || row >= p->childCount())
        return {};
    return createIndex(row, column, p->childAt(row));
}

QModelIndex TFavTreeModel::parent(const QModelIndex &child) const {
    const TFavNode *node = nodeOf(child);
    // Top-level nodes have the root as parent, which maps to the invalid index.
    if (!node || !node->parent || node->parent == &m_root)
        return {};
    return indexOf(node->parent);
}

int TFavTreeModel::rowCount(const QModelIndex &parent) const {
    // Only column-0 items have children.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return (parent.isValid() ? nodeOf(parent) : &m_root)->childCount();
}

int TFavTreeModel::columnCount(const QModelIndex &) const {
    return 1;
}

QVariant TFavTreeModel::data(const QModelIndex &index, int role) const {
    const TFavNode *node = nodeOf(index);
    if (!node)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->data.caption;
    case Qt::CheckStateRole:
        return static_cast<int>(node->check);
    case Qt::UserRole:
        // UserRole carries the image index.
        return node->data.imageIndex;
    default:
        return {};
    }
}

bool TFavTreeModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    TFavNode *node = nodeOf(index);
    if (!node || role != Qt::CheckStateRole)
        return false;
    // Any value other than Checked, PartiallyChecked included, becomes Unchecked. nodeCheckChanged
    // is emitted only on this user path.
    node->check = value.toInt() == Qt::Checked ? Qt::Checked : Qt::Unchecked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit nodeCheckChanged(node);
    return true;
}

Qt::ItemFlags TFavTreeModel::flags(const QModelIndex &index) const {
    // The invalid index (the top level) only accepts drops.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
           Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// ---------------------------------------------------------------------------------------------

namespace {

std::unique_ptr<TIniManager> openStore(const QString &fullPath, TDamagedFile damaged) {
    const QFileInfo info(fullPath);
    const QString suffix = info.suffix();
    // For example, "/d/Favoritos.ini" gives the folder "/d", the name "Favoritos" and the
    // extension ".ini"; a path without a suffix gets no extension.
    return std::make_unique<TIniManager>(info.absolutePath(), info.completeBaseName(),
                                         suffix.isEmpty() ? QString() : u'.' + suffix, damaged);
}

// path without its leading component prefix + "\" (only there).
QString withoutLeading(const QString &path, const QString &prefix) {
    // With the prefix "Meus Favoritos", "Meus Favoritos\Links" gives "Links", while "Meus
    // FavoritosX" and "Meus Favoritos" itself stay whole.
    if (!prefix.isEmpty() && path.size() > prefix.size() && path.startsWith(prefix) &&
        path[prefix.size()] == u'\\')
        return path.mid(prefix.size() + 1);
    return path;
}

QString stringKey(TIniHeader *header, QStringView name, const QString &def) {
    const TIniKey *key = header->readKey(name);
    return key ? key->asString() : def;
}

QStringList multKey(TIniHeader *header, QStringView name) {
    const TIniKey *key = header->readKey(name);
    return key ? key->valueMult() : QStringList();
}

} // namespace

TVTFavUtil::TVTFavUtil(TFavTreeModel *tree, const QString &storeFullPath, bool isForFile,
                       TDamagedFile damaged)
    : m_tree(tree), m_storeFullPath(storeFullPath), m_isForFile(isForFile) {
    m_storeFile = openStore(storeFullPath, damaged);
    // The store is loaded only when the file exists and the manager reports it as read; otherwise
    // the tree is left as it was given.
    if (QFileInfo::exists(storeFullPath) && m_storeFile->loadState() == lsRead)
        load();
    m_isEmpth = m_tree->topCount() == 0;
}

TVTFavUtil::TVTFavUtil(TFavTreeModel *tree, std::unique_ptr<TIniManager> store, bool isForFile)
    : m_tree(tree), m_storeFile(std::move(store)), m_isForFile(isForFile) {
    // An injected store is always loaded.
    m_storeFullPath = m_storeFile->fullFileName();
    load();
    m_isEmpth = m_tree->topCount() == 0;
}

TVTFavUtil::~TVTFavUtil() {
    // The connection's lambda holds this, so it must not outlive the object.
    QObject::disconnect(m_checkConnection);
}

void TVTFavUtil::load() {
    // Set before parsing: m_maisDeUmRoot keeps setListPaths from clearing the tree,
    // m_forceNoCreateDir stops folder creation, and m_forceNoRelativePath makes child lookup go by
    // name alone.
    m_maisDeUmRoot = true;
    m_forceNoCreateDir = true;
    m_forceNoRelativePath = true;
    const QString zero = QStringLiteral("0");
    m_favRoot = m_storeFile->readKey(kArquivo, u"FavRoot", kNoneName, zero, ktString).asString();
    // Missing keys read as "0".
    m_pastaBase =
        m_storeFile->readKey(kArquivo, u"PastaBase", kNoneName, zero, ktString).asString();
    // PastaBase must already be read, since setListPaths strips it from each line.
    setListPaths(m_storeFile->readMult(kArquivo, u"Arvore", kNoneName));
    // While the sentinel is set, getNodePath returns empty.
    m_sentinelInitialize = true;
    createNodeList(true);
    m_sentinelInitialize = false;
}

void TVTFavUtil::setPastaBase(const QString &value) {
    const QStringList parts = nodePathComponents(value);
    m_pastaBase = parts.join(kBackslash);
    m_root = parts.isEmpty() ? QString() : parts.last();
}

void TVTFavUtil::setListPaths(const QStringList &lines) {
    QStringList paths;
    paths.reserve(lines.size());
    // The base leaves a path only as its leading component ("Meus Favoritos\Links" stays).
    for (const QString &line : lines)
        paths << withoutLeading(line, m_pastaBase);
    m_listPaths.clear();
    // With only one root allowed, a new list replaces the tree, so the old nodes go.
    if (!m_maisDeUmRoot)
        m_tree->clear();
    m_listPaths = paths;
}

void TVTFavUtil::setOnlyOneChecked(bool value) {
    m_onlyOneChecked = value;
    // Any earlier connection is dropped first, so the handler never runs twice.
    QObject::disconnect(m_checkConnection);
    if (value)
        m_checkConnection =
            QObject::connect(m_tree, &TFavTreeModel::nodeCheckChanged, [this](TFavNode *node) {
                // Only a node turning checked unchecks the others; unchecking does nothing.
                if (node->checked())
                    onlyThisChecked(node);
            });
}

void TVTFavUtil::progress(int index, int max) const {
    if (m_progress)
        m_progress(index, max);
}

void TVTFavUtil::createNodeList(bool createDir) {
    // Works on a copy, because nodeAdd can append to m_listPaths.
    const QStringList lines = m_listPaths;
    const int max = static_cast<int>(lines.size()) - 1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Lines are stored below FavRoot: with FavRoot "Favoritos", "Links\Dev" becomes
        // "Favoritos\Links\Dev", and "Favoritos" stays as it is.
        nodeAdd(line == m_favRoot ? line : m_favRoot + kBackslash + line, createDir, false);
        progress(i, max);
    }
}

TFavNode *TVTFavUtil::nodeAdd(const QString &nodePath, bool createDir, bool addToList) {
    if (addToList)
        m_listPaths << nodePath;
    m_addNodeToList = addToList;
    Q_UNUSED(createDir); // the root asks for its folder itself; see addRootNode
    // Missing components are always created.
    return findNodeByPath(nodePath, true);
}

TFavNode *TVTFavUtil::findNodeByPath(const QString &nodePath, bool create) {
    const QStringList parts = nodePathComponents(nodePath);
    TFavNode *node = nullptr;
    QString accumulated;
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (i == 0) {
            accumulated = part;
            // The first component is always the root; later ones are looked up below the node
            // found so far.
            node = findRootNode(part);
            if (!node && create)
                node = addRootNode(part, create);
        } else {
            accumulated += kBackslash + part;
            TFavNode *child = findChildNode(node, part, accumulated);
            if (!child && create)
                child = addChildNode(node, part, accumulated);
            node = child;
        }
        // When not creating, a missing component ends the walk with null.
        if (!node)
            return nullptr;
    }
    return node;
}

TFavNode *TVTFavUtil::findRootNode(const QString &name) {
    bool checked = false;
    const QString plain = plainNodeName(name, &checked);
    // m_root takes the name even when no node is found.
    m_root = plain;
    TFavNode *node = m_tree->findChild(nullptr, plain);
    // A check mark in the path checks the node, but an unmarked path never unchecks it.
    if (node && checked)
        m_tree->setChecked(node, true);
    return node;
}

TFavNode *TVTFavUtil::findChildNode(TFavNode *parent, const QString &name,
                                    const QString &accumulated) {
    bool checked = false;
    const QString plain = plainNodeName(name, &checked);
    TFavNode *node = m_tree->findChild(parent, plain);
    // With relative-path checking on, a name hit with another relativePath is replaced by the
    // first sibling of that name whose path matches, or by none.
    if (node && !m_forceNoRelativePath && node->data.relativePath != accumulated) {
        node = nullptr;
        for (const auto &c : parent->children)
            if (sameName(c->data.caption, plain) && c->data.relativePath == accumulated) {
                node = c.get();
                break;
            }
    }
    if (node && checked)
        m_tree->setChecked(node, true);
    return node;
}

void TVTFavUtil::makeBaseFolder() {
    // Only an absolute base: a relative one would land wherever the program was started.
    if (!m_forceNoCreateDir && QDir::isAbsolutePath(m_pastaBase))
        forceFolders(m_pastaBase);
}

TFavNode *TVTFavUtil::addRootNode(const QString &name, bool createDir) {
    bool checked = false;
    const QString plain = plainNodeName(name, &checked);
    TFavNodeData data;
    // The category keeps the raw name with any check mark; the caption gets the plain one.
    data.favCtrl = std::make_unique<TFavCtrl>(name);
    // A root's items come from the section named FavRoot.
    loadNodeItems(*data.favCtrl, m_favRoot);
    data.caption = plain;
    // Paths keep any check mark, unlike the caption.
    data.relativePath = name;
    data.absolutePath = m_pastaBase + kBackslash + name;
    TFavNode *node = m_tree->addNode(nullptr, std::move(data));
    if (checked)
        m_tree->setChecked(node, true);
    m_isEmpth = false;
    // Only a root makes its folder on request; a child always tries, still subject to
    // m_forceNoCreateDir.
    if (createDir)
        makeBaseFolder();
    return node;
}

QString TVTFavUtil::sectionOf(const QString &accumulated) const {
    // With FavRoot "Favoritos", "Favoritos\Links\Dev" gives the section "Links\Dev\"; check marks
    // are removed, and a trailing backslash is always added.
    QString section = withoutLeading(QString(accumulated).remove(kCheckPrefix), m_favRoot);
    if (!section.endsWith(u'\\'))
        section += u'\\';
    return section;
}

TFavNode *TVTFavUtil::addChildNode(TFavNode *parent, const QString &name,
                                   const QString &accumulated) {
    bool checked = false;
    const QString plain = plainNodeName(name, &checked);
    TFavNodeData data;
    data.favCtrl = std::make_unique<TFavCtrl>(name);
    loadNodeItems(*data.favCtrl, sectionOf(accumulated));
    data.caption = plain;
    data.relativePath = accumulated;
    data.absolutePath = m_pastaBase + kBackslash + accumulated;
    TFavNode *node = m_tree->addNode(parent, std::move(data));
    if (checked)
        m_tree->setChecked(node, true);
    m_isEmpth = false;
    makeBaseFolder();
    return node;
}

void TVTFavUtil::loadNodeItems(TFavCtrl &category, const QString &section) {
    // An empty section name loads nothing.
    if (section.isEmpty())
        return;
    if (!m_storeFile->getSection(section)) {
        // A missing section leaves the category empty with display name "0".
        category.setDisplayName(QStringLiteral("0"));
        return;
    }
    TIniSection *sec = m_storeFile->section();
    if (const QStringList *desc = sec->readMult(u"Description", kNoneName))
        category.setDescription(*desc);
    const TIniKey *display = sec->readKey(u"DisplayName", kNoneName);
    category.setDisplayName(display ? display->asString() : QStringLiteral("0"));
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < sec->headerCount(); ++i) {
        TIniHeader *header = sec->headerAt(i);
        // Deleted headers are skipped.
        if (header->deleted())
            continue;
        // A header renamed to keep its entry apart holds the real name.
        const QString name = stringKey(header, u"DisplayName", header->nome());
        const QString address = stringKey(header, u"URL", zero);
        // File stores go through the path-checked overload; web stores keep every entry.
        if (m_isForFile)
            category.urlAdd(name, address, true);
        else // entries of equal names are all kept
            category.urlAdd(TFavItem::restored(name, address));
        // The current item takes its dates and description from this header; missing dates read as
        // "0".
        TFavItem *item = category.urlAtu();
        item->setDataCriacao(stringKey(header, u"DataCria", zero));
        item->setDataModify(stringKey(header, u"DataModify", zero));
        item->restoreDescription(multKey(header, u"Description"));
    }
}

QString TVTFavUtil::getNodePath(const TFavNode *node, bool noPastaBase) const {
    // Empty while the tree is being built, or for null.
    if (m_sentinelInitialize || !node)
        return {};
    QStringList names;
    // Captions are collected up to and including a node captioned FavRoot or a top-level node:
    // "Favoritos" > "Links" > "Dev" gives "Favoritos\Links\Dev".
    for (const TFavNode *n = node; n && n->parent; n = n->parent) {
        names.prepend(n->data.caption);
        if (n->data.caption == m_favRoot || !n->parent->parent)
            break;
    }
    QString path;
    for (const QString &name : names)
        path += name + kBackslash;
    if (noPastaBase)
        return withoutLeading(path, m_pastaBase);
    path.chop(1);
    return path;
}

QString TVTFavUtil::listPathOf(const TFavNode *node) const {
    auto named = [](const TFavNode *n) {
        return n->checked() ? kCheckPrefix + n->data.caption : n->data.caption;
    };
    // A node captioned FavRoot gets no line.
    if (node->data.caption == m_favRoot)
        return {};
    QStringList names{named(node)};
    // The climb stops below the top level, so "Favoritos" > "Links" > "Dev" gives "Links\Dev";
    // checked nodes carry kCheckPrefix.
    for (const TFavNode *n = node->parent; n && n->parent && n->parent->parent; n = n->parent) {
        if (n->data.caption == m_favRoot)
            break;
        names.prepend(named(n));
    }
    return names.join(kBackslash);
}

void TVTFavUtil::updateListPath(bool checksOnly) {
    QStringList all, checks;
    m_tree->forEachNode([&](TFavNode *node) {
        const QString path = listPathOf(node);
        if (path.isEmpty())
            return;
        all << path;
        if (node->checked())
            checks << path;
    });
    // Only one of the two lists is replaced per call.
    if (checksOnly)
        m_listChecks = checks;
    else
        m_listPaths = all;
}

bool TVTFavUtil::save(const QString &desc) {
    return saveAs(desc, false);
}

bool TVTFavUtil::save(const QString &desc, bool file) {
    return saveAs(desc, file);
}

bool TVTFavUtil::saveAs(const QString &desc, bool file) {
    fillDocument(file);
    if (m_storeFile->save(desc))
        return true;
    // On failure the store's path is logged and false is returned.
    addLog(QStringLiteral("Except on save Favoritod: não foi possível gravar ") +
           m_storeFile->fullFileName());
    return false;
}

void TVTFavUtil::fillDocument(bool file) {
    const QString &rootWord = file ? kShortcutsRoot : kFavoritesRoot;
    updateListPath(false);
    // m_listPaths keeps the root word at its front afterwards.
    m_listPaths.prepend(rootWord);
    TIniManager &doc = *m_storeFile;
    // The document is rebuilt from scratch, so removed categories and items disappear from it.
    doc.clear();
    doc.writeKey(kArquivo, QStringLiteral("FavRoot"), m_favRoot, ktString, kNoneName);
    doc.writeKey(kArquivo, QStringLiteral("PastaBase"), m_pastaBase, ktString, kNoneName);
    doc.writeMult(kArquivo, QStringLiteral("Arvore"), m_listPaths, kNoneName);
    // Header names taken in each section (sibling categories of one name share one).
    QHash<QString, QSet<QString>> taken;
    const QString description = QStringLiteral("Description");
    m_tree->forEachNode([&](TFavNode *node) {
        QString section = getNodePath(node, true);
        // An empty path is written in the FavRoot section.
        if (section.isEmpty())
            section = m_favRoot;
        const TFavCtrl &category = *node->data.favCtrl;
        if (!category.description().isEmpty())
            doc.writeMult(section, description, category.description(), kNoneName);
        doc.writeKey(section, QStringLiteral("DisplayName"), category.displayName(), ktString,
                     kNoneName);
        // Sections are keyed in upper case, so sibling categories of one name share their set of
        // taken headers.
        QSet<QString> &used = taken[asciiUpperCase(section)];
        for (int i = 0; i < category.count(); ++i) {
            const TFavItem &item = *category.itemAt(i);
            if (item.deleted())
                continue;
            const QString name = item.displayName(file);
            // A clashing name (or "None", which means no header) takes the first free
            // "name (n)" and keeps its real name under it.
            QString header = name;
            // Two items named "Casa" in one section get the headers "Casa" and "Casa (2)"; a third
            // gets "Casa (3)". "None" becomes "None (2)".
            for (int n = 2; header.isEmpty() || sameName(header, kNoneName) ||
                            used.contains(asciiUpperCase(header));
                 ++n)
                header = QStringLiteral("%1 (%2)").arg(name).arg(n);
            used.insert(asciiUpperCase(header));
            doc.writeKey(section, QStringLiteral("URL"), item.address(file), ktString, header);
            doc.writeKey(section, QStringLiteral("DataCria"), item.dataCriacao(), ktString, header);
            doc.writeKey(section, QStringLiteral("DataModify"), item.dataModify(), ktString,
                         header);
            if (!item.description().isEmpty())
                doc.writeMult(section, description, item.description(), header);
            // Only renamed headers store DisplayName; loadNodeItems otherwise falls back to the
            // header's own name.
            if (header != name)
                doc.writeKey(section, QStringLiteral("DisplayName"), name, ktString, header);
        }
    });
}

bool TVTFavUtil::nodeRemove(const QString &nodePath, bool failIfHasChild) {
    TFavNode *node = findNodeByPath(nodePath, false);
    // failIfHasChild refuses a node with children; without it the whole subtree is removed.
    if (!node || (failIfHasChild && node->childCount() > 0))
        return false;
    // Cleared before removeNode frees the node.
    if (m_nodeChecked == node)
        m_nodeChecked = nullptr;
    m_tree->removeNode(node);
    return true;
}

void TVTFavUtil::nodeChangeData(const QString &nodePath, const TFavNodeData &nodeData) {
    TFavNode *node = findNodeByPath(nodePath, false);
    if (!node)
        return;
    node->data.caption = nodeData.caption;
    node->data.relativePath = nodeData.relativePath;
    node->data.absolutePath = nodeData.absolutePath;
    // Only the description is taken from the given category; its items stay.
    if (nodeData.favCtrl)
        node->data.favCtrl->setDescription(nodeData.favCtrl->description());
    m_tree->nodeChanged(node);
}

bool TVTFavUtil::saveCheckedList(const QString &fullPath) {
    updateListPath(true);
    // The checked paths are written UTF-8 with CR LF, replacing the file atomically.
    return writeFileAtomically(fullPath, joinLinesCrLf(m_listChecks).toUtf8());
}

bool TVTFavUtil::loadCheckList(const QString &fullPath) {
    QFile file(fullPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Each line is used as a full path and missing nodes are created; lines are not anchored under
    // FavRoot, unlike createNodeList.
    m_listChecks = splitLines(decodeText(file.readAll()).text);
    const int max = static_cast<int>(m_listChecks.size()) - 1;
    for (int i = 0; i < m_listChecks.size(); ++i) {
        nodeAdd(m_listChecks[i], true, false);
        progress(i, max);
    }
    return true;
}

void TVTFavUtil::walkPaths(const std::function<void(TFavNode *)> &found) {
    const int max = static_cast<int>(m_listPaths.size()) - 1;
    const QStringList lines = m_listPaths;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList parts = nodePathComponents(lines[i]);
        TFavNode *node = nullptr;
        QString accumulated;
        for (int c = 0; c < parts.size(); ++c) {
            accumulated = c == 0 ? parts[c] : accumulated + kBackslash + parts[c];
            // A missing component is skipped and the search goes on from the last node found, so
            // with "X" missing "A\X\B" looks for "B" under "A".
            TFavNode *next = c == 0 ? findRootNode(parts[c])
                                    : (node ? findChildNode(node, parts[c], accumulated) : nullptr);
            // Progress is reported per component and then per line, so the two kinds of report
            // interleave.
            progress(c, static_cast<int>(parts.size()) - 1);
            if (!next) // a component that finds nothing is skipped
                continue;
            node = next;
            found(node);
        }
        progress(i, max);
    }
}

void TVTFavUtil::unCheckAll(const QString &root) {
    const QStringList saved = m_listPaths;
    // The root prefix is applied only for this walk; the saved list is restored afterwards.
    if (!root.isEmpty())
        for (QString &line : m_listPaths)
            line = root + kBackslash + line;
    walkPaths([this](TFavNode *node) { m_tree->setChecked(node, false); });
    m_listPaths = saved;
}

void TVTFavUtil::onlyThisChecked(TFavNode *node) {
    m_nodeChecked = node;
    // The lines are below the root, as the tree was built from them.
    const QStringList saved = m_listPaths;
    // Lines are anchored under FavRoot only for the walk, then restored.
    for (QString &line : m_listPaths)
        if (line != m_favRoot && !line.startsWith(m_favRoot + kBackslash))
            line = m_favRoot + kBackslash + line;
    const QString keep = node->data.relativePath;
    walkPaths([&](TFavNode *found) {
        // Every node met on any path, ancestors included, is unchecked unless its relativePath is
        // the kept one.
        if (found->data.relativePath != keep)
            m_tree->setChecked(found, false);
    });
    m_listPaths = saved;
}

void TVTFavUtil::clear() {
    // Cleared before the tree frees its nodes.
    m_nodeChecked = nullptr;
    m_tree->clear();
}
