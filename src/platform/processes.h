#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::platform {

inline constexpr long kUnknownUser = -1;

// One running process as a snapshot saw it.
struct TProcessEntry {
    long pid = 0;
    long parentPid = 0;
    // File name of the executable: the last part of `path` when that could be read, else the
    // name the system keeps for the process (at most 15 characters on Linux).
    std::string name;
    // Full path of the executable; empty when it cannot be read (another user's process, a
    // kernel thread) or when the snapshot was taken without paths.
    std::string path;
    // When the process started, in the system's own unit (clock ticks since boot on Linux).
    // With pid it names one process for its whole life: a reused pid has another start time.
    std::uint64_t startTime = 0;
    std::int64_t residentBytes = 0;
    bool kernelThread = false;
    // The user the process runs as (its effective user id, as `ps` shows it); kUnknownUser when
    // it could not be read.
    long uid = kUnknownUser;
};

struct TPhysicalMemory {
    std::int64_t totalBytes = 0;
    std::int64_t availableBytes = 0;
};

enum class TTerminateResult {
    Sent,    // asked to end; forced after the grace if it has not ended by then
    Refused, // pid 1 and below, the program itself, a kernel thread, or another start time
    Gone,    // no such process (any more)
    Denied,  // the system did not allow it
};

class IProcesses {
public:
    virtual ~IProcesses() = default;

    // All running processes. A process that ends while being read is left out. withPaths also
    // fills `path` (cached per pid and start time, so steady passes read it once per process).
    // False only when the table itself cannot be read.
    virtual bool snapshot(bool withPaths, std::vector<TProcessEntry> &out) = 0;

    // Resident memory of one process in bytes; nothing when it cannot be read.
    virtual std::optional<std::int64_t> residentMemory(long pid) = 0;

    virtual std::optional<TPhysicalMemory> physicalMemory() = 0;

    // Full path of a process's executable; nothing on failure, with the system's error number in
    // error when given.
    virtual std::optional<std::string> executablePath(long pid, int *error) = 0;

    // Ends the process pid that started at startTime (as a snapshot gave it): a polite request
    // first, a forced end after the grace. Never waits on the caller's thread.
    virtual TTerminateResult terminate(long pid, std::uint64_t startTime) = 0;

    // Gives unused heap memory of the program back to the system.
    virtual void trimOwnMemory() = 0;
};

// The system's processes. grace: how long a process asked to end may take before it is forced.
std::unique_ptr<IProcesses>
makeSystemProcesses(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

// One instance for the whole program (made on first use).
IProcesses &systemProcesses();

} // namespace norva::platform
