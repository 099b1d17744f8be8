// startup: wall time from exec to the first shown main window of norva-tools against a Qt
// hello-world window, started alternately, each start with fresh HOME and XDG folders (so every
// start of ours is a first run), under a private Xvfb with openbox. For each start also the
// resident memory 2 s after the window shows, and the CPU time used over the next 5 s of idling.
// Medians over the rounds (default 10; --smoke or NORVA_BENCH_SMOKE: 2; --rounds N).
// Our timed starts run with NORVA_STARTUP_PROFILE=1: the program writes its steps to stderr only
// after its first paint, when the window is already shown, so the figure is not distorted; the
// five costliest steps (medians) are printed before the last line.

#include "bench_timing.h"
#include "startup_display.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kWindowTimeoutMs = 60000;
constexpr double kSettleMs = 2000;
constexpr double kIdleMs = 5000;
constexpr double kStopGraceMs = 10000;

struct TProgram {
    const char *name;
    std::string exe;
    std::string title;     // of the window that ends the start-up
    bool profiled = false; // writes its start-up steps under NORVA_STARTUP_PROFILE=1
};

struct TStep {
    std::string name;
    double ms = 0;
};

struct TSample {
    double startupMs = 0;
    double rssMb = 0;
    double cpuMs = 0;
    double wakeups = 0;
    std::vector<TStep> steps; // of its start-up profile; the last one is "total"
};

// The lines "startup-profile: <name> <ms> ms" the program wrote, in order.
std::vector<TStep> profileSteps(const std::string &file) {
    static const std::string prefix = "startup-profile: ";
    std::ifstream in(file);
    std::vector<TStep> steps;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(prefix, 0) != 0)
            continue;
        std::istringstream fields(line.substr(prefix.size()));
        TStep step;
        std::string unit;
        if (fields >> step.name >> step.ms >> unit && unit == "ms")
            steps.push_back(step);
    }
    return steps;
}

// "name=12.3ms ..." for the count steps with the highest medians over the runs, then the median
// of the profile's total.
std::string costliestSteps(const std::vector<TSample> &runs, std::size_t count) {
    std::map<std::string, std::vector<double>> byName;
    for (const TSample &s : runs)
        for (const TStep &step : s.steps)
            byName[step.name].push_back(step.ms);
    const auto total = byName.find("total");
    if (total == byName.end())
        return {};
    const double totalMs = medianOf(total->second);
    byName.erase(total);
    std::vector<TStep> medians;
    for (const auto &[name, values] : byName)
        medians.push_back({name, medianOf(values)});
    std::sort(medians.begin(), medians.end(),
              [](const TStep &a, const TStep &b) { return a.ms > b.ms; });
    std::string out;
    char buf[160];
    for (std::size_t i = 0; i < medians.size() && i < count; ++i) {
        std::snprintf(buf, sizeof buf, "%s=%.1fms ", medians[i].name.c_str(), medians[i].ms);
        out += buf;
    }
    std::snprintf(buf, sizeof buf, "(profile total %.1fms, main to first paint)", totalMs);
    return out + buf;
}

// Resident memory from /proc/<pid>/status, in MB (MiB); < 0 when unreadable.
double rssMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return -1;
}

// Times any thread of pid went to sleep of its own accord: a timer firing every second costs
// about one per second. < 0 when unreadable.
double wakeups(pid_t pid) {
    std::error_code ec;
    double sum = -1;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "status");
        for (std::string line; std::getline(in, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                sum = std::max(sum, 0.0) + std::strtod(line.c_str() + 24, nullptr);
    }
    return sum;
}

std::string lastLines(const std::string &file, std::size_t count) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string out;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += "  | " + lines[i] + "\n";
    return out;
}

void warnAboutEnd(const TProgram &program, int status) {
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGTERM)
        std::fprintf(stderr, "startup: warning: %s ended by signal %d after SIGTERM\n",
                     program.name, WTERMSIG(status));
}

// One start of program; with idle also its idle memory and CPU. nullopt (reason printed) when
// the window did not show or the program ended early.
std::optional<TSample> runOnce(const TProgram &program, const std::string &display,
                               TWindowWatch &watch, bool idle) {
    const std::string dir = makeTempDir("norva-startup-");
    const std::string log = dir + "/output.log";
    std::vector<std::string> env = firstRunEnvironment(dir, display);
    env.erase(std::remove_if(
                  env.begin(), env.end(),
                  [](const std::string &e) { return e.rfind("NORVA_STARTUP_PROFILE=", 0) == 0; }),
              env.end());
    if (program.profiled && idle)
        env.push_back("NORVA_STARTUP_PROFILE=1");
    TSample sample;
    const char *failure = nullptr;

    const double start = nowMs();
    TChild child = spawnChild({program.exe}, env, log);
    if (child.pid <= 0) {
        failure = "could not be started";
    } else if (const double shown = watch.waitShown(child, program.title, start + kWindowTimeoutMs);
               shown < 0) {
        failure = child.pid > 0 && !waitChild(child, 0) ? "showed no window in time"
                                                        : "ended before its window showed";
    } else {
        sample.startupMs = shown - start;
        if (idle) {
            const double cpuBefore = waitChild(child, kSettleMs) ? -1 : cpuMs(child.pid);
            sample.rssMb = rssMb(child.pid);
            const double wakeupsBefore = wakeups(child.pid);
            const double cpuAfter = waitChild(child, kIdleMs) ? -1 : cpuMs(child.pid);
            sample.cpuMs = cpuAfter - cpuBefore;
            // A thread that ended meanwhile takes its count along: never below zero.
            sample.wakeups = std::max(0.0, wakeups(child.pid) - wakeupsBefore);
            if (cpuBefore < 0 || cpuAfter < 0 || sample.rssMb < 0)
                failure = "ended while idle";
        }
    }
    int status = 0;
    if (child.pid > 0 && !stopChild(child, kStopGraceMs, &status))
        std::fprintf(stderr, "startup: warning: %s did not end within %.0f s of SIGTERM; killed\n",
                     program.name, kStopGraceMs / 1000);
    else if (!failure)
        warnAboutEnd(program, status);
    if (failure)
        std::fprintf(stderr, "startup: %s (%s, window \"%s\") %s; its output:\n%s", program.name,
                     program.exe.c_str(), program.title.c_str(), failure,
                     lastLines(log, 20).c_str());
    else if (program.profiled && idle)
        sample.steps = profileSteps(log);
    removeTree(dir);
    if (failure)
        return std::nullopt;
    return sample;
}

