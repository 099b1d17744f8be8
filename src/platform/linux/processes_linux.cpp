/*
 * Lists and inspects processes by reading /proc, and ends them through pidfds. TLinuxProcesses
 * keeps one handle to /proc for every read; snapshot walks its numeric folders, parses each stat
 * line with parseStatLine, keeps executable paths per pid and start time across passes, and drops
 * pids the current pass did not see. terminate checks the start time, then sends SIGTERM through a
 * pidfd and hands that pidfd to TReaper, whose single thread polls the pidfds and sends SIGKILL to
 * each process still alive at its deadline. systemProcesses shares one instance.
 */
#include "platform/processes.h"

#include "platform/linux/proc_stat.h"

#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace norva::platform {

namespace {

using Clock = std::chrono::steady_clock;

// Reads a small /proc file whole; -1 on failure.
ssize_t readSmallFile(int dirFd, const char *name, char *buf, std::size_t size) {
    // Reads until end of file or until the buffer is full, so a longer file is cut short; EINTR
    // retries, and the errno of a failed read survives the close.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    std::size_t total = 0;
    while (total < size) {
        const ssize_t got = ::read(fd, buf + total, size - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got < 0) {
                const int err = errno;
                ::close(fd);
                errno = err;
                return -1;
            }
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return static_cast<ssize_t>(total);
}

bool readStat(int dirFd, const char *name, char *buf, std::size_t size,
              linuxproc::TStatFields &fields) {
    const ssize_t got = readSmallFile(dirFd, name, buf, size);
    // An empty read counts as failure, the same as an error.
    return got > 0 && linuxproc::parseStatLine(std::string_view(buf, std::size_t(got)), fields);
}

// Path of an executable link; the kernel marks a replaced or removed file with " (deleted)".
std::optional<std::string> readExeLink(int dirFd, const char *name, int *error) {
    char buf[PATH_MAX];
    // readlinkat writes no terminator; a result that fills the whole buffer may be cut off and is
    // reported as ENAMETOOLONG.
    const ssize_t got = ::readlinkat(dirFd, name, buf, sizeof buf);
    if (got <= 0 || std::size_t(got) >= sizeof buf) {
        if (error)
            *error = got < 0 ? errno : got == 0 ? ENOENT : ENAMETOOLONG;
        return std::nullopt;
    }
    std::string_view path(buf, std::size_t(got));
    constexpr std::string_view kDeleted = " (deleted)";
    // The size check keeps a path that is nothing but " (deleted)" as it stands.
    if (path.size() > kDeleted.size() && path.ends_with(kDeleted))
        path.remove_suffix(kDeleted.size());
    return std::string(path);
}

std::string_view fileNamePart(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isPidName(const char *name, long &pid) {
    const char *end = name + std::strlen(name);
    const auto [p, ec] = std::from_chars(name, end, pid);
    // The whole name has to be digits, so entries such as "self" or "12a" are skipped.
    return ec == std::errc() && p == end && name != end;
}

int pidfdOpen(long pid) {
    // A pidfd refers to one process, so signals sent through it cannot reach a later process that
    // reuses the pid.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

int pidfdSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

// Forces the end of processes that were asked to end and have not done so within the grace.
// One thread for all of them, started on first use; waits on the pidfds, never on the caller.
class TReaper {
public:
    // Sets the stop flag and wakes the poll; the thread then kills every pending process and
    // returns before the eventfd is closed.
    ~TReaper() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        wake();
        if (m_thread.joinable())
            m_thread.join();
        if (m_wakeFd >= 0)
            ::close(m_wakeFd);
    }

    // Takes over pidfd.
    void watch(int pidfd, Clock::time_point deadline) {
        // The eventfd and the thread are created on the first watch, under the lock; every call
        // wakes the thread so that it recomputes its timeout with the new deadline.
        std::lock_guard lock(m_mutex);
        if (m_wakeFd < 0)
            m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        m_incoming.push_back({pidfd, deadline});
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        wake();
    }

private:
    struct TWatched {
        int pidfd;
        Clock::time_point deadline;
    };

    void wake() {
        if (m_wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t n = ::write(m_wakeFd, &one, sizeof one);
        }
    }

    void run() {
        std::vector<TWatched> watched;
        std::vector<pollfd> fds;
        for (;;) {
            bool stop;
            {
                std::lock_guard lock(m_mutex);
                stop = m_stop;
                // New entries are moved over under the lock so that poll itself runs unlocked.
                watched.insert(watched.end(), m_incoming.begin(), m_incoming.end());
                m_incoming.clear();
            }
            const auto now = Clock::now();
            // Forced end once the grace is over; at shutdown the pending requests still stand.
            std::erase_if(watched, [&](const TWatched &w) {
                // At stop every entry is killed, whatever its deadline.
                if (!stop && w.deadline > now)
                    return false;
                pidfdSignal(w.pidfd, SIGKILL);
                ::close(w.pidfd);
                return true;
            });
            if (stop)
                return;
            // Slot 0 is the wake eventfd and slot i+1 is watched[i]; the revents loop below relies
            // on that pairing.
            fds.assign(1, pollfd{m_wakeFd, POLLIN, 0});
            auto next = Clock::time_point::max();
            for (const TWatched &w : watched) {
                fds.push_back(pollfd{w.pidfd, POLLIN, 0});
                next = std::min(next, w.deadline);
            }
            int timeout = -1;
            // The timeout rounds up so that poll does not wake just short of the deadline and
            // spin, e.g. 1.2 ms left waits 2 ms; with nothing watched it waits for a wake alone.
            if (next != Clock::time_point::max())
                timeout = static_cast<int>(
                    std::chrono::ceil<std::chrono::milliseconds>(next - now).count());
            // After a real poll error the revents are ignored and the loop starts over.
            if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR)
                continue;
            if (fds[0].revents & POLLIN) {
                std::uint64_t count;
                // Reading resets the eventfd counter, so the next poll blocks again.
                [[maybe_unused]] const ssize_t n = ::read(m_wakeFd, &count, sizeof count);
            }
            // A readable pidfd: the process has ended.
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents) {
                    ::close(fds[i].fd);
                    // Only marked here; removal waits until after the loop so that indexes stay
                    // paired with fds.
                    watched[i - 1].pidfd = -1;
                }
            std::erase_if(watched, [](const TWatched &w) { return w.pidfd < 0; });
        }
    }

    std::mutex m_mutex;
    std::vector<TWatched> m_incoming;
    bool m_stop = false;
    int m_wakeFd = -1;
    std::thread m_thread;
};

class TLinuxProcesses final : public IProcesses {
public:
    // When /proc cannot be opened, m_procFd stays negative and every snapshot returns false.
    explicit TLinuxProcesses(std::chrono::milliseconds grace) : m_grace(grace) {
        m_procFd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_pageSize = ::sysconf(_SC_PAGESIZE);
    }

