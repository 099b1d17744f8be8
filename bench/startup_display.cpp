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

constexpr double kSafetyTickMs = 5;
constexpr double kDisplayTimeoutMs = 10000;

// Pids to kill if we are interrupted; slots are plain ints so the handler may read them.
std::array<volatile sig_atomic_t, 8> gLive{};

void Track(pid_t aPid, pid_t aReplace) {
    for (auto &slot : gLive)
        if (slot == aReplace) {
            slot = aPid;
            return;
        }
}

void OnSignal(int aSignal) {
    for (auto &slot : gLive)
        if (slot > 0)
            ::kill(slot, SIGKILL);
    ::signal(aSignal, SIG_DFL);
    ::raise(aSignal);
}

int PidfdOpen(pid_t aPid) { return static_cast<int>(::syscall(SYS_pidfd_open, aPid, 0)); }

void Reaped(TChild &aChild) {
    Track(0, aChild.pid);
    ::close(aChild.pidfd);
    aChild = {};
}

// Variables whose session values must not reach the programs under test.
bool SessionOnly(std::string_view aEntry) {
    static const char *const kNames[] = {
        "DISPLAY",         "WAYLAND_DISPLAY",  "XAUTHORITY",      "HOME",
        "XDG_CONFIG_HOME", "XDG_DATA_HOME",    "XDG_CACHE_HOME",  "XDG_STATE_HOME",
        "XDG_RUNTIME_DIR", "QT_QPA_PLATFORM",  "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS",
        "NORVA_BENCH_SMOKE"};
    const std::string_view name = aEntry.substr(0, aEntry.find('='));
    for (const char *n : kNames)
        if (name == n)
            return true;
    return false;
}

} // namespace

TChild SpawnChild(std::vector<std::string> aArgs, std::vector<std::string> aEnv,
                  const std::string &aLog, int aKeepFd) {
    std::vector<char *> argv, envp;
    for (std::string &a : aArgs)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string &e : aEnv)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, aLog.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (aKeepFd >= 0)
        ::fcntl(aKeepFd, F_SETFD, 0);
    TChild child;
    const int rc = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    if (aKeepFd >= 0)
        ::fcntl(aKeepFd, F_SETFD, FD_CLOEXEC);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return {};
    Track(child.pid, 0);
    child.pidfd = PidfdOpen(child.pid);
    return child;
}

bool WaitChild(TChild &aChild, double aMs, int *aStatus) {
    if (aChild.pid <= 0)
        return true;
    pollfd p{aChild.pidfd, POLLIN, 0};
    if (aChild.pidfd >= 0 && ::poll(&p, 1, static_cast<int>(std::ceil(aMs))) <= 0)
        return false;
    int status = 0;
    if (::waitpid(aChild.pid, &status, aChild.pidfd >= 0 ? 0 : WNOHANG) != aChild.pid)
        return false;
    if (aStatus)
        *aStatus = status;
    Reaped(aChild);
    return true;
}

bool StopChild(TChild &aChild, double aGraceMs, int *aStatus) {
    if (aChild.pid <= 0)
        return true;
    ::kill(aChild.pid, SIGTERM);
    if (WaitChild(aChild, aGraceMs, aStatus))
        return true;
    ::kill(aChild.pid, SIGKILL);
    WaitChild(aChild, kDisplayTimeoutMs, aStatus);
    return false;
}

void KillChildrenOnSignals() {
    for (int s : {SIGINT, SIGTERM, SIGHUP})
        ::signal(s, OnSignal);
}

std::vector<std::string> CleanEnvironment(const std::vector<std::string> &aExtra) {
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e)
        if (!SessionOnly(*e))
            env.emplace_back(*e);
    env.insert(env.end(), aExtra.begin(), aExtra.end());
    return env;
}

TPrivateDisplay::~TPrivateDisplay() {
    StopChild(FOpenbox, kDisplayTimeoutMs);
    StopChild(FXvfb, kDisplayTimeoutMs);
}

bool TPrivateDisplay::Start(const std::string &aWorkDir, std::string &aError) {
    // Xvfb picks a free display number itself and writes it to the pipe.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        aError = "no pipe";
        return false;
    }
    FXvfb = SpawnChild({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                        "1600x900x24", "-noreset", "-nolisten", "tcp"},
                       CleanEnvironment({}), aWorkDir + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    char c;
    while (FXvfb.pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        aError = "Xvfb did not start (see " + aWorkDir + "/xvfb.log)";
        return false;
    }
    FName = ":" + number;
    const std::string home = aWorkDir + "/openbox-home";
    ::mkdir(home.c_str(), 0700);
    FOpenbox = SpawnChild({"/usr/bin/openbox"},
                          CleanEnvironment({"DISPLAY=" + FName, "HOME=" + home}),
                          aWorkDir + "/openbox.log");
    if (FOpenbox.pid <= 0 || !WindowManagerUp()) {
        aError = "openbox did not start (see " + aWorkDir + "/openbox.log)";
        return false;
    }
    return true;
}

