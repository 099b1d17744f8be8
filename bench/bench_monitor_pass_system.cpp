// The monitor-pass benchmark's dealings with the system: the helper children that fill the
// process table, and the CPU runs of the real program.

#include "bench_monitor_pass.h"
#include "bench_timing.h"
#include "startup_display.h"

#include "core/settings_document.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr double kCpuTarget = 2.0; // % of one core
// The process count the table is held at while a program is measured, the measured program
// included.
constexpr int kCpuProcesses = 500;
// How long the program may take to show its window, counted from just before it is spawned.
constexpr double kWindowTimeoutMs = 60000;
constexpr double kSettleMs = 3000;
// The grace stopChild gets before the program counts as not having ended on its own.
constexpr double kStopGraceMs = 10000;
// How long fillProcessTable waits for each new helper's /proc exe link to name the helper.
constexpr double kExecTimeoutMs = 20000;

// Read calls of pid so far (/proc/<pid>/io syscr): a pass over the process table makes one or
// more per process. < 0 when unreadable.
double readCalls(pid_t pid) {
    // If the io file cannot be opened, or the process is gone, getline fails at once and -1 is
    // returned. strtod parses the text after the 6-character "syscr:" prefix and skips the spaces
    // before the number.
    std::ifstream in("/proc/" + std::to_string(pid) + "/io");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("syscr:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr);
    return -1;
}

bool runsHelper(pid_t pid, const std::filesystem::path &helper) {
    std::error_code ec;
    // With an error code, read_symlink returns an empty path on failure. That never equals helper,
    // so an unreadable link counts as "not yet the helper".
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) == helper;
}

// name labels the printed lines and exe is what gets spawned. Only for ours are settings written
// before the run and checked after it.
struct TCpuProgram {
    const char *name;
    std::string exe;
    std::string title; // of the window that ends the start-up
    bool ours = false;
    bool ativo = false; // ours: the main switch in its settings
};

// cpuMs, wallMs and readCalls are differences across the measured window, and processes is the
// table size at its start. percent example: 150 ms of CPU over 10000 ms of wall gives 1.5; zero
// wall gives 0 rather than a division by zero.
struct TCpuSample {
    double cpuMs = 0;
    double wallMs = 0;
    double readCalls = 0;
    int processes = 0;
    double percent() const { return wallMs > 0 ? cpuMs * 100 / wallMs : 0; }
};

// writeSettings and settingsKept must use the same section and header, or the read-back would not
// find what was written.
const QString kSection = QStringLiteral("ProgSet");
const QString kHeader = QStringLiteral("Settings");

// The program's main settings ("AppPrinc.iniEx" in its settings folder under Documents).
QString settingsFolder(const std::string &dir) {
    // The folder sits under the run's temporary dir, so each run starts from settings it wrote
    // itself.
    return QString::fromStdString(dir) + QStringLiteral("/home/Documents/Norva/Apps/Norva Tools/");
}

