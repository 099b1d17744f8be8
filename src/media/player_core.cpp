/*
 * Runs the playback rules for three media lists. Each list is a Kind holding a model, a current
 * row and path, and a TMySort used for random draws. Transport calls act on the active kind. Audio
 * and video go through an engine taken lazily from the backend source, while pictures go out
 * through pictureShown and a one-second slideshow timer. Each playMedia takes a fresh serial, and
 * handleEvent drops any event whose serial differs, so stopEngine's reset to zero silences the old
 * media. Engine end and error events lead through endOfTrack or failure back into chooseTrack and
 * startCurrent, and list loads append in chunks and queue a load asked for while one runs.
 */
#include "media/player_core.h"

#include "core/exception.h"
#include "core/file_classes.h"
#include "core/stop_flag.h"
#include "core/util_paths.h"

#include <QFileInfo>

namespace {

// Rows appended to a model in one step during a load.
constexpr int kChunk = 512;

} // namespace

TPlayerCore::TPlayerCore(TBackendSource backend, QObject *parent)
    : QObject(parent), m_backendSource(std::move(backend)) {
    // Each kind gets its own model, parented to this object so Qt deletes it with the core.
    for (Kind &k : m_kinds)
        k.model = new TPlayListModel(this);
    kindOf(TMediaKind::Audio).sort.setPercent(100);
    // One tick a second; slideshowTick counts these ticks against options.interval.
    m_slideshow.setInterval(1000);
    connect(&m_slideshow, &QTimer::timeout, this, &TPlayerCore::slideshowTick);
    // Derives the engine options from the default player options before any engine exists.
    m_engineOptions = engineOptions();
}

TPlayerCore::~TPlayerCore() {
    // Detaches the engine so no event reaches a core being destroyed.
    releaseEngine();
}

void TPlayerCore::releaseEngine() {
    if (!m_engine)
        return;
    stopEngine();
    // An empty sink stops the engine calling handleEvent on this object; the pointer is dropped
    // without deleting it, and the next engine() call asks the source again.
    m_engine->setEventSink({});
    m_engine = nullptr;
    if (m_status != plStoped)
        setStatus(plStoped);
}

void TPlayerCore::setOptions(const TPlayerOptions &options) {
    // Captured before the overwrite so only a real change of the automatic advance touches the
    // slideshow.
    const bool wasAuto = m_options.autoPlay && m_options.apImage;
    m_options = options;
    m_engineOptions = engineOptions();
    if (m_engine)
        m_engine->setOptions(m_engineOptions);
    // Switching the automatic advance switches the slideshow with it.
    const bool isAuto = m_options.autoPlay && m_options.apImage;
    // Only while pictures are in play; e.g. turning autoPlay off with apImage on stops a running
    // show.
    if (wasAuto != isAuto && (m_playWhat & plwPic))
        setSlideshow(isAuto);
}

TEngineOptions TPlayerCore::engineOptions() const {
    // Starts from the stored engine options so fields given through setEngineOptions survive; only
    // audio output, OSD, SPU and deinterlace mode are derived, the mode being empty when
    // deinterlacing is off.
    TEngineOptions out = m_engineOptions;
    out.audioOutput = audioOutModule(m_options.audioOut);
    out.osd = m_options.osd;
    out.spu = m_options.spu;
    out.deinterlaceMode =
        m_options.deinterlace ? deinterlaceModeName(m_options.deinterlaceMode) : QString();
    return out;
}

void TPlayerCore::setEngineOptions(const TEngineOptions &options) {
    m_engineOptions = options;
    if (m_engine)
        m_engine->setOptions(m_engineOptions);
}

void TPlayerCore::setActiveKind(TMediaKind kind) {
    if (m_active == kind)
        return;
    m_active = kind;
    emit activeKindChanged(kind);
}

