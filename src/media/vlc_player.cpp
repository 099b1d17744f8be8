/*
 * Plays media through libVLC behind IPlayerBackend. ensurePlayer builds the instance and player
 * from the current TEngineOptions on demand and rebuilds them when a creation-time option changed;
 * it also applies any stored window and volume to each new player. open stops the current media,
 * loads a local file, sets the serial that later events carry and starts playback. Events arrive
 * in onEvent on libVLC's threads, are posted to m_receiver's thread and handed to the sink there.
 */
#include "media/vlc_player.h"

#include <QDir>
#include <QFileInfo>

#include <vlc/vlc.h>

#include <vector>

namespace {

// Each of these types is attached to every new player and detached before that player is released;
// onEvent ignores any other type.
const libvlc_event_type_t kEvents[] = {libvlc_MediaPlayerPlaying, libvlc_MediaPlayerLengthChanged,
                                       libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerEndReached,
                                       libvlc_MediaPlayerEncounteredError};

QString vlcError() {
    const char *text = libvlc_errmsg();
    // A null message gives an empty string, so callers can append the result unconditionally.
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace

void TVlcPlayer::InstanceDeleter::operator()(libvlc_instance_t *instance) const {
    libvlc_release(instance);
}

void TVlcPlayer::PlayerDeleter::operator()(libvlc_media_player_t *player) const {
    // Stopping before the release keeps playback from running while the player's last reference is
    // dropped.
    libvlc_media_player_stop(player);
    libvlc_media_player_release(player);
}

TVlcPlayer::TVlcPlayer() : m_receiver(std::make_unique<QObject>()) {}

TVlcPlayer::~TVlcPlayer() {
    releasePlayer();
}

void TVlcPlayer::setEventSink(TPlayerEventSink sink) {
    m_sink = std::move(sink);
}

void TVlcPlayer::setOptions(const TEngineOptions &options) {
    m_options = options;
    // Only these four fields reach libvlc_new, so a change in any of them marks the instance for
    // rebuilding; nothing changes until the next ensurePlayer.
    if (m_instance &&
        (options.audioOutput != m_madeWith.audioOutput || options.video != m_madeWith.video ||
         options.osd != m_madeWith.osd || options.spu != m_madeWith.spu))
        m_remake = true;
    if (m_player) {
        // Deinterlacing applies at once.
        const QByteArray mode = options.deinterlaceMode.toLatin1();
        // An empty mode passes null, which turns libVLC's deinterlacing off.
        libvlc_video_set_deinterlace(m_player.get(), mode.isEmpty() ? nullptr : mode.constData());
    }
}

void TVlcPlayer::releasePlayer() {
    if (m_player) {
        // Detaching first removes the callbacks that carry this before the player goes away.
        detachEvents();
        m_player.reset(); // stops, then releases: no event comes after this
    }
    // The instance is released only after the player made from it.
    m_instance.reset();
}

bool TVlcPlayer::ensurePlayer() {
    if (m_remake) {
        // A pending rebuild drops the old instance and player, so the code below creates both with
        // the new options.
        releasePlayer();
        m_remake = false;
    }
    if (m_player)
        return true;
    std::vector<QByteArray> args;
    args.emplace_back("--no-video-title-show");
    args.emplace_back("--no-stats");
    args.emplace_back("--quiet");
    if (!m_options.audioOutput.isEmpty())
        args.push_back("--aout=" + m_options.audioOutput.toLatin1());
    if (!m_options.video)
        args.emplace_back("--no-video");
    if (!m_options.osd)
        args.emplace_back("--no-osd");
    if (!m_options.spu)
        args.emplace_back("--no-spu");
    args.emplace_back("--no-xlib");
    // argv is filled only after args is complete, and args outlives libvlc_new, so every pointer
    // stays valid for the call.
    std::vector<const char *> argv;
    for (const QByteArray &arg : args)
        argv.push_back(arg.constData());
    m_instance.reset(libvlc_new(int(argv.size()), argv.data()));
    if (!m_instance) {
        m_lastError = QStringLiteral("libVLC não pôde ser iniciado. ") + vlcError();
        return false;
    }
    // Recorded only once an instance exists, as the baseline that setOptions compares against.
    m_madeWith = m_options;
    m_player.reset(libvlc_media_player_new(m_instance.get()));
    if (!m_player) {
        m_lastError = vlcError();
        // Without a player the instance is released too, so the next call starts over from
        // nothing.
        m_instance.reset();
        return false;
    }
    // A window or volume set before the player existed is applied now; 0 and -1 mean none was set.
    if (m_window != 0)
        libvlc_media_player_set_xwindow(m_player.get(), m_window);
    if (m_volume >= 0)
        libvlc_audio_set_volume(m_player.get(), m_volume);
    attachEvents();
    return true;
}

void TVlcPlayer::attachEvents() {
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_player.get());
    for (libvlc_event_type_t type : kEvents)
        libvlc_event_attach(events, type, &TVlcPlayer::onEvent, this);
}

void TVlcPlayer::detachEvents() {
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_player.get());
    for (libvlc_event_type_t type : kEvents)
        libvlc_event_detach(events, type, &TVlcPlayer::onEvent, this);
}

