#pragma once

// The player's rules, apart from any window: its three lists, the choice of the next track, the
// end of a track, segments, the picture slideshow and the list loading. Audio and video go
// through an engine (IPlayerBackend) made on first use; its events are taken only when they
// carry the serial of the media being played, so an end queued before a Stop or a Next is
// dropped.

#include "media/my_sort.h"
#include "media/player_list_model.h"
#include "media/player_types.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class TPlayerCore : public QObject {
    Q_OBJECT
public:
    // The kind of the file playing (or last played).
    TMediaKind playingKind() const { return m_playingKind; }
    // The engine is asked for on the first audio or video play, never before.
    using TBackendSource = std::function<IPlayerBackend *()>;
    // Told before each item of a list load; may process pending events (Stop, another load).
    using TLoadProgress = std::function<void(int index, int count, const QString &path)>;

    explicit TPlayerCore(TBackendSource backend, QObject *parent = nullptr);
    ~TPlayerCore() override;

    TPlayListModel *model(TMediaKind kind) const { return m_kinds[idx(kind)].model; }
    const TPlayerOptions &options() const { return m_options; }
    void setOptions(const TPlayerOptions &options);
    TEngineOptions engineOptions() const;
    // Engine options beyond the stored ones (a command line's output module, no video); the next
    // setOptions derives them again.
    void setEngineOptions(const TEngineOptions &options);

    // The active tab's kind decides what the transport acts on.
    TMediaKind activeKind() const { return m_active; }
    void setActiveKind(TMediaKind kind);

    TPlayStatus playStatus() const { return m_status; }
    TPlayingWhat playWhat() const { return m_playWhat; }
    int index(TMediaKind kind) const { return m_kinds[idx(kind)].index; }
    QString currentFile(TMediaKind kind) const { return m_kinds[idx(kind)].current; }
    QString firstFile(TMediaKind kind) const { return m_kinds[idx(kind)].first; }
    QString lastPath(TMediaKind kind) const { return m_kinds[idx(kind)].lastPath; }
    void setLastPath(TMediaKind kind, const QString &path) { m_kinds[idx(kind)].lastPath = path; }
    bool has(TMediaKind kind) const { return !model(kind)->isEmpty(); }
    QString playingFile() const { return m_playingPath; }
    qint64 length() const { return m_length; }
    qint64 time() const { return m_time; }
    bool plAdd() const { return m_plAdd; }
    void setPlAdd(bool add) { m_plAdd = add; }
    bool sentinelIsFirst() const { return m_sentinelIsFirst; }
    void setSentinelIsFirst(bool on) { m_sentinelIsFirst = on; }
    bool filling() const { return m_filling; }
    bool engineMade() const { return m_engine != nullptr; }
    // Stops and forgets the engine before its owner frees it; the next play asks for a new one.
    void releaseEngine();

    // Transport buttons, acting on the active kind.
    void play();
    void pause();
    void stop();
    void next();
    void prior();
    // Seeks by delta milliseconds within the playing media.
    void seekBy(qint64 delta);
    void setPosition(qint64 ms);

    // The track choice: row r, or -1 to advance. False when nothing was chosen (an empty list,
    // or the end of a list without "Repetir tudo", which presses Stop).
    bool chooseTrack(TMediaKind kind, int r);
    // Double-click on a row: chooses it and plays it (pictures: shows it).
    void playRow(TMediaKind kind, int row);
    // Plays path whole (ini = fim = 0) or the segment [ini, fim] in milliseconds.
    void playMedia(TMediaKind kind, const QString &path, qint64 ini = 0, qint64 fim = 0);

    // Hands one file to the player: it becomes the current file of its kind (p_FileName).
    void setFileName(const QString &path);
    // Replaces (or with plAdd extends) the list of the first item's kind. A load asked for while
    // another runs waits for it. False for an empty list ("No Itens") or an unknown kind.
    bool loadPlayList(const QStringList &items, const TLoadProgress &progress = {});
    // Replaces the list of kind with paths found in a folder (same loop as loadPlayList).
    void fillList(TMediaKind kind, const QStringList &paths, const TLoadProgress &progress = {});

    // Pictures: the slideshow, one tick a second.
    bool slideshowOn() const { return m_slideshowOn; }
    void setSlideshow(bool on);
    void slideshowTick();
    int slideshowCount() const { return m_count; }
    // Shows the next picture (Next on the "Imagem" tab).
    void nextPicture();
    // Whether the engine's clock drives the slideshow (tests drive slideshowTick themselves).
    void setSlideshowTimerEnabled(bool enabled) { m_timerEnabled = enabled; }

    // An event of the engine (normally through its sink).
    void handleEvent(const TPlayerEvent &event);

signals:
    void statusChanged(TPlayStatus status);
    void currentChanged(TMediaKind kind, int row, const QString &path);
    void started(const QString &path);
    void ended(const QString &path, qint64 lengthMs);
    void failed(const QString &path, const QString &error);
    void lengthChanged(qint64 ms);
    void timeChanged(qint64 ms);
    void pictureShown(const QString &path);
    void slideshowChanged(bool on);
    void slideshowCountChanged(int count);
    void activeKindChanged(TMediaKind kind);
    void listLoaded(TMediaKind kind);
    // The rules stopped playing: the end of a list, every file failing, or AutoPlay off.
    void playbackEnded();
    void message(const QString &text);

private:
    struct Kind {
        TPlayListModel *model = nullptr;
        int index = -1;
        QString current;
        QString last;
        QString first;
        QString lastPath;
        TMySort sort;
    };
    static size_t idx(TMediaKind kind) { return size_t(kind); }
    Kind &kindOf(TMediaKind kind) { return m_kinds[idx(kind)]; }
    IPlayerBackend *engine();
    void setStatus(TPlayStatus status);
    bool autoAdvance(TMediaKind kind) const;
    bool choosable(const Kind &k, int row) const;
    int advanceRow(Kind &k, bool &stop);
    int drawRow(Kind &k);
    void select(TMediaKind kind, int row);
    void startCurrent(TMediaKind kind);
    void endOfTrack();
    void failure(const QString &error);
    void stopEngine();
    void showPicture(const QString &path);
    void fillRows(TMediaKind kind, const QStringList &paths, const TLoadProgress &progress);
    void runPendingLoad();

    TBackendSource m_backendSource;
    IPlayerBackend *m_engine = nullptr;
    TEngineOptions m_engineOptions;
    TPlayerOptions m_options;
    std::array<Kind, 3> m_kinds;
    TMediaKind m_active = TMediaKind::Audio;
    TMediaKind m_playingKind = TMediaKind::Audio;
    TPlayStatus m_status = plStoped;
    TPlayingWhat m_playWhat;
    std::uint64_t m_nextSerial = 0;
    std::uint64_t m_serial = 0; // of the media being played; 0 takes no event
    QString m_playingPath;
    qint64 m_posIni = 0;
    qint64 m_posFim = -1;
    bool m_playAll = true;
    qint64 m_length = 0;
    qint64 m_time = 0;
    int m_failures = 0; // files failed in a row
    bool m_plAdd = false;
    bool m_sentinelIsFirst = false;
    bool m_filling = false;
    bool m_hasPending = false;
    QStringList m_pending;
    TLoadProgress m_pendingProgress;
    QTimer m_slideshow;
    bool m_timerEnabled = true;
    bool m_slideshowOn = false;
    int m_count = 0;
};