// Writes Ativo as asked and three other keys with fixed values; the Intervalo of 1 is what
// settingsKept later expects. measureCpu gives up on the run when save returns false.
bool writeSettings(const std::string &dir, bool ativo) {
    const QString folder = settingsFolder(dir);
    std::error_code ec;
    std::filesystem::create_directories(folder.toStdString(), ec);
    TIniManager doc(folder, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    doc.writeKey(kSection, QStringLiteral("Ativo"), ativo, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("SempreVisivel"), false, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("IntervalAuto"), false, ktBool, kHeader);
    doc.writeKey(kSection, QStringLiteral("Intervalo"), 1, ktInt, kHeader);
    return doc.save(QStringLiteral("Settings principal"));
}

// The settings the program saved when it ended: what it ran with.
bool settingsKept(const std::string &dir, bool ativoArg) {
    // The default "0" makes a missing Intervalo fail the interval == 1 check. True only when Ativo
    // matches the value the run started with and Intervalo reads back as 1.
    TIniManager doc(settingsFolder(dir), QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    const bool ativo =
        doc.readKey(kSection, QStringLiteral("Ativo"), kHeader, QStringLiteral("?"), ktBool)
            .asBool();
    const qint64 interval =
        doc.readKey(kSection, QStringLiteral("Intervalo"), kHeader, QStringLiteral("0"), ktInt)
            .asInt();
    return ativo == ativoArg && interval == 1;
}

std::string lastLines(const std::string &file, std::size_t count) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string out;
    // Starts at the first of the last count lines. For example, 30 lines with count 20 start at
    // index 10, and 5 lines start at 0. Each line is indented with "  | " for the error report; a
    // missing file gives an empty string.
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += "  | " + lines[i] + "\n";
    return out;
}

// One run of program: shown, settled, then its CPU time over seconds. nullopt (reason printed)
// when it failed.
std::optional<TCpuSample> measureCpu(const TCpuProgram &program, const std::string &display,
                                     TWindowWatch &watch, double seconds, double settleMs) {
    // Every return path passes through removeTree at the end, so the log and settings in this dir
    // never outlive the run.
    const std::string dir = makeTempDir("norva-monitor-cpu-");
    const std::string log = dir + "/output.log";
    const std::vector<std::string> env = firstRunEnvironment(dir, display);
    // Holds the reason of the first step that failed. The else-if chain runs each step only when
    // all earlier ones passed, and nullptr means success.
    const char *failure = nullptr;
    TCpuSample sample;
    TChild child;
    if (program.ours && !writeSettings(dir, program.ativo)) {
        failure = "settings could not be written";
    } else {
        // Taken before the spawn, so the window deadline covers the program's start-up too.
        const double start = nowMs();
        child = spawnChild({program.exe}, env, log);
        if (child.pid <= 0) {
            failure = "could not be started";
        } else if (watch.waitShown(child, program.title, start + kWindowTimeoutMs) < 0) {
            failure = "showed no window in time";
        } else if (waitChild(child, settleMs)) {
            failure = "ended while settling";
        } else {
            const double cpuBefore = cpuMs(child.pid);
            const double readsBefore = readCalls(child.pid);
            const double wallBefore = nowMs();
            // Counted at the start of the window, so the sample records the table size the program
            // ran against.
            sample.processes = countProcesses();
            // The measured window is itself a wait, seconds * 1000 ms long; for example, 10 s
            // gives 10000 ms.
            if (waitChild(child, seconds * 1000)) {
                failure = "ended while measured";
            } else {
                const double cpuAfter = cpuMs(child.pid);
                sample.wallMs = nowMs() - wallBefore;
                sample.cpuMs = cpuAfter - cpuBefore;
                sample.readCalls = readCalls(child.pid) - readsBefore;
                // cpuMs and readCalls return negative values when they cannot read, and this check
                // turns them into a failed run.
                if (cpuBefore < 0 || cpuAfter < 0 || readsBefore < 0)
                    failure = "CPU time unreadable";
            }
        }
    }
    // The child is stopped on success and on failure alike. A child that had to be killed only
    // warns. The settings are checked only after a clean stop, because they are the ones the
    // program saved when it ended.
    if (child.pid > 0 && !stopChild(child, kStopGraceMs))
        std::fprintf(stderr,
                     "monitor-pass: warning: %s did not end within %.0f s of SIGTERM; "
                     "killed\n",
                     program.name, kStopGraceMs / 1000);
    else if (!failure && program.ours && !settingsKept(dir, program.ativo))
        failure = "did not keep \"Ativo\" and the 1 s interval it was started with";
    if (failure)
        std::fprintf(stderr, "monitor-pass: %s (%s) %s; its output:\n%s", program.name,
                     program.exe.c_str(), failure, lastLines(log, 20).c_str());
    // Runs before the nullopt return, so a failed run leaves no temporary files either.
    removeTree(dir);
    if (failure)
        return std::nullopt;
    return sample;
}

} // namespace

pid_t spawnTied(std::vector<std::string> args, const std::vector<std::string> &envArg,
                const std::string &log) {
    // args and the env copy are owned, mutable strings, so data() gives the char* that argv and
    // envp need; they stay alive until posix_spawn returns.
    std::vector<char *> argv, envp;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = envArg;
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin is /dev/null. stdout is appended to log, or goes to /dev/null when log is empty.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.empty() ? "/dev/null" : log.c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Ordered after the open of fd 1, so stderr becomes the same log file.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    // posix_spawn does no PATH search, so argv[0] must be a path to the executable.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Failure gives 0 rather than the error code, which is why callers test pid <= 0.
    return rc == 0 ? pid : 0;
}

void endTied(std::vector<pid_t> &pids, std::size_t keep) {
    // Every signal is sent before any wait, so the children die together. Going from the back ends
    // the newest pids and keeps the first keep. Example: 10 pids with keep 7 kill indices 9, 8 and
    // 7, reap them, and resize to 7; keep >= size does nothing.
    for (std::size_t i = pids.size(); i > keep; --i)
        ::kill(pids[i - 1], SIGKILL);
    for (std::size_t i = pids.size(); i > keep; --i)
        ::waitpid(pids[i - 1], nullptr, 0);
    if (pids.size() > keep)
        pids.resize(keep);
}

int countProcesses() {
    int n = 0;
    std::error_code ec;
    // One all-digit /proc entry per process. If /proc cannot be opened, ec is set, the loop does
    // not run and the result is 0.
    for (const auto &e : std::filesystem::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        n += !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
    }
    return n;
}

