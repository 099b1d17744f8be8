/*
 * The navigation pane's remote control for a TfrmBarPlay, which it gets through playerSource. Its
 * buttons first route the bar player to the tab of the kind shown, then click the bar player's own
 * buttons or call its core. Its list view shows the bar player's model of the current kind through
 * a TTitleProxy, so rows and marks are shared, and showList swaps that model whenever the bar
 * player emits listShown. The playlist box lists the playlist files of one folder, and choosing
 * one loads its items into the bar player. TfrmMiniPicView is a borderless, draggable, see-through
 * window that follows the bar player's pictures through setPicChange.
 */
#include "media/ui/mini_player.h"

#include "core/file_search.h"
#include "media/playlist_manager.h"
#include "media/ui/bar_play_window.h"
#include "widgets/form_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Ten seconds per press of the seek buttons: avance passes it as is to seekBy, retroced passes it
// negated.
constexpr qint64 kSeekStepMs = 10000;

// The object name is what lookups by name find. The caption becomes text and tooltip, but only the
// tooltip is seen with the icon-only style. Buttons sit on the bar in the order this is called.
QToolButton *toolButton(QToolBar *bar, const char *name, const char *caption,
                        QStyle::StandardPixmap icon) {
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromLatin1(caption));
    button->setToolTip(QString::fromLatin1(caption));
    button->setIcon(bar->style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(button);
    return button;
}

} // namespace

// Only DisplayRole is redirected, to the source's TitleRole; every other role passes through
// unchanged to the shared model.
QVariant TTitleProxy::data(const QModelIndex &index, int role) const {
    if (role == Qt::DisplayRole)
        return QIdentityProxyModel::data(index, TPlayListModel::TitleRole);
    return QIdentityProxyModel::data(index, role);
}