// On a libVLC thread: nothing but a queued call.
void TVlcPlayer::onEvent(const libvlc_event_t *event, void *data) {
    // data is the this that attachEvents passed to libvlc_event_attach.
    auto *self = static_cast<TVlcPlayer *>(data);
    switch (event->type) {
    case libvlc_MediaPlayerPlaying:
        self->post(TPlayerEventKind::Playing, 0);
        break;
    case libvlc_MediaPlayerLengthChanged:
        self->post(TPlayerEventKind::LengthChanged,
                   event->u.media_player_length_changed.new_length);
        break;
    case libvlc_MediaPlayerTimeChanged:
        self->post(TPlayerEventKind::TimeChanged, event->u.media_player_time_changed.new_time);
        break;
    case libvlc_MediaPlayerEndReached:
        self->post(TPlayerEventKind::EndReached, 0);
        break;
    case libvlc_MediaPlayerEncounteredError:
        self->post(TPlayerEventKind::Error, 0);
        break;
    default:
        break;
    }
}

void TVlcPlayer::post(TPlayerEventKind kind, qint64 value) {
    // The serial is read on the libVLC thread when the event is posted. An event raised after stop
    // therefore carries 0, and one raised after open carries the new serial.
    const TPlayerEvent event{kind, m_serial.load(), value};
    // The lambda runs on m_receiver's thread, and the sink is checked there, so a sink set or
    // cleared before the call is delivered takes effect.
    QMetaObject::invokeMethod(
        m_receiver.get(),
        [this, event] {
            if (m_sink)
                m_sink(event);
        },
        Qt::QueuedConnection);
}

bool TVlcPlayer::open(const QString &path, std::uint64_t serial) {
    m_lastError.clear();
    // Stopping first quiets the old media before ensurePlayer may rebuild the player and before
    // the serial changes.
    if (m_player)
        libvlc_media_player_stop(m_player.get());
    if (!ensurePlayer())
        return false;
    if (!QFileInfo(path).isFile()) {
        m_lastError = QStringLiteral("Arquivo não encontrado: %1").arg(path);
        return false;
    }
    // The path is made absolute and cleaned, then converted to the file system's encoding, because
    // libvlc_media_new_path takes a local path.
    const QByteArray local = QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    libvlc_media_t *media = libvlc_media_new_path(m_instance.get(), local.constData());
    if (!media) {
        m_lastError = vlcError();
        return false;
    }
    // Stopped above: events from now on belong to the new media.
    m_serial.store(serial);
    libvlc_media_player_set_media(m_player.get(), media);
    // The player keeps its own reference to the media, so this one is dropped at once.
    libvlc_media_release(media);
    const QByteArray mode = m_options.deinterlaceMode.toLatin1();
    libvlc_video_set_deinterlace(m_player.get(), mode.isEmpty() ? nullptr : mode.constData());
    // libvlc_media_player_play returns 0 on success and -1 on failure.
    if (libvlc_media_player_play(m_player.get()) != 0) {
        m_lastError = vlcError();
        return false;
    }
    return true;
}

void TVlcPlayer::pause() {
    if (m_player)
        libvlc_media_player_set_pause(m_player.get(), 1);
}

void TVlcPlayer::resume() {
    if (m_player)
        libvlc_media_player_set_pause(m_player.get(), 0);
}

bool TVlcPlayer::isPaused() const {
    return m_player && libvlc_media_player_get_state(m_player.get()) == libvlc_Paused;
}

void TVlcPlayer::stop() {
    // Events still in flight from the stopped media are posted with serial 0.
    m_serial.store(0);
    if (m_player)
        libvlc_media_player_stop(m_player.get());
}

void TVlcPlayer::setTime(qint64 ms) {
    if (m_player)
        libvlc_media_player_set_time(m_player.get(), ms);
}

qint64 TVlcPlayer::time() const {
    return m_player ? libvlc_media_player_get_time(m_player.get()) : 0;
}

qint64 TVlcPlayer::length() const {
    return m_player ? libvlc_media_player_get_length(m_player.get()) : 0;
}

void TVlcPlayer::setVolume(int volume) {
    // For example, 150 becomes 100 and -5 becomes 0. The clamped value is also kept for any player
    // made later.
    m_volume = std::clamp(volume, 0, 100);
    if (m_player)
        libvlc_audio_set_volume(m_player.get(), m_volume);
}

void TVlcPlayer::setVideoWindow(quint32 window) {
    m_window = window;
    if (m_player)
        libvlc_media_player_set_xwindow(m_player.get(), window);
}

QString TVlcPlayer::version() {
    return QString::fromLatin1(libvlc_get_version());
}
