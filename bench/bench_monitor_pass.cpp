// monitor-pass: one pass of the memory monitor's main list over 100 windows and 1,000
// processes, median wall time (target at most 100 ms), and the program's CPU use while it
// monitors at a one-second interval (target under 2% of one core).
// The 100 windows come in two shapes: 20 programs with 5 windows each, and 100 programs with
// one window each (every window its own list entry and grid row, the list's costly case). Every
// program has 2 children.
//  1. Over in-memory tables of 1,000 processes; each table read moves the programs' memory, so
//     every pass rewrites the grid cells.
//  2. Over the system's own tables: the programs as real processes (hard links of the helper
//     program, so each has its own executable path) showing their windows on a private Xvfb
//     with openbox, and sleeping helpers until the process table holds 1,000.
// The list is filled as at start-up; each pass then runs as the timer starts it (startPass,
// from the event loop) and is timed to its passFinished. Passes are timed with the main list
// open to new programs and frozen as it is after start-up.
//  3. CPU: norva-tools with "Ativo" on and an interval of 1 s (fresh HOME holding its
//     AppPrinc.iniEx), its utime+stime over a window of steady running, with 500 processes
//     present (its read calls, from /proc/<pid>/io, show the table reads going on); once with the
//     100 one-window programs still showing, then without them, against itself with "Ativo" off and
//     the Qt hello-world window.
// Options: --smoke (or NORVA_BENCH_SMOKE): 5 passes of each kind, and only the CPU runs of ours
// without the windows and of the peer, 5 s each; --rounds N (default 51); --cpu-seconds S
// (default 30). Exits 1 when a part fails or a target is missed (the CPU target not in a smoke
// run: its 5 s window at 10 ms ticks is too coarse to judge).

#include "bench_monitor_pass.h"
#include "bench_timing.h"
#include "startup_display.h"

#include "process/mem_proc_common.h"
#include "process/mem_proc_man.h"
#include "process/proc_grid_model.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

using namespace norva::platform;

