#pragma once

// Small helpers shared by the benchmark drivers that time whole operations themselves.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

inline double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double medianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// A fresh directory under TMPDIR (or /tmp), removed by the caller.
std::string makeTempDir(const char *prefix);
void removeTree(const std::string &dir);
bool writeWholeFile(const std::string &file, const std::string &bytes);
// Wall time in ms of one run of a peer command (searched in PATH) whose output is only counted:
// lines gets the number of lines it printed. Negative when it cannot start or fails.
double runPeerCountingLines(std::vector<std::string> args, std::size_t &lines);
