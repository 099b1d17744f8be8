#pragma once

#include "platform/processes.h"

#include <set>
#include <utility>
#include <vector>

namespace norva::test {

// An in-memory process table for logic tests: what Snapshot returns is `table`; Terminate
// follows the same refusal rules as the system backend and removes a process it ends.
class TFakeProcesses final : public norva::platform::IProcesses {
public:
    std::vector<norva::platform::TProcessEntry> table;
    norva::platform::TPhysicalMemory memory{8LL << 30, 4LL << 30};
    long ownPid = 4242;
    bool failSnapshot = false;
    std::set<long> deniedPids;                              // Terminate answers Denied
    std::vector<std::pair<long, std::uint64_t>> terminated; // requests answered Sent, in order
    int snapshots = 0;
    int trims = 0;

    // Adds a process; its name is the file name part of path. Returns the new entry.
    norva::platform::TProcessEntry &add(long pid, long parentPid, const std::string &path,
                                        std::int64_t residentBytes, std::uint64_t startTime = 1);

    bool snapshot(bool withPaths, std::vector<norva::platform::TProcessEntry> &out) override;
    std::optional<std::int64_t> residentMemory(long pid) override;
    std::optional<norva::platform::TPhysicalMemory> physicalMemory() override;
    std::optional<std::string> executablePath(long pid, int *error) override;
    norva::platform::TTerminateResult terminate(long pid, std::uint64_t startTime) override;
    void trimOwnMemory() override { ++trims; }

private:
    const norva::platform::TProcessEntry *find(long pid) const;
};

} // namespace norva::test