TMiniPlayer::TMiniPlayer(std::function<TfrmBarPlay *()> playerSource,
                         const QString &playlistsFolder, QWidget *parent)
    : QWidget(parent), m_playerSource(std::move(playerSource)), m_playlistsFolder(playlistsFolder) {
    setObjectName(QStringLiteral("pnlMiniPlayer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);

    auto *top = new QHBoxLayout;
    m_playLists = new QComboBox(this);
    m_playLists->setObjectName(QStringLiteral("cbbPlayerPlayLists"));
    m_playLists->setPlaceholderText(QStringLiteral("Play lists aparecerão aqui"));
    m_playLists->setToolTip(QStringLiteral("Play lists aparecerão aqui"));
    // The pane is narrow: long names are cut, never widen it.
    m_playLists->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With the size policy above, the box asks only for room for six characters plus its icon.
    m_playLists->setMinimumContentsLength(6);
    m_hasMusic = new QLabel(this);
    m_hasMusic->setObjectName(QStringLiteral("jvLedPlayerHasMusic"));
    // A 12×12 label that setHasMusic paints with a 6px border radius, so it shows as a round
    // light.
    m_hasMusic->setFixedSize(12, 12);
    top->addWidget(m_playLists, 1);
    top->addWidget(m_hasMusic);
    layout->addLayout(top);

    m_musicAtu = new QLabel(QStringLiteral("Nenhuma música"), this);
    m_musicAtu->setObjectName(QStringLiteral("lblPlayerMusicAtu"));
    m_musicAtu->setTextFormat(Qt::PlainText);
    m_musicAtu->setStyleSheet(QStringLiteral("color:#1f9d1f;font-weight:bold;"));
    layout->addWidget(m_musicAtu);

    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tlbMedia"));
    bar->setIconSize(QSize(16, 16));
    m_prior = toolButton(bar, "btnPrior", "btnPlayerPrior", QStyle::SP_MediaSkipBackward);
    m_play = toolButton(bar, "btnBtnPlay", "btnPlayerPlay", QStyle::SP_MediaPlay);
    m_pause = toolButton(bar, "btnPause", "btnPlayerPause", QStyle::SP_MediaPause);
    m_stop = toolButton(bar, "btnStop", "btnPlayerStop", QStyle::SP_MediaStop);
    m_next = toolButton(bar, "btnNext", "btnPlayerNext", QStyle::SP_MediaSkipForward);
    m_avance = toolButton(bar, "btnAvance", "btnPlayerAvance", QStyle::SP_MediaSeekForward);
    m_retroced = toolButton(bar, "btnRetroced", "btnPlayerRetroced", QStyle::SP_MediaSeekBackward);
    layout->addWidget(bar);

    // Two short rows: the pane is narrow.
    m_markedOnly = new QCheckBox(QStringLiteral("Tocar só marcadas"), this);
    m_markedOnly->setObjectName(QStringLiteral("chkPlayerMarkedOnly"));
    layout->addWidget(m_markedOnly);
    m_plAdd = new QCheckBox(QStringLiteral("PLAdd"), this);
    m_plAdd->setObjectName(QStringLiteral("chkPLAdd"));
    m_playListNew = new QToolButton(this);
    m_playListNew->setObjectName(QStringLiteral("btnPlayerPlayListNew"));
    m_playListNew->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_playListNew->setToolTip(QStringLiteral("Nova lista a partir de uma pasta"));
    // Enabled when the main window hands over its mini explorer.
    m_playListNew->setEnabled(false);
    // The hook is checked again because click() from code still reaches this slot when no hook was
    // ever set.
    connect(m_playListNew, &QToolButton::clicked, this, [this] {
        if (m_newPlayListHook)
            m_newPlayListHook();
    });
    m_tocando = new QLabel(QStringLiteral("Desconhecido"), this);
    m_tocando->setObjectName(QStringLiteral("lblPlayerTocando"));
    m_tocando->setCursor(Qt::PointingHandCursor);
    // A click on the kind label opens the picture window; see eventFilter.
    m_tocando->installEventFilter(this);
    m_dockUndock = new QToolButton(this);
    m_dockUndock->setObjectName(QStringLiteral("imgPlayerDockUndock"));
    m_dockUndock->setIcon(style()->standardIcon(QStyle::SP_TitleBarNormalButton));
    m_dockUndock->setToolTip(QStringLiteral("Flutuar ou encaixar o player"));
    auto *kindRow = new QHBoxLayout;
    kindRow->setSpacing(4);
    kindRow->addWidget(m_tocando, 1);
    kindRow->addWidget(m_plAdd);
    kindRow->addWidget(m_playListNew);
    kindRow->addWidget(m_dockUndock);
    layout->addLayout(kindRow);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("cxCBoxPlayerPlayList"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_proxy = new TTitleProxy(this);
    m_list->setModel(m_proxy);
    layout->addWidget(m_list, 1);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("pmPlayerPlayList"));
    // No model until the first listShown sets m_listaC, so the menu actions do nothing before
    // then. Without this check, currentKind would quietly answer Audio.
    auto model = [this]() -> TPlayListModel * {
        return m_listaC == u"None" ? nullptr : player()->core()->model(currentKind());
    };
    // One step on the shared model: both views follow.
    m_menu->addAction(QStringLiteral("Marcar todas"), this, [model] {
        if (TPlayListModel *m = model())
            m->markAll(true);
    });
    m_menu->addAction(QStringLiteral("Desmarcar todas"), this, [model] {
        if (TPlayListModel *m = model())
            m->markAll(false);
    });
    m_menu->addAction(QStringLiteral("Inverter marcas"), this, [model] {
        if (TPlayListModel *m = model())
            m->invertMarks();
    });
    m_menu->addSeparator();
    QAction *forMarked =
        m_menu->addAction(QStringLiteral("Criar Play List para marcadas"), this, [this, model] {
            // With no list shown, the hook still runs, but with an empty list.
            const TPlayListModel *m = model();
            if (createForMarkedHook)
                createForMarkedHook(m ? m->markedPaths() : QStringList());
        });
    QAction *clean = m_menu->addAction(QStringLiteral("Criar Nova Play list limpa"), this, [this] {
        if (createCleanHook)
            createCleanHook();
    });
    QAction *manager = m_menu->addAction(QStringLiteral("Abrir Play List Manager"), this, [this] {
        if (openManagerHook)
            openManagerHook();
    });
    m_menu->addSeparator();
    QMenu *exportMenu = m_menu->addMenu(QStringLiteral("Exportar"));
    // exportFileHook, when set, replaces the save dialog. An empty name, as from a cancelled
    // dialog, exports nothing.
    auto exporter = [this](bool marked) {
        const QString file =
            exportFileHook
                ? exportFileHook()
                : QFileDialog::getSaveFileName(this, QStringLiteral("Exportar"), m_playlistsFolder,
                                               QStringLiteral("Play lists (*.m3u *.pls *.wpl "
                                                              "*.rmp)"));
        if (!file.isEmpty())
            exportList(marked, file);
    };
    exportMenu->addAction(QStringLiteral("Tudo"), this, [exporter] { exporter(false); });
    exportMenu->addAction(QStringLiteral("Marcadas"), this, [exporter] { exporter(true); });
    // Hooks can be bound at any time after construction, so the enabled state is recomputed each
    // time the menu opens.
    connect(m_menu, &QMenu::aboutToShow, this, [this, forMarked, clean, manager] {
        forMarked->setEnabled(bool(createForMarkedHook));
        clean->setEnabled(bool(createCleanHook));
        manager->setEnabled(bool(openManagerHook));
    });
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_menu->popup(m_list->viewport()->mapToGlobal(pos)); });

    connect(m_play, &QToolButton::clicked, this, &TMiniPlayer::pressPlay);
    connect(m_pause, &QToolButton::clicked, this, &TMiniPlayer::pressPause);
    connect(m_stop, &QToolButton::clicked, this, &TMiniPlayer::pressStop);
    connect(m_next, &QToolButton::clicked, this, &TMiniPlayer::pressNext);
    // Prior has no press method of its own, but it follows the same route-then-click order as the
    // other four.
    connect(m_prior, &QToolButton::clicked, this, [this] {
        route();
        player()->m_priorButton->click();
    });
    connect(m_avance, &QToolButton::clicked, this,
            [this] { player()->core()->seekBy(kSeekStepMs); });
    connect(m_retroced, &QToolButton::clicked, this,
            [this] { player()->core()->seekBy(-kSeekStepMs); });
    connect(m_markedOnly, &QCheckBox::toggled, this, [this](bool on) {
        // The whole option set is read, one field changed and written back, so the other options
        // stay as they were.
        TPlayerOptions o = player()->core()->options();
        o.onlyMarked = on;
        player()->core()->setOptions(o);
    });
    connect(m_plAdd, &QCheckBox::toggled, this, [this](bool on) { player()->setPlAdd(on); });
    connect(m_dockUndock, &QToolButton::clicked, this, [this] { player()->toggleFloat(); });
    connect(m_playLists, &QComboBox::activated, this, &TMiniPlayer::choosePlayList);
    // A double-click plays that row of the list the mini player shows.
    connect(m_list, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_listaC == u"None")
            return;
        // The tab is switched before playRow, so the bar player shows the kind whose row starts.
        player()->setTabKind(currentKind());
        player()->core()->playRow(currentKind(), index.row());
    });

    // Asking for the bar player here makes it while the mini player is built; the signals below
    // are bound to this instance.
    TfrmBarPlay *bar0 = player();
    connect(bar0, &TfrmBarPlay::nowPlaying, this,
            [this](const QString &text) { m_musicAtu->setText(text); });
    connect(bar0, &TfrmBarPlay::listShown, this, &TMiniPlayer::showList);
    connect(bar0, &TfrmBarPlay::hasMusic, this, &TMiniPlayer::setHasMusic);
    connect(bar0, &TfrmBarPlay::rowChosen, this, [this](TMediaKind kind, int row) {
        // The highlight follows only rows of the kind on show; a row of -1 is ignored.
        if (m_listaC != u"None" && kind == currentKind() && row >= 0)
            m_list->setCurrentIndex(m_proxy->index(row, 0));
    });
    bar0->setPicChange([this](const QString &path) {
        if (m_picView)
            m_picView->showPicture(path);
    });
    // The light starts grey, and the box is filled at once from the folder.
    setHasMusic(false);
    refreshPlayLists();
}

