// The media player in the main window: the bar player docked in its page, the mini player of
// navigation page 1, the player actions and the player's part of the shutdown. Both windows are
// made on first use; libVLC only on the first play.

#include "media/ui/mpris_service.h"
#include "media/ui/player_ui.h"
#include "shell/heart_widget.h"
#include "shell/main_window.h"

#include <QAction>
#include <QKeySequenceEdit>
#include <QListView>
#include <QPushButton>
#include <QShortcut>

TLazyPage *TfrmPrincNew::makePlayerDockPage() {
    auto *page = new TLazyPage([this](QWidget *holder) {
        auto *player = new TfrmBarPlay;
        m_barPlay.set(player);
        player->initialize(m_folders.DataFolder + QStringLiteral("/VelkorBPlayer.iniEx"), {bpcAll});
        player->setReturnSite(holder);
        connect(player, &TfrmBarPlay::shortcutsChanged, this, &TfrmPrincNew::bindPlayerHotKeys);
        connect(player, &TfrmBarPlay::textEntryFocus, this, [this](bool in) {
            if (in)
                forceShortcutsOff();
            else
                restoreShortcuts();
        });
        bindPlayerHotKeys();
        return player;
    });
    m_barPlay.attach(page);
    return page;
}

TLazyPage *TfrmPrincNew::makeMiniPlayerPage() {
    auto *page = new TLazyPage([this](QWidget *holder) {
        auto *mini =
            new TMiniPlayer([this] { return m_barPlay.get(); }, m_folders.PlaylistsFolder, holder);
        m_miniPlayer.set(mini);
        m_miniPicViewAction->setEnabled(true);
        mini->createForMarkedHook = [this](const QStringList &paths) {
            playListView()->showCreating(paths);
        };
        mini->createCleanHook = [this] {
            playListView()->show();
            playListView()->playListCreate();
        };
        mini->setNewPlayListHook([this] { openLinksForPlayer(); });
        mini->openManagerHook = [this] {
            playListView()->show();
            playListView()->raise();
        };
        // Media keys and desktop applets, through MPRIS on the user's session bus (never a bus
        // started for us: without an address there is none).
        if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
            auto *mpris = new TMprisService(
                mini, m_barPlay.get(), [this] { restoreFromOtherInstance(); }, mini);
            if (!mpris->registerOn(QDBusConnection::sessionBus()))
                delete mpris;
        }
        return mini;
    });
    m_miniPlayer.attach(page);
    return page;
}

TfrmPlayListView *TfrmPrincNew::playListView() {
    if (!m_playListView) {
        m_playListView = new TfrmPlayListView;
        m_playListView->inicializar(m_folders.PlaylistsFolder);
        m_playListView->loadIntoPlayerHook = [this](const QStringList &items) {
            m_barPlay->loadPlayList(items);
        };
        m_playListView->playListsChanged = [this] {
            if (TMiniPlayer *mini = m_miniPlayer.ifBuilt())
                mini->refreshPlayLists();
        };
        // The player keys stay off while the manager is up.
        connect(m_playListView, &TfrmPlayListView::textEntryFocus, this, [this](bool in) {
            if (in)
                forceShortcutsOff();
            else
                restoreShortcuts();
        });
    }
    return m_playListView;
}

void TfrmPrincNew::bindPlayerActions() {
    // Each action presses the mini player's button of the same name.
    const struct {
        QAction *action;
        const char *name;
        void (TMiniPlayer::*press)();
    } actions[] = {{m_playAction, "actPlayerPlay", &TMiniPlayer::pressPlay},
                   {m_pauseAction, "actPlayerPause", &TMiniPlayer::pressPause},
                   {m_stopAction, "actPlayerStop", &TMiniPlayer::pressStop},
                   {m_proximaAction, "actPlayerNext", &TMiniPlayer::pressNext}};
    for (const auto &entry : actions) {
        entry.action->setObjectName(QString::fromLatin1(entry.name));
        connect(entry.action, &QAction::triggered, this, [this, press = entry.press] {
            if (!m_shuttingDown)
                (m_miniPlayer.get()->*press)();
        });
    }
    playerBusyHook = [this] {
        const TfrmBarPlay *player = m_barPlay.ifBuilt();
        return player && player->busy();
    };
    // No screen rest starts over a video of ours.
    videoPlayingHook = [this] {
        const TfrmBarPlay *player = m_barPlay.ifBuilt();
        return player && player->playStatus() == plPlaying &&
               player->core()->playingKind() == TMediaKind::Video;
    };
}

