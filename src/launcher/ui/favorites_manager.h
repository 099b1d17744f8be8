#pragma once

// The managers of the launcher's two trees: "Gerenciador de Favoritos" (web favorites) and
// "Gerenciador de Atalhos" (shortcuts to files and folders, with an embedded folder browser).
// Each edits its own store; nothing reaches the file before "Salvar".

#include "core/edit_states.h"
#include "launcher/fav_store.h"
#include "widgets/form_basic.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QPointer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

class QProcess;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QMimeData;
class QPlainTextEdit;
class QPushButton;
class QStringListModel;
class QTabWidget;
class TFolderBrowser;
class TTextEntryWatcher;

// The entries of one category as the checked list shows them: each row knows the entry's index
// in its category, so two entries of one address stay apart.
class TFavEntryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    TFavEntryListModel(bool forFile, QObject *parent = nullptr);

    // The category's entries not marked deleted, in one reset (nullptr: none).
    void setCategory(TFavCtrl *category);
    TFavCtrl *category() const { return m_category; }
    void appendEntry(int itemIndex);
    void removeRowAt(int row);
    int itemIndexAt(int row) const { return m_rows[static_cast<size_t>(row)].item; }
    TFavItem *itemAt(int row) const;
    bool isChecked(int row) const { return m_rows[static_cast<size_t>(row)].checked; }
    void setChecked(int row, bool checked);
    // The checked rows, in order.
    QList<int> checkedRows() const;
    void checkAll(int how); // 0 untick, 1 tick, 2 invert

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;

private:
    struct Row {
        int item;
        bool checked = false;
    };
    bool m_forFile;
    TFavCtrl *m_category = nullptr;
    std::vector<Row> m_rows;
};

// The category tree: hands every drop to the window, with where it fell.
class TCategoryTreeView : public QTreeView {
    Q_OBJECT
public:
    enum TDropPlace { dpAbove, dpBelow, dpOnto, dpBeside };
    using QTreeView::QTreeView;
    // Asked on every move and drop: may this be dropped there (drop false) / drop it (true).
    std::function<bool(QDropEvent *event, const QModelIndex &target, TDropPlace place, bool drop)>
        dropHandler;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    TDropPlace placeOf(const QPoint &pos, QModelIndex *target) const;
};

class TfrmFavoritesMan : public TformBasic {
    Q_OBJECT
public:
    struct TFolders {
        QString dataManagerFolder;
        QString dataManagerAppFolder;
        QString programFolder;
    };

    TfrmFavoritesMan(const TFolders &folders, bool forFile, QWidget *parent = nullptr);
    ~TfrmFavoritesMan() override;