TMiniPlayer::~TMiniPlayer() {
    // The picture window is made without a parent, so no parent deletes it; if it is already gone,
    // data() is null and deleting null does nothing.
    delete m_picView.data();
}

TfrmBarPlay *TMiniPlayer::player() {
    // QPointer clears itself when the bar player is destroyed, so the next call asks the source
    // again.
    if (!m_player)
        m_player = m_playerSource();
    return m_player;
}

TMediaKind TMiniPlayer::currentKind() const {
    // Any value but "Video", "None" included, gives Audio; callers that care test for "None"
    // first.
    return m_listaC == u"Video" ? TMediaKind::Video : TMediaKind::Audio;
}

void TMiniPlayer::refreshPlayLists() {
    QStringList files;
    // The four playlist extensions only: a picture or a hidden file is no playlist.
    for (const char *mask : {"*.m3u", "*.pls", "*.rmp", "*.wpl"})
        listFilesByMask(m_playlistsFolder, files, QString::fromLatin1(mask), false);
    // Files are sorted without regard to case, so the box is in alphabetical order.
    files.sort(Qt::CaseInsensitive);
    // The choice is kept by its full path, not by its row. Example: with a.m3u and b.pls and b
    // chosen, adding c.wpl rebuilds the rows, and findData finds b again at row 1. If the file is
    // gone, findData gives -1 and the box shows its placeholder.
    const QString chosen = m_playLists->currentData().toString();
    m_playLists->clear();
    for (const QString &file : files)
        m_playLists->addItem(QFileInfo(file).completeBaseName(), file);
    const int again = m_playLists->findData(chosen);
    m_playLists->setCurrentIndex(again);
}

