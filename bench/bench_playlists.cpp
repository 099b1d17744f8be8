// playlists: a generated 100,000-entry playlist (5,000 under NORVA_BENCH_SMOKE), written by our
// writers as M3U, PLS and WPL, read warm by TKPLUManager (create + ler, median of 5), against
// libVLC parsing the same file (libvlc_media_parse_with_options, local, subitems counted; median
// of 3, the instance made outside the timing). Then the writing: render plus atomic write of each
// format against the same durable steps on bytes already made (write(), fsync, rename, fsync of
// the folder, as writeFileAtomically does), and against the bare write() + fdatasync + rename.

#include "bench_timing.h"
#include "settings_corpus.h"

#include "media/playlist_manager.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <vlc/vlc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Builds n distinct absolute paths that contain accented letters, spaces, an ampersand and
// brackets, so each writer has to encode them. The artist number is i % 997 padded to three
// digits, the album number is i % 13 padded to two, and the track number is i padded to five. For
// example, i = 1000 gives "Artista 003/Álbum 12/01000 - Faixa & Cia [ao vivo].mp3".
QStringList makeItems(int n) {
    QStringList items;
    items.reserve(n);
    for (int i = 0; i < n; ++i)
        items.append(QStringLiteral("/home/u/Música/Artista %1/Álbum %2/%3 - Faixa & Cia [ao "
                                    "vivo].mp3")
                         .arg(i % 997, 3, 10, QLatin1Char('0'))
                         .arg(i % 13, 2, 10, QLatin1Char('0'))
                         .arg(i, 5, 10, QLatin1Char('0')));
    return items;
}

// Maps a file type to a fresh writer. Any type other than m3u, pls or wpl falls back to TKPLUrmp;
// main asks only for the three named ones.
std::unique_ptr<TKPLUCommon> formatFor(TKPLUFileTypes type) {
    switch (type) {
    case ftm3u:
        return std::make_unique<TKPLUm3u>();
    case ftpls:
        return std::make_unique<TKPLUpls>();
    case ftwpl:
        return std::make_unique<TKPLUwpl>();
    default:
        return std::make_unique<TKPLUrmp>();
    }
}

// One write of bytes by hand; durable also makes the rename reach the disk, with the steps our
// atomic write takes (fsync of the file and of its folder).
bool floorWrite(const std::string &dir, const QByteArray &bytes, bool durable) {
    // The temporary name is fixed, and the rename replaces floor.out, so each call overwrites the
    // previous call's result.
    const std::string tmp = dir + "/floor.tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A single write() call is made; a short write counts as failure and is not retried.
    bool ok = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // Because "&& ok" comes last, the sync and the close still run after a failed write. The
    // durable path uses fsync (data and metadata); the bare path uses fdatasync.
    ok = (durable ? ::fsync(fd) : ::fdatasync(fd)) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // The rename happens only when the write, the sync and the close all succeeded.
    ok = ok && ::rename(tmp.c_str(), (dir + "/floor.out").c_str()) == 0;
    if (ok && durable) {
        // Syncing the folder makes the new directory entry from the rename durable. The folder
        // descriptor is closed even when that sync fails.
        const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = folder >= 0 && ::fsync(folder) == 0;
        if (folder >= 0)
            ::close(folder);
    }
    return ok;
}

// Waits for the parse of one media to end.
struct ParseWait {
    // The mutex guards ended, so the waiter's predicate cannot miss a notification sent between
    // its check and its sleep.
    std::mutex mutex;
    std::condition_variable done;
    bool ended = false;
};

// A zero status is ignored, and any nonzero status ends the wait. Because of that, the caller
// relies on the subitem count, not on ended alone, to judge whether the parse gave the right
// result.
void onParsed(const libvlc_event_t *event, void *data) {
    if (event->u.media_parsed_changed.new_status == 0)
        return;
    auto *wait = static_cast<ParseWait *>(data);
    std::lock_guard lock(wait->mutex);
    wait->ended = true;
    wait->done.notify_all();
}