namespace {

constexpr double kTargetMs = 100;
constexpr int kWindows = 100;
constexpr int kChildrenPerProgram = 2;
constexpr int kProcesses = 1000;
constexpr int kCpuProcesses = 500;
constexpr double kPassTimeoutMs = 10000;
constexpr double kWindowsTimeoutMs = 30000;

struct TShape {
    int programs;
    int windowsPerProgram;
};
constexpr TShape kShapes[] = {{20, 5}, {100, 1}};

std::string shapeName(const TShape &shape) {
    return std::to_string(shape.programs) + " programs x " +
           std::to_string(shape.windowsPerProgram) +
           (shape.windowsPerProgram == 1 ? " window" : " windows");
}

std::string programName(int program) {
    char name[32];
    std::snprintf(name, sizeof name, "programa-%03d", program + 1);
    return name;
}

std::string windowPrefix(int program) {
    return "Documento - Programa " + std::to_string(program + 1);
}

// ---- in-memory tables ---------------------------------------------------------------------

constexpr long kFirstProgramPid = 2000;

class TableProcesses final : public IProcesses {
public:
    std::vector<TProcessEntry> table;
    int programs = 0;
    bool snapshot(bool, std::vector<TProcessEntry> &out) override {
        // The programs' memory moves a page each read, as a busy desktop's does.
        for (TProcessEntry &e : table)
            if (e.pid >= kFirstProgramPid && e.pid < kFirstProgramPid + programs)
                e.residentBytes += 4096;
        out = table;
        return true;
    }
    std::optional<std::int64_t> residentMemory(long) override { return std::nullopt; }
    std::optional<TPhysicalMemory> physicalMemory() override { return std::nullopt; }
    std::optional<std::string> executablePath(long, int *) override { return std::nullopt; }
    TTerminateResult terminate(long, std::uint64_t) override { return TTerminateResult::Refused; }
    void trimOwnMemory() override {}
};

class TableDesktop final : public TDesktopWindows {
public:
    std::vector<TDesktopWindow> windows;
    bool hasDisplay() const override { return true; }
    std::vector<TDesktopWindow> topLevelWindows() override { return windows; }
    std::optional<TScreenPoint> pointerPosition() override { return std::nullopt; }
    TWindowHandle windowAt(TScreenPoint) override { return kNoWindow; }
    bool isWindow(TWindowHandle) override { return true; }
    std::optional<std::string> windowTitle(TWindowHandle) override { return std::nullopt; }
    long windowPid(TWindowHandle) override { return 0; }
    bool closeWindow(TWindowHandle) override { return false; }
    bool minimizeWindow(TWindowHandle) override { return false; }
    bool restoreWindow(TWindowHandle) override { return false; }
    bool activateWindow(TWindowHandle) override { return false; }
    std::optional<std::uint64_t> idleMilliseconds() override { return std::nullopt; }
    std::optional<TKeyStates> keysDown() override { return std::nullopt; }
};

void fillTables(const TShape &shape, TableProcesses &procs, TableDesktop &desk) {
    constexpr std::int64_t MiB = 1024 * 1024;
    procs.programs = shape.programs;
    procs.table.push_back({1, 0, "init", "/sbin/init", 1, 8 * MiB, false});
    for (int p = 0; p < shape.programs; ++p) {
        const std::string name = programName(p), folder = "/opt/" + name + "/";
        procs.table.push_back(
            {kFirstProgramPid + p, 1, name, folder + name, 1, (40 + p) * MiB, false});
        for (int c = 0; c < kChildrenPerProgram; ++c)
            procs.table.push_back({3000 + p * kChildrenPerProgram + c, kFirstProgramPid + p,
                                   "auxiliar", folder + "auxiliar", 1, (5 + c) * MiB, false});
    }
    // The rest: services with paths and kernel threads without.
    for (int i = 0; int(procs.table.size()) < kProcesses; ++i) {
        const bool kernel = i % 4 == 0;
        const std::string name = (kernel ? "kworker/" : "servico-") + std::to_string(i);
        procs.table.push_back({5000 + i, kernel ? 2 : 1, name,
                               kernel ? std::string() : "/usr/lib/servicos/" + name, 1,
                               kernel ? 0 : (1 + i % 30) * MiB, kernel});
    }
    // Topmost first, the programs' windows interleaved as a desktop stacks them.
    for (int w = 0; w < shape.windowsPerProgram; ++w)
        for (int p = 0; p < shape.programs; ++p)
            desk.windows.push_back({static_cast<TWindowHandle>(0x400000 + w * 256 + p),
                                    windowPrefix(p) + " " + std::to_string(w + 1),
                                    kFirstProgramPid + p, "normal", false});
}

// ---- the passes ---------------------------------------------------------------------------

struct TPassTimes {
    double fillMs = 0;
    std::vector<double> open, frozen;
    std::vector<double> processRead, windowRead; // the system's tables alone
    int entries = 0;
    std::size_t windows = 0;
    int rows = 0;
};

// The main list filled as the monitor page fills it at start-up.
double startupFill(TMemProcessCommon &common, TMemProcMan &list, TProcGridModel &grid) {
    const double start = nowMs();
    list.zera();
    common.setMemTotal(0);
    list.setMemAcu(-1);
    list.setMemByPid(-1);
    if (!common.getWindowsList(list))
        return -1;
    grid.beginUpdate();
    for (int i = 0; i < list.count(); ++i)
        if (list.findByProcPid(list.procs()[i]->m_processPid) >= 0)
            list.addInGrid();
    grid.endUpdate();
    return nowMs() - start;
}

// One pass as the main timer starts it, to its end; < 0 when it did not end in time.
double onePass(TMemProcMan &list) {
    QEventLoop loop;
    bool done = false;
    QObject::connect(&list, &TMemProcMan::passFinished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(int(kPassTimeoutMs), &loop, &QEventLoop::quit);
    const double start = nowMs();
    if (!list.startPass())
        return -1;
    loop.exec();
    const double elapsed = nowMs() - start;
    // The finished pass object is deleted later: let that happen outside the next timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done ? elapsed : -1;
}

bool runPasses(IProcesses &procs, TDesktopWindows &desk, int rounds, TPassTimes &out) {
    TMemProcessCommon common(procs, desk);
    TProcGridModel grid;
    TMemProcMan list(&grid, &common);
    common.mainList = &list;
    list.setAtivo(true);
    list.setIsMain(true);
    out.fillMs = startupFill(common, list, grid);
    if (out.fillMs < 0)
        return false;
    out.entries = list.count();
    out.windows = 0;
    for (const auto &w : common.tables().windows())
        out.windows += !w.title.empty();
    for (bool frozen : {false, true}) {
        list.setBlocked(frozen);
        std::vector<double> &times = frozen ? out.frozen : out.open;
        if (onePass(list) < 0) // warm-up
            return false;
        for (int r = 0; r < rounds; ++r) {
            const double ms = onePass(list);
            if (ms < 0)
                return false;
            times.push_back(ms);
        }
    }
    out.rows = grid.gridRowCount();
    return true;
}

// The two table reads a pass makes, timed alone.
void timeTableReads(IProcesses &procs, TDesktopWindows &desk, int rounds, TPassTimes &out) {
    std::vector<TProcessEntry> table;
    for (int r = 0; r < rounds; ++r) {
        double start = nowMs();
        procs.snapshot(true, table);
        out.processRead.push_back(nowMs() - start);
        start = nowMs();
        desk.topLevelWindows();
        out.windowRead.push_back(nowMs() - start);
    }
}

// Prints one run's figures; false when a median is over the target.
bool report(const std::string &side, const TPassTimes &times, std::size_t processes, int rounds) {
    std::printf("monitor-pass (%s): %zu windows, %zu processes, %d list entries, %d grid rows; "
                "start-up fill %.3f ms\n",
                side.c_str(), times.windows, processes, times.entries, times.rows - 2,
                times.fillMs);
    bool met = true;
    for (bool frozen : {false, true}) {
        std::vector<double> t = frozen ? times.frozen : times.open;
        std::sort(t.begin(), t.end());
        const double median = medianOf(t);
        std::printf("  %-38s median %8.3f ms per pass (min %.3f, max %.3f) over %d passes "
                    "(target <= %.0f ms): %s\n",
                    frozen ? "main list frozen as after start-up:"
                           : "main list open to new programs:",
                    median, t.front(), t.back(), rounds, kTargetMs,
                    median <= kTargetMs ? "OK" : "TOO SLOW");
        met = met && median <= kTargetMs;
    }
    if (!times.processRead.empty())
        std::printf("  %-38s median %8.3f ms process table (with paths), %.3f ms window table\n",
                    "the table reads alone:", medianOf(times.processRead),
                    medianOf(times.windowRead));
    return met;
}

// ---- the system's tables ------------------------------------------------------------------

// The programs of one shape, showing their windows on a display.
class TShownPrograms {
public:
    TShownPrograms(const std::string &workDir, const std::string &display)
        : m_dir(workDir + "/programs"), m_display(display) {}
    ~TShownPrograms() { end(); }

    // Starts them and waits until the window table lists all their windows.
    bool show(const TShape &shape, TDesktopWindows &desk) {
        const std::vector<std::string> env = cleanEnvironment({"DISPLAY=" + m_display});
        const std::string parent = std::to_string(::getpid());
        std::set<long> pids;
        for (int p = 0; p < shape.programs; ++p) {
            std::string path;
            if (!placeProgram(p, path)) {
                std::fprintf(stderr, "monitor-pass: could not place %s in %s\n",
                             programName(p).c_str(), m_dir.c_str());
                return false;
            }
            const pid_t pid = spawnTied(
                {path, "--parent", parent, "--windows", std::to_string(shape.windowsPerProgram),
                 "--title", windowPrefix(p), "--children", std::to_string(kChildrenPerProgram)},
                env, m_dir + "/programs.log");
            if (pid <= 0) {
                std::fprintf(stderr, "monitor-pass: could not start %s\n", path.c_str());
                return false;
            }
            m_pids.push_back(pid);
            pids.insert(pid);
        }
        const int wanted = shape.programs * shape.windowsPerProgram;
        const double until = nowMs() + kWindowsTimeoutMs;
        int shown = 0;
        while ((shown = titledWindowsOf(desk, pids)) < wanted && nowMs() < until)
            ::usleep(20000);
        if (shown < wanted)
            std::fprintf(stderr, "monitor-pass: %d of %d windows shown on %s\n", shown, wanted,
                         m_display.c_str());
        return shown >= wanted;
    }
    // Ends the programs with their windows and children, and reaps all of them (the children
    // come to us, the subreaper), so that a count of the table right after is exact.
    void end() {
        std::vector<pid_t> children = childrenOf(m_pids);
        endTied(m_pids);
        const double until = nowMs() + kPassTimeoutMs;
        for (pid_t child : children) {
            ::kill(child, SIGKILL); // not yet reaped by anyone: still ours to signal
            while (::waitpid(child, nullptr, WNOHANG) != child && nowMs() < until)
                ::usleep(1000); // until it has been handed to us
        }
    }

private:
    // A hard link of the helper (a copy across file systems): an executable path of its own.
    bool placeProgram(int program, std::string &path) {
        const std::string folder = m_dir + "/" + programName(program);
        path = folder + "/" + programName(program);
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            return true;
        std::filesystem::create_directories(folder, ec);
        return ::link(MONITOR_PASS_HELPER_EXE, path.c_str()) == 0 ||
               std::filesystem::copy_file(MONITOR_PASS_HELPER_EXE, path, ec);
    }

    static std::vector<pid_t> childrenOf(const std::vector<pid_t> &parentsArg) {
        const std::set<long> parents(parentsArg.begin(), parentsArg.end());
        std::vector<pid_t> children;
        std::error_code ec;
        for (const auto &e : std::filesystem::directory_iterator("/proc", ec)) {
            const std::string name = e.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::ifstream in(e.path() / "stat");
            std::string stat((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            const std::size_t close = stat.rfind(')');
            char state = 0;
            long parent = 0;
            if (close != std::string::npos &&
                std::sscanf(stat.c_str() + close + 1, " %c %ld", &state, &parent) == 2 &&
                parents.count(parent) > 0)
                children.push_back(static_cast<pid_t>(std::stol(name)));
        }
        return children;
    }

    static int titledWindowsOf(TDesktopWindows &desk, const std::set<long> &pids) {
        int n = 0;
        for (const auto &w : desk.topLevelWindows())
            n += !w.title.empty() && pids.count(w.pid) > 0;
        return n;
    }

    std::string m_dir;
    std::string m_display;
    std::vector<pid_t> m_pids;
};

// The passes of each shape over the system's tables, then the CPU runs on the same display.
// Prints the figures; false when a part failed. met: every target met.
bool systemPart(const TMonitorBenchOptions &options, bool &met) {
    const std::string work = makeTempDir("norva-monitor-pass-");
    bool ok = true;
    std::vector<pid_t> sleepers;
    {
        TPrivateDisplay display;
        std::string error;
        if (!display.start(work, error)) {
            std::fprintf(stderr, "monitor-pass: %s\n", error.c_str());
            return false; // the work folder is kept for its logs
        }
        auto desktop = openDesktopWindows(display.name().c_str());
        TShownPrograms programs(work, display.name());
        for (const TShape &shape : kShapes) {
            programs.end();
            ok = desktop->hasDisplay() && programs.show(shape, *desktop);
            // A few over, as other processes come and go.
            if (ok && !holdProcessTable(kProcesses + 10, sleepers)) {
                std::fprintf(stderr, "monitor-pass: could not fill the process table to %d\n",
                             kProcesses);
                ok = false;
            }
            if (!ok)
                break;
            std::vector<TProcessEntry> table;
            systemProcesses().snapshot(false, table);
            TPassTimes times;
            if (!runPasses(systemProcesses(), *desktop, options.rounds, times)) {
                std::fprintf(stderr, "monitor-pass: a pass over the system's tables failed\n");
                ok = false;
                break;
            }
            timeTableReads(systemProcesses(), *desktop, options.rounds, times);
            met =
                report("system tables, " + shapeName(shape), times, table.size(), options.rounds) &&
                met;
            std::fflush(stdout);
            if (times.entries < shape.programs || times.windows < std::size_t(kWindows) ||
                table.size() < std::size_t(kProcesses)) {
                std::fprintf(stderr,
                             "monitor-pass: expected at least %d entries, %d windows and "
                             "%d processes\n",
                             shape.programs, kWindows, kProcesses);
                ok = false;
                break;
            }
        }
        if (ok) {
            bool cpuMet = false;
            const std::string note = std::to_string(kWindows) + " windows of " +
                                     shapeName(kShapes[std::size(kShapes) - 1]);
            ok = runCpuPart(
                options, display.name(), note, sleepers,
                [&] {
                    programs.end();
                    return true;
                },
                cpuMet);
            met = met && cpuMet;
        }
        programs.end();
        endTied(sleepers);
    }
    removeTree(work);
    return ok;
}

bool parseArgs(int argc, char **argv, TMonitorBenchOptions &options) {
    options.smoke = std::getenv("NORVA_BENCH_SMOKE") != nullptr;
    bool rounds = false, cpu = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) {
            options.smoke = true;
        } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            options.rounds = std::max(1, std::atoi(argv[++i]));
            rounds = true;
        } else if (std::strcmp(argv[i], "--cpu-seconds") == 0 && i + 1 < argc) {
            options.cpuSeconds = std::max(1.0, std::atof(argv[++i]));
            cpu = true;
        } else {
            return false;
        }
    }
    if (options.smoke && !rounds)
        options.rounds = 5;
    if (options.smoke && !cpu)
        options.cpuSeconds = 5;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    TMonitorBenchOptions options;
    if (!parseArgs(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s [--smoke] [--rounds N] [--cpu-seconds S]\n", argv[0]);
        return 2;
    }
    killChildrenOnSignals();
    // Output piped into a reader that ended (| head) must not end us before the display and the
    // children are stopped.
    ::signal(SIGPIPE, SIG_IGN);
    // The window programs' children come to us when their parents end, to be reaped.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    QCoreApplication app(argc, argv);
    qRegisterMetaType<TPassFigures>();

    bool met = true;
    for (const TShape &shape : kShapes) {
        TableProcesses procs;
        TableDesktop desk;
        fillTables(shape, procs, desk);
        TPassTimes times;
        if (!runPasses(procs, desk, options.rounds, times)) {
            std::fprintf(stderr, "monitor-pass: a pass over the in-memory tables failed\n");
            return 1;
        }
        met = report("in-memory tables, " + shapeName(shape), times, procs.table.size(),
                     options.rounds) &&
              met;
        if (times.entries != shape.programs || times.windows != std::size_t(kWindows)) {
            std::fprintf(stderr, "monitor-pass: expected %d entries over %d windows\n",
                         shape.programs, kWindows);
            return 1;
        }
    }
    std::fflush(stdout);
    const bool ran = systemPart(options, met);
    return ran && met ? 0 : 1;
}
