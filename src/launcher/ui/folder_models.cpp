/*
 * Builds the folder browser's data: a worker-thread reader that lists and sorts a folder, a
 * per-type icon cache, a flat table model of one folder's entries, and a lazily filled tree of
 * folders under two roots. Both models own a TFolderReader. Each read returns a ticket, and its
 * result comes back as folderRead on the reader's thread, where the model matches the ticket
 * against what it waits for and drops anything stale. The table model swaps its whole row set in
 * one reset and stats a row only when a view first asks for its size or date. The tree model
 * inserts sub-folders under the node that asked, and requestPath walks toward a path one fetched
 * level at a time through continueRequest.
 */
#include "launcher/ui/folder_models.h"

#include "platform/folder_reader.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>

// Registered so the entry list can travel as a queued signal argument between threads; the
// registration itself runs on the first read.
Q_DECLARE_METATYPE(std::shared_ptr<std::vector<TFolderEntry>>)

namespace {

// Collator used for every sort: numeric mode puts "file2" before "file10", and case is ignored, so
// "abc" and "ABC" compare equal and keep their read order under the stable sort below.
QCollator ptBrCollator() {
    QCollator collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Appends name with exactly one separator: "/" and "x" give "/x", and "/home/u" and "x" give
// "/home/u/x". The name is taken as given, with no cleaning.
QString joinPath(const QString &folder, const QString &name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

// Builds each name's collation key once and sorts (key, index) pairs. It then moves the entries
// into a new vector in sorted order and swaps it in. The pairs refer to entries by index, so
// entries must not change size meanwhile.
void sortFolderEntries(std::vector<TFolderEntry> &entries) {
    const QCollator collator = ptBrCollator();
    // One key per name: comparing keys is far cheaper than collating names pair by pair.
    std::vector<std::pair<QCollatorSortKey, size_t>> keys;
    keys.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
        keys.emplace_back(collator.sortKey(entries[i].name), i);
    // Folders precede files; within each group the collation keys decide, and ties keep the read
    // order because the sort is stable.
    std::stable_sort(keys.begin(), keys.end(), [&entries](const auto &a, const auto &b) {
        const bool fa = entries[a.second].isFolder, fb = entries[b.second].isFolder;
        if (fa != fb)
            return fa;
        return a.first.compare(b.first) < 0;
    });
    // The moved-from names left in the old vector are discarded by the swap.
    std::vector<TFolderEntry> sorted;
    sorted.reserve(entries.size());
    for (const auto &key : keys)
        sorted.push_back(std::move(entries[key.second]));
    entries.swap(sorted);
}

// Hands the listing to the global thread pool and returns at once. The worker owns copies of
// folder and foldersOnly, fills a shared vector, sorts it, and queues the emit back onto the
// reader's thread.
quint64 TFolderReader::read(const QString &folder, bool foldersOnly) {
    // The function-local static makes the registration run once, on the first call.
    static const int registered = qRegisterMetaType<std::shared_ptr<std::vector<TFolderEntry>>>();
    Q_UNUSED(registered);
    // Tickets start at 1 and grow by one per read, so 0 is never handed out; TFileListModel uses 0
    // to mean nothing is pending.
    const quint64 ticket = ++m_ticket;
    // A guarded pointer that reads as null once the reader is destroyed; the worker checks it
    // before queuing, and the queued call checks it again before emitting.
    QPointer<TFolderReader> self(this);
    QThreadPool::globalInstance()->start([self, ticket, folder, foldersOnly] {
        auto entries = std::make_shared<std::vector<TFolderEntry>>();
        const bool ok = norva::platform::readFolder(
            QFile::encodeName(folder).toStdString(), true,
            [&entries, foldersOnly](const char *name, std::size_t length,
                                    norva::platform::TFolderEntryKind kind) {
                // Names starting with "." are skipped, which drops "." and ".." along with hidden
                // entries.
                if (length > 0 && name[0] == '.')
                    return true;
                // Every kind other than File counts as a folder.
                const bool isFolder = kind != norva::platform::TFolderEntryKind::File;
                if (foldersOnly && !isFolder)
                    return true;
                // length bounds the copy because the name is not assumed to end in NUL; decodeName
                // undoes the encodeName applied to the folder path.
                entries->push_back(
                    {QFile::decodeName(QByteArray(name, static_cast<int>(length))), isFolder});
                return true;
            });
        // Sorting also happens on the worker, so the receiving thread only swaps in a finished
        // list.
        sortFolderEntries(*entries);
        // The reader may be gone by now; the queued call is then dropped with it.
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self, ticket, folder, ok, entries] {
                    if (self)
                        emit self->folderRead(ticket, folder, ok, entries);
                },
                Qt::QueuedConnection);
    });
    // The caller stores this ticket to recognise its own result among later ones.
    return ticket;
}

// ---- icons

void prepareIconTheme() {
    // Platforms without a desktop theme (offscreen, a bare X server) look only in Qt's own
    // resources: the desktop's icon folders are added.
    QStringList paths = QIcon::themeSearchPaths();
    // Each existing "icons" folder under the generic data locations is appended once, after the
    // paths already there.
    const QStringList dataDirs =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString &dir : dataDirs) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!paths.contains(icons) && QFileInfo(icons).isDir())
            paths << icons;
    }
    // The search paths are written back only when something was added.
    if (paths != QIcon::themeSearchPaths())
        QIcon::setThemeSearchPaths(paths);
    // Sessions that name no icon theme (hicolor alone has almost no file types) still get
    // Adwaita's pictures when it is installed.
    const QString adwaita = QStringLiteral("Adwaita");
    // The fallback theme is set only when none is configured; the main theme is replaced only when
    // it is empty or hicolor.
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(adwaita);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(adwaita);
}