int roundsFromArgs(int argc, char **argv) {
    int rounds = std::getenv("NORVA_BENCH_SMOKE") ? 2 : 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0)
            rounds = 2;
        else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else
            return -1;
    }
    return rounds;
}

} // namespace

int main(int argc, char **argv) {
    const int rounds = roundsFromArgs(argc, argv);
    if (rounds < 0) {
        std::fprintf(stderr, "usage: %s [--smoke | --rounds N]\n", argv[0]);
        return 2;
    }
    killChildrenOnSignals();
    const std::string work = makeTempDir("norva-startup-display-");
    int status = 0;
    {
        TPrivateDisplay display;
        std::string error;
        if (!display.start(work, error)) {
            std::fprintf(stderr, "startup: %s\n", error.c_str());
            return 1; // the work folder is kept for its logs
        }
        TWindowWatch watch(display.name());
        if (!watch.usable()) {
            std::fprintf(stderr, "startup: cannot read the windows of %s\n",
                         display.name().c_str());
            return 1;
        }
        const TProgram peer{"hello-world", HELLO_WINDOW_EXE, "Hello"};
        const TProgram ours{"ours", NORVA_TOOLS_EXE, "Norva Tools", true};
        std::vector<TSample> peerRuns, ourRuns;
        // One unmeasured start each first, so that both are timed with warm caches.
        bool ok = runOnce(peer, display.name(), watch, false) &&
                  runOnce(ours, display.name(), watch, false);
        for (int r = 0; ok && r < rounds; ++r) {
            for (const TProgram *p : {&peer, &ours}) {
                const auto sample = runOnce(*p, display.name(), watch, true);
                ok = ok && sample.has_value();
                if (!ok)
                    break;
                (p == &ours ? ourRuns : peerRuns).push_back(*sample);
            }
        }
        if (!ok) {
            status = 1;
        } else {
            auto field = [](const std::vector<TSample> &runs, double TSample::*field) {
                std::vector<double> v;
                for (const TSample &s : runs)
                    v.push_back(s.*field);
                std::sort(v.begin(), v.end());
                return v;
            };
            const auto oStarts = field(ourRuns, &TSample::startupMs);
            const auto pStarts = field(peerRuns, &TSample::startupMs);
            const double oStart = medianOf(oStarts), pStart = medianOf(pStarts);
            const double oRss = medianOf(field(ourRuns, &TSample::rssMb));
            const double pRss = medianOf(field(peerRuns, &TSample::rssMb));
            const double oCpu = medianOf(field(ourRuns, &TSample::cpuMs));
            const double pCpu = medianOf(field(peerRuns, &TSample::cpuMs));
            std::printf("idle wakeups per 5 s (voluntary context switches, all threads), median: "
                        "ours %.0f, hello-world %.0f\n",
                        medianOf(field(ourRuns, &TSample::wakeups)),
                        medianOf(field(peerRuns, &TSample::wakeups)));
            std::printf("rounds: %d on %s; start-up min..max ms: ours %.1f..%.1f, hello-world "
                        "%.1f..%.1f; ours takes %.2fx the hello-world's (target at most 2x)\n",
                        rounds, display.name().c_str(), oStarts.front(), oStarts.back(),
                        pStarts.front(), pStarts.back(), pStart > 0 ? oStart / pStart : 0.0);
            std::printf("startup-idle-rss: ours=%.1fMB peer=hello-world %.1fMB diff=%.1fMB\n", oRss,
                        pRss, oRss - pRss);
            std::printf("startup-idle-cpu: ours=%.0fms/5s peer=hello-world %.0fms/5s\n", oCpu,
                        pCpu);
            const std::string costliest = costliestSteps(ourRuns, 5);
            if (costliest.empty())
                std::fprintf(stderr, "startup: warning: ours wrote no start-up profile\n");
            else
                std::printf("startup-costliest: %s\n", costliest.c_str());
            // The last line.
            std::printf("startup: ours=%.1fms peer=hello-world %.1fms ratio=%.2f\n", oStart, pStart,
                        oStart > 0 ? pStart / oStart : 0.0);
        }
    }
    removeTree(work);
    return status;
}