IPlayerBackend *TPlayerCore::engine() {
    // Made once, on first need; a source that returns null leaves m_engine null, and the next call
    // asks again.
    if (!m_engine && m_backendSource) {
        m_engine = m_backendSource();
        if (m_engine) {
            m_engine->setOptions(m_engineOptions);
            // Every engine event then goes through handleEvent's serial check.
            m_engine->setEventSink([this](const TPlayerEvent &event) { handleEvent(event); });
        }
    }
    return m_engine;
}

void TPlayerCore::setStatus(TPlayStatus status) {
    // An equal status emits nothing, so repeated stops don't signal again.
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged(status);
}

// Per-kind switch that endOfTrack and failure consult on top of autoPlay.
bool TPlayerCore::autoAdvance(TMediaKind kind) const {
    switch (kind) {
    case TMediaKind::Audio:
        return m_options.apAudio;
    case TMediaKind::Video:
        return m_options.apVideo;
    case TMediaKind::Picture:
        return m_options.apImage;
    }
    return false;
}

bool TPlayerCore::choosable(const Kind &k, int row) const {
    // With onlyMarked off every row is choosable.
    return !m_options.onlyMarked || k.model->marked(row);
}

int TPlayerCore::drawRow(Kind &k) {
    const QStringList paths = k.model->paths();
    // Resyncs the sort's list when the model changed, judged only by emptiness, first path and
    // size; a reordered list with the same size and first path keeps the old sort list.
    if (k.sort.list().isEmpty() || k.sort.list().constFirst() != paths.constFirst() ||
        k.sort.list().size() != paths.size())
        k.sort.setList(paths);
    const int row = k.sort.sorteie(false);
    // A drawn row outside the model falls back to row 0.
    return row >= 0 && row < k.model->count() ? row : 0;
}

// The row an advance goes to; stop is set when the list ends there (no row).
int TPlayerCore::advanceRow(Kind &k, bool &stop) {
    const int count = k.model->count();
    stop = false;
    // With onlyMarked and no mark no row can be chosen, so the advance stops at once.
    if (m_options.onlyMarked && !k.model->anyMarked()) {
        stop = true;
        return -1;
    }
    // An index past the end, as after the list shrank, counts as before the first row.
    int row = k.index >= count ? -1 : k.index;
    if (m_options.playAll && m_options.random) {
        // Draws until a marked row comes up; a list with few marks takes the next marked row.
        for (int tries = 0; tries < 3 * count; ++tries) {
            const int drawn = drawRow(k);
            if (choosable(k, drawn))
                return drawn;
            row = drawn;
        }
        // After the draws fail, scans forward from the last drawn row with wraparound, one full
        // turn at most.
        for (int step = 0; step < count; ++step) {
            row = (row + 1) % count;
            if (choosable(k, row))
                return row;
        }
        stop = true;
        return -1;
    }
    // Sequential: e.g. count 3 and index 2 without playAll stops on the first step; with playAll
    // it wraps to row 0. At most count steps, so a list with no choosable row still ends.
    for (int step = 0; step < count; ++step) {
        if (row == count - 1) {
            if (!m_options.playAll) {
                stop = true;
                return -1;
            }
            row = 0;
        } else {
            row = row + 1; // from -1 this is row 0
        }
        if (choosable(k, row))
            return row;
    }
    stop = true;
    return -1;
}

void TPlayerCore::select(TMediaKind kind, int row) {
    Kind &k = kindOf(kind);
    k.index = row;
    // Row -1 clears current, while last keeps the previous nonempty path.
    k.current = row >= 0 ? k.model->path(row) : QString();
    if (!k.current.isEmpty())
        k.last = k.current;
    emit currentChanged(kind, row, k.current);
}

bool TPlayerCore::chooseTrack(TMediaKind kind, int r) {
    Kind &k = kindOf(kind);
    if (k.model->isEmpty())
        return false;
    // An explicit row is taken even when unmarked; a row out of range returns false without
    // stopping.
    if (r >= 0) {
        if (r >= k.model->count())
            return false;
        select(kind, r);
        return true;
    }
    bool atEnd = false;
    const int row = advanceRow(k, atEnd);
    // The end of the list presses Stop and reports playbackEnded before returning false.
    if (atEnd) {
        stop();
        emit playbackEnded();
        return false;
    }
    select(kind, row);
    return true;
}

