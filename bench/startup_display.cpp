/*
 * Linux process and X11 helpers for startup benchmarks. They spawn programs with redirected output
 * and a pidfd, wait for them or stop them, and kill tracked children when the benchmark is
 * interrupted. They also build environments stripped of session variables, run a private Xvfb
 * display with openbox, and detect when a process's window with a given title becomes viewable.
 * gLive records each child from spawnChild until it is reaped, which lets onSignal reach it.
 * TWindowWatch pairs an xcb connection, used only to wake on events, with desktop window listings
 * that are re-read after every wake. cpuMs reads a process's CPU time from /proc.
 */
#include "startup_display.h"

#include "bench_timing.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

extern char **environ;

namespace {

// Upper bound on each sleep in waitShown, so a missed event delays detection by at most 5 ms.
constexpr double kSafetyTickMs = 5;
// Serves as openbox's readiness deadline, the destructor's SIGTERM grace, and the wait after
// SIGKILL.
constexpr double kDisplayTimeoutMs = 10000;

// Pids to kill if we are interrupted; slots are plain ints so the handler may read them.
std::array<volatile sig_atomic_t, 8> gLive{};

// track(pid, 0) takes the first free slot, and track(0, pid) frees pid's slot. When all eight
// slots are taken, a new pid goes untracked.
void track(pid_t pid, pid_t replace) {
    for (auto &slot : gLive)
        if (slot == replace) {
            slot = pid;
            return;
        }
}

// Kills every tracked child, then restores the default action and re-raises the signal, so the
// process still ends with that signal's usual status.
void onSignal(int signal) {
    for (auto &slot : gLive)
        if (slot > 0)
            ::kill(slot, SIGKILL);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Returns -1 when the call fails. waitChild then falls back to a non-blocking waitpid.
int pidfdOpen(pid_t pid) {
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

// Resetting child to its defaults leaves pid at 0 or below, which waitChild and stopChild treat as
// already gone.
void reaped(TChild &child) {
    track(0, child.pid);
    ::close(child.pidfd);
    child = {};
}

// Variables whose session values must not reach the programs under test.
bool sessionOnly(std::string_view entry) {
    static const char *const kNames[] = {
        "DISPLAY",          "WAYLAND_DISPLAY", "XAUTHORITY",      "HOME",
        "XDG_CONFIG_HOME",  "XDG_DATA_HOME",   "XDG_CACHE_HOME",  "XDG_STATE_HOME",
        "XDG_RUNTIME_DIR",  "QT_QPA_PLATFORM", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
        "NORVA_BENCH_SMOKE"};
    // The name is the text before the first '=', or the whole entry when there is none.
    const std::string_view name = entry.substr(0, entry.find('='));
    for (const char *n : kNames)
        if (name == n)
            return true;
    return false;
}

} // namespace

// args and env are taken by value because argv and envp point into their buffers until posix_spawn
// returns.
TChild spawnChild(std::vector<std::string> args, std::vector<std::string> env,
                  const std::string &log, int keepFd) {
    std::vector<char *> argv, envp;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // stdin reads /dev/null, stdout appends to the log, and stderr is duplicated onto the same
    // log.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Clearing close-on-exec only around the spawn lets this child inherit keepFd (Xvfb's display
    // pipe). Restoring the flag afterwards keeps later children from inheriting it.
    if (keepFd >= 0)
        ::fcntl(keepFd, F_SETFD, 0);
    TChild child;
    const int rc = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (keepFd >= 0)
        ::fcntl(keepFd, F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns a default TChild, which is untracked and counts as already exited.
    if (rc != 0)
        return {};
    track(child.pid, 0);
    child.pidfd = pidfdOpen(child.pid);
    return child;
}

// Returns true when there is no child or it was reaped within ms, and false on timeout. Without a
// pidfd the check is a single non-blocking one, and ms is ignored.
bool waitChild(TChild &child, double ms, int *statusArg) {
    if (child.pid <= 0)
        return true;
    pollfd p{child.pidfd, POLLIN, 0};
    // The timeout is rounded up, e.g. 0.5 ms becomes 1 ms, so a short positive wait never turns
    // into a zero-time poll.
    if (child.pidfd >= 0 && ::poll(&p, 1, static_cast<int>(std::ceil(ms))) <= 0)
        return false;
    int status = 0;
    if (::waitpid(child.pid, &status, child.pidfd >= 0 ? 0 : WNOHANG) != child.pid)
        return false;
    if (statusArg)
        *statusArg = status;
    reaped(child);
    return true;
}

// Returns true only if the child exits within graceMs of SIGTERM. After SIGKILL it waits up to
// kDisplayTimeoutMs and returns false either way.
bool stopChild(TChild &child, double graceMs, int *status) {
    if (child.pid <= 0)
        return true;
    ::kill(child.pid, SIGTERM);
    if (waitChild(child, graceMs, status))
        return true;
    ::kill(child.pid, SIGKILL);
    waitChild(child, kDisplayTimeoutMs, status);
    return false;
}

void killChildrenOnSignals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::signal(s, onSignal);
}

// extra is appended after the filtering, so it is the only way the session-only names reach a
// child.
std::vector<std::string> cleanEnvironment(const std::vector<std::string> &extra) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (!sessionOnly(*e))
            env.emplace_back(*e);
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

// The window manager is stopped before the server it is connected to.
TPrivateDisplay::~TPrivateDisplay() {
    stopChild(m_openbox, kDisplayTimeoutMs);
    stopChild(m_xvfb, kDisplayTimeoutMs);
}

bool TPrivateDisplay::start(const std::string &workDir, std::string &error) {
    // Xvfb picks a free display number itself and writes it to the pipe.
    int fds[2];
    // Both pipe ends are close-on-exec. Only the write end is made inheritable, through
    // spawnChild's keepFd.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        error = "no pipe";
        return false;
    }
    m_xvfb = spawnChild({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                         "1600x900x24", "-noreset", "-nolisten", "tcp"},
                        cleanEnvironment({}), workDir + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    // The parent's write end is closed first, so the read sees end of file if Xvfb exits without
    // writing. The loop collects bytes up to the newline and skips the read entirely when the
    // spawn failed.
    while (m_xvfb.pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        error = "Xvfb did not start (see " + workDir + "/xvfb.log)";
        return false;
    }
    m_name = ":" + number;
    // openbox gets its own HOME under workDir, so no user configuration is read.
    const std::string home = workDir + "/openbox-home";
    ::mkdir(home.c_str(), 0700);
    m_openbox =
        spawnChild({"/usr/bin/openbox"}, cleanEnvironment({"DISPLAY=" + m_name, "HOME=" + home}),
                   workDir + "/openbox.log");
    if (m_openbox.pid <= 0 || !windowManagerUp()) {
        error = "openbox did not start (see " + workDir + "/openbox.log)";
        return false;
    }
    return true;
}

// openbox announces itself before it is ready: a window mapped while it still starts up can be
// left unmanaged. Ready is when it has framed a probe window of ours.
bool TPrivateDisplay::windowManagerUp() {
    xcb_connection_t *conn = xcb_connect(m_name.c_str(), nullptr);
    bool framed = false;
    if (!xcb_connection_has_error(conn)) {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
        const xcb_window_t probe = xcb_generate_id(conn);
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const double deadline = nowMs() + kDisplayTimeoutMs;
        // Each pass re-maps the probe and checks whether openbox has reparented it into a frame.
        // waitChild's 20 ms poll doubles as the pause between passes and ends the loop if openbox
        // exits.
        while (!framed && nowMs() < deadline && !waitChild(m_openbox, 20)) {
            xcb_map_window(conn, probe); // again, in case the last request was dropped
            auto *tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, probe), nullptr);
            framed = tree && tree->parent != screen->root;
            std::free(tree);
        }
        // The probe is destroyed and the request flushed before disconnecting.
        xcb_destroy_window(conn, probe);
        xcb_flush(conn);
    }
    xcb_disconnect(conn);
    return framed;
}

