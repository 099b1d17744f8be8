// playlist-view-load: a 10,000-entry WPL in the playlists folder; the time from the click on its
// row in the Play List Manager to its 10,000 rows painted (file read included), median of 5,
// against a QListWidget filled with the same texts and painted. The longest event-loop stall is
// the worst lateness of a 5 ms timer during our runs (target: no stall over 100 ms). Also
// TfrmBarPlay::loadPlayList of the 10,000 paths. Runs on its own Xvfb (NORVA_BENCH_SMOKE: 1,000
// entries, 3 runs).

#include "bench_timing.h"
#include "media/playlist_manager.h"
#include "media/ui/bar_play_window.h"
#include "media/ui/playlist_view_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QListWidget>
#include <QTimer>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Passed to Xvfb, so it inherits this process's environment.
extern char **environ;

namespace {

pid_t startXvfb(std::string &display) {
    // Starts at 150 + pid % 200 so parallel runs tend to pick different displays, and skips
    // numbers with a lock file. An Xvfb that fails to spawn returns 0.
    for (int n = 150 + getpid() % 200;; ++n) {
        const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
        if (::access(lock.c_str(), F_OK) == 0)
            continue;
        display = ":" + std::to_string(n);
        std::vector<std::string> args = {"Xvfb",        display,     "-screen", "0",
                                         "1280x800x24", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
            return 0;
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
        // Waits up to 100 × 50 ms = 5 s for the server's socket, but returns the pid even if the
        // socket never appears.
        for (int i = 0; i < 100 && ::access(socket.c_str(), F_OK) != 0; ++i)
            ::usleep(50000);
        return pid;
    }
}

// Processes events until the viewport of view was painted after now.
class TPaintWatch : public QObject {
public:
    // The filter returns false, so the paint still reaches the viewport. painted stays true once
    // set.
    explicit TPaintWatch(QWidget *viewport) { viewport->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double waitPainted(TPaintWatch &watch, QElapsedTimer &clock) {
    // No timeout: it loops until the viewport paints. The time returned is from clock's start to
    // the first paint after the watch was made.
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    std::string display;
    const pid_t xvfb = startXvfb(display);
    if (xvfb == 0) {
        std::fprintf(stderr, "playlist-view-load: Xvfb could not start\n");
        return 1;
    }
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    const bool smoke = std::getenv("NORVA_BENCH_SMOKE") != nullptr;
    const int count = smoke ? 1000 : 10000;
    const int runs = smoke ? 3 : 5;
    int rc = 0;
    {
        // Made after DISPLAY is set, so it connects to the Xvfb started above.
        QApplication app(argc, argv);
        const std::string dir = makeTempDir("norva-playlist-view");
        const QString folder = QString::fromStdString(dir);
        QStringList items;
        for (int i = 0; i < count; ++i)
            items.append(QStringLiteral("/home/usuario/Música/Artista %1/Álbum %2/%3 - Faixa "
                                        "número %4.mp3")
                             .arg(i % 97)
                             .arg(i % 13)
                             .arg(i % 20 + 1)
                             .arg(i));
        {
            // Saved and destroyed before the view reads the folder.
            TKPLUManager list(folder + QStringLiteral("/grande.wpl"));
            list.setTemp(items);
            list.save();
        }
        TfrmPlayListView view;
        view.resize(900, 600);
        view.inicializar(folder);
        view.show();
        QListWidget peer;
        peer.resize(600, 600);
        peer.setUniformItemSizes(true);
        peer.show();
        // Lets both windows show and paint before anything is timed.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

        // The stall watch: a 5 ms timer's worst lateness.
        double worst = 0;
        QElapsedTimer tick;
        tick.start();
        qint64 last = 0;
        QTimer stall;
        stall.setTimerType(Qt::PreciseTimer);
        stall.setInterval(5);
        QObject::connect(&stall, &QTimer::timeout, [&] {
            const qint64 now = tick.nsecsElapsed();
            // Lateness is the gap between ticks minus the 5 ms interval; for example, a 112 ms gap
            // counts as 107 ms. The worst case spans all runs.
            worst = std::max(worst, double(now - last) / 1e6 - 5);
            last = now;
        });

        std::vector<double> ours, theirs;
        for (int r = 0; r < runs; ++r) {
            // Clearing the selection makes the setCurrentRow(0) below a real change, so each run
            // loads the file again.
            view.m_playLists->setCurrentRow(-1);
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            // Made after the clearing events, so only paints that follow the click count.
            TPaintWatch watch(view.m_items->viewport());
            QElapsedTimer clock;
            // Reset before the timer starts, so the first gap is not measured from the previous
            // run.
            last = tick.nsecsElapsed();
            stall.start();
            clock.start();
            view.m_playLists->setCurrentRow(0); // the click: read, rows, paint
            ours.push_back(waitPainted(watch, clock));
            stall.stop();
            // A wrong row count sets the exit code to 1, but the remaining runs still go on.
            if (view.itemPaths().size() != count)
                rc = 1;

            peer.clear();
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            TPaintWatch peerWatch(peer.viewport());
            QElapsedTimer peerClock;
            peerClock.start();
            // The peer reads the file each run too, matching the read included on our side.
            TKPLUManager read(folder + QStringLiteral("/grande.wpl"));
            peer.addItems(read.temp());
            theirs.push_back(waitPainted(peerWatch, peerClock));
        }

        // The factory returns null; only the list loading of the bar is timed.
        TfrmBarPlay bar([] { return static_cast<IPlayerBackend *>(nullptr); });
        bar.initialize(QString(), {bpcAll});
        QElapsedTimer load;
        load.start();
        bar.loadPlayList(items);
        const double loadMs = double(load.nsecsElapsed()) / 1e6;

        removeTree(dir);
        const double o = medianOf(ours);
        const double p = medianOf(theirs);
        std::printf("LoadPlayList of %d: %.1f ms\n", count, loadMs);
        std::printf("longest event-loop stall: %.1f ms (target <= 100)\n", worst);
        std::printf("runs: %d, %d entries, file read included on both sides\n", runs, count);
        std::printf("playlist-view-load: ours=%.1f peer=qlistwidget %.1f ratio=%.2f\n", o, p,
                    o > 0 ? p / o : 0.0);
    }
    ::kill(xvfb, SIGTERM);
    // The Xvfb was already sent SIGTERM, and rc is 1 only if some run showed a wrong row count.
    return rc;
}