// ms of one parse of file by libVLC; count gets its subitems (-1 when it did not end).
double peerParse(libvlc_instance_t *vlc, const std::string &file, int &count) {
    // Timing starts before the media is made, so creation, parsing and subitem counting are all
    // inside the figure; detaching and releasing are outside it. If the media cannot be made, both
    // the time and the count are -1.
    count = -1;
    ParseWait wait;
    const double t0 = nowMs();
    libvlc_media_t *media = libvlc_media_new_path(vlc, file.c_str());
    if (!media)
        return -1;
    libvlc_event_attach(libvlc_media_event_manager(media), libvlc_MediaParsedChanged, onParsed,
                        &wait);
    // A return of 0 means the parse started. The predicate guards against spurious wakeups, and
    // the ten-minute bound turns a stuck parse into count -1.
    if (libvlc_media_parse_with_options(media, libvlc_media_parse_local, 0) == 0) {
        std::unique_lock lock(wait.mutex);
        wait.done.wait_for(lock, std::chrono::minutes(10), [&] { return wait.ended; });
    }
    if (wait.ended) {
        libvlc_media_list_t *subitems = libvlc_media_subitems(media);
        // A missing subitem list counts as 0 entries, which main then reports as a mismatch.
        count = subitems ? libvlc_media_list_count(subitems) : 0;
        if (subitems)
            libvlc_media_list_release(subitems);
    }
    const double ms = nowMs() - t0;
    // The callback is detached before the media is released, so it cannot touch wait after wait
    // goes out of scope.
    libvlc_event_detach(libvlc_media_event_manager(media), libvlc_MediaParsedChanged, onParsed,
                        &wait);
    libvlc_media_release(media);
    return ms;
}

// oursUs and peerUs hold microseconds per entry. They are filled in by the read phase and compared
// at the end.
struct Row {
    const char *name;
    TKPLUFileTypes type;
    double oursUs = 0, peerUs = 0;
};

} // namespace