void TPlayerCore::stopEngine() {
    m_serial = 0; // whatever the old media still reports is dropped
    if (m_engine)
        m_engine->stop();
}

void TPlayerCore::startCurrent(TMediaKind kind) {
    playMedia(kind, kindOf(kind).current);
}

void TPlayerCore::playMedia(TMediaKind kind, const QString &path, qint64 ini, qint64 fim) {
    // Pictures never reach the engine; they are shown through showPicture.
    if (kind == TMediaKind::Picture || path.isEmpty())
        return;
    Kind &k = kindOf(kind);
    k.last = path;
    m_posIni = ini;
    // ini = fim = 0 means the whole file. E.g. ini 5000, fim 12000 seeks to 5000 and stops once
    // time reaches 12000; ini 5000 with fim 0 leaves m_posFim 0, so no end applies.
    m_playAll = ini == 0 && fim == ini;
    m_posFim = m_playAll ? -1 : fim;
    m_playingKind = kind;
    m_playingPath = path;
    m_length = 0;
    m_time = 0;
    // Clears the audio and video bits and keeps plwPic.
    m_playWhat &= ~TPlayingWhat(plwAudio | plwVideo);
    m_playWhat |= kind == TMediaKind::Audio ? plwAudio : plwVideo;
    stopEngine();
    // The old media is stopped before a new serial is taken, so its late events no longer match.
    m_serial = ++m_nextSerial;
    // Status turns Playing before the open; a failed open later moves it to Stopped through
    // failure.
    setStatus(plPlaying);
    IPlayerBackend *player = engine();
    if (!player || !player->open(path, m_serial)) {
        // Reported like the engine's own error, after this call has returned: a list whose
        // every file fails never recurses.
        const TPlayerEvent event{TPlayerEventKind::Error, m_serial, 0};
        QMetaObject::invokeMethod(
            this, [this, event] { handleEvent(event); }, Qt::QueuedConnection);
        return;
    }
    // Seeks to the segment start now, and again on the Playing event.
    if (!m_playAll && m_posIni > 0)
        player->setTime(m_posIni);
}

void TPlayerCore::play() {
    if (m_active == TMediaKind::Picture) {
        Kind &k = kindOf(TMediaKind::Picture);
        m_playWhat |= plwPic;
        // With no picture yet the first row shows; the slideshow goes on from there.
        if (k.current.isEmpty() && !k.model->isEmpty()) {
            select(TMediaKind::Picture, 0);
            showPicture(k.current);
        }
        setSlideshow(true);
        setStatus(plPlaying);
        return;
    }
    Kind &k = kindOf(m_active);
    if (k.model->isEmpty())
        return;
    // Resumes the current file's row; a current file not in the list gives -1, and chooseTrack
    // advances instead.
    const int row = k.current.isEmpty() ? -1 : k.model->indexOf(k.current);
    if (!chooseTrack(m_active, row))
        return;
    startCurrent(m_active);
}

void TPlayerCore::pause() {
    if (m_active == TMediaKind::Picture) {
        // Pause toggles the slideshow, and only when pictures advance automatically.
        if (m_options.apImage)
            setSlideshow(!m_slideshowOn);
        return;
    }
    if (m_status == plPaused) {
        if (m_engine)
            m_engine->resume();
        setStatus(plPlaying);
    } else if (m_status == plPlaying && m_serial != 0) {
        if (m_engine)
            m_engine->pause();
        setStatus(plPaused);
    }
}

void TPlayerCore::stop() {
    // The engine is stopped whatever the active kind; only pictures also end the slideshow.
    if (m_active == TMediaKind::Picture)
        setSlideshow(false);
    stopEngine();
    setStatus(plStoped);
}

