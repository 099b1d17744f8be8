#pragma once

// The mini player of the main window's navigation pane: a remote control of the bar player.
// Its check list is a second view of the bar player's list model of kind FListaC, so rows and
// marks are the player's own.

#include "media/player_types.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QToolButton;
class TfrmBarPlay;
class TfrmMiniPicView;

// Shows each row's title (the name's parts without dots) in place of the display name.
class TTitleProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex &index, int role) const override;
};

class TMiniPlayer : public QWidget {
    Q_OBJECT
public:
    // player gives the bar player (made when first asked).
    TMiniPlayer(std::function<TfrmBarPlay *()> playerSource, const QString &playlistsFolder,
                QWidget *parent = nullptr);
    ~TMiniPlayer() override;

    // FListaC: "None", "Audio" or "Video".
    QString listaC() const { return m_listaC; }
    // Lists the playlists of the folder (the four extensions only) in the box.
    void refreshPlayLists();
    // Hands the chosen playlist's items to the bar player.
    void choosePlayList(int index);
    // Shows the list of kind (a fill): the check list views its model.
    void showList(TMediaKind kind);
    // The picture window, made on first use; nullptr until then.
    TfrmMiniPicView *picView() const { return m_picView; }
    void showPicView();
    // "Exportar": the list (all or marked) saved as a playlist file chosen by the user.
    bool exportList(bool markedOnly, const QString &file);

    // The four transport buttons route through lblPlayerTocando, then press the bar player's.
    void pressPlay();
    void pressPause();
    void pressStop();
    void pressNext();

    // Hooks of the playlist manager window (the main window binds them): with the marked paths,
    // a clean new playlist, and the manager shown.
    std::function<void(const QStringList &)> createForMarkedHook;
    std::function<void()> createCleanHook;
    std::function<void()> openManagerHook;
    // The save dialog of "Exportar" (tests answer it).
    std::function<QString()> exportFileHook;
    // The new-playlist button: the mini explorer, whose OK fills the bar player from a folder.
    // The button is enabled once this is set.
    void setNewPlayListHook(std::function<void()> hook);

    QComboBox *m_playLists = nullptr;
    QLabel *m_hasMusic = nullptr;
    QLabel *m_musicAtu = nullptr;
    QToolButton *m_prior = nullptr, *m_play = nullptr, *m_pause = nullptr, *m_stop = nullptr,
                *m_next = nullptr, *m_avance = nullptr, *m_retroced = nullptr;
    QCheckBox *m_markedOnly = nullptr;
    QToolButton *m_playListNew = nullptr;
    std::function<void()> m_newPlayListHook;
    QCheckBox *m_plAdd = nullptr;
    QLabel *m_tocando = nullptr;
    QToolButton *m_dockUndock = nullptr;
    QListView *m_list = nullptr;
    QMenu *m_menu = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmBarPlay *player();
    void route();
    void setHasMusic(bool on);
    TMediaKind currentKind() const;

    std::function<TfrmBarPlay *()> m_playerSource;
    QPointer<TfrmBarPlay> m_player;
    QString m_playlistsFolder;
    QString m_listaC = QStringLiteral("None");
    TTitleProxy *m_proxy = nullptr;
    QPointer<TfrmMiniPicView> m_picView;
    bool m_musicOn = false;
};

// The borderless picture window that follows the bar player's pictures.
class TfrmMiniPicView : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMiniPicView(QWidget *parent = nullptr);
    void showPicture(const QString &path);
    QLabel *m_view = nullptr;
    class QSlider *m_opacity = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPixmap m_pixmap;
    QPoint m_dragFrom;
};