    ~TLinuxProcesses() override {
        if (m_procFd >= 0)
            ::close(m_procFd);
    }

    bool snapshot(bool withPaths, std::vector<TProcessEntry> &out) override {
        // Also guards m_pass and m_paths, which each pass reads and prunes.
        std::lock_guard lock(m_snapshotMutex);
        out.clear();
        if (m_procFd < 0)
            return false;
        // A directory stream of its own: the shared handle stays for the per-pid openat calls.
        const int listFd = ::openat(m_procFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (!dir) {
            if (listFd >= 0)
                ::close(listFd);
            return false;
        }
        // The pass number marks cache entries seen in this pass, for pruning at the end.
        ++m_pass;
        char buf[1024];
        linuxproc::TStatFields stat;
        while (const dirent *e = ::readdir(dir)) {
            long pid;
            // The first-character test cheaply skips non-pid entries; pids never start with 0.
            if (e->d_name[0] < '1' || e->d_name[0] > '9' || !isPidName(e->d_name, pid))
                continue;
            if (!readOne(pid, e->d_name, withPaths, buf, sizeof buf, stat))
                continue; // ended since the listing
            TProcessEntry &entry = out.emplace_back();
            entry.pid = stat.pid;
            entry.parentPid = stat.parentPid;
            entry.startTime = stat.startTime;
            // Resident pages times page size gives bytes.
            entry.residentBytes = stat.rssPages * m_pageSize;
            entry.kernelThread = (stat.flags & linuxproc::kKernelThreadFlag) != 0;
            if (withPaths && !entry.kernelThread) {
                // readOne has already created and stamped this slot during the same pass.
                const TPathCache &cached = m_paths[pid];
                entry.path = cached.path;
                if (!cached.path.empty())
                    entry.name = fileNamePart(cached.path);
            }
            // Falls back to the stat name for kernel threads, when paths are off, or when no
            // executable link could be read.
            if (entry.name.empty())
                entry.name = stat.comm;
            entry.uid = readOwner(e->d_name, entry.kernelThread);
        }
        ::closedir(dir);
        if (withPaths)
            std::erase_if(m_paths, [this](const auto &item) { return item.second.pass != m_pass; });
        return true;
    }

    std::optional<std::int64_t> residentMemory(long pid) override {
        if (pid <= 0)
            return std::nullopt;
        char name[48];
        // The second field of statm is the resident page count.
        std::snprintf(name, sizeof name, "%ld/statm", pid);
        char buf[256];
        const ssize_t got = readSmallFile(m_procFd, name, buf, sizeof buf);
        if (got <= 0)
            return std::nullopt;
        std::string_view text(buf, std::size_t(got));
        const auto space = text.find(' ');
        if (space == std::string_view::npos)
            return std::nullopt;
        text.remove_prefix(space + 1);
        std::int64_t pages = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), pages);
        if (ec != std::errc() || end == text.data())
            return std::nullopt;
        return pages * m_pageSize;
    }

