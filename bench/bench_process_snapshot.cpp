// process-snapshot: one pass of the processes snapshot against `ps -e -o pid,ppid,rss,comm`,
// alternating in the same run, per process listed. Starts ~500 `sleep` children first so the
// table is not tiny, and ends them by pid afterwards. Also prints a first pass with executable
// paths (empty path cache) and a steady pass without paths.

#include "bench_timing.h"

#include "platform/processes.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace {

bool smoke() {
    return std::getenv("NORVA_BENCH_SMOKE") != nullptr;
}

// Wall time of one ps run and the processes it listed (lines after the header); < 0 on failure.
double runPs(std::size_t &count) {
    std::size_t lines = 0;
    const double elapsed = runPeerCountingLines({"ps", "-e", "-o", "pid,ppid,rss,comm"}, lines);
    count = lines > 0 ? lines - 1 : 0;
    return elapsed;
}

// Wall time of one snapshot pass; < 0 on failure.
double runSnapshot(norva::platform::IProcesses &procs, bool withPaths,
                   std::vector<norva::platform::TProcessEntry> &out) {
    const double start = nowMs();
    const bool ok = procs.snapshot(withPaths, out);
    const double elapsed = nowMs() - start;
    return ok && !out.empty() ? elapsed : -1;
}

std::size_t ownSleepers(const std::vector<norva::platform::TProcessEntry> &all) {
    std::size_t n = 0;
    for (const auto &e : all)
        n += e.parentPid == ::getpid() && e.name == "sleep";
    return n;
}

} // namespace

int main() {
    const std::size_t extra = smoke() ? 50 : 500;
    const int runs = smoke() ? 3 : 15;

    std::vector<pid_t> children;
    std::string prog = "sleep", secs = "60";
    char *argv[] = {prog.data(), secs.data(), nullptr};
    for (std::size_t i = 0; i < extra; ++i) {
        pid_t pid = 0;
        if (posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) == 0)
            children.push_back(pid);
    }
    auto endChildren = [&] {
        for (pid_t pid : children)
            ::kill(pid, SIGKILL);
        for (pid_t pid : children)
            ::waitpid(pid, nullptr, 0);
    };

    auto procs = norva::platform::makeSystemProcesses();
    std::vector<norva::platform::TProcessEntry> all;
    // Wait (bounded) until every child has become `sleep`.
    const double waitUntil = nowMs() + 10000;
    while (nowMs() < waitUntil && (!procs->snapshot(false, all) || ownSleepers(all) < extra))
        ;
    bool failed = children.size() != extra || ownSleepers(all) < extra;

    // First passes with paths: a fresh instance each time, so nothing is cached.
    std::vector<double> firstPerProc;
    for (int i = 0; i < runs && !failed; ++i) {
        auto fresh = norva::platform::makeSystemProcesses();
        const double ms = runSnapshot(*fresh, true, all);
        failed = ms < 0;
        firstPerProc.push_back(ms * 1000 / double(all.size()));
    }

    std::vector<double> ours, oursNoPaths, peer;
    std::size_t psCount = 0, ourCount = 0;
    failed = failed || runSnapshot(*procs, true, all) < 0 || runPs(psCount) < 0; // warm-up
    for (int i = 0; i < runs && !failed; ++i) {
        const double a = runSnapshot(*procs, true, all);
        ourCount = all.size();
        const double c = runSnapshot(*procs, false, all);
        const double b = runPs(psCount);
        failed = a < 0 || b < 0 || c < 0 || psCount == 0;
        ours.push_back(a * 1000 / double(ourCount));
        oursNoPaths.push_back(c * 1000 / double(all.size()));
        peer.push_back(b * 1000 / double(psCount));
    }
    endChildren();
    if (failed) {
        std::fprintf(stderr, "process-snapshot: a side failed (children %zu of %zu)\n",
                     children.size(), extra);
        return 1;
    }
    const double oursUs = medianOf(ours), peerUs = medianOf(peer);
    std::printf("processes: ours %zu, ps %zu (%zu sleep children); %d runs each\n", ourCount,
                psCount, extra, runs);
    std::printf("ours first pass with paths: median %.2f us/process\n", medianOf(firstPerProc));
    std::printf("ours steady pass without paths: median %.2f us/process\n", medianOf(oursNoPaths));
    std::printf("ours steady pass with paths (cached): median %.2f us/process\n", oursUs);
    std::printf("peer ps -e -o pid,ppid,rss,comm: median %.2f us/process\n", peerUs);
    std::printf("process-snapshot: ours=%.2fus peer=ps %.2fus ratio=%.2f\n", oursUs, peerUs,
                peerUs / oursUs);
    return 0;
}