void TMiniPlayer::choosePlayList(int index) {
    // A negative index means no item and loads nothing.
    if (index < 0)
        return;
    const QString file = m_playLists->itemData(index).toString();
    TKPLUManager manager(file);
    // Asked for during a fill, the load runs after it.
    player()->loadPlayList(manager.temp());
}

void TMiniPlayer::showList(TMediaKind kind) {
    // The mini list shows only Audio or Video, so a picture list leaves m_listaC and the view as
    // they were.
    if (kind == TMediaKind::Picture)
        return;
    m_listaC = kind == TMediaKind::Audio ? QStringLiteral("Audio") : QStringLiteral("Video");
    m_tocando->setText(m_listaC);
    // Swapping the proxy's source changes the list at once; the core's current row, when it has
    // one, is then selected.
    m_proxy->setSourceModel(player()->core()->model(kind));
    const int row = player()->core()->index(kind);
    if (row >= 0)
        m_list->setCurrentIndex(m_proxy->index(row, 0));
}

void TMiniPlayer::setHasMusic(bool on) {
    m_musicOn = on;
    m_hasMusic->setStyleSheet(on ? QStringLiteral("background:#20d020;border-radius:6px;")
                                 : QStringLiteral("background:#505050;border-radius:6px;"));
    // The picture window opens by itself only when the light turns on, the core holds pictures and
    // the bar player is docked.
    if (on && player()->core()->has(TMediaKind::Picture) && player()->docked())
        showPicView();
}

void TMiniPlayer::route() {
    // The label holds the m_listaC set by showList. Until then it reads "Desconhecido", no tab is
    // switched, and the press acts on whatever tab the bar player shows.
    const QString kind = m_tocando->text();
    if (kind == u"Audio")
        player()->setTabKind(TMediaKind::Audio);
    else if (kind == u"Video")
        player()->setTabKind(TMediaKind::Video);
}

void TMiniPlayer::pressPlay() {
    route();
    player()->m_playButton->click();
}

void TMiniPlayer::pressPause() {
    route();
    player()->m_pauseButton->click();
}

void TMiniPlayer::pressStop() {
    route();
    player()->m_stopButton->click();
}

void TMiniPlayer::pressNext() {
    route();
    player()->m_nextButton->click();
}