int main() {
    const bool smoke = benchSmoke();
    const int n = smoke ? 5000 : 100000;
    const int oursRuns = smoke ? 3 : 5;
    const int peerRuns = smoke ? 1 : 3;
    const int writeRuns = smoke ? 3 : 5;
    const std::string dir = makeTempDir("norva-playlists-");
    const QString qdir = QString::fromStdString(dir);
    const QStringList items = makeItems(n);

    // Each format's file is written once, untimed, to serve as the input for reading. A failure
    // removes the temporary folder and exits.
    Row rows[] = {{"m3u", ftm3u}, {"pls", ftpls}, {"wpl", ftwpl}};
    for (const Row &row : rows) {
        auto writer = formatFor(row.type);
        writer->setResult(items);
        writer->setFullFileName(qdir + "/lista." + row.name);
        if (!writer->writePL()) {
            std::fprintf(stderr, "playlists: writing %s failed\n", row.name);
            removeTree(dir);
            return 1;
        }
    }

    // There is no video and only a dummy audio output. The instance is made once, outside any
    // timing, and reused for every parse.
    const char *const vlcArgs[] = {"--quiet", "--no-video", "--aout=dummy"};
    libvlc_instance_t *vlc = libvlc_new(3, vlcArgs);
    if (!vlc) {
        std::fprintf(stderr, "playlists: libvlc_new failed (libvlc-dev, vlc-plugin-base)\n");
        removeTree(dir);
        return 1;
    }

    std::printf("%d entries; ours median of %d, libVLC median of %d\n", n, oursRuns, peerRuns);
    bool failed = false;
    for (Row &row : rows) {
        const QString file = qdir + "/lista." + row.name;
        {
            // This read is discarded. It only fills the cache and checks that all n entries come
            // back.
            const TKPLUManager warm(file); // page cache and first-use costs
            if (warm.temp().size() != n) {
                std::fprintf(stderr, "playlists: ours read %lld of %d entries from %s\n",
                             static_cast<long long>(warm.temp().size()), n, row.name);
                failed = true;
            }
        }
        std::vector<double> ours;
        for (int i = 0; i < oursRuns; ++i) {
            const double t0 = nowMs();
            const TKPLUManager manager(file);
            ours.push_back(nowMs() - t0);
            // A run with the wrong count marks failure, but its time is still recorded.
            failed |= manager.temp().size() != n;
        }
        std::vector<double> peer;
        for (int i = 0; i < peerRuns; ++i) {
            int count = 0;
            peer.push_back(peerParse(vlc, file.toStdString(), count));
            // A count of -1, from a parse that failed or timed out, also lands here.
            if (count != n) {
                std::fprintf(stderr, "playlists: libVLC counted %d of %d entries in %s\n", count, n,
                             row.name);
                failed = true;
            }
        }
        // A median in milliseconds, times 1000, divided by n gives microseconds per entry. For
        // example, 50 ms over 100,000 entries is 0.5 us per entry.
        row.oursUs = medianOf(ours) * 1000 / n;
        row.peerUs = medianOf(peer) * 1000 / n;
        std::printf("read %s: ours %.3f us/entry (%.1f ms), libVLC %.3f us/entry (%.1f ms), "
                    "ratio %.1f\n",
                    row.name, row.oursUs, medianOf(ours), row.peerUs, medianOf(peer),
                    row.peerUs / row.oursUs);
    }
    libvlc_release(vlc);

    for (const Row &row : rows) {
        auto writer = formatFor(row.type);
        writer->setResult(items);
        writer->setFullFileName(qdir + "/escrita." + row.name);
        // The bytes are rendered once, outside timing. The durable-by-hand and bare writes store
        // these same bytes, while ours renders and writes them on every run.
        const QByteArray bytes = writer->renderPL();
        std::vector<double> ours, floor, bare;
        // Any earlier failure, including one from the read phase, skips these runs entirely, so no
        // write lines are printed.
        for (int i = 0; i < writeRuns && !failed; ++i) {
            double t0 = nowMs();
            failed |= !writer->writePL();
            ours.push_back(nowMs() - t0);
            t0 = nowMs();
            failed |= !floorWrite(dir, bytes, true);
            floor.push_back(nowMs() - t0);
            t0 = nowMs();
            failed |= !floorWrite(dir, bytes, false);
            bare.push_back(nowMs() - t0);
        }
        // The first failure stops the remaining formats as well.
        if (failed)
            break;
        std::printf("write %s (%.1f MB): render + atomic write %.1f ms, same durable steps by hand "
                    "%.1f ms, ratio %.2f (target <= 2); bare write()+fdatasync+rename %.1f ms, "
                    "ratio %.2f\n",
                    row.name, bytes.size() / 1e6, medianOf(ours), medianOf(floor),
                    medianOf(ours) / medianOf(floor), medianOf(bare),
                    medianOf(ours) / medianOf(bare));
    }
    // The temporary tree is removed before the failure is reported, so nothing is left behind
    // either way.
    removeTree(dir);
    if (failed) {
        std::fprintf(stderr, "playlists: FAILED\n");
        return 1;
    }
    // This picks the format with the smallest libVLC-to-ours ratio, so the figure checked against
    // the target is the weakest one. For example, ratios of 40, 25 and 31 report the second
    // format.
    const Row &worst = *std::min_element(std::begin(rows), std::end(rows), [](auto &a, auto &b) {
        return a.peerUs / a.oursUs < b.peerUs / b.oursUs;
    });
    std::printf("playlists: ours=%.3f peer=libvlc %.3f ratio=%.1f (%s; target >= 20)\n",
                worst.oursUs, worst.peerUs, worst.peerUs / worst.oursUs, worst.name);
    return 0;
}