// Creating the icon source also prepares the theme paths, so every TFileIcons instance can reach
// the desktop's icons.
TFileIcons::TFileIcons() : m_mime(std::make_unique<QMimeDatabase>()) {
    prepareIconTheme();
}

TFileIcons::~TFileIcons() = default;

// Tries the type's own theme icon, then its generic icon when one is named, then the built-in
// picture. With an empty generic name, as for folders, the second lookup is skipped.
static QIcon themed(const QString &name, const QString &generic, const QIcon &own) {
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull() && !generic.isEmpty())
        icon = QIcon::fromTheme(generic);
    return icon.isNull() ? own : icon;
}

// All folders share one cache entry under "/", a key that no MIME type name takes, since those
// have a type and a subtype.
QIcon TFileIcons::folderIcon() {
    auto it = m_cache.constFind(QStringLiteral("/"));
    if (it != m_cache.constEnd())
        return *it;
    const QIcon icon = themed(QStringLiteral("folder"), QString(), ownFolderIcon());
    m_cache.insert(QStringLiteral("/"), icon);
    return icon;
}

QIcon TFileIcons::fileIcon(const QString &name) {
    // The type is matched by extension only, so no file is opened. Names the database does not
    // recognise fall to its default type and share that type's cached icon. Because the cache is
    // keyed by type, "a.txt" and "b.txt" resolve the theme only once.
    const QMimeType type = m_mime->mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    auto it = m_cache.constFind(type.name());
    if (it != m_cache.constEnd())
        return *it;
    const QIcon icon = themed(type.iconName(), type.genericIconName(), ownFileIcon());
    m_cache.insert(type.name(), icon);
    return icon;
}

// Drawn on a transparent 32x32 pixmap: a small tab rectangle, then the folder body, which overlaps
// the tab.
QIcon TFileIcons::ownFolderIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x8a, 0x6d, 0x1e));
    painter.setBrush(QColor(0xf2, 0xc0, 0x4c));
    painter.drawRoundedRect(QRectF(2, 6, 12, 6), 2, 2);
    painter.drawRoundedRect(QRectF(2, 9, 28, 19), 2, 2);
    return QIcon(pixmap);
}

// A white page whose top-right corner is cut off by the polygon; the two lines draw the folded
// flap at that corner.
QIcon TFileIcons::ownFileIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x55, 0x60, 0x6a));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{7, 2}, {20, 2}, {26, 8}, {26, 30}, {7, 30}}));
    painter.drawLine(QPointF(20, 2), QPointF(20, 8));
    painter.drawLine(QPointF(20, 8), QPointF(26, 8));
    return QIcon(pixmap);
}

