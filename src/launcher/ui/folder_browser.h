#pragma once

// The folder browser shared by the mini explorer and the shortcuts manager: a folder tree, the
// shown folder's file list in four view styles, its label, and the back and forward history
// with drop-down menus of the places before and after the current one.

#include "launcher/link_objects.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QFileSystemWatcher;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;
class QTreeView;
class QAbstractItemView;
class QHBoxLayout;
class TFileListModel;
class TFolderTreeModel;

// One place of the history: the folder as a link.
class TShellExplorerItem {
public:
    explicit TShellExplorerItem(const QString &folder);
    TNewItem &folder() const { return *m_folder; }
    // 0 for a folder; a file's number by its extension.
    quint32 iconIndex() const { return m_iconIndex; }

private:
    std::unique_ptr<TNewItem> m_folder;
    quint32 m_iconIndex = 0;
};

// The icon number of a file's extension (".GIF" 15, ".JPG" 16, ...); 0 for a folder or an
// extension not in the table.
quint32 shellIconIndex(const QString &path);

// Back and forward history. Moving through it calls the move function, which must not add a
// place of its own.
class TShellExplorerCtrl {
public:
    using TMove = std::function<void(const QString &folder)>;
    TShellExplorerCtrl(const QString &folderIni, QWidget *form, TMove move);
    ~TShellExplorerCtrl();

    int index() const { return m_index; }
    int count() const { return static_cast<int>(m_items.size()); }
    TShellExplorerItem *itemAtu() const;
    TShellExplorerItem *itemAt(int index) const {
        return m_items[static_cast<size_t>(index)].get();
    }
    QMenu *popAvanca() const { return m_popAvanca; }
    QMenu *popRetrocede() const { return m_popRetrocede; }

    // Drops the places after the current one, appends path and makes it current; an empty path
    // (or the current place again) adds nothing.
    void addShellItem(const QString &path);
    // -1: one step; else that index, kept inside the history. Nothing on an empty history.
    void avancar(int index);
    void retroceder(int index);
    // Rebuild the menus (places after the current one in order; before it, nearest first) and
    // return the indexes listed.
    QList<int> getNextItens();
    QList<int> getPreviousItens();

private:
    void moveTo(int index);

    std::vector<std::unique_ptr<TShellExplorerItem>> m_items;
    int m_index = -1;
    QMenu *m_popRetrocede;
    QMenu *m_popAvanca;
    TMove m_move;
};

class TFolderBrowser : public QWidget {
    Q_OBJECT
public:
    enum TViewStyle { vsLargeIcons, vsList, vsSmallIcons, vsDetails };

    explicit TFolderBrowser(const QString &startFolder, QWidget *parent = nullptr);
    ~TFolderBrowser() override;

    // Shows folder and records it in the history.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }
    TShellExplorerCtrl &history() { return *m_history; }
    TFileListModel *listModel() const { return m_listModel; }
    TFolderTreeModel *treeModel() const { return m_treeModel; }
    QTreeView *tree() const { return m_tree; }
    // The view showing the list now.
    QAbstractItemView *listView() const;
    QLabel *folderLabel() const { return m_folderLabel; }
    QToolButton *backButton() const { return m_back; }
    QPushButton *homeButton() const { return m_home; }
    QToolButton *forwardButton() const { return m_forward; }
    QPushButton *styleButton() const { return m_style; }
    // Where a window adds buttons of its own beside the history buttons.
    QHBoxLayout *buttonRow() const { return m_buttons; }

    TViewStyle viewStyle() const { return m_viewStyle; }
    // "Formato da lista": large icons, list, small icons, details, then large icons again.
    void cycleViewStyle();
    void back();
    void forward();
    void home();
    // Opens row: a folder is entered, a file opened by the desktop's application for it.
    void activateRow(int row);
    // The selected rows' full paths.
    QStringList selectedPaths() const;

signals:
    // The folder shown changed (by the user or the history).
    void folderChanged(const QString &folder);
    // A file or folder of the list became the current one.
    void itemSelected(const QString &fullPath, bool isFolder);

private:
    void showFolder(const QString &folder, bool record);
    void refreshMenus();
    void treeClicked(const QModelIndex &index);
    void pathReady(const QString &path, const QModelIndex &index);

    QString m_folder;
    TFolderTreeModel *m_treeModel;
    TFileListModel *m_listModel;
    QTreeView *m_tree;
    QStackedWidget *m_views;
    QListView *m_iconView;
    QTreeView *m_detailView;
    QLabel *m_folderLabel;
    QToolButton *m_back;
    QPushButton *m_home;
    QToolButton *m_forward;
    QPushButton *m_style;
    QHBoxLayout *m_buttons;
    QFileSystemWatcher *m_watcher;
    QTimer *m_changed;
    std::unique_ptr<TShellExplorerCtrl> m_history;
    TViewStyle m_viewStyle = vsDetails;
    bool m_syncingTree = false;
};
