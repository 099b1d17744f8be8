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
    std::set<long> deniedPids;                            // Terminate answers Denied
    std::vector<std::pair<long, std::uint64_t>> terminated; // requests answered Sent, in order
    int snapshots = 0;
    int trims = 0;

    // Adds a process; its name is the file name part of aPath. Returns the new entry.
    norva::platform::TProcessEntry &Add(long aPid, long aParentPid, const std::string &aPath,
                                        std::int64_t aResidentBytes, std::uint64_t aStartTime = 1);

    bool Snapshot(bool aWithPaths, std::vector<norva::platform::TProcessEntry> &aOut) override;
    std::optional<std::int64_t> ResidentMemory(long aPid) override;
    std::optional<norva::platform::TPhysicalMemory> PhysicalMemory() override;
    std::optional<std::string> ExecutablePath(long aPid, int *aError) override;
    norva::platform::TTerminateResult Terminate(long aPid, std::uint64_t aStartTime) override;
    void TrimOwnMemory() override { ++trims; }

private:
    const norva::platform::TProcessEntry *Find(long aPid) const;
};

} // namespace norva::test