// ---- file list

TFileListModel::TFileListModel(QObject *parent)
    : QAbstractTableModel(parent), m_reader(new TFolderReader(this)),
      m_entries(std::make_shared<std::vector<TFolderEntry>>()) {
    // Results come back through the reader's signal, and arrived decides whether they are still
    // wanted.
    connect(m_reader, &TFolderReader::folderRead, this, &TFileListModel::arrived);
}

TFileListModel::~TFileListModel() = default;

// m_folder is set before the read, so arrived, which compares the result's folder with it, accepts
// this read and rejects any earlier one.
void TFileListModel::setFolder(const QString &folder) {
    m_folder = folder;
    reload();
}

// With no folder chosen there is nothing to read. Each call replaces the pending ticket, so a
// reload supersedes a read still in progress.
void TFileListModel::reload() {
    if (m_folder.isEmpty())
        return;
    m_pending = m_reader->read(m_folder, false);
}

void TFileListModel::arrived(quint64 ticket, const QString &folder, bool ok,
                             std::shared_ptr<std::vector<TFolderEntry>> entries) {
    // A later request (another folder, a newer read) wins.
    if (ticket != m_pending || folder != m_folder)
        return;
    // Clearing the ticket makes isLoading false again.
    m_pending = 0;
    // Entries and details are replaced together inside the reset, so views never see a row without
    // a matching Details slot. On failure the rows become empty rather than keeping the previous
    // folder's.
    beginResetModel();
    m_entries = ok ? std::move(entries) : std::make_shared<std::vector<TFolderEntry>>();
    // Every row starts unread; details() fills a row's slot the first time its size or date is
    // asked for.
    m_details.assign(m_entries->size(), Details());
    endResetModel();
    emit loaded(ok);
}

// Out-of-range rows give an empty string rather than a path.
QString TFileListModel::pathOf(int row) const {
    if (row < 0 || row >= rowCount())
        return QString();
    return joinPath(m_folder, (*m_entries)[static_cast<size_t>(row)].name);
}

bool TFileListModel::isFolderRow(int row) const {
    return row >= 0 && row < rowCount() && (*m_entries)[static_cast<size_t>(row)].isFolder;
}

// A linear scan with exact, case-sensitive comparison; the first match wins.
int TFileListModel::rowOf(const QString &name) const {
    for (size_t i = 0; i < m_entries->size(); ++i)
        if ((*m_entries)[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int TFileListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries->size());
}

int TFileListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : colCount;
}

// The row must be in range, because this indexes m_details directly; data() checks the row before
// calling. The first call stats the file and the result stays, so a row's size and date are read
// once per load even if the file changes later. Folders keep a size of -1.
const TFileListModel::Details &TFileListModel::details(int row) const {
    Details &d = m_details[static_cast<size_t>(row)];
    if (!d.read) {
        d.read = true;
        const QFileInfo info(pathOf(row));
        if (!(*m_entries)[static_cast<size_t>(row)].isFolder)
            d.size = info.size();
        d.modified = info.lastModified();
    }
    return d;
}

QVariant TFileListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TFolderEntry &entry = (*m_entries)[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case colName:
            return entry.name;
        case colSize: {
            const qint64 size = details(index.row()).size;
            // A size of -1, as for folders, shows as an empty cell.
            return size < 0 ? QString() : QLocale().formattedDataSize(size);
        }
        case colDate: {
            const QDateTime when = details(index.row()).modified;
            // An invalid date, as for an entry whose file info could not be read, shows as an
            // empty cell.
            return when.isValid() ? QLocale().toString(when, QLocale::ShortFormat) : QString();
        }
        }
        break;
    case Qt::DecorationRole:
        if (index.column() == colName)
            return entry.isFolder ? m_icons.folderIcon() : m_icons.fileIcon(entry.name);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == colSize)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case kPathRole:
        return pathOf(index.row());
    case kIsFolderRole:
        return entry.isFolder;
    }
    return {};
}

QVariant TFileListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case colName:
        return QStringLiteral("Nome");
    case colSize:
        return QStringLiteral("Tamanho");
    case colDate:
        return QStringLiteral("Modificado em");
    }
    return {};
}

