#pragma once

// The launcher's two trees (web favorites, shortcuts): an entry (TFavItem), the entries of one
// category (TFavCtrl), the tree model whose nodes are categories (TFavTreeModel) and the store
// that fills it from, and saves it to, one settings document (TVTFavUtil).

#include "core/settings_document.h"
#include "launcher/link_objects.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The two store documents, in DataManagerFolder.
inline const QString kFavoritesFile = QStringLiteral("Favoritos.iniEx");
inline const QString kShortcutsFile = QStringLiteral("Atalhos.iniEx");
inline const QString kFavoritesRoot = QStringLiteral("Favoritos");
inline const QString kShortcutsRoot = QStringLiteral("Atalhos");
// The store document of a tree (shortcuts or web favorites) in DataManagerFolder.
QString storeDocumentPath(const QString &dataManagerFolder, bool forFile);
// The mark of a checked node in a node path.
inline const QString kCheckPrefix = QStringLiteral("jCheck-");

// The date text of entries: the locale's short date and " HH:mm:ss".
QString favDateText(const QDateTime &when, const QLocale &locale = QLocale());
// Now, as entries date themselves; tests pin the clock.
QString favNowText();
void setFavClock(std::function<QDateTime()> clock);

// One entry of a category.
class TFavItem {
public:
    // A web favorite.
    TFavItem(const QString &displayName, const QString &url);
    // A shortcut to a file or folder.
    TFavItem(const QString &fullPath, const QString &displayName, bool file);
    // A web favorite read from a document: no dates until the caller sets them.
    static std::unique_ptr<TFavItem> restored(const QString &displayName, const QString &url);

    TNewItem &url() { return *m_url; }
    const TNewItem &url() const { return *m_url; }
    // The name shown and the address, for a shortcut (forFile) or a web favorite.
    QString displayName(bool forFile) const;
    QString address(bool forFile) const;

    const QStringList &description() const { return m_description; }
    // Replaces the description and dates the change.
    void setDescription(const QStringList &lines);
    // Replaces the description as read from a document, dates kept.
    void restoreDescription(const QStringList &lines) { m_description = lines; }
    const QString &dataCriacao() const { return m_dataCriacao; }
    void setDataCriacao(const QString &text) { m_dataCriacao = text; }
    const QString &dataModify() const { return m_dataModificacao; }
    void setDataModify(const QString &text) { m_dataModificacao = text; }
    bool deleted() const { return m_deleted; }
    void setDeleted(bool deleted) { m_deleted = deleted; }

private:
    explicit TFavItem(std::unique_ptr<TNewItem> url) : m_url(std::move(url)) {}

    std::unique_ptr<TNewItem> m_url;
    QStringList m_description;
    QString m_dataCriacao;
    QString m_dataModificacao;
    bool m_deleted = false;
};

// The entries of one category, in insertion order. Lookups are hashed; each Find that succeeds
// makes the entry current.
class TFavCtrl {
public:
    explicit TFavCtrl(const QString &displayName);

    int count() const { return static_cast<int>(m_itens.size()); }
    TFavItem *itemAt(int index) const { return m_itens[static_cast<size_t>(index)].get(); }
    int index() const { return m_index; }
    TFavItem *urlAtu() const { return m_index < 0 ? nullptr : itemAt(m_index); }
    const QStringList &description() const { return m_description; }
    void setDescription(const QStringList &lines) { m_description = lines; }
    const QString &displayName() const { return m_displayName; }
    void setDisplayName(const QString &name) { m_displayName = name; }

    void clear();
    int findUrl(const QString &displayName);
    int findUrlByUrl(const QString &url);
    int findUrlByUrl(const QString &fullPath, bool file);
    // Appends a web favorite unless one of that name exists.
    void urlAdd(const QString &displayName, const QString &url);
    // Appends a shortcut (forFile) or web favorite unless an entry has that full path.
    void urlAdd(const QString &displayName, const QString &url, bool forFile);
    // Appends the entry, deleted flag cleared, with no duplicate test.
    void urlAdd(std::unique_ptr<TFavItem> item);
    // Marks the entry with that full path (file) or URL deleted (or not); its index or -1.
    int urlRemove(const QString &address, bool del, bool file);
    int urlRemove(const QString &address, bool del);

private:
    void append(std::unique_ptr<TFavItem> item);
    int current(int index);