TWindowWatch::TWindowWatch(const std::string &display)
    : m_conn(xcb_connect(display.c_str(), nullptr)),
      m_desktop(norva::platform::openDesktopWindows(display.c_str())) {
    // On a failed connection no subscription is made, and usable() reports false.
    if (xcb_connection_has_error(m_conn))
        return;
    // New clients, maps of frames and client list changes all reach the root.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_conn, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_conn);
}

TWindowWatch::~TWindowWatch() {
    xcb_disconnect(m_conn);
}

bool TWindowWatch::usable() const {
    return !xcb_connection_has_error(m_conn) && m_desktop->hasDisplay();
}

// Returns the time the window was first seen viewable, or -1 on deadline, connection error or
// child exit. m_watched is cleared so each call subscribes the new child's windows afresh. Events
// are discarded: they only end the sleep, and the state is read again from the window list.
double TWindowWatch::waitShown(const TChild &child, const std::string &title, double deadlineMs) {
    m_watched.clear();
    drainEvents();
    pollfd fds[2] = {{xcb_get_file_descriptor(m_conn), POLLIN, 0}, {child.pidfd, POLLIN, 0}};
    for (;;) {
        if (shown(child.pid, title))
            return nowMs();
        const double left = deadlineMs - nowMs();
        if (left <= 0 || xcb_connection_has_error(m_conn))
            return -1;
        // Replies read by shown() may have queued events already: only sleep when none is.
        if (xcb_generic_event_t *queued = xcb_poll_for_queued_event(m_conn)) {
            std::free(queued);
        } else {
            ::poll(fds, 2, static_cast<int>(std::min(left, kSafetyTickMs)));
            // A readable pidfd means the child exited before showing its window.
            if (fds[1].revents & POLLIN)
                return -1;
        }
        drainEvents();
    }
}