bool fillProcessTable(int total, std::vector<pid_t> &sleepers) {
    std::error_code ec;
    // Canonical, so it can be compared with the resolved /proc/<pid>/exe links in runsHelper.
    const std::filesystem::path helper = std::filesystem::canonical(MONITOR_PASS_HELPER_EXE, ec);
    const std::vector<std::string> env = cleanEnvironment({});
    const std::string parent = std::to_string(::getpid());
    // Others may end meanwhile: a few rounds.
    for (int round = 0; round < 3; ++round) {
        // Recounted each round, because other processes may have ended since the last spawns.
        const int missing = total - countProcesses();
        if (missing <= 0)
            return true;
        // Only this round's spawns are waited on below.
        const std::size_t first = sleepers.size();
        for (int i = 0; i < missing; ++i) {
            const pid_t pid =
                spawnTied({MONITOR_PASS_HELPER_EXE, "--parent", parent, "--sleep"}, env);
            // The helpers already spawned stay in sleepers, so the caller can still end them.
            if (pid <= 0)
                return false;
            sleepers.push_back(pid);
        }
        // Until each runs the helper: a table read earlier would see half-started copies of us.
        const double until = nowMs() + kExecTimeoutMs;
        for (std::size_t i = first; i < sleepers.size(); ++i)
            while (!runsHelper(sleepers[i], helper))
                if (nowMs() > until)
                    return false;
                else
                    ::usleep(1000);
    }
    // After three rounds, the table count alone decides.
    return countProcesses() >= total;
}

bool holdProcessTable(int total, std::vector<pid_t> &sleepers) {
    // Either fills up to total or trims back to it.
    const int excess = countProcesses() - total;
    if (excess <= 0)
        return fillProcessTable(total, sleepers);
    // Ends the newest excess sleepers. If there are fewer sleepers than the excess, all of them
    // end, the table stays above total, and true is still returned. Example: total 499, 505 in the
    // table and 10 sleepers keep 4.
    endTied(sleepers, sleepers.size() - std::min(sleepers.size(), std::size_t(excess)));
    return true;
}

bool runCpuPart(const TMonitorBenchOptions &options, const std::string &display,
                const std::string &windowsNote, std::vector<pid_t> &sleepers,
                const std::function<bool()> &dropWindows, bool &targetMet) {
    // Reset first, so every early false return leaves targetMet false.
    targetMet = false;
    TWindowWatch watch(display);
    if (!watch.usable()) {
        std::fprintf(stderr, "monitor-pass: cannot read the windows of %s\n", display.c_str());
        return false;
    }
    const std::string withWindows = "ours, \"Ativo\" on, + " + windowsNote;
    // The short run keeps the target's run and the peer.
    struct TRun {
        TCpuProgram program;
        bool inSmoke;
        std::optional<TCpuSample> sample;
    } runs[] = {
        {{withWindows.c_str(), NORVA_TOOLS_EXE, "Norva Tools", true, true}, false, {}},
        {{"ours, \"Ativo\" on", NORVA_TOOLS_EXE, "Norva Tools", true, true}, true, {}},
        {{"ours, \"Ativo\" off", NORVA_TOOLS_EXE, "Norva Tools", true, false}, false, {}},
        {{"hello-world", HELLO_WINDOW_EXE, "Hello", false, false}, true, {}},
    };
    // The target and the peer are both inSmoke. Every run either is sampled or makes the function
    // return false, so the dereferences of their samples below always find a value.
    TRun &target = runs[1], &peer = runs[3];
    for (TRun &run : runs) {
        // Checked before the smoke skip: the windows of the first run are dropped just before the
        // target run, in either mode.
        if (&run == &target && !dropWindows())
            return false;
        if (options.smoke && !run.inSmoke)
            continue;
        // The program under test is the 500th.
        if (!holdProcessTable(kCpuProcesses - 1, sleepers)) {
            std::fprintf(stderr, "monitor-pass: could not hold the process table at %d\n",
                         kCpuProcesses);
            return false;
        }
        run.sample = measureCpu(run.program, display, watch, options.cpuSeconds, kSettleMs);
        // One failed run abandons the whole part.
        if (!run.sample)
            return false;
    }
    const bool met = target.sample->percent() < kCpuTarget;
    // A few seconds at 10 ms ticks on a shared machine judge nothing: a short run only shows.
    targetMet = met || options.smoke;
    std::printf("monitor-cpu: interval 1 s, CPU time (utime+stime) over %g s after a %g s "
                "settle\n",
                options.cpuSeconds, kSettleMs / 1000);
    for (const TRun &run : runs) {
        if (!run.sample)
            continue;
        const TCpuSample &s = *run.sample;
        // The read-call rate is readCalls * 1000 / wallMs; for example, 3000 reads over 10000 ms
        // gives 300/s. Only the target's line gets the verdict suffix.
        std::printf("  %-58s %4d processes: %6.0f ms in %.1f s = %5.2f%% of one core, "
                    "%6.0f read calls/s%s\n",
                    (std::string(run.program.name) + ":").c_str(), s.processes, s.cpuMs,
                    s.wallMs / 1000, s.percent(), s.readCalls * 1000 / s.wallMs,
                    &run != &target ? ""
                    : met           ? " (target < 2%): OK"
                    : options.smoke ? " (target < 2%): TOO MUCH (not judged in a short run)"
                                    : " (target < 2%): TOO MUCH");
    }
    std::printf("monitor-cpu: ours=%.2f%% peer=hello-world %.2f%%\n", target.sample->percent(),
                peer.sample->percent());
    return true;
}