    std::vector<std::unique_ptr<TFavItem>> m_itens;
    // First index of each name, URL and full path.
    QHash<QString, int> m_byName;
    QHash<QString, int> m_byUrl;
    QHash<QString, int> m_byPath;
    int m_index = -1;
    QStringList m_description;
    QString m_displayName;
};

// What every node carries.
struct TFavNodeData {
    QString caption;      // the name shown, never with the check prefix
    QString relativePath; // the node path as given, check prefixes included
    QString absolutePath; // base folder, "\", the name as given
    quint32 imageIndex = 0;
    std::unique_ptr<TFavCtrl> favCtrl;
};

class TFavNode {
public:
    TFavNodeData data;
    Qt::CheckState check = Qt::Unchecked;
    TFavNode *parent = nullptr;
    std::vector<std::unique_ptr<TFavNode>> children;

    int row() const { return m_row; }
    int childCount() const { return static_cast<int>(children.size()); }
    TFavNode *childAt(int row) const { return children[static_cast<size_t>(row)].get(); }
    bool checked() const { return check == Qt::Checked; }

private:
    friend class TFavTreeModel;
    int m_row = 0;
    QHash<QString, TFavNode *> m_byName; // first child of each caption, ASCII case folded
};

// The tree of categories as an item model: one column, the caption as its text, the check as
// Qt::CheckStateRole, the image index as Qt::UserRole.
class TFavTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit TFavTreeModel(QObject *parent = nullptr);
    ~TFavTreeModel() override;

    int topCount() const { return m_root.childCount(); }
    TFavNode *topNode(int row) const { return m_root.childAt(row); }
    TFavNode *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOf(const TFavNode *node) const;

    // Appends a node below parent (nullptr: a top-level node).
    TFavNode *addNode(TFavNode *parent, TFavNodeData data);
    void removeNode(TFavNode *node);
    // Moves node with its subtree to row of newParent (nullptr: top level; row in the numbering
    // before the move). False, and nothing moved, for a move into the node's own subtree.
    bool moveNode(TFavNode *node, TFavNode *newParent, int row);
    // After a node's caption or data changed.
    void nodeChanged(TFavNode *node);
    void clear();
    // The first child of parent (nullptr: top level) whose caption equals name, ASCII letter
    // case ignored.
    TFavNode *findChild(const TFavNode *parent, const QString &name) const;
    void setChecked(TFavNode *node, bool checked);
    // Every node, parents before their children, children in order.
    void forEachNode(const std::function<void(TFavNode *)> &visit) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // A node was checked or unchecked through setData (by the user).
    void nodeCheckChanged(TFavNode *node);

private:
    TFavNode *nodeOrRoot(const TFavNode *node) const;
    static void renumber(TFavNode *parent);
    mutable TFavNode m_root;
};

using TVTFavProgressEvent = std::function<void(int index, int max)>;

// The store over one tree model and one settings document.
class TVTFavUtil {
public:
    // Loads storeFullPath when it exists; otherwise an empty document for that path.
    TVTFavUtil(TFavTreeModel *tree, const QString &storeFullPath, bool isForFile,
               TDamagedFile damaged = TDamagedFile::KeepAside);
    // Loads an open document.
    TVTFavUtil(TFavTreeModel *tree, std::unique_ptr<TIniManager> store, bool isForFile);
    ~TVTFavUtil();
    TVTFavUtil(const TVTFavUtil &) = delete;
    TVTFavUtil &operator=(const TVTFavUtil &) = delete;