    std::optional<TPhysicalMemory> physicalMemory() override {
        char buf[4096];
        const ssize_t got = readSmallFile(m_procFd, "meminfo", buf, sizeof buf);
        if (got <= 0)
            return std::nullopt;
        const std::string_view text(buf, std::size_t(got));
        // Finds the key, skips spaces and reads the kB number as bytes; "MemTotal:  16000 kB"
        // gives 16384000.
        auto kib = [&](std::string_view key) -> std::optional<std::int64_t> {
            const auto at = text.find(key);
            if (at == std::string_view::npos)
                return std::nullopt;
            std::size_t i = at + key.size();
            while (i < text.size() && text[i] == ' ')
                ++i;
            std::int64_t value = 0;
            const auto [end, ec] =
                std::from_chars(text.data() + i, text.data() + text.size(), value);
            if (ec != std::errc() || end == text.data() + i)
                return std::nullopt;
            return value * 1024;
        };
        const auto total = kib("MemTotal:");
        const auto available = kib("MemAvailable:");
        if (!total || !available)
            return std::nullopt;
        return TPhysicalMemory{*total, *available};
    }

    std::optional<std::string> executablePath(long pid, int *error) override {
        if (pid <= 0) {
            if (error)
                *error = ESRCH;
            return std::nullopt;
        }
        char name[48];
        std::snprintf(name, sizeof name, "%ld/exe", pid);
        return readExeLink(m_procFd, name, error);
    }

    TTerminateResult terminate(long pid, std::uint64_t startTime) override {
        // Pid 1 and below and the caller's own process are never signalled.
        if (pid <= 1 || pid == static_cast<long>(::getpid()))
            return TTerminateResult::Refused;
        const int pidfd = pidfdOpen(pid);
        if (pidfd < 0)
            return errno == ESRCH || errno == EINVAL ? TTerminateResult::Gone
                                                     : TTerminateResult::Denied;
        // Read after the pidfd is held: a matching start time proves the pidfd names the very
        // process the caller saw, not a later one that got its pid.
        char name[48];
        std::snprintf(name, sizeof name, "%ld/stat", pid);
        char buf[1024];
        linuxproc::TStatFields stat;
        if (!readStat(m_procFd, name, buf, sizeof buf, stat)) {
            ::close(pidfd);
            return TTerminateResult::Gone;
        }
        // A different start time means the pid now belongs to another process; kernel threads are
        // refused as well.
        if (stat.startTime != startTime || (stat.flags & linuxproc::kKernelThreadFlag)) {
            ::close(pidfd);
            return TTerminateResult::Refused;
        }
        if (pidfdSignal(pidfd, SIGTERM) != 0) {
            const int err = errno;
            ::close(pidfd);
            return err == ESRCH ? TTerminateResult::Gone : TTerminateResult::Denied;
        }
        // The reaper takes ownership of the pidfd and closes it.
        m_reaper.watch(pidfd, Clock::now() + m_grace);
        return TTerminateResult::Sent;
    }

    // malloc_trim(0) hands freed heap memory back to the system.
    void trimOwnMemory() override { ::malloc_trim(0); }

private:
    // known means that path was read for startTime; pass is the number of the last snapshot that
    // saw this pid.
    struct TPathCache {
        bool known = false;
        std::uint64_t startTime = 0;
        std::uint64_t pass = 0;
        std::string path;
    };