void TPlayerCore::next() {
    if (m_active == TMediaKind::Picture) {
        // Ignored while the current picture's file is missing; with no current picture and index
        // -1, nextPicture starts at row 0.
        if (QFileInfo::exists(kindOf(TMediaKind::Picture).current) ||
            kindOf(TMediaKind::Picture).current.isEmpty())
            nextPicture();
        return;
    }
    if (!chooseTrack(m_active, -1))
        return;
    startCurrent(m_active);
}

void TPlayerCore::prior() {
    const TMediaKind kind = m_active;
    Kind &k = kindOf(kind);
    const int count = k.model->count();
    if (count == 0)
        return;
    // Starts from the index clamped into the list.
    int row = k.index < 0 || k.index >= count ? 0 : k.index;
    // E.g. count 3, index 0 without playAll: the loop breaks at row 0, so Prior replays row 0 if
    // choosable; with playAll it wraps to row 2.
    for (int step = 0; step < count; ++step) {
        if (row > 0)
            --row;
        else if (m_options.playAll)
            row = count - 1;
        else
            break;
        if (choosable(k, row))
            break;
    }
    // The bounded loop may end on an unchoosable row; then nothing is selected.
    if (!choosable(k, row))
        return;
    select(kind, row);
    if (kind == TMediaKind::Picture)
        showPicture(k.current);
    else
        startCurrent(kind);
}

void TPlayerCore::seekBy(qint64 delta) {
    if (!m_engine || m_serial == 0)
        return;
    // E.g. time 3000 with delta -5000 seeks to 0; a target past a known length is capped at that
    // length.
    const qint64 target = std::max<qint64>(0, m_engine->time() + delta);
    m_engine->setTime(m_length > 0 ? std::min(target, m_length) : target);
}

void TPlayerCore::setPosition(qint64 ms) {
    // Ignored when no media is live.
    if (m_engine && m_serial != 0)
        m_engine->setTime(ms);
}

void TPlayerCore::playRow(TMediaKind kind, int row) {
    if (!chooseTrack(kind, row))
        return;
    // Picture rows are shown, not played, and mark pictures as in play, which setOptions checks.
    if (kind == TMediaKind::Picture) {
        m_playWhat |= plwPic;
        showPicture(kindOf(kind).current);
        return;
    }
    startCurrent(kind);
}

void TPlayerCore::handleEvent(const TPlayerEvent &event) {
    // Serial 0 means no live media, so an event carrying 0 is dropped too.
    if (event.serial == 0 || event.serial != m_serial)
        return; // a stopped or replaced media
    switch (event.kind) {
    case TPlayerEventKind::Playing:
        // A file that starts ends the run of failures.
        m_failures = 0;
        emit started(m_playingPath);
        // Repeats playMedia's seek to the segment start now that the media plays.
        if (!m_playAll && m_posIni > 0 && m_engine)
            m_engine->setTime(m_posIni);
        break;
    case TPlayerEventKind::LengthChanged:
        m_length = event.value;
        // Whole-file play takes the length as its end.
        if (m_posFim <= 0 && m_playAll)
            m_posFim = m_length;
        emit lengthChanged(m_length);
        break;
    case TPlayerEventKind::TimeChanged:
        m_time = event.value;
        emit timeChanged(m_time);
        // At a segment's end the media stops and no advance follows.
        if (!m_playAll && m_posFim > 0 && m_time >= m_posFim) {
            stopEngine();
            setStatus(plStoped);
        }
        break;
    case TPlayerEventKind::EndReached:
        // Zeroed before endOfTrack so no further event of this media counts; endOfTrack may start
        // another with a new serial.
        m_serial = 0;
        emit ended(m_playingPath, m_length);
        endOfTrack();
        break;
    case TPlayerEventKind::Error:
        // Zeroed before failure for the same reason; failure may start the next file.
        m_serial = 0;
        failure(m_engine ? m_engine->lastError() : QString());
        break;
    }
}

void TPlayerCore::endOfTrack() {
    // With nextVisible off the track stops without playbackEnded.
    if (!m_options.nextVisible) {
        setStatus(plStoped);
        return;
    }
    if (!m_options.autoPlay || !autoAdvance(m_playingKind)) {
        setStatus(plStoped);
        emit playbackEnded();
        return;
    }
    // At the list end chooseTrack has already stopped and emitted playbackEnded.
    if (!chooseTrack(m_playingKind, -1))
        return;
    startCurrent(m_playingKind);
}

