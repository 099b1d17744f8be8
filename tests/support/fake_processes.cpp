#include "support/fake_processes.h"

#include "platform/process_identity.h"

#include <algorithm>
#include <cerrno>

namespace norva::test {

using norva::platform::TProcessEntry;
using norva::platform::TTerminateResult;

TProcessEntry &TFakeProcesses::Add(long aPid, long aParentPid, const std::string &aPath,
                                   std::int64_t aResidentBytes, std::uint64_t aStartTime) {
    TProcessEntry &entry = table.emplace_back();
    entry.pid = aPid;
    entry.parentPid = aParentPid;
    entry.path = aPath;
    const auto slash = aPath.rfind('/');
    entry.name = slash == std::string::npos ? aPath : aPath.substr(slash + 1);
    entry.residentBytes = aResidentBytes;
    entry.startTime = aStartTime;
    entry.uid = norva::platform::CurrentUserId(); // the test's own user unless a test says else
    return entry;
}

const TProcessEntry *TFakeProcesses::Find(long aPid) const {
    const auto it = std::find_if(table.begin(), table.end(),
                                 [&](const TProcessEntry &e) { return e.pid == aPid; });
    return it == table.end() ? nullptr : &*it;
}

bool TFakeProcesses::Snapshot(bool aWithPaths, std::vector<TProcessEntry> &aOut) {
    ++snapshots;
    aOut.clear();
    if (failSnapshot)
        return false;
    aOut = table;
    if (!aWithPaths)
        for (TProcessEntry &e : aOut)
            e.path.clear();
    return true;
}

std::optional<std::int64_t> TFakeProcesses::ResidentMemory(long aPid) {
    if (const TProcessEntry *e = Find(aPid))
        return e->residentBytes;
    return std::nullopt;
}

std::optional<norva::platform::TPhysicalMemory> TFakeProcesses::PhysicalMemory() {
    return memory;
}

std::optional<std::string> TFakeProcesses::ExecutablePath(long aPid, int *aError) {
    const TProcessEntry *e = Find(aPid);
    if (e && !e->path.empty())
        return e->path;
    if (aError)
        *aError = e ? EACCES : ESRCH;
    return std::nullopt;
}

TTerminateResult TFakeProcesses::Terminate(long aPid, std::uint64_t aStartTime) {
    if (aPid <= 1 || aPid == ownPid)
        return TTerminateResult::Refused;
    const TProcessEntry *e = Find(aPid);
    if (!e)
        return TTerminateResult::Gone;
    if (e->kernelThread || e->startTime != aStartTime)
        return TTerminateResult::Refused;
    if (deniedPids.count(aPid))
        return TTerminateResult::Denied;
    terminated.emplace_back(aPid, aStartTime);
    std::erase_if(table, [&](const TProcessEntry &x) { return x.pid == aPid; });
    return TTerminateResult::Sent;
}

} // namespace norva::test
