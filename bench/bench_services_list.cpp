// services-list: what the services page pays per refresh. The mock manager serves 400 units on a
// private bus (half of them active, each with a real `sleep` child of ours as its main process);
// one pass is listServices plus the resident memory of every main pid, median over the runs.
// The same pass with one process snapshot instead of a read per pid is printed beside it.

#include "bench_timing.h"

#include "platform/processes.h"
#include "platform/services.h"
#include "support/private_system_bus.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <unordered_set>
#include <vector>

// posix_spawnp takes the environment explicitly; passing environ gives each sleep child this
// process's environment.
extern char **environ;

namespace {

// Only the per-pid pass is held to this: its median list-plus-memory time must be at or under it
// for exit 0. The snapshot pass is printed but never judged.
constexpr double kTargetMs = 200;

// The variable only has to be set; its value is not read.
bool smoke() {
    return std::getenv("NORVA_BENCH_SMOKE") != nullptr;
}

// listMs covers listServices alone and memoryMs the memory step after it. pids counts units with a
// positive main pid, and measured counts those whose memory was actually read.
struct TPass {
    double listMs = 0;
    double memoryMs = 0;
    std::size_t units = 0;
    std::size_t pids = 0;
    std::size_t measured = 0;
};

// listServices, then the memory of each main pid: one read per pid, or one snapshot.
bool runPass(norva::platform::IServices &services, norva::platform::IProcesses &procs,
             bool snapshot, TPass &pass) {
    const double start = nowMs();
    const auto units = services.listServices();
    const double listed = nowMs();
    if (!units)
        return false;
    // The pass is cleared only after a successful list, so a failed list leaves the caller's
    // previous figures in place.
    pass = {};
    pass.units = units->size();
    std::int64_t total = 0;
    if (snapshot) {
        std::vector<norva::platform::TProcessEntry> table;
        if (!procs.snapshot(false, table))
            return false;
        // Collecting the main pids in a set lets the single walk over the process table test each
        // entry in constant time instead of scanning the units per entry.
        std::unordered_set<long> pids;
        for (const auto &u : *units)
            if (u.mainPid > 0)
                pids.insert(u.mainPid), ++pass.pids;
        for (const auto &e : table)
            if (pids.count(e.pid))
                total += e.residentBytes, ++pass.measured;
    } else {
        for (const auto &u : *units) {
            if (u.mainPid <= 0)
                continue;
            ++pass.pids;
            // A pid whose memory cannot be read still counts in pids but not in measured, so
            // main's equality check catches it.
            if (const auto rss = procs.residentMemory(u.mainPid))
                total += *rss, ++pass.measured;
        }
    }
    pass.listMs = listed - start;
    pass.memoryMs = nowMs() - listed;
    // A pass that measured no memory at all counts as failed, even if listing worked.
    return total > 0;
}

} // namespace

int main() {
    const int unitCount = smoke() ? 40 : 400;
    const int runs = smoke() ? 3 : 21;

    std::vector<pid_t> children;
    std::vector<norva::test::TMockUnit> units;
    std::string prog = "sleep", secs = "600";
    // posix_spawnp wants non-const char pointers, so the arguments point into local strings; every
    // child shares this one array.
    char *argv[] = {prog.data(), secs.data(), nullptr};
    for (int i = 0; i < unitCount; ++i) {
        const std::string name = "bench-" + std::to_string(1000 + i) + ".service";
        // Even indices are active units backed by a spawned sleep. Odd ones are stopped: i % 4 ==
        // 1 gives inactive and i % 4 == 3 gives failed. For 400 units that is 200 active, 100
        // inactive and 100 failed.
        if (i % 2 == 0) {
            pid_t pid = 0;
            // A spawn failure stops the loop early, leaving units short of unitCount, which is
            // reported below instead of measuring.
            if (posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ) != 0)
                break;
            children.push_back(pid);
            units.push_back({name, "Serviço de teste " + std::to_string(i), "active", pid, ""});
        } else {
            units.push_back({name, "Serviço parado " + std::to_string(i),
                             i % 4 == 1 ? "inactive" : "failed", 0, ""});
        }
    }

    int result = 1;
    {
        // The bus lives only inside this block, so it is torn down before the sleep children are
        // killed.
        norva::test::PrivateSystemBus bus(MOCK_SYSTEMD_EXE, units);
        if (!bus.ready()) {
            std::fprintf(stderr, "services-list: %s\n", bus.error().c_str());
        } else if (static_cast<int>(units.size()) != unitCount) {
            std::fprintf(stderr, "services-list: could not start the sleep children\n");
        } else {
            const auto services = norva::platform::makeSystemServices();
            auto &procs = norva::platform::systemProcesses();
            bool ok = true;
            // The per-pid pass runs first and alone sets result; the snapshot pass only adds a
            // comparison line.
            for (bool snapshot : {false, true}) {
                std::vector<double> totals, lists, memories;
                TPass pass;
                runPass(*services, procs, snapshot, pass); // warm-up
                for (int r = 0; r < runs && ok; ++r) {
                    // Every pass must see all units and measure every child. The first miss stops
                    // the runs, and the break below also skips the snapshot round.
                    ok = runPass(*services, procs, snapshot, pass) && pass.units == units.size() &&
                         pass.pids == children.size() && pass.measured == children.size();
                    totals.push_back(pass.listMs + pass.memoryMs);
                    lists.push_back(pass.listMs);
                    memories.push_back(pass.memoryMs);
                }
                if (!ok) {
                    std::fprintf(stderr,
                                 "services-list: a pass saw %zu units, %zu main pids, %zu "
                                 "measured (expected %zu, %zu)\n",
                                 pass.units, pass.pids, pass.measured, units.size(),
                                 children.size());
                    break;
                }
                const double median = medianOf(totals);
                if (!snapshot) {
                    std::printf("services-list: %zu units, %zu with a main pid, private bus\n",
                                units.size(), children.size());
                    std::printf("  ListServices + ResidentMemory per pid: median %.2f ms over %d "
                                "passes (list %.2f, memory %.2f) (target <= %.0f ms): %s\n",
                                median, runs, medianOf(lists), medianOf(memories), kTargetMs,
                                median <= kTargetMs ? "OK" : "TOO SLOW");
                    result = median <= kTargetMs ? 0 : 1;
                } else {
                    std::printf("  ListServices + one Snapshot:           median %.2f ms (list "
                                "%.2f, snapshot %.2f)\n",
                                median, medianOf(lists), medianOf(memories));
                }
            }
            // A failure in either round overrides a passing time.
            if (!ok)
                result = 1;
        }
    }

    // All children are signalled first and then reaped, so none is left as a zombie.
    for (pid_t pid : children)
        kill(pid, SIGKILL);
    for (pid_t pid : children)
        waitpid(pid, nullptr, 0);
    return result;
}
