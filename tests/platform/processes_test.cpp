// The processes part of the platform layer: /proc stat parsing, the refusal rules over the fake,
// and real child processes started by the test itself.

#include "platform/linux/proc_stat.h"
#include "platform/processes.h"

#include "core/exception.h"
#include "core/process_util.h"
#include "core/trace_context.h"
#include "support/fake_processes.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The child's environment is the test's own, passed to posix_spawnp.
extern char **environ;

namespace {

using norva::platform::IProcesses;
using norva::platform::TProcessEntry;
using norva::platform::TTerminateResult;
using norva::platform::linuxproc::parseStatLine;
using norva::platform::linuxproc::TStatFields;

// ---- stat lines ---------------------------------------------------------------------------

struct TStatCase {
    const char *line;
    bool ok;
    long pid, parentPid;
    const char *comm;
    std::uint64_t startTime;
    std::int64_t rss;
    bool kernel;
};

class StatLineTest : public ::testing::TestWithParam<TStatCase> {};

// Each case gives a stat line and either the parsed fields or a rejection.
TEST_P(StatLineTest, ParsesTheFieldsOrRejects) {
    const TStatCase &c = GetParam();
    TStatFields f;
    // On a rejected line the remaining fields are not checked.
    ASSERT_EQ(parseStatLine(c.line, f), c.ok) << c.line;
    if (!c.ok)
        return;
    EXPECT_EQ(f.pid, c.pid);
    EXPECT_EQ(f.parentPid, c.parentPid);
    EXPECT_EQ(f.comm, c.comm);
    EXPECT_EQ(f.startTime, c.startTime);
    EXPECT_EQ(f.rssPages, c.rss);
    // Kernel threads are told apart by a bit in the flags field.
    EXPECT_EQ((f.flags & norva::platform::linuxproc::kKernelThreadFlag) != 0, c.kernel);
}

// Worked first case: pid 3507, name cat, parent 3455; start time 513425 is the 22nd field and 409
// pages of resident size the 24th, after virtual size 3133440. The third case shows that the name
// runs to the last ')', so "a) S 9 (b)" is the name and 12 is the parent.
INSTANTIATE_TEST_SUITE_P(
    Lines, StatLineTest,
    ::testing::Values(
        TStatCase{"3507 (cat) R 3455 3455 1794 0 -1 4194304 101 0 0 0 0 0 0 0 20 0 1 0 513425 "
                  "3133440 409 18446744073709551615 94161667211264 0 0\n",
                  true, 3507, 3455, "cat", 513425, 409, false},
        TStatCase{"2 (kthreadd) S 0 0 0 0 -1 2129984 0 0 0 0 0 0 0 0 20 0 1 0 20 0 0 "
                  "18446744073709551615 0 0",
                  true, 2, 0, "kthreadd", 20, 0, true},
        // A name with spaces, parentheses and a ") S 9 " look-alike inside.
        TStatCase{"77 (a) S 9 (b)) S 12 77 77 0 -1 4194560 1 0 0 0 0 0 0 0 20 0 1 0 999 100 "
                  "55 1",
                  true, 77, 12, "a) S 9 (b)", 999, 55, false},
        TStatCase{"8 () S 1 8 8 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5 10 3", true, 8, 1, "", 5, 3,
                  false},
        // Cut before the resident size, no name, not a number, empty.
        TStatCase{"3507 (cat) R 3455 3455 1794 0 -1 4194304 101 0 0 0 0 0 0 0 20 0 1 0 513425",
                  false, 0, 0, "", 0, 0, false},
        TStatCase{"3507 cat R 3455", false, 0, 0, "", 0, 0, false},
        TStatCase{"x (cat) R 3455 3455 1794 0 -1 0 0 0 0 0 0 0 0 0 20 0 1 0 5 10 3", false, 0, 0,
                  "", 0, 0, false},
        TStatCase{"", false, 0, 0, "", 0, 0, false}));

// ---- the fake and the core wrappers -------------------------------------------------------

struct TRefusalCase {
    const char *what;
    long pid;
    std::uint64_t startTime;
    TTerminateResult expected;
};

TEST(FakeProcessesTest, TerminateFollowsTheRefusalRules) {
    norva::test::TFakeProcesses fake;
    // The last argument is the start time, which the cases must give back for a terminate to go
    // ahead.
    fake.add(1, 0, "/sbin/init", 1 << 20, 3);
    fake.add(2, 0, "", 0, 4).kernelThread = true;
    fake.add(fake.ownPid, 1, "/opt/norva/norva", 1 << 20, 50);
    fake.add(300, 1, "/usr/bin/editor", 1 << 20, 70);
    fake.add(301, 1, "/usr/bin/locked", 1 << 20, 71);
    fake.deniedPids.insert(301);
    // Order matters: "reused pid" asks pid 300 with a wrong start time and is refused, then "ends"
    // kills it, and only after that does "already ended" find it Gone.
    const TRefusalCase cases[] = {
        {"pid 0", 0, 0, TTerminateResult::Refused},
        {"init", 1, 3, TTerminateResult::Refused},
        {"kernel thread", 2, 4, TTerminateResult::Refused},
        {"own", fake.ownPid, 50, TTerminateResult::Refused},
        {"reused pid", 300, 69, TTerminateResult::Refused},
        {"no such pid", 999, 1, TTerminateResult::Gone},
        {"not allowed", 301, 71, TTerminateResult::Denied},
        {"ends", 300, 70, TTerminateResult::Sent},
        {"already ended", 300, 70, TTerminateResult::Gone},
    };
    for (const TRefusalCase &c : cases)
        EXPECT_EQ(fake.terminate(c.pid, c.startTime), c.expected) << c.what;
    // Only one terminate was actually carried out; each refusal left the fake untouched.
    EXPECT_EQ(fake.terminated, (std::vector<std::pair<long, std::uint64_t>>{{300, 70}}));
}

TEST(FakeProcessesTest, CoreWrappersReadThePathAndLogAFailure) {
    norva::test::TFakeProcesses fake;
    fake.add(300, 1, "/usr/bin/editor", 1 << 20, 70);
    fake.add(301, 1, "", 1 << 20, 71).name = "other";
    EXPECT_EQ(processImagePath(300, fake), QStringLiteral("/usr/bin/editor"));

    // The trace set here is the prefix that the logged message must start with.
    setTrace(QStringLiteral("uTMemProcess"), QStringLiteral("Pass"), QStringLiteral("path"));
    TMyException::instance().setiLogString(QString());
    // For pid 301 the test expects an empty path and a log line ending with the EACCES message.
    EXPECT_TRUE(processImagePath(301, fake).isEmpty());
    EXPECT_EQ(TMyException::instance().iLogString(),
              QStringLiteral("uTMemProcess - Pass - path : ProcessImagePath(301): ") +
                  QString::fromLocal8Bit(strerror(EACCES)));
    // An unknown pid yields an empty path, with ESRCH at the end of the log line.
    EXPECT_TRUE(processImagePath(999, fake).isEmpty());
    EXPECT_TRUE(
        TMyException::instance().iLogString().endsWith(QString::fromLocal8Bit(strerror(ESRCH))));

    trimWorkingSet(fake);
    EXPECT_EQ(fake.trims, 1);
    // isElevated must match whether the effective uid is root.
    EXPECT_EQ(isElevated(), ::geteuid() == 0);
}

// ---- real processes -----------------------------------------------------------------------

// A child started by the test; ended and reaped by the test only.
class TChild {
public:
    // argv points into args, which lives until posix_spawnp returns; a spawn failure leaves pid
    // -1, which the tests check.
    explicit TChild(std::vector<std::string> args) {
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
    }
    // Kills and reaps any child still running, so a failed assertion leaves neither a stray
    // process nor a zombie.
    ~TChild() {
        if (m_pid > 0 && !reaped()) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &m_status, 0);
        }
    }
    pid_t pid() const { return m_pid; }
    // True once the child has ended (and is reaped).
    bool reaped() {
        if (m_done)
            return true;
        m_done = ::waitpid(m_pid, &m_status, WNOHANG) == m_pid;
        return m_done;
    }
    // 0 when the child has not ended or ended without a signal.
    int signal() const { return m_done && WIFSIGNALED(m_status) ? WTERMSIG(m_status) : 0; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
    bool m_done = false;
};