    const QString &pastaBase() const { return m_pastaBase; }
    void setPastaBase(const QString &value);
    const QString &root() const { return m_root; }
    TFavTreeModel *tree() const { return m_tree; }
    const QStringList &listPaths() const { return m_listPaths; }
    void setListPaths(const QStringList &lines);
    const QStringList &listChecks() const { return m_listChecks; }
    TFavNode *nodeChecked() const { return m_nodeChecked; }
    bool isEmpth() const { return m_isEmpth; }
    bool maisDeUmRoot() const { return m_maisDeUmRoot; }
    void setMaisDeUmRoot(bool value) { m_maisDeUmRoot = value; }
    bool onlyOneChecked() const { return m_onlyOneChecked; }
    void setOnlyOneChecked(bool value);
    void setOnProgress(TVTFavProgressEvent event) { m_progress = std::move(event); }
    bool forceNoCreateDir() const { return m_forceNoCreateDir; }
    void setForceNoCreateDir(bool value) { m_forceNoCreateDir = value; }
    bool forceNoRelativePath() const { return m_forceNoRelativePath; }
    void setForceNoRelativePath(bool value) { m_forceNoRelativePath = value; }
    const QString &favRoot() const { return m_favRoot; }
    void setFavRoot(const QString &value) { m_favRoot = value; }
    bool sentinelIni() const { return m_sentinelInitialize; }
    bool isForFile() const { return m_isForFile; }
    TIniManager *storeFile() const { return m_storeFile.get(); }
    const QString &storeFullPath() const { return m_storeFullPath; }

    void createNodeList(bool createDir);
    TFavNode *nodeAdd(const QString &nodePath, bool createDir, bool addToList);
    // The node at the path, never created; nullptr when there is none.
    TFavNode *findNodeByPath(const QString &nodePath, bool create);
    // False when there is no such node, or it has children and failIfHasChild.
    bool nodeRemove(const QString &nodePath, bool failIfHasChild);
    void nodeChangeData(const QString &nodePath, const TFavNodeData &nodeData);
    QString getNodePath(const TFavNode *node, bool noPastaBase) const;
    void updateListPath(bool checksOnly);

    // Writes the document (web favorites, or shortcuts with file); false when it could not be
    // written, the file then left as it was.
    bool save(const QString &desc);
    bool save(const QString &desc, bool file);
    // Fills the document as save writes it, without writing (web favorites, or shortcuts).
    void fillDocument(bool file);
    bool saveCheckedList(const QString &fullPath);
    bool loadCheckList(const QString &fullPath);
    void unCheckAll(const QString &root);
    void onlyThisChecked(TFavNode *node);
    void clear();

private:
    void load();
    bool saveAs(const QString &desc, bool file);
    TFavNode *findRootNode(const QString &name);
    TFavNode *findChildNode(TFavNode *parent, const QString &name, const QString &accumulated);
    TFavNode *addRootNode(const QString &name, bool createDir);
    TFavNode *addChildNode(TFavNode *parent, const QString &name, const QString &accumulated);
    void loadNodeItems(TFavCtrl &category, const QString &section);
    QString sectionOf(const QString &accumulated) const;
    QString listPathOf(const TFavNode *node) const;
    void makeBaseFolder();
    void walkPaths(const std::function<void(TFavNode *)> &found);
    void progress(int index, int max) const;

    QString m_pastaBase;
    QString m_root;
    TFavTreeModel *m_tree;
    QStringList m_listPaths;
    QStringList m_listChecks;
    TFavNode *m_nodeChecked = nullptr;
    bool m_isEmpth = true;
    bool m_maisDeUmRoot = false;
    bool m_onlyOneChecked = false;
    TVTFavProgressEvent m_progress;
    bool m_forceNoCreateDir = false;
    bool m_forceNoRelativePath = false;
    bool m_addNodeToList = false;
    QString m_storeFullPath;
    std::unique_ptr<TIniManager> m_storeFile;
    QString m_favRoot;
    bool m_sentinelInitialize = false;
    bool m_isForFile = false;
    QMetaObject::Connection m_checkConnection;
};

// Splits a node path at "\" (one trailing "\" dropped first), each component trimmed.
QStringList nodePathComponents(const QString &path);
// A name without its check prefixes, and whether it had one.
QString plainNodeName(const QString &name, bool *checked = nullptr);