// Subscribes each window of pid not yet watched, and succeeds when a non-splash window with
// exactly this title is viewable.
bool TWindowWatch::shown(long pid, const std::string &title) {
    const auto windows = m_desktop->topLevelWindows();
    bool subscribed = false;
    for (const auto &w : windows) {
        if (w.pid != pid)
            continue;
        // Its title changes and its own map/unmap wake us from now on.
        if (m_watched.insert(w.handle).second) {
            const std::uint32_t mask =
                XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(m_conn, w.handle, XCB_CW_EVENT_MASK, &mask);
            subscribed = true;
        }
        if (w.title != title || w.type == "splash")
            continue;
        auto *a = xcb_get_window_attributes_reply(
            m_conn, xcb_get_window_attributes(m_conn, w.handle), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (viewable)
            return true;
    }
    // Recursion happens only after a new subscription, and a later pass subscribes only windows
    // new since the earlier one, so it ends once no new windows appear.
    if (!subscribed)
        return false;
    // A change between the table read and the subscription would be missed: once the server
    // has the subscription (one round trip), read once more.
    std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    return shown(pid, title);
}

// Flushing sends pending subscriptions to the server. The queued events are then dropped, since
// only their arrival matters.
void TWindowWatch::drainEvents() {
    xcb_flush(m_conn);
    while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn))
        std::free(e);
}

// Returns -1 when the process is gone or its stat line cannot be parsed. Example: utime 25 and
// stime 5 at 100 ticks per second give 300 ms.
double cpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')'); // the name may hold spaces and parentheses
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string skip;
    // After the ')' the fields begin at state. Skipping eleven leaves utime and stime next.
    for (int i = 0; i < 11; ++i) // state .. cmajflt
        fields >> skip;
    double utime = -1, stime = -1;
    fields >> utime >> stime;
    if (!fields)
        return -1;
    return (utime + stime) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

// Gives the program empty home, XDG and runtime folders under dir, so it starts as on a first run.
// An existing folder is reused.
std::vector<std::string> firstRunEnvironment(const std::string &dir, const std::string &display) {
    std::vector<std::string> extra = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"};
    const std::pair<const char *, const char *> folders[] = {{"HOME", "home"},
                                                             {"XDG_CONFIG_HOME", "config"},
                                                             {"XDG_DATA_HOME", "data"},
                                                             {"XDG_CACHE_HOME", "cache"},
                                                             {"XDG_STATE_HOME", "state"},
                                                             {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto &[name, sub] : folders) {
        const std::string path = dir + "/" + sub;
        ::mkdir(path.c_str(), 0700);
        extra.push_back(std::string(name) + "=" + path);
    }
    return cleanEnvironment(extra);
}