// An empty string when the file cannot be read, for example once the process is gone.
std::string procText(pid_t pid, const char *file) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The child runs `sleep` (after any exec) and, when asked, ignores SIGTERM.
bool childReady(pid_t pid, bool ignoresTerm) {
    // comm ends with a newline, and it reads "sleep" only after the exec.
    if (procText(pid, "comm") != "sleep\n")
        return false;
    // The name changes at exec, before the loader has mapped anything: wait until the child
    // sleeps, when its memory is in place.
    const std::string stat = procText(pid, "stat");
    // The state letter sits two characters after the last ')', because the name itself may contain
    // ')'.
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S')
        return false;
    if (!ignoresTerm)
        return true;
    // SigIgn is a hex mask of ignored signals where signal n is bit n - 1, so SIGTERM is bit
    // SIGTERM - 1.
    const std::string status = procText(pid, "status");
    const auto at = status.find("SigIgn:\t");
    return at != std::string::npos &&
           (std::stoull(status.substr(at + 8, 16), nullptr, 16) & (1ULL << (SIGTERM - 1)));
}

// nullopt either when the snapshot fails or when the pid is not in it.
std::optional<TProcessEntry> findIn(IProcesses &procs, long pid, bool withPaths) {
    std::vector<TProcessEntry> all;
    if (!procs.snapshot(withPaths, all))
        return std::nullopt;
    for (const TProcessEntry &e : all)
        if (e.pid == pid)
            return e;
    return std::nullopt;
}