void TfrmPrincNew::bindPlayerHeart(TfrmCorason &heart) {
    auto press = [this](QPushButton *TfrmBarPlay::*button) {
        return [this, button] {
            if (!m_shuttingDown)
                (m_barPlay.get()->*button)->click();
        };
    };
    heart.playerPlay = press(&TfrmBarPlay::m_playButton);
    heart.playerPause = press(&TfrmBarPlay::m_pauseButton);
    heart.playerStop = press(&TfrmBarPlay::m_stopButton);
    heart.playerNextHook = press(&TfrmBarPlay::m_nextButton);
}

void TfrmPrincNew::showMiniPicView() {
    if (TMiniPlayer *mini = m_miniPlayer.ifBuilt())
        mini->showPicView();
}

void TfrmPrincNew::focusPlayerList() {
    if (TMiniPlayer *mini = m_miniPlayer.ifBuilt())
        mini->m_list->setFocus();
}

void TfrmPrincNew::closePlayerWindows() {
    TfrmBarPlay *player = m_barPlay.ifBuilt();
    if (player && player->dockWindow()) {
        if (!player->docked())
            player->toggleFloat();
        delete player->dockWindow();
        journal(QStringLiteral("Alert DockPlayer OK"));
    }
    if (TMiniPlayer *mini = m_miniPlayer.ifBuilt(); mini && mini->picView()) {
        delete mini->picView();
        journal(QStringLiteral("Alert MiniPicView OK"));
    }
    if (m_playListView) {
        delete m_playListView.data();
        journal(QStringLiteral("Alert PlayListView OK"));
    }
}

// The bar player belongs to every run (made when first needed): its line is always journalled,
// so the shutdown reads the same whether the user opened it or not.
void TfrmPrincNew::closeBarPlayer() {
    // Stop if playing, the options saved and libVLC released before the program ends.
    if (TfrmBarPlay *player = m_barPlay.ifBuilt())
        player->shutdown();
    journal(QStringLiteral("Alert frmBarPlayA OK"));
}

// The "ShortCuts" editors: program-wide keys that act like "G", "J" and "P" (and the fourth, for
// Pause), off while "Desabilitar Teclas de atalho" is checked. An empty editor binds nothing.
void TfrmPrincNew::bindPlayerHotKeys() {
    for (QShortcut *old : findChildren<QShortcut *>(QStringLiteral("scPlayerHotKey")))
        delete old;
    TfrmBarPlay *player = m_barPlay.ifBuilt();
    if (!player)
        return;
    QAction *actions[4] = {m_playAction, m_pauseAction, m_stopAction, m_proximaAction};
    for (int i = 0; i < 4; ++i) {
        const QKeySequence keys = player->m_hotKeys[i]->keySequence();
        if (keys.isEmpty())
            continue;
        auto *shortcut = new QShortcut(keys, this);
        shortcut->setObjectName(QStringLiteral("scPlayerHotKey"));
        shortcut->setContext(Qt::ApplicationShortcut);
        QAction *action = actions[i];
        const bool playKey = i == 0;
        connect(shortcut, &QShortcut::activated, this, [this, action, playKey] {
            if (shortcutsDisabled() || m_shuttingDown)
                return;
            // Like "G": Play pauses what is playing.
            if (playKey && playerBusyHook && playerBusyHook())
                m_pauseAction->trigger();
            else
                action->trigger();
        });
    }
}
