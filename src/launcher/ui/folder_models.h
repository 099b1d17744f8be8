#pragma once

// The folder browser's models: a folder's entries read on a worker and handed over by a queued
// signal (a folder of 100,000 files never holds the event loop), sorted folders first in pt_BR
// order with numbers in order; sizes and dates are read only for the rows shown.

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QByteArray>
#include <QDateTime>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QMimeDatabase;

// One entry of a folder as the worker found it.
struct TFolderEntry {
    QString name;
    bool isFolder = false;
};

// Reads folder on a worker: its entries (hidden ones left out, only folders when foldersOnly),
// sorted folders first, then by name in pt_BR order with numbers compared as numbers. The
// result reaches receiver's slot through a queued call with the request's ticket; ok is false
// when the folder could not be read.
class TFolderReader : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Starts a read; the returned ticket comes back with its result.
    quint64 read(const QString &folder, bool foldersOnly);

signals:
    void folderRead(quint64 ticket, const QString &folder, bool ok,
                    std::shared_ptr<std::vector<TFolderEntry>> entries);

private:
    quint64 m_ticket = 0;
};

// Sorts entries in place: folders first, then pt_BR collation with numbers in order.
void sortFolderEntries(std::vector<TFolderEntry> &entries);

// Makes the desktop's icon theme reachable where the platform names none (then Adwaita).
void prepareIconTheme();

// The icon of a file name (by its extension) or of a folder: the theme's icon for its type, else
// its generic icon, else one of ours. Cached per type.
class TFileIcons {
public:
    TFileIcons();
    ~TFileIcons();
    QIcon folderIcon();
    QIcon fileIcon(const QString &name);
    // Our own two pictures, used when the theme has none.
    static QIcon ownFolderIcon();
    static QIcon ownFileIcon();

private:
    std::unique_ptr<QMimeDatabase> m_mime;
    QHash<QString, QIcon> m_cache;
};

// The files of one folder: name, size, modification date. Filled in one reset when a read
// arrives; the folder's own entries are read again when it changes on disk.
class TFileListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { colName, colSize, colDate, colCount };
    // Role giving the full path of a row.
    static constexpr int kPathRole = Qt::UserRole + 1;
    static constexpr int kIsFolderRole = Qt::UserRole + 2;

    explicit TFileListModel(QObject *parent = nullptr);
    ~TFileListModel() override;

    // Shows folder; the rows come when the worker is done (loaded()).
    void setFolder(const QString &folder);
    // Reads the shown folder again.
    void reload();
    const QString &folder() const { return m_folder; }
    QString pathOf(int row) const;
    bool isFolderRow(int row) const;
    // The row of name, or -1.
    int rowOf(const QString &name) const;
    bool isLoading() const { return m_pending != 0; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

signals:
    // The rows of the folder are in (ok false: it could not be read).
    void loaded(bool ok);

private:
    struct Details {
        bool read = false;
        qint64 size = -1;
        QDateTime modified;
    };
    void arrived(quint64 ticket, const QString &folder, bool ok,
                 std::shared_ptr<std::vector<TFolderEntry>> entries);
    const Details &details(int row) const;

    TFolderReader *m_reader;
    QString m_folder;
    quint64 m_pending = 0;
    std::shared_ptr<std::vector<TFolderEntry>> m_entries;
    mutable std::vector<Details> m_details;
    mutable TFileIcons m_icons;
};

// The folder tree: two roots (home and "/"), each folder's sub-folders read on a worker the
// first time it is expanded. Hidden folders are left out.
class TFolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr int kPathRole = Qt::UserRole + 1;

    explicit TFolderTreeModel(QObject *parent = nullptr);
    ~TFolderTreeModel() override;

    // The index of path's node when its branch is loaded; otherwise loads the missing levels
    // and reports through pathReady(path) when it is there.
    QModelIndex indexOfPath(const QString &path);
    void requestPath(const QString &path);
    QString pathOf(const QModelIndex &index) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    void pathReady(const QString &path, const QModelIndex &index);

private:
    struct Node {
        QString name;
        QString path;
        Node *parent = nullptr;
        std::vector<std::unique_ptr<Node>> children;
        bool fetched = false;
        bool fetching = false;
        bool empty = false; // read, and found without sub-folders
        int row = 0;
    };
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    void arrived(quint64 ticket, const QString &folder, bool ok,
                 std::shared_ptr<std::vector<TFolderEntry>> entries);
    Node *findLoaded(const QString &path, Node **deepest) const;
    void continueRequest();

    TFolderReader *m_reader;
    Node m_root;
    QHash<quint64, Node *> m_waiting;
    QString m_requested;
    mutable TFileIcons m_icons;
};