TEST(SystemProcessesTest, SnapshotShowsOwnChildren) {
    auto procs = norva::platform::makeSystemProcesses();
    TChild a({"sleep", "60"}), b({"sleep", "61"});
    ASSERT_GT(a.pid(), 0);
    ASSERT_GT(b.pid(), 0);
    ASSERT_TRUE(norva::test::waitFor(
        [&] { return childReady(a.pid(), false) && childReady(b.pid(), false); }));

    // The expected path is sleep's resolved program path, read from the child's exe link.
    const std::string sleepPath =
        QFileInfo(QStringLiteral("/proc/%1/exe").arg(a.pid())).canonicalFilePath().toStdString();
    // The paths are filled only when asked for, in either order of calls.
    for (bool withPaths : {true, false, true}) {
        std::vector<TProcessEntry> all;
        ASSERT_TRUE(procs->snapshot(withPaths, all));
        int seen = 0;
        for (const TProcessEntry &e : all) {
            if (e.pid != a.pid() && e.pid != b.pid())
                continue;
            ++seen;
            EXPECT_EQ(e.parentPid, ::getpid());
            EXPECT_EQ(e.name, "sleep");
            EXPECT_EQ(e.path, withPaths ? sleepPath : std::string());
            EXPECT_GT(e.residentBytes, 0);
            EXPECT_GT(e.startTime, 0u);
            EXPECT_FALSE(e.kernelThread);
        }
        EXPECT_EQ(seen, 2);
    }
    const auto own = findIn(*procs, ::getpid(), true);
    ASSERT_TRUE(own);
    // The test's own entry carries this test program's path, as does processImagePath.
    EXPECT_EQ(QString::fromStdString(own->path), QCoreApplication::applicationFilePath());
    EXPECT_EQ(processImagePath(::getpid()), QCoreApplication::applicationFilePath());

    const auto rss = procs->residentMemory(a.pid());
    ASSERT_TRUE(rss);
    EXPECT_GT(*rss, 0);
    const auto mem = procs->physicalMemory();
    ASSERT_TRUE(mem);
    EXPECT_GT(mem->totalBytes, 0);
    EXPECT_GT(mem->availableBytes, 0);
    EXPECT_LE(mem->availableBytes, mem->totalBytes);
}

