#pragma once

// A private bus with a mock service on it, standing in for the system bus of one test (or
// benchmark): starts `dbus-daemon` with a config of its own and a mock (`mock_systemd`, or another
// program) on it, points DBUS_SYSTEM_BUS_ADDRESS at it and stops both at the end. Qt-free, so
// benchmarks use it too.
// Even when something fails to start, the variable points at a dead address: a test that goes
// on anyway never reaches the real system bus.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace norva::test {

// One unit of the mock manager; flags: "refuse-stop", "fail-job", "hang-job" (comma separated).
struct TMockUnit {
    std::string name;
    std::string description;
    std::string activeState;
    long mainPid = 0;
    std::string flags;
};

class PrivateSystemBus {
public:
    // mockProgram: the mock manager's executable; empty for a bus on which nobody serves it.
    PrivateSystemBus(const std::string &mockProgram, const std::vector<TMockUnit> &units) {
        if (!makeFolder())
            return;
        if (startDaemon() && (mockProgram.empty() || startManager(mockProgram, units)))
            ::setenv(kVariable, m_address.c_str(), 1);
    }

    // Another mock: its executable and its own arguments, to which "--address ADDRESS" is
    // added. Like mock_systemd, it prints "ready" once it owns its name.
    explicit PrivateSystemBus(const std::vector<std::string> &mockCommand) {
        if (!makeFolder() || !startDaemon())
            return;
        std::vector<std::string> args = mockCommand;
        args.insert(args.end(), {"--address", m_address});
        if (mockCommand.empty() || startMock(args))
            ::setenv(kVariable, m_address.c_str(), 1);
    }

    ~PrivateSystemBus() {
        stop(m_manager);
        stop(m_daemon);
        if (m_hadOld)
            ::setenv(kVariable, m_oldAddress.c_str(), 1);
        else
            ::unsetenv(kVariable);
        if (!m_dir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(m_dir, ec);
        }
    }

    PrivateSystemBus(const PrivateSystemBus &) = delete;
    PrivateSystemBus &operator=(const PrivateSystemBus &) = delete;

    bool ready() const { return m_error.empty(); }
    const std::string &error() const { return m_error; }
    const std::string &address() const { return m_address; }
    pid_t managerPid() const { return m_manager.pid; }
    // An address in this bus's folder where no bus listens.
    std::string deadAddress() const { return "unix:path=" + m_dir + "/no-bus"; }

private:
    static constexpr const char *kVariable = "DBUS_SYSTEM_BUS_ADDRESS";
    static constexpr int kStartBoundMs = 10000;

    struct TChild {
        pid_t pid = -1;
        int out = -1; // its standard output
    };

    bool makeFolder() {
        if (const char *old = std::getenv(kVariable))
            m_oldAddress = old, m_hadOld = true;
        char dir[] = "/tmp/norva-bus-XXXXXX";
        if (!::mkdtemp(dir)) {
            m_error = "mkdtemp failed";
            ::setenv(kVariable, "unix:path=/nonexistent/norva-test-bus", 1);
            return false;
        }
        m_dir = dir;
        ::setenv(kVariable, deadAddress().c_str(), 1);
        return true;
    }

    bool startDaemon() {
        // Our own config: no activatable services (nothing on the machine is started by name)
        // and the system bus's default limits (128 pending replies per connection).
        const std::string config = m_dir + "/bus.conf";
        std::ofstream(config)
            << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
               "1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir="
            << m_dir
            << "</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n";
        // Its complaints (as root without CAP_SYS_RESOURCE it cannot raise its fd limit) go
        // to a log, shown only when it does not start.
        const std::string log = m_dir + "/bus.log";
        if (!spawn({"dbus-daemon", "--config-file=" + config, "--print-address", "--nofork"},
                   m_daemon, log)) {
            m_error = "cannot start dbus-daemon (is the dbus-daemon package installed?)";
            return false;
        }
        std::string line;
        if (!readLine(m_daemon, line) || line.empty()) {
            std::ifstream in(log);
            m_error = "dbus-daemon gave no address: " +
                      std::string(std::istreambuf_iterator<char>(in), {});
            return false;
        }
        m_address = line;
        return true;
    }

    bool startManager(const std::string &mockProgram, const std::vector<TMockUnit> &unitsArg) {
        const std::string units = m_dir + "/units.txt";
        {
            std::ofstream out(units);
            for (const TMockUnit &u : unitsArg)
                out << u.name << '\t' << u.description << '\t' << u.activeState << '\t' << u.mainPid
                    << '\t' << u.flags << '\n';
        }
        return startMock({mockProgram, "--address", m_address, "--units", units});
    }

    bool startMock(const std::vector<std::string> &args) {
        if (!spawn(args, m_manager)) {
            m_error = "cannot start " + args.front();
            return false;
        }
        std::string line;
        if (!readLine(m_manager, line) || line != "ready") {
            m_error = "the mock manager did not get ready";
            return false;
        }
        return true;
    }

    // errorLog: a file for its standard error; empty to share ours.
    static bool spawn(std::vector<std::string> args, TChild &child,
                      const std::string &errorLog = {}) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (!errorLog.empty())
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char *> argv;
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        const int r = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (r != 0) {
            ::close(fds[0]);
            return false;
        }
        child.pid = pid;
        child.out = fds[0];
        return true;
    }

    // One line of child's output, waiting at most the start bound.
    static bool readLine(const TChild &child, std::string &line) {
        line.clear();
        timespec start{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            const long spent =
                (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (spent >= kStartBoundMs)
                return false;
            pollfd p{child.out, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(kStartBoundMs - spent));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            char c = 0;
            const ssize_t n = ::read(child.out, &c, 1);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false; // it ended
            if (c == '\n')
                return true;
            line += c;
        }
    }

    // Our own children, with nothing of theirs to keep: ended at once.
    static void stop(TChild &child) {
        if (child.pid > 0) {
            ::kill(child.pid, SIGKILL);
            while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (child.out >= 0)
            ::close(child.out);
        child = {};
    }

    std::string m_dir;
    std::string m_address;
    std::string m_error;
    std::string m_oldAddress;
    bool m_hadOld = false;
    TChild m_daemon;
    TChild m_manager;
};

} // namespace norva::test
