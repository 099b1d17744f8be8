#pragma once

// TfrmPlayListView, "Play List Manager": the playlists of PlaylistsFolder, the items of the one
// clicked, creating a playlist (named through TfrmPLName), adding dropped files, deleting items,
// saving, saving in another format, loading playlist files from elsewhere and handing a playlist
// to the bar player. The item list is a model view: no stat per row.

#include "media/playlist_items_model.h"
#include "media/playlist_manager.h"

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListView;
class QPushButton;

// Why name cannot name a new playlist of extension ext in folder; empty when it can.
QString playListNameError(const QString &folder, const QString &name, const QString &ext);

// "Play List Name": the new playlist's name and type.
class TfrmPLName : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPLName(const QString &folder, QWidget *parent = nullptr);
    // ".wpl", ".m3u" or ".pls" by the type list.
    QString extension() const;
    QString name() const;
    bool cancel() const { return m_cancel; }
    // OK: an empty name cancels; a refused name says why and keeps the dialog open.
    void confirm();

    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_error = nullptr;

signals:
    void textEntryFocus(bool in);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_folder;
    bool m_cancel = true;
};

class TfrmPlayListView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmPlayListView(QWidget *parent = nullptr);
    ~TfrmPlayListView() override;

    // Lists the playlists of path (once; ReloadPlayLists lists again).
    void inicializar(const QString &path);
    void reloadPlayLists(const QString &path);
    // A new playlist: the name dialog, then an empty playlist of that name (file written by
    // "Salvar PlayList").
    void playListCreate();
    // Shows the window and creates a playlist of paths.
    void showCreating(const QStringList &paths);
    // Clicking playlist row.
    void selectPlayList(int row);
    // Dropped files: added to the selected playlist, a path already there adds nothing.
    void addItems(const QStringList &paths);
    // Delete on the selected item row.
    void deleteSelectedItem();
    // "Salvar PlayList".
    bool savePlayList();
    // "Salvar como...": the selected playlist into file, in file's format.
    bool saveAs(const QString &file);
    // "Carregar PlayList".
    void loadPlayListFiles(const QStringList &files);
    // "Escolher e carregar".
    void chooseAndLoad();

    TKPLUManager *plTemp() const { return m_plTemp.get(); }
    bool plTempOcupado() const { return m_plTempOcupado; }
    TKPLUManager *openPlayList() const { return m_open.get(); }
    bool cancelled() const { return m_cancel; }
    // Playlist files in the list, in order.
    QStringList playListFiles() const;
    // Items of the selected playlist, as the rows hold them.
    QStringList itemPaths() const;
    QString statusText(int panel) const;

    // The name dialog (tests answer it); nullopt cancels.
    std::function<std::optional<std::pair<QString, QString>>()> askNameHook;
    // Asked before a modified playlist is replaced: true saves it.
    std::function<bool()> askSaveHook;
    // The save and open dialogs.
    std::function<QString()> saveFileHook;
    std::function<QStringList()> openFilesHook;
    // "Escolher e carregar" hands the items to the bar player.
    std::function<void(const QStringList &)> loadIntoPlayerHook;
    // The playlist box of the mini player follows the list.
    std::function<void()> playListsChanged;

    QListWidget *m_playLists = nullptr;
    QListView *m_items = nullptr;
    TPlayListItemsModel *m_itemModel = nullptr;
    QLabel *m_status[7] = {};

signals:
    // Shown and hidden: the main window's shortcuts are off while it is up.
    void textEntryFocus(bool in);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addPlayListRow(const QString &file, bool temp);
    void showItems(const TKPLUManager &list);
    void showStatus(const TKPLUManager &list, const QString &creating);
    TKPLUManager *selectedList() const;
    bool selectedIsTemp() const;
    void saveTemp(TKPLUManager &list);

    QString m_folder;
    std::unique_ptr<TKPLUManager> m_open;
    std::unique_ptr<TKPLUManager> m_plTemp;
    bool m_plTempOcupado = false;
    QStringList m_listTemp;
    bool m_cancel = true;
};