    // Effective user of a process: the owner of its /proc folder, one cheap call. The kernel gives
    // the folder of a process that made itself non-dumpable to root, so a root-owned folder of a
    // user process is read again from its status.
    long readOwner(const char *nameArg, bool kernelThread) {
        struct stat st;
        if (::fstatat(m_procFd, nameArg, &st, 0) != 0)
            return kUnknownUser;
        // Any owner other than root, and any kernel thread, is taken from the folder directly.
        if (st.st_uid != 0 || kernelThread)
            return static_cast<long>(st.st_uid);
        char name[48];
        std::snprintf(name, sizeof name, "%s/status", nameArg);
        char buf[4096];
        const ssize_t got = readSmallFile(m_procFd, name, buf, sizeof buf);
        if (got <= 0)
            return kUnknownUser;
        // "Uid:\treal\teffective\tsaved\tfs"
        const std::string_view text(buf, std::size_t(got));
        // Matches "Uid:" only at the start of a line after the first.
        const auto at = text.find("\nUid:");
        if (at == std::string_view::npos)
            return kUnknownUser;
        std::string_view rest = text.substr(at + 5);
        long ids[2] = {kUnknownUser, kUnknownUser};
        for (long &id : ids) {
            while (!rest.empty() && (rest.front() == '\t' || rest.front() == ' '))
                rest.remove_prefix(1);
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), id);
            if (ec != std::errc())
                return kUnknownUser;
            rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
        }
        // ids[0] is the real user and ids[1] the effective one; "Uid:\t1000\t0\t..." gives 0.
        return ids[1];
    }

    // Reads the stat of one process and, when the pass wants paths and the cache has none for
    // this pid and start time, its executable path. A lone stat is read by name: one file, one
    // process. Stat and path together are read through one directory handle of the process, so
    // both belong to the same process even if the pid is reused meanwhile. Executable paths
    // change only with a new process (an exec keeps pid and start time: accepted).
    bool readOne(long pid, const char *nameArg, bool withPaths, char *buf, std::size_t size,
                 linuxproc::TStatFields &stat) {
        TPathCache *slot = nullptr;
        if (withPaths) {
            slot = &m_paths[pid];
            slot->pass = m_pass;
        }
        // Without paths, or with a cached path, the stat is read by name; a matching start time or
        // a kernel thread means the cached path still holds.
        if (!slot || slot->known) {
            char name[48];
            std::snprintf(name, sizeof name, "%s/stat", nameArg);
            if (!readStat(m_procFd, name, buf, size, stat))
                return false;
            if (!slot || stat.startTime == slot->startTime ||
                (stat.flags & linuxproc::kKernelThreadFlag))
                return true;
        }
        // Reached only when the slot is new or its start time changed, so slot is not null here.
        const int pidFd = ::openat(m_procFd, nameArg, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (pidFd < 0)
            return false;
        // "stat" is opened relative to the process's own folder handle, which ties it to the same
        // process as the exe link.
        const bool ok = readStat(pidFd, "stat", buf, size, stat);
        if (ok) {
            slot->known = true;
            slot->startTime = stat.startTime;
            // Kernel threads have no executable and get an empty path.
            slot->path = (stat.flags & linuxproc::kKernelThreadFlag)
                             ? std::string()
                             : readExeLink(pidFd, "exe", nullptr).value_or(std::string());
        }
        ::close(pidFd);
        return ok;
    }

    // Time between SIGTERM and the reaper's SIGKILL.
    std::chrono::milliseconds m_grace;
    int m_procFd = -1;
    long m_pageSize = 4096;
    std::mutex m_snapshotMutex;
    std::uint64_t m_pass = 0;
    // Executable path cache keyed by pid, checked against the start time.
    std::unordered_map<long, TPathCache> m_paths;
    // Destroying it kills every process still waiting out its grace.
    TReaper m_reaper;
};

} // namespace

std::unique_ptr<IProcesses> makeSystemProcesses(std::chrono::milliseconds grace) {
    return std::make_unique<TLinuxProcesses>(grace);
}

IProcesses &systemProcesses() {
    // A function-local static, created once on the first call in a thread-safe way.
    static const std::unique_ptr<IProcesses> instance = makeSystemProcesses();
    return *instance;
}

} // namespace norva::platform