// openbox announces itself before it is ready: a window mapped while it still starts up can be
// left unmanaged. Ready is when it has framed a probe window of ours.
bool TPrivateDisplay::WindowManagerUp() {
    xcb_connection_t *conn = xcb_connect(FName.c_str(), nullptr);
    bool framed = false;
    if (!xcb_connection_has_error(conn)) {
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
        const xcb_window_t probe = xcb_generate_id(conn);
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const double deadline = NowMs() + kDisplayTimeoutMs;
        while (!framed && NowMs() < deadline && !WaitChild(FOpenbox, 20)) {
            xcb_map_window(conn, probe); // again, in case the last request was dropped
            auto *tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, probe), nullptr);
            framed = tree && tree->parent != screen->root;
            std::free(tree);
        }
        xcb_destroy_window(conn, probe);
        xcb_flush(conn);
    }
    xcb_disconnect(conn);
    return framed;
}

TWindowWatch::TWindowWatch(const std::string &aDisplay)
    : FConn(xcb_connect(aDisplay.c_str(), nullptr)),
      FDesktop(norva::platform::OpenDesktopWindows(aDisplay.c_str())) {
    if (xcb_connection_has_error(FConn))
        return;
    // New clients, maps of frames and client list changes all reach the root.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(FConn, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(FConn);
}

TWindowWatch::~TWindowWatch() { xcb_disconnect(FConn); }

bool TWindowWatch::Usable() const {
    return !xcb_connection_has_error(FConn) && FDesktop->HasDisplay();
}

double TWindowWatch::WaitShown(const TChild &aChild, const std::string &aTitle,
                               double aDeadlineMs) {
    FWatched.clear();
    DrainEvents();
    pollfd fds[2] = {{xcb_get_file_descriptor(FConn), POLLIN, 0}, {aChild.pidfd, POLLIN, 0}};
    for (;;) {
        if (Shown(aChild.pid, aTitle))
            return NowMs();
        const double left = aDeadlineMs - NowMs();
        if (left <= 0 || xcb_connection_has_error(FConn))
            return -1;
        // Replies read by Shown() may have queued events already: only sleep when none is.
        if (xcb_generic_event_t *queued = xcb_poll_for_queued_event(FConn)) {
            std::free(queued);
        } else {
            ::poll(fds, 2, static_cast<int>(std::min(left, kSafetyTickMs)));
            if (fds[1].revents & POLLIN)
                return -1;
        }
        DrainEvents();
    }
}

bool TWindowWatch::Shown(long aPid, const std::string &aTitle) {
    const auto windows = FDesktop->TopLevelWindows();
    bool subscribed = false;
    for (const auto &w : windows) {
        if (w.pid != aPid)
            continue;
        // Its title changes and its own map/unmap wake us from now on.
        if (FWatched.insert(w.handle).second) {
            const std::uint32_t mask =
                XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(FConn, w.handle, XCB_CW_EVENT_MASK, &mask);
            subscribed = true;
        }
        if (w.title != aTitle || w.type == "splash")
            continue;
        auto *a = xcb_get_window_attributes_reply(
            FConn, xcb_get_window_attributes(FConn, w.handle), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (viewable)
            return true;
    }
    if (!subscribed)
        return false;
    // A change between the table read and the subscription would be missed: once the server
    // has the subscription (one round trip), read once more.
    std::free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    return Shown(aPid, aTitle);
}

void TWindowWatch::DrainEvents() {
    xcb_flush(FConn);
    while (xcb_generic_event_t *e = xcb_poll_for_event(FConn))
        std::free(e);
}

double CpuMs(pid_t aPid) {
    std::ifstream in("/proc/" + std::to_string(aPid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')'); // the name may hold spaces and parentheses
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string skip;
    for (int i = 0; i < 11; ++i) // state .. cmajflt
        fields >> skip;
    double utime = -1, stime = -1;
    fields >> utime >> stime;
    if (!fields)
        return -1;
    return (utime + stime) * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

std::vector<std::string> FirstRunEnvironment(const std::string &aDir, const std::string &aDisplay) {
    std::vector<std::string> extra = {"DISPLAY=" + aDisplay, "QT_QPA_PLATFORM=xcb"};
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},           {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"}, {"XDG_STATE_HOME", "state"},  {"XDG_RUNTIME_DIR", "runtime"}};
    for (const auto &[name, sub] : folders) {
        const std::string path = aDir + "/" + sub;
        ::mkdir(path.c_str(), 0700);
        extra.push_back(std::string(name) + "=" + path);
    }
    return CleanEnvironment(extra);
}