TEST(SystemProcessesTest, AnEndedProcessIsGoneEverywhere) {
    auto procs = norva::platform::makeSystemProcesses();
    TChild child({"true"});
    ASSERT_GT(child.pid(), 0);
    // The child is reaped first, so its pid names no process when the queries run.
    ASSERT_TRUE(norva::test::waitFor([&] { return child.reaped(); }));
    EXPECT_FALSE(findIn(*procs, child.pid(), true));
    EXPECT_FALSE(procs->residentMemory(child.pid()));
    // A pid with no process answers Gone, whatever start time is given.
    EXPECT_EQ(procs->terminate(child.pid(), 1), TTerminateResult::Gone);
    TMyException::instance().setiLogString(QString());
    EXPECT_TRUE(processImagePath(child.pid()).isEmpty());
    EXPECT_TRUE(TMyException::instance().iLogString().contains(
        QStringLiteral("ProcessImagePath(%1)").arg(child.pid())));
}

struct TEndCase {
    const char *what;
    std::vector<std::string> args;
    bool ignoresTerm;
    int expectedSignal;
};

TEST(SystemProcessesTest, TerminateEndsAChildPolitelyOrByForce) {
    const TEndCase cases[] = {
        {"sleep", {"sleep", "60"}, false, SIGTERM},
        {"ignores TERM", {"bash", "-c", "trap '' TERM; exec sleep 60"}, true, SIGKILL},
    };
    // 300 ms is the grace time used for this test.
    auto procs = norva::platform::makeSystemProcesses(std::chrono::milliseconds(300));
    for (const TEndCase &c : cases) {
        TChild child(c.args);
        ASSERT_GT(child.pid(), 0) << c.what;
        ASSERT_TRUE(norva::test::waitFor([&] { return childReady(child.pid(), c.ignoresTerm); }))
            << c.what;
        const auto entry = findIn(*procs, child.pid(), false);
        ASSERT_TRUE(entry) << c.what;

        // Another start time: a later process that got the pid. Nothing is sent to it.
        EXPECT_EQ(procs->terminate(child.pid(), entry->startTime + 1), TTerminateResult::Refused);
        // The child is still alive and still sleep after the refused call.
        EXPECT_EQ(procText(child.pid(), "comm"), "sleep\n");

        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(procs->terminate(child.pid(), entry->startTime), TTerminateResult::Sent);
        // 250 ms is below the 300 ms grace, so terminate must return before any forced kill.
        EXPECT_LT(timer.elapsed(), 250) << c.what << ": the caller must not wait for the grace";
        ASSERT_TRUE(norva::test::waitFor([&] { return child.reaped(); })) << c.what;
        // A plain sleep ends on SIGTERM; the child that ignores it must end on SIGKILL once the
        // grace runs out.
        EXPECT_EQ(child.signal(), c.expectedSignal) << c.what;
    }
}

