// rename: "norva-rename apply --dir D --mask 'f*.dat' --prefix g --no-separator" on 100,000 empty
// files f000000.dat... in one folder on tmpfs, against "mmv -m -p 'f*.dat' 'gf#1.dat'" (it too
// plans the whole batch, refuses collisions and existing targets before touching anything and
// never overwrites, in one process). The folder is rebuilt untimed before every run; the two
// commands alternate; the figure is the median wall time. rename-floor: a bare readdir +
// renameat2 loop over the same folder, in this process.

#include "bench_timing.h"
#include "settings_corpus.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// posix_spawnp passes this environment to the child, including the XDG_DATA_HOME that main sets.
extern char **environ;

namespace {

// Uses /dev/shm when it is a writable directory. Otherwise it uses TMPDIR when that is set and not
// empty, and /tmp as the last choice.
std::string tmpfsBase() {
    struct stat st;
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    const char *t = std::getenv("TMPDIR");
    return t && *t ? t : "/tmp";
}

// Recreates the folder with count empty files named f000000.dat and up; six digits cover 100,000
// names (the last is f099999.dat). O_EXCL and the ignored open failures mean a missing file only
// shows up later, as a wrong renamedCount.
void rebuild(const std::string &dir, int count) {
    removeTree(dir);
    ::mkdir(dir.c_str(), 0755);
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "/f%06d.dat", i);
        const int fd = ::open((dir + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
}

// Files named g*.dat in dir (the result of a run).
int renamedCount(const std::string &dir) {
    // Counts every entry whose name starts with 'g'. Files left unrenamed or extra g-files both
    // make this differ from count.
    int n = 0;
    if (DIR *d = ::opendir(dir.c_str())) {
        while (const dirent *e = ::readdir(d))
            n += e->d_name[0] == 'g';
        ::closedir(d);
    }
    return n;
}

// The time runs from just before the spawn to the reaping of the child, so process start and exit
// are included. Stdout goes to /dev/null, stderr is kept, and the child starts in cwd. Spawn
// failure, wait failure, nonzero exit or death by a signal all return -1.
double spawnIn(const std::string &cwd, std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const double start = nowMs();
    pid_t pid = 0;
    // posix_spawnp searches PATH for argv[0], so a missing mmv gives -1 here.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    const double elapsed = nowMs() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

// The whole listing is read before any rename, so renaming cannot disturb the readdir walk.
// RENAME_NOREPLACE fails instead of overwriting, keeping the same no-overwrite rule as both
// commands. closedir also closes fd, which fdopendir took over.
double floorRun(const std::string &dir) {
    const double start = nowMs();
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = ::fdopendir(fd);
    std::vector<std::string> names;
    while (const dirent *e = ::readdir(d))
        if (e->d_name[0] == 'f')
            names.emplace_back(e->d_name);
    for (const std::string &n : names)
        if (::renameat2(fd, n.c_str(), fd, ("g" + n).c_str(), RENAME_NOREPLACE) != 0)
            return -1;
    ::closedir(d);
    return nowMs() - start;
}

} // namespace

int main() {
    const bool smoke = benchSmoke();
    const int count = smoke ? 2000 : 100000;
    const int runs = smoke ? 1 : 7;
    // The pid in the name keeps simultaneous runs apart.
    const std::string root = tmpfsBase() + "/norva-bench-rename-" + std::to_string(::getpid());
    ::mkdir(root.c_str(), 0700);
    const std::string dir = root + "/d";
    const std::string log = root + "/journal";
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    std::printf("%d empty files in %s; %d runs each, alternating\n", count, root.c_str(), runs);

    std::vector<double> ours, peer, floors;
    bool failed = false;
    bool peerMissing = false;
    for (int i = 0; i < runs && !failed; ++i) {
        // Every command starts from a freshly rebuilt folder, and the rebuild is not timed.
        rebuild(dir, count);
        const double a = spawnIn(dir, {NORVA_RENAME_EXE, "apply", "--dir", dir, "--mask", "f*.dat",
                                       "--prefix", "g", "--no-separator", "--log", log});
        failed = a < 0 || renamedCount(dir) != count;
        ours.push_back(a);
        ::unlink(log.c_str());

        rebuild(dir, count);
        // In mmv, #1 stands for the text matched by the first wildcard. So f000042.dat becomes
        // gf000042.dat, the same name that ours produces with prefix g and no separator.
        const double b = spawnIn(dir, {"mmv", "-m", "-p", "f*.dat", "gf#1.dat"});
        // Any failing mmv run counts as missing rather than failed, and its -1 still goes into
        // peer.
        if (b < 0)
            peerMissing = true;
        else if (renamedCount(dir) != count)
            failed = true;
        peer.push_back(b);

        rebuild(dir, count);
        const double f = floorRun(dir);
        failed = failed || f < 0 || renamedCount(dir) != count;
        floors.push_back(f);
    }
    removeTree(root);
    if (failed) {
        std::fprintf(stderr, "rename: a run failed or left the wrong names\n");
        return 1;
    }
    const double oursMs = medianOf(ours), floorMs = medianOf(floors);
    std::printf("rename-floor: %.1f ms (readdir + renameat2); ours is %.2fx the floor\n", floorMs,
                oursMs / floorMs);
    if (peerMissing) {
        std::printf("rename: ours=%.1fms peer=mmv missing (apt-get install mmv)\n", oursMs);
        // A missing mmv is tolerated only in the smoke run.
        return smoke ? 0 : 1;
    }
    const double peerMs = medianOf(peer);
    // A ratio above 1 means ours took less wall time than mmv.
    std::printf("rename: ours=%.1fms peer=mmv %.1fms ratio=%.2f\n", oursMs, peerMs,
                peerMs / oursMs);
    return 0;
}
