#pragma once

// TVlcPlayer: the libVLC 3 engine. The instance is made on the first play and made again at the
// next play after an option that libVLC takes only at creation changed (audio output, on-screen
// display, subtitles). libVLC's events come on its own threads; they are queued to the thread
// that made the player, each tagged with the serial of the media it belongs to.

#include "media/player_types.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <cstdint>
#include <memory>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_event_t;

class TVlcPlayer final : public IPlayerBackend {
public:
    TVlcPlayer();
    ~TVlcPlayer() override;
    TVlcPlayer(const TVlcPlayer &) = delete;
    TVlcPlayer &operator=(const TVlcPlayer &) = delete;

    void setEventSink(TPlayerEventSink sink) override;
    void setOptions(const TEngineOptions &options) override;
    bool open(const QString &path, std::uint64_t serial) override;
    void pause() override;
    void resume() override;
    void stop() override;
    void setTime(qint64 ms) override;
    qint64 time() const override;
    qint64 length() const override;
    void setVolume(int volume) override;
    QString lastError() const override { return m_lastError; }

    // The X window video draws into (0: none); applied now and at every later play.
    void setVideoWindow(quint32 window);
    bool isPaused() const;
    // libVLC's version text (empty before the instance exists).
    static QString version();

private:
    struct InstanceDeleter {
        void operator()(libvlc_instance_t *instance) const;
    };
    struct PlayerDeleter {
        void operator()(libvlc_media_player_t *player) const;
    };
    bool ensurePlayer();
    void releasePlayer();
    void attachEvents();
    void detachEvents();
    static void onEvent(const libvlc_event_t *event, void *data);
    void post(TPlayerEventKind kind, qint64 value);

    std::unique_ptr<libvlc_instance_t, InstanceDeleter> m_instance;
    std::unique_ptr<libvlc_media_player_t, PlayerDeleter> m_player;
    TEngineOptions m_options;
    TEngineOptions m_madeWith;
    bool m_remake = false;
    quint32 m_window = 0;
    int m_volume = -1;
    std::atomic<std::uint64_t> m_serial{0};
    // Receives the queued events on the thread that made the player; deleting it drops those
    // still queued.
    std::unique_ptr<QObject> m_receiver;
    TPlayerEventSink m_sink;
    QString m_lastError;
};
