/*
 * Publishes the media player on the session bus under the MPRIS object path and keeps desktop
 * clients informed of changes. The constructor attaches both adaptors and ties the player core's
 * statusChanged and started signals to PropertiesChanged emissions. registerOn must succeed before
 * any of those emissions are sent, and the destructor undoes registration only when it succeeded.
 * Status and metadata are computed from the bar player on each read and are never cached.
 */
#include "media/ui/mpris_service.h"

#include "media/ui/bar_play_window.h"
#include "media/ui/mini_player.h"
#include "media/ui/mpris_adaptors.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QToolButton>
#include <QUrl>

namespace {
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
} // namespace

TMprisService::TMprisService(TMiniPlayer *mini, TfrmBarPlay *player, std::function<void()> raise,
                             QObject *parent)
    : QObject(parent), m_mini(mini), m_player(player), m_raise(std::move(raise)) {
    new TMprisRoot(this);
    new TMprisPlayer(this);
    // Each core signal emits only the property it affects: a status change resends PlaybackStatus,
    // and a start resends Metadata.
    connect(player->core(), &TPlayerCore::statusChanged, this,
            [this] { changed({QStringLiteral("PlaybackStatus")}); });
    connect(player->core(), &TPlayerCore::started, this,
            [this] { changed({QStringLiteral("Metadata")}); });
}

TMprisService::~TMprisService() {
    if (m_registered) {
        m_connection.unregisterObject(kPath);
        m_connection.unregisterService(QString::fromLatin1(kService));
    }
}

// The object path is registered before the bus name, so a client that sees the name can find the
// object. If the name is refused, the object is withdrawn again and m_registered stays false,
// which also keeps changed() silent.
bool TMprisService::registerOn(QDBusConnection connection) {
    m_connection = connection;
    if (!connection.isConnected() || !connection.registerObject(kPath, this))
        return false;
    m_registered = connection.registerService(QString::fromLatin1(kService));
    if (!m_registered)
        connection.unregisterObject(kPath);
    return m_registered;
}

QString TMprisService::playbackStatus() const {
    switch (m_player->playStatus()) {
    case plPlaying:
        return QStringLiteral("Playing");
    case plPaused:
        return QStringLiteral("Paused");
    // Any other play state, including states this switch does not list, reports Stopped.
    default:
        return QStringLiteral("Stopped");
    }
}

QVariantMap TMprisService::metadata() const {
    const QString path = m_player->core()->playingFile();
    // MPRIS requires a track id: with no playing file it is the spec's NoTrack path, and otherwise
    // it is one fixed path shared by every file.
    QVariantMap map;
    map.insert(QStringLiteral("mpris:trackid"),
               QVariant::fromValue(QDBusObjectPath(
                   path.isEmpty() ? QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack")
                                  : QStringLiteral("/br/com/norvalabs/track"))));
    if (!path.isEmpty()) {
        map.insert(QStringLiteral("xesam:url"), QUrl::fromLocalFile(path).toString());
        map.insert(QStringLiteral("xesam:title"), QFileInfo(path).completeBaseName());
        // Length is sent only when positive and is multiplied by 1000 for MPRIS's microsecond
        // unit; for example, 215000 becomes 215000000.
        if (m_player->core()->length() > 0)
            map.insert(QStringLiteral("mpris:length"), m_player->core()->length() * 1000);
    }
    return map;
}

void TMprisService::openUri(const QString &uri) {
    const QUrl url(uri);
    const QString file = url.isLocalFile() ? url.toLocalFile() : uri;
    if (file.isEmpty())
        return;
    // One file as a list, then Play.
    if (m_player->loadPlayList({file}))
        m_mini->pressPlay();
}

void TMprisService::changed(const QStringList &names) {
    if (!m_registered)
        return;
    QVariantMap values;
    // Any name other than Metadata is filled with the playback status, so callers must pass only
    // these two names.
    for (const QString &name : names)
        values.insert(name,
                      name == u"Metadata" ? QVariant(metadata()) : QVariant(playbackStatus()));
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed values and an empty list of
    // invalidated properties.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << values << QStringList();
    m_connection.send(signal);
}
