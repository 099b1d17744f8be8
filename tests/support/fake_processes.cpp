/*
 * Serves an in-memory process table to logic tests. snapshot() copies `table`, lookups search it
 * by pid, and terminate() applies its checks in a fixed order. Each successful terminate() records
 * the request in `terminated` and removes the process from the table. The `snapshots` field counts
 * snapshot() calls.
 */
#include "support/fake_processes.h"

#include "platform/process_identity.h"

#include <algorithm>
#include <cerrno>

namespace norva::test {

using norva::platform::TProcessEntry;
using norva::platform::TTerminateResult;

// Appends to the table. The returned reference can be invalidated by a later add once the vector
// reallocates.
TProcessEntry &TFakeProcesses::add(long pid, long parentPid, const std::string &path,
                                   std::int64_t residentBytes, std::uint64_t startTime) {
    TProcessEntry &entry = table.emplace_back();
    entry.pid = pid;
    entry.parentPid = parentPid;
    entry.path = path;
    const auto slash = path.rfind('/');
    // The name is the text after the last slash: "/usr/bin/bash" gives "bash", and a path without
    // a slash is used whole.
    entry.name = slash == std::string::npos ? path : path.substr(slash + 1);
    entry.residentBytes = residentBytes;
    entry.startTime = startTime;
    entry.uid = norva::platform::currentUserId(); // the test's own user unless a test says else
    return entry;
}

const TProcessEntry *TFakeProcesses::find(long pid) const {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const TProcessEntry &e) { return e.pid == pid; });
    return it == table.end() ? nullptr : &*it;
}

// Counts every call, including failed ones. out is cleared first, so a failure leaves it empty.
bool TFakeProcesses::snapshot(bool withPaths, std::vector<TProcessEntry> &out) {
    ++snapshots;
    out.clear();
    if (failSnapshot)
        return false;
    out = table;
    // Without paths every copied entry has an empty path, while the table keeps its paths.
    if (!withPaths)
        for (TProcessEntry &e : out)
            e.path.clear();
    return true;
}

std::optional<std::int64_t> TFakeProcesses::residentMemory(long pid) {
    if (const TProcessEntry *e = find(pid))
        return e->residentBytes;
    return std::nullopt;
}

std::optional<norva::platform::TPhysicalMemory> TFakeProcesses::physicalMemory() {
    return memory;
}

// Fills error only when the caller passes it: EACCES for a known process with no path, ESRCH for
// an unknown pid.
std::optional<std::string> TFakeProcesses::executablePath(long pid, int *error) {
    const TProcessEntry *e = find(pid);
    if (e && !e->path.empty())
        return e->path;
    if (error)
        *error = e ? EACCES : ESRCH;
    return std::nullopt;
}

TTerminateResult TFakeProcesses::terminate(long pid, std::uint64_t startTime) {
    // Checked before the lookup, so pid 1, 0, negatives and ownPid are Refused even if absent from
    // the table.
    if (pid <= 1 || pid == ownPid)
        return TTerminateResult::Refused;
    const TProcessEntry *e = find(pid);
    if (!e)
        return TTerminateResult::Gone;
    // A different start time means the pid now belongs to another process, so the request is
    // refused rather than ending it.
    if (e->kernelThread || e->startTime != startTime)
        return TTerminateResult::Refused;
    if (deniedPids.count(pid))
        return TTerminateResult::Denied;
    terminated.emplace_back(pid, startTime);
    std::erase_if(table, [&](const TProcessEntry &x) { return x.pid == pid; });
    return TTerminateResult::Sent;
}

} // namespace norva::test