bool TMiniPlayer::exportList(bool markedOnly, const QString &file) {
    if (m_listaC == u"None")
        return false;
    const TPlayListModel *model = player()->core()->model(currentKind());
    // A manager with an empty path is used only as a writer: its items are set by hand, then saved
    // to file, and the result tells whether it was written.
    TKPLUManager out(QString{});
    out.setTemp(markedOnly ? model->markedPaths() : model->paths());
    return out.saveTo(file).written();
}

void TMiniPlayer::showPicView() {
    // Made once; on creation it shows the core's current picture, if there is one.
    if (!m_picView) {
        m_picView = new TfrmMiniPicView;
        const QString current = player()->core()->currentFile(TMediaKind::Picture);
        if (!current.isEmpty())
            m_picView->showPicture(current);
    }
    // placeForm runs only when the window becomes visible, so a window that is already open keeps
    // the place it was dragged to.
    if (!m_picView->isVisible()) {
        m_picView->show();
        placeForm(m_picView, 7, 0);
    }
}

bool TMiniPlayer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_tocando && event->type() == QEvent::MouseButtonRelease) {
        if (player()->core()->has(TMediaKind::Picture))
            showPicView();
        // The release on the label is consumed even when there are no pictures, so the label does
        // nothing else with it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TfrmMiniPicView::TfrmMiniPicView(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmMiniPicView"));
    setWindowTitle(QStringLiteral("MiniPicView"));
    resize(408, 329);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(4, 0, 2, 0);
    auto *title = new QLabel(QStringLiteral("MiniPicView"), this);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("imgMyClose1"));
    close->setToolTip(QStringLiteral("Fechar a Janela"));
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setAutoRaise(true);
    close->setFixedHeight(17);
    strip->addWidget(title, 1);
    strip->addWidget(close);
    layout->addLayout(strip);
    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("cxImgView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumSize(1, 1);
    layout->addWidget(m_view, 1);
    m_opacity = new QSlider(Qt::Horizontal, this);
    m_opacity->setObjectName(QStringLiteral("advTrcBarVolume"));
    m_opacity->setToolTip(QStringLiteral("Controle de volume"));
    // The range 90..255 maps to window opacity 0.35..1.0. The start value of 175 gives about 0.69.
    m_opacity->setRange(90, 255);
    m_opacity->setValue(175);
    layout->addWidget(m_opacity);
    // setValue ran before the slot was connected, so the starting opacity must be set here by
    // hand.
    setWindowOpacity(175 / 255.0);
    connect(m_opacity, &QSlider::valueChanged, this,
            [this](int value) { setWindowOpacity(value / 255.0); });
    // Hidden, not freed: the shutdown frees it.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
}

void TfrmMiniPicView::showPicture(const QString &path) {
    QImageReader reader(path);
    // The auto transform applies the orientation stored in the image. A file that fails to read
    // gives a null pixmap, and the view is cleared.
    reader.setAutoTransform(true);
    // The full-size pixmap is kept, so each resize scales from the original and not from an
    // already scaled copy.
    m_pixmap = QPixmap::fromImage(reader.read());
    m_view->setPixmap(m_pixmap.isNull() ? QPixmap()
                                        : m_pixmap.scaled(m_view->size(), Qt::KeepAspectRatio,
                                                          Qt::SmoothTransformation));
}

void TfrmMiniPicView::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Rescaled to the view's new size, keeping the aspect ratio; nothing to do while no picture is
    // loaded.
    if (!m_pixmap.isNull())
        m_view->setPixmap(
            m_pixmap.scaled(m_view->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmMiniPicView::mousePressEvent(QMouseEvent *event) {
    // A frameless window has no title bar, so the drag keeps the cursor's offset from the window's
    // top-left, taken at the press of any button.
    m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TfrmMiniPicView::mouseMoveEvent(QMouseEvent *event) {
    // Only a drag with the left button held moves the window, by the offset taken at the press.
    if (event->buttons() & Qt::LeftButton)
        move(event->globalPosition().toPoint() - m_dragFrom);
}

void TMiniPlayer::setNewPlayListHook(std::function<void()> hook) {
    m_newPlayListHook = std::move(hook);
    // Setting an empty function disables the button again.
    m_playListNew->setEnabled(bool(m_newPlayListHook));
}