void TPlayerCore::failure(const QString &error) {
    const QString path = m_playingPath;
    // The trimmed text loses its trailing space when the error is empty.
    TMyException::instance().setiLogString(
        QStringLiteral("frmBarPlay - Play - Abrir mídia : %1 %2").arg(path, error).trimmed());
    emit failed(path, error);
    setStatus(plStoped);
    // Counts consecutive failures; e.g. three files all failing: the third makes 3 >= 3 and ends
    // playback instead of advancing again.
    ++m_failures;
    const Kind &k = kindOf(m_playingKind);
    if (!m_options.nextVisible || !m_options.autoPlay || !autoAdvance(m_playingKind) ||
        m_failures >= k.model->count()) {
        m_failures = 0;
        emit playbackEnded();
        return;
    }
    // The next file's open failure arrives queued from playMedia, so this never nests.
    if (!chooseTrack(m_playingKind, -1))
        return;
    startCurrent(m_playingKind);
}

void TPlayerCore::setSlideshow(bool on) {
    // Turning the show on is refused unless autoPlay and apImage are both set.
    if (on && (!m_options.autoPlay || !m_options.apImage))
        on = false;
    if (m_slideshowOn == on)
        return;
    m_slideshowOn = on;
    // Each switch restarts the count toward the next picture.
    m_count = 0;
    // With the timer disabled the state still changes, and ticks come only from direct
    // slideshowTick calls.
    if (on && m_timerEnabled)
        m_slideshow.start();
    else
        m_slideshow.stop();
    emit slideshowChanged(on);
}

void TPlayerCore::slideshowTick() {
    if (!m_slideshowOn)
        return;
    // Options changed under a running show end it.
    if (!m_options.apImage || !m_options.autoPlay) {
        setSlideshow(false);
        return;
    }
    const Kind &k = kindOf(TMediaKind::Picture);
    // While the current picture's file is missing the count stands still.
    if (!QFileInfo::exists(k.current))
        return;
    ++m_count;
    emit slideshowCountChanged(m_count);
    // E.g. interval 5 changes picture on every fifth tick; interval 0 is raised to 1, a picture
    // per tick.
    if (m_count < std::max(1, m_options.interval))
        return;
    m_count = 0;
    emit slideshowCountChanged(0);
    // Without "Repetir tudo" the show ends on the last picture, which has had its time.
    if (!m_options.playAll && k.index >= k.model->count() - 1) {
        setSlideshow(false);
        return;
    }
    nextPicture();
}

void TPlayerCore::nextPicture() {
    Kind &k = kindOf(TMediaKind::Picture);
    const int count = k.model->count();
    if (count == 0)
        return;
    int row;
    if (m_options.playAll && m_options.random) {
        // A random draw may pick the same row again.
        row = drawRow(k);
    } else if (k.index + 1 < count) {
        row = k.index + 1;
    } else if (m_options.playAll) {
        row = 0;
    } else {
        // At the last picture without playAll the show stops and the last row is shown again.
        setSlideshow(false);
        row = count - 1;
    }
    select(TMediaKind::Picture, row);
    showPicture(k.current);
}

void TPlayerCore::showPicture(const QString &path) {
    if (path.isEmpty())
        return;
    emit pictureShown(path);
}

void TPlayerCore::setFileName(const QString &path) {
    TMediaKind kind;
    // Audio is tested before video, then picture; other files are ignored.
    if (isAudioFile(path))
        kind = TMediaKind::Audio;
    else if (isVideoFile(path))
        kind = TMediaKind::Video;
    else if (isPictureFile(path))
        kind = TMediaKind::Picture;
    else
        return;
    Kind &k = kindOf(kind);
    setActiveKind(kind);
    k.current = path;
    k.last = path;
    // first is set only with sentinelIsFirst on.
    if (m_sentinelIsFirst)
        k.first = path;
    // A path not in the list leaves index -1.
    k.index = k.model->indexOf(path);
    emit currentChanged(kind, k.index, path);
    if (kind == TMediaKind::Picture) {
        // Stopping before restarting makes the count begin anew with this picture.
        setSlideshow(false);
        showPicture(path);
        if (m_options.autoPlay)
            setSlideshow(m_options.apImage);
    }
}

