#pragma once

// Parts of the monitor-pass benchmark shared by its passes and its CPU runs.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct TMonitorBenchOptions {
    bool smoke = false;
    int rounds = 51;        // timed passes of each kind
    double cpuSeconds = 30; // the CPU window of each program run
};

// Starts args[0] (a path) with exactly env, output into log (or /dev/null when empty). Meant
// for the helper program, which ends with us by itself; pid 0 on failure.
pid_t spawnTied(std::vector<std::string> args, const std::vector<std::string> &env,
                const std::string &log = {});
// Kills and reaps the given children, from the last one, until keep are left.
void endTied(std::vector<pid_t> &pids, std::size_t keep = 0);
// Processes in the system's table right now.
int countProcesses();
// Starts sleeping helpers until the table holds at least total processes (each waited for until
// it runs the helper). False when they could not all be started.
bool fillProcessTable(int total, std::vector<pid_t> &sleepers);
// Ends sleeping helpers, or starts more, so that the table holds about total processes.
bool holdProcessTable(int total, std::vector<pid_t> &sleepers);

// The CPU runs on display, each of a fresh program with the table held at 500 processes (by
// ending or adding sleepers): ours
// with "Ativo" on at a one-second interval while the windows already there stay, then (after
// dropWindows has ended their programs) ours with "Ativo" on, ours with "Ativo" off and the
// hello-world window (a smoke run: only ours with "Ativo" on without the windows, and the peer).
// Prints the figures; false when a run failed. targetMet: ours without the extra windows stayed
// under the target.
bool runCpuPart(const TMonitorBenchOptions &options, const std::string &display,
                const std::string &windowsNote, std::vector<pid_t> &sleepers,
                const std::function<bool()> &dropWindows, bool &targetMet);