TEST(SystemProcessesTest, SnapshotSaysWhichUserEachProcessRunsAs) {
    auto procs = norva::platform::makeSystemProcesses();
    TChild own({"sleep", "60"});
    ASSERT_GT(own.pid(), 0);
    // A child that made itself non-dumpable: the kernel hands its /proc folder to root.
    const pid_t hidden = ::fork();
    ASSERT_GE(hidden, 0);
    if (hidden == 0) {
        ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
        ::pause();
        ::_exit(0);
    }
    // Kills and reaps the forked child on every way out of the test, including a failed ASSERT.
    struct Reap {
        pid_t pid;
        ~Reap() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reapHidden{hidden};
    ASSERT_TRUE(norva::test::waitFor([&] {
        const std::string status = procText(hidden, "status");
        return childReady(own.pid(), false) && status.find("State:\tS") != std::string::npos;
    }));
    // Once the /proc folder belongs to root, the test expects the entry's uid to still be the
    // child's own user and not the folder's owner.
    ASSERT_TRUE(norva::test::waitFor(
        [&] { return QFileInfo(QStringLiteral("/proc/%1").arg(hidden)).ownerId() == 0; }));

    struct TCase {
        const char *what;
        long pid;
        long uid;
    };
    std::vector<TCase> cases = {{"own child", own.pid(), long(::geteuid())},
                                {"non-dumpable child", hidden, long(::geteuid())},
                                {"ourselves", ::getpid(), long(::geteuid())}};
    // Another user's process, which only root can start.
    std::unique_ptr<TChild> other;
    const passwd *nobody = ::getpwnam("nobody");
    // Only root can start a child as nobody, so this case is added only when running as root and
    // the user exists.
    if (::geteuid() == 0 && nobody) {
        other = std::make_unique<TChild>(std::vector<std::string>{
            "setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "sleep", "60"});
        ASSERT_GT(other->pid(), 0);
        ASSERT_TRUE(norva::test::waitFor([&] { return childReady(other->pid(), false); }));
        cases.push_back({"nobody's child", other->pid(), long(nobody->pw_uid)});
    }
    std::vector<TProcessEntry> all;
    for (bool withPaths : {false, true}) {
        ASSERT_TRUE(procs->snapshot(withPaths, all));
        for (const TCase &c : cases) {
            const auto it = std::find_if(all.begin(), all.end(),
                                         [&](const TProcessEntry &e) { return e.pid == c.pid; });
            ASSERT_NE(it, all.end()) << c.what;
            EXPECT_EQ(it->uid, c.uid) << c.what << (withPaths ? " with paths" : "");
        }
        for (const TProcessEntry &e : all) {
            // Every kernel thread is expected to run as uid 0.
            if (e.kernelThread) {
                EXPECT_EQ(e.uid, 0) << e.pid;
            }
        }
    }
}

TEST(SystemProcessesTest, RefusesInitItselfAndKernelThreads) {
    auto procs = norva::platform::makeSystemProcesses();
    std::vector<TProcessEntry> all;
    ASSERT_TRUE(procs->snapshot(false, all));
    // Pids not in the snapshot, such as -5 or 0, get start time 0.
    auto startOf = [&](long pid) -> std::uint64_t {
        for (const TProcessEntry &e : all)
            if (e.pid == pid)
                return e.startTime;
        return 0;
    };
    struct TCase {
        const char *what;
        long pid;
    };
    std::vector<TCase> cases = {{"pid -5", -5}, {"pid 0", 0}, {"pid 1", 1}, {"own", ::getpid()}};
    for (const TProcessEntry &e : all)
        if (e.kernelThread) {
            // One kernel thread is enough; the loop stops at the first.
            cases.push_back({"kernel thread", e.pid}); // pid 2 (kthreadd) when the system shows it
            break;
        }
    for (const TCase &c : cases)
        EXPECT_EQ(procs->terminate(c.pid, startOf(c.pid)), TTerminateResult::Refused) << c.what;
}

TEST(SystemProcessesTest, SnapshotsStayWholeWhileProcessesComeAndGo) {
    auto procs = norva::platform::makeSystemProcesses();
    std::vector<std::unique_ptr<TChild>> children;
    // Forty short-lived children start and end between snapshots, yet each snapshot must succeed
    // and hold only whole entries.
    for (int i = 0; i < 40; ++i) {
        children.push_back(std::make_unique<TChild>(std::vector<std::string>{"true"}));
        std::vector<TProcessEntry> all;
        ASSERT_TRUE(procs->snapshot(i % 2 == 0, all));
        for (const TProcessEntry &e : all) {
            ASSERT_GT(e.pid, 0);
            // Only kernel threads may have an empty name.
            ASSERT_FALSE(e.name.empty() && !e.kernelThread) << e.pid;
        }
    }
    // Reaps every child so none is left as a zombie.
    for (auto &c : children)
        EXPECT_TRUE(norva::test::waitFor([&] { return c->reaped(); }));
}

} // namespace