bool TPlayerCore::loadPlayList(const QStringList &items, const TLoadProgress &progress) {
    if (items.isEmpty()) {
        emit message(QStringLiteral("No Itens"));
        return false;
    }
    if (m_filling) {
        // Runs when the running fill returns: the rows under its loop stay as they are.
        m_pending = items;
        m_pendingProgress = progress;
        m_hasPending = true;
        return true;
    }
    // The kind comes from the first item only; a picture or other first item makes the load fail.
    const QString first = items.constFirst();
    TMediaKind kind;
    if (isAudioFile(first))
        kind = TMediaKind::Audio;
    else if (isVideoFile(first))
        kind = TMediaKind::Video;
    else
        return false;
    Kind &k = kindOf(kind);
    setActiveKind(kind);
    k.current = first;
    k.last = first;
    if (m_sentinelIsFirst)
        k.first = first;
    k.lastPath = folderPart(first);
    // With plAdd the rows stay and the new items follow them.
    if (!m_plAdd) {
        k.model->clear();
        k.index = -1;
    }
    fillRows(kind, items, progress);
    return true;
}

void TPlayerCore::fillList(TMediaKind kind, const QStringList &paths,
                           const TLoadProgress &progress) {
    // Unlike loadPlayList, a fill asked for during a running fill is dropped, not queued.
    if (m_filling)
        return;
    Kind &k = kindOf(kind);
    k.model->clear();
    k.index = -1;
    fillRows(kind, paths, progress);
}

void TPlayerCore::fillRows(TMediaKind kind, const QStringList &paths,
                           const TLoadProgress &progress) {
    Kind &k = kindOf(kind);
    // Set for the whole loop, since the progress callback may process events that call back into
    // loading.
    m_filling = true;
    QStringList chunk;
    chunk.reserve(std::min<qsizetype>(kChunk, paths.size()));
    const int count = int(paths.size());
    for (int i = 0; i < count; ++i) {
        if (stopRequested())
            break;
        if (progress) {
            progress(i, count, paths[i]);
            // The callback may have asked to stop, so the flag is checked again after it.
            if (stopRequested())
                break;
        }
        chunk.append(paths[i]);
        // Either way rows go in kChunk at a time; e.g. 1200 paths append 512, 512 and 176, the
        // last at the final item without progress or after the loop with it.
        if (chunk.size() >= kChunk || !progress) {
            if (!progress && chunk.size() < kChunk && i + 1 < count)
                continue;
            k.model->append(chunk);
            chunk.clear();
        }
    }
    // The rows made are the list: a stopped load keeps exactly those.
    k.model->append(chunk);
    // Cleared after the loop, whether or not a stop broke it.
    clearStop();
    // The sort's list follows the new rows.
    k.sort.setList(k.model->paths());
    k.index = k.current.isEmpty() ? -1 : k.model->indexOf(k.current);
    // current is cleared only when the list came out empty; a current file missing from a nonempty
    // list stays current with index -1.
    if (k.index < 0 && !k.current.isEmpty() && k.model->isEmpty())
        k.current.clear();
    m_filling = false;
    emit currentChanged(kind, k.index, k.current);
    emit listLoaded(kind);
    // A load queued during this fill runs now.
    runPendingLoad();
}

void TPlayerCore::runPendingLoad() {
    if (!m_hasPending)
        return;
    // Flag and stored items are cleared before loading, so a load queued during that run is stored
    // afresh.
    m_hasPending = false;
    const QStringList items = std::exchange(m_pending, {});
    const TLoadProgress progress = std::exchange(m_pendingProgress, {});
    loadPlayList(items, progress);
}