Qt::ItemFlags TFileListModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QStringList TFileListModel::mimeTypes() const {
    return {QStringLiteral("text/uri-list")};
}

// Only name-column indexes add a URL, so a row selected across all three columns contributes one
// entry.
QMimeData *TFileListModel::mimeData(const QModelIndexList &indexes) const {
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes)
        if (index.column() == colName)
            urls << QUrl::fromLocalFile(pathOf(index.row()));
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

// Drags offer copy and link, not move.
Qt::DropActions TFileListModel::supportedDragActions() const {
    return Qt::CopyAction | Qt::LinkAction;
}

// ---- folder tree

TFolderTreeModel::TFolderTreeModel(QObject *parent)
    : QAbstractItemModel(parent), m_reader(new TFolderReader(this)) {
    connect(m_reader, &TFolderReader::folderRead, this, &TFolderTreeModel::arrived);
    // Builds the two fixed top-level nodes, home at row 0 and "/" at row 1. The invisible root is
    // marked fetched, so it is never read from disk.
    const QString home = QDir::homePath();
    int row = 0;
    for (const QString &path : {home, QStringLiteral("/")}) {
        auto node = std::make_unique<Node>();
        node->path = path;
        // Home shows its last path component; "/" has no file name and shows itself.
        node->name = path == QLatin1String("/") ? QStringLiteral("/") : QFileInfo(path).fileName();
        node->parent = &m_root;
        node->row = row++;
        m_root.children.push_back(std::move(node));
    }
    m_root.fetched = true;
}

TFolderTreeModel::~TFolderTreeModel() = default;

// An invalid index stands for the invisible root; a valid one carries its Node in the internal
// pointer.
TFolderTreeModel::Node *TFolderTreeModel::nodeOf(const QModelIndex &index) const {
    return index.isValid() ? static_cast<Node *>(index.internalPointer())
                           : const_cast<Node *>(&m_root);
}

// Each node stores its own row, so its index is built without searching the parent.
QModelIndex TFolderTreeModel::indexOfNode(const Node *node) const {
    if (!node || node == &m_root)
        return {};
    return createIndex(node->row, 0, const_cast<Node *>(node));
}

QModelIndex TFolderTreeModel::index(int row, int column, const QModelIndex &parent) const {
    const Node *node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[static_cast<size_t>(row)].get());
}

QModelIndex TFolderTreeModel::parent(const QModelIndex &child) const {
    if (!child.isValid())
        return {};
    return indexOfNode(nodeOf(child)->parent);
}

int TFolderTreeModel::rowCount(const QModelIndex &parent) const {
    return static_cast<int>(nodeOf(parent)->children.size());
}

int TFolderTreeModel::columnCount(const QModelIndex &) const {
    return 1;
}

QVariant TFolderTreeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    const Node *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::DecorationRole:
        return m_icons.folderIcon();
    case Qt::ToolTipRole:
    case kPathRole:
        return node->path;
    }
    return {};
}

// Before a read, a node claims children so views show an expander; after the read, the real child
// list decides.
bool TFolderTreeModel::hasChildren(const QModelIndex &parent) const {
    const Node *node = nodeOf(parent);
    return node->fetched ? !node->children.empty() : !node->empty;
}

// A node with a read in flight cannot start another.
bool TFolderTreeModel::canFetchMore(const QModelIndex &parent) const {
    const Node *node = nodeOf(parent);
    return !node->fetched && !node->fetching;
}

void TFolderTreeModel::fetchMore(const QModelIndex &parent) {
    Node *node = nodeOf(parent);
    if (node->fetched || node->fetching)
        return;
    node->fetching = true;
    // The node is remembered under the read's ticket until its result arrives.
    m_waiting.insert(m_reader->read(node->path, true), node);
}