    bool forFile() const { return m_forFile; }
    const QString &rootWord() const { return m_forFile ? kShortcutsRoot : kFavoritesRoot; }
    TVTFavUtil *store() const { return m_store.get(); }
    TFavTreeModel *treeModel() const { return m_treeModel; }
    TCategoryTreeView *categoryTree() const { return m_categoryTree; }
    TFavEntryListModel *entryModel() const { return m_entryModel; }
    QListView *entryList() const { return m_entryList; }
    QListView *importList() const { return m_importList; }
    QLabel *urlInfo() const { return m_urlInfo; }
    QLabel *itemCountLabel() const { return m_itemCount; }
    QLabel *importTotalLabel() const { return m_importTotal; }
    QLabel *statusLabel() const { return m_status; }
    QLabel *browserLabelWidget() const { return m_browserLabel; }
    QWidget *namingPanel() const { return m_namingPanel; }
    QLineEdit *categoryNameEdit() const { return m_categoryName; }
    QCheckBox *childBox() const { return m_child; }
    QLineEdit *displayNameEdit() const { return m_displayName; }
    QCheckBox *noDescriptionBox() const { return m_noDescription; }
    QCheckBox *privateBox() const { return m_private; }
    QCheckBox *utf8Box() const { return m_utf8; }
    QPlainTextEdit *categoryDescEdit() const { return m_categoryDesc; }
    QPlainTextEdit *itemDescEdit() const { return m_itemDesc; }
    QPushButton *newButton() const { return m_new; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    const QString &lastUrl() const { return m_lastUrl; }
    const QString &defaultBrowser() const { return m_defaultBrowser; }
    const std::vector<std::unique_ptr<TFavItem>> &importItems() const { return m_imports; }

    TEditStatus editStatus() const { return m_editStatus; }
    void setEditStatus(TEditStatus status);

    // The category clicked last (the one whose entries are listed) and the selected one.
    TFavNode *lastNode() const { return m_lastNode; }
    TFavNode *selectedNode() const;
    void selectNode(TFavNode *node);

    // "Adicionar" beside the category name.
    void addCategory();
    // Text dropped on the category name edit.
    void dropOnCategoryName(const QString &text);
    // Files, URLs or text dropped on the entry list; false when nothing usable came.
    bool dropOnEntryList(const QMimeData *data);
    // "Adicionar" of the naming panel.
    void addDroppedLink();
    void applyCategoryDescription();
    void applyEntryDescription();
    void selectEntry(int row);
    void deleteSelected();
    void deleteChecked();
    // Double click: opens the entry of row.
    void openEntry(int row);

    // The default browser: looked up as at creation, or chosen.
    void lookUpDefaultBrowser();
    void chooseBrowser(const QString &path);

    // The import list.
    void importHtml(const QString &file);
    bool loadImportList(const QString &file);
    bool saveImportList(const QString &file);
    void clearImportList();
    void selectImport(const QList<int> &rows);

    // The four drag moves.
    void importToEntryList();
    void importToCategory(TFavNode *target, bool copy);
    void entriesToCategory(TFavNode *target, bool copy);
    // A category moved with its subtree; an error text, or empty when it moved.
    QString moveCategory(TFavNode *node, TFavNode *target, TCategoryTreeView::TDropPlace place);

    // "Novo", "Salvar", "Cancelar". Salvar is true when the document was written.
    void novo();
    bool salvar();
    void cancelar();
    // "Categorias": the whole tree open.
    void expandAll();
    // "Abrir locald o arquivo": the folder of the documents.
    void openStoreFolder();

    // Tests answer here instead of dialogs: a Yes/No question, a message, a file to open or save.
    std::function<bool(const QString &question)> askHook;
    std::function<void(const QString &text)> messageHook;
    std::function<QString(const QString &title, const QString &filter, bool save)> fileHook;
    // How the desktop's default browser is found (tests give their own).
    std::function<QString()> desktopBrowserHook;

signals:
    // "Salvar" wrote the document.
    void saved();
    // Typing starts and ends: the main window keeps its single-key shortcuts off meanwhile.
    void focusEntered();
    void focusLeft();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Built by the constructor; the shortcuts manager adds its browser page.
    QTabWidget *importTabs() const { return m_importTabs; }
    void message(const QString &text);
    bool ask(const QString &question);
    QString fileDialog(const QString &title, const QString &filter, bool save);

private:
    void build();
    void openStore();
    void clickCategory(TFavNode *node);
    void fillEntries();
    void emptyEntries();
    void refreshCount();
    void refreshImport();
    // Checks a category name for parent (nullptr: top level); empty when it is valid.
    QString categoryNameError(const QString &name, const TFavNode *parent,
                              const TFavNode *except) const;
    std::unique_ptr<TFavItem> copyOf(const TFavItem &item, bool keepModified) const;
    bool appendToCategory(TFavNode *target, std::unique_ptr<TFavItem> item);
    QByteArray storeFingerprint() const;
    bool treeDrop(QDropEvent *event, const QModelIndex &target, TCategoryTreeView::TDropPlace place,
                  bool drop);

    TFolders m_folders;
    bool m_forFile;
    TFavTreeModel *m_treeModel;
    std::unique_ptr<TVTFavUtil> m_store;
    QByteArray m_loadedFingerprint;
    TEditStatus m_editStatus = esNone;
    TFavNode *m_lastNode = nullptr;
    TFavNode *m_draggedNode = nullptr;
    QString m_lastUrl;
    QString m_defaultBrowser;
    QString m_defBrowserFullPath;
    // The desktop's answer for the default browser, while it runs.
    QPointer<QProcess> m_browserQuery;
    std::vector<std::unique_ptr<TFavItem>> m_imports;
    TTextEntryWatcher *m_watcher;

    TCategoryTreeView *m_categoryTree = nullptr;
    QLineEdit *m_categoryName = nullptr;
    QCheckBox *m_child = nullptr;
    QPlainTextEdit *m_categoryDesc = nullptr;
    TFavEntryListModel *m_entryModel = nullptr;
    QListView *m_entryList = nullptr;
    QLabel *m_itemCount = nullptr;
    QLabel *m_urlInfo = nullptr;
    QWidget *m_namingPanel = nullptr;
    QLineEdit *m_displayName = nullptr;
    QCheckBox *m_noDescription = nullptr;
    QPlainTextEdit *m_itemDesc = nullptr;
    QStringListModel *m_importModel = nullptr;
    QListView *m_importList = nullptr;
    QLabel *m_importTotal = nullptr;
    QPlainTextEdit *m_importText = nullptr;
    QCheckBox *m_utf8 = nullptr;
    QPushButton *m_new = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_lamp = nullptr;
    QLabel *m_browserLabel = nullptr;
    QCheckBox *m_private = nullptr;
    QTabWidget *m_importTabs = nullptr;
};

// The web favorites manager of the main window.
class TfrmFavoritesManA : public TfrmFavoritesMan {
    Q_OBJECT
public:
    explicit TfrmFavoritesManA(const TFolders &folders, QWidget *parent = nullptr);
};

// The shortcuts manager, with "Importar do Explorer".
class TfrmFavoritesManExplorer : public TfrmFavoritesMan {
    Q_OBJECT
public:
    explicit TfrmFavoritesManExplorer(const TFolders &folders, QWidget *parent = nullptr);
    TFolderBrowser *browser() const { return m_browser; }

private:
    TFolderBrowser *m_browser;
};
