#pragma once

// Small helpers shared by the benchmark drivers that time whole operations themselves.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

inline double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A fresh directory under TMPDIR (or /tmp), removed by the caller.
std::string MakeTempDir(const char *aPrefix);
void RemoveTree(const std::string &aDir);
bool WriteWholeFile(const std::string &aFile, const std::string &aBytes);
// Wall time in ms of one run of a peer command (searched in PATH) whose output is only counted:
// aLines gets the number of lines it printed. Negative when it cannot start or fails.
double RunPeerCountingLines(std::vector<std::string> aArgs, std::size_t &aLines);