Qt::ItemFlags TFolderTreeModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ok is not consulted: only the returned entries decide, and a read with no entries marks the node
// as having no sub-folders.
void TFolderTreeModel::arrived(quint64 ticket, const QString &, bool,
                               std::shared_ptr<std::vector<TFolderEntry>> entries) {
    // take removes the ticket, so each result is applied once; tickets not in the map are ignored.
    Node *node = m_waiting.take(ticket);
    if (!node)
        return;
    node->fetching = false;
    node->fetched = true;
    if (entries->empty()) {
        node->empty = true;
        // The expander goes away.
        const QModelIndex index = indexOfNode(node);
        if (index.isValid())
            emit dataChanged(index, index);
    } else {
        // Children are appended in the reader's sorted order, each given its row number as it
        // goes.
        beginInsertRows(indexOfNode(node), 0, static_cast<int>(entries->size()) - 1);
        int row = 0;
        for (TFolderEntry &entry : *entries) {
            auto child = std::make_unique<Node>();
            child->path = joinPath(node->path, entry.name);
            // The name is moved out only after the path was built from it.
            child->name = std::move(entry.name);
            child->parent = node;
            child->row = row++;
            node->children.push_back(std::move(child));
        }
        endInsertRows();
    }
    // Any arrival may unblock a pending requestPath, so the walk resumes here.
    continueRequest();
}

// Walks down from the best-matching root one path component at a time. It returns the node of path
// when every level on the way is fetched; otherwise it returns null and leaves in deepest the last
// node reached. Example: with roots "/home/u" and "/" and path "/home/u/docs/a", both roots match
// and home wins by length. Then "docs" is looked up under home, and "a" under "docs". If "docs" is
// not yet fetched, the result is null with deepest at "docs".
TFolderTreeModel::Node *TFolderTreeModel::findLoaded(const QString &path, Node **deepest) const {
    // The root whose path is the longest prefix of path: home before "/".
    const QString clean = QDir::cleanPath(path);
    Node *best = nullptr;
    for (const auto &top : m_root.children) {
        const QString &p = top->path;
        // A bare prefix test would let "/home/u" match "/home/user"; requiring a following "/" (or
        // the root "/" itself) prevents that.
        if (clean == p || clean.startsWith(p == QLatin1String("/") ? p : p + QLatin1Char('/'))) {
            if (!best || p.size() > best->path.size())
                best = top.get();
        }
    }
    *deepest = best;
    if (!best)
        return nullptr;
    Node *node = best;
    while (node->path != clean) {
        if (!node->fetched)
            return nullptr;
        // The remainder after the current node's path and its separator; its first section is the
        // next name to find.
        const QString rest =
            clean.mid(node->path == QLatin1String("/") ? 1 : node->path.size() + 1);
        const QString next = rest.section(QLatin1Char('/'), 0, 0);
        Node *found = nullptr;
        for (const auto &child : node->children)
            if (child->name == next) {
                found = child.get();
                break;
            }
        if (!found)
            return nullptr;
        node = found;
        *deepest = node;
    }
    return node;
}

QModelIndex TFolderTreeModel::indexOfPath(const QString &path) {
    Node *deepest = nullptr;
    return indexOfNode(findLoaded(path, &deepest));
}

// Only one request is kept: a new call replaces any path still being walked to.
void TFolderTreeModel::requestPath(const QString &path) {
    m_requested = QDir::cleanPath(path);
    continueRequest();
}

void TFolderTreeModel::continueRequest() {
    if (m_requested.isEmpty())
        return;
    Node *deepest = nullptr;
    // Found: the request is cleared before emitting, so a slot may start a new one.
    if (Node *node = findLoaded(m_requested, &deepest)) {
        const QString path = m_requested;
        m_requested.clear();
        emit pathReady(path, indexOfNode(node));
        return;
    }
    // deepest's index is emitted, and it is invalid when no root matched.
    if (!deepest || deepest->fetched) {
        // The path is not under a root or a level is missing (hidden or gone): no node for it.
        const QString path = m_requested;
        m_requested.clear();
        emit pathReady(path, indexOfNode(deepest));
        return;
    }
    // Here deepest is not yet fetched, so it is read, and arrived calls back into this method. If
    // that read is already in flight, fetchMore returns without starting a second one.
    fetchMore(indexOfNode(deepest));
}

QString TFolderTreeModel::pathOf(const QModelIndex &index) const {
    return index.isValid() ? nodeOf(index)->path : QString();
}
