#pragma once

// Parts of the monitor-pass benchmark shared by its passes and its CPU runs.

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

struct TMonitorBenchOptions {
    bool smoke = false;
    int rounds = 51;          // timed passes of each kind
    double cpuSeconds = 30;   // the CPU window of each program run
};

// Starts aArgs[0] (a path) with exactly aEnv, output into aLog (or /dev/null when empty). Meant
// for the helper program, which ends with us by itself; pid 0 on failure.
pid_t SpawnTied(std::vector<std::string> aArgs, const std::vector<std::string> &aEnv,
                const std::string &aLog = {});
// Kills and reaps the given children, from the last one, until aKeep are left.
void EndTied(std::vector<pid_t> &aPids, std::size_t aKeep = 0);
// Processes in the system's table right now.
int CountProcesses();
// Starts sleeping helpers until the table holds at least aTotal processes (each waited for until
// it runs the helper). False when they could not all be started.
bool FillProcessTable(int aTotal, std::vector<pid_t> &aSleepers);
// Ends sleeping helpers, or starts more, so that the table holds about aTotal processes.
bool HoldProcessTable(int aTotal, std::vector<pid_t> &aSleepers);

// The CPU runs on aDisplay, each of a fresh program with the table held at 500 processes (by
// ending or adding aSleepers): ours
// with "Ativo" on at a one-second interval while the windows already there stay, then (after
// aDropWindows has ended their programs) ours with "Ativo" on, ours with "Ativo" off and the
// hello-world window (a smoke run: only ours with "Ativo" on without the windows, and the peer).
// Prints the figures; false when a run failed. aTargetMet: ours without the extra windows stayed
// under the target.
bool RunCpuPart(const TMonitorBenchOptions &aOptions, const std::string &aDisplay,
                const std::string &aWindowsNote, std::vector<pid_t> &aSleepers,
                const std::function<bool()> &aDropWindows, bool &aTargetMet);
