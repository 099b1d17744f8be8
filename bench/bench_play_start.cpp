// play-start: exec to exit of "norva-playlist play --aout=adummy" on a generated 0.3 s WAV,
// against "cvlc --play-and-exit --aout=adummy --no-video" on the same file. 15 alternating runs
// each (3 under NORVA_BENCH_SMOKE), median wall time. As root both run as nobody (setpriv),
// since cvlc refuses root. Also: Play to the first time-changed event in this process, through
// the player's rules and libVLC (median of 9; target <= 150 ms).

#include "bench_timing.h"
#include "media/player_core.h"
#include "media/vlc_player.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

void put(std::string &out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

std::string wav(int ms) {
    const unsigned rate = 8000;
    const unsigned samples = rate * unsigned(ms) / 1000;
    std::string out = "RIFF";
    put(out, 36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, rate, 4);
    put(out, rate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, samples * 2, 4);
    for (unsigned i = 0; i < samples; ++i)
        put(out, unsigned(short(8000 * std::sin(2 * M_PI * 440 * i / rate))) & 0xffff, 2);
    return out;
}

// Wall ms of one run of args to its exit (output discarded); negative when it fails.
double timeRun(const std::vector<std::string> &args, const std::string &home) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = {"HOME=" + home, "PATH=/usr/bin:/bin",
                                           "XDG_RUNTIME_DIR=" + home};
    std::vector<char *> env;
    for (std::string &e : envStrings)
        env.push_back(e.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const double start = nowMs();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double ms = nowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

std::vector<std::string> asUser(std::vector<std::string> args) {
    if (::geteuid() != 0)
        return args;
    std::vector<std::string> out = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                    "--clear-groups", "--"};
    out.insert(out.end(), args.begin(), args.end());
    return out;
}

// Play to the first time-changed event, in this process.
double firstTimeChanged(const QString &file) {
    TVlcPlayer engine;
    TPlayerCore core([&engine] { return &engine; });
    TEngineOptions options;
    options.audioOutput = QStringLiteral("adummy");
    options.video = false;
    core.setEngineOptions(options);
    core.fillList(TMediaKind::Audio, {file});
    // The instance is made before the clock starts: this is the play itself.
    core.playRow(TMediaKind::Audio, 0);
    core.stop();
    QEventLoop loop;
    QElapsedTimer clock;
    double ms = -1;
    QObject::connect(&core, &TPlayerCore::timeChanged, &loop, [&] {
        if (ms < 0)
            ms = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    clock.start();
    core.playRow(TMediaKind::Audio, 0);
    loop.exec();
    core.stop();
    return ms;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool smoke = std::getenv("NORVA_BENCH_SMOKE") != nullptr;
    const int runs = smoke ? 3 : 15;
    const std::string dir = makeTempDir("norva-play-start");
    ::chmod(dir.c_str(), 0777);
    const std::string file = dir + "/curto.wav";
    if (!writeWholeFile(file, wav(300))) {
        std::fprintf(stderr, "play-start: cannot write %s\n", file.c_str());
        return 1;
    }
    ::chmod(file.c_str(), 0644);
    // Long enough for libVLC to report times before the end.
    const std::string longFile = dir + "/longo.wav";
    writeWholeFile(longFile, wav(3000));
    const std::vector<std::string> ours =
        asUser({NORVA_PLAYLIST_EXE, "play", "--aout=adummy", file});
    const std::vector<std::string> peer =
        asUser({"cvlc", "--play-and-exit", "--aout=adummy", "--no-video", file});
    std::vector<double> oursMs, peerMs;
    for (int i = 0; i < runs; ++i) {
        oursMs.push_back(timeRun(ours, dir));
        peerMs.push_back(timeRun(peer, dir));
        if (oursMs.back() < 0 || peerMs.back() < 0) {
            std::fprintf(stderr, "play-start: a run failed (ours %.0f, cvlc %.0f)\n", oursMs.back(),
                         peerMs.back());
            removeTree(dir);
            return 1;
        }
    }
    std::vector<double> firsts;
    for (int i = 0; i < (smoke ? 3 : 9); ++i)
        firsts.push_back(firstTimeChanged(QString::fromStdString(longFile)));
    removeTree(dir);
    const double o = medianOf(oursMs);
    const double p = medianOf(peerMs);
    std::printf("play to first time-changed: %.1f ms (median of %zu; target <= 150)\n",
                medianOf(firsts), firsts.size());
    std::printf("runs: %d alternating, 0.3 s WAV, dummy output%s\n", runs,
                ::geteuid() == 0 ? ", both as nobody" : "");
    std::printf("play-start: ours=%.1f peer=cvlc %.1f ratio=%.2f\n", o, p, o > 0 ? p / o : 0.0);
    return 0;
}
