#pragma once

// The startup benchmark's children and the private X display they show on: Xvfb with openbox,
// and a watch that sees the moment a window of a given process is shown.

#include "platform/desktop_windows.h"

#include <sys/types.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

struct xcb_connection_t;

// A started program: its pid and a pidfd to wait on.
struct TChild {
    pid_t pid = 0;
    int pidfd = -1;
};

// Starts args[0] (a path) with exactly env, stdin from /dev/null, stdout and stderr into log.
// keepFd, when set, is one more descriptor the child inherits. pid 0 on failure.
TChild spawnChild(std::vector<std::string> args, std::vector<std::string> env,
                  const std::string &log, int keepFd = -1);
// True when child ended within ms; it is reaped then and its wait status is in status.
bool waitChild(TChild &child, double ms, int *status = nullptr);
// SIGTERM, then SIGKILL when it has not ended after graceMs; false when it had to be killed.
bool stopChild(TChild &child, double graceMs, int *status = nullptr);
// Children still running are killed when this program is interrupted or terminated.
void killChildrenOnSignals();

// User + system CPU time of all threads of pid from /proc/<pid>/stat, in ms; < 0 when
// unreadable.
double cpuMs(pid_t pid);

// A clean environment on display with fresh per-user folders under dir, as a first run on a
// new account sees them.
std::vector<std::string> firstRunEnvironment(const std::string &dir, const std::string &display);

// This process's environment without the session's display, D-Bus session, home and XDG user
// folders, then extra ("NAME=value") added.
std::vector<std::string> cleanEnvironment(const std::vector<std::string> &extra);

// Xvfb -noreset on a free display number, with openbox managing it; both stopped on destruction.
class TPrivateDisplay {
public:
    TPrivateDisplay() = default;
    TPrivateDisplay(const TPrivateDisplay &) = delete;
    TPrivateDisplay &operator=(const TPrivateDisplay &) = delete;
    ~TPrivateDisplay();

    // workDir holds the logs and openbox's home; false with error when either did not come up.
    bool start(const std::string &workDir, std::string &error);
    const std::string &name() const { return m_name; }

private:
    bool windowManagerUp();

    TChild m_xvfb;
    TChild m_openbox;
    std::string m_name;
};

// Sees when a top-level window of one process with one exact title is mapped and viewable. Woken
// by the root's and the candidate windows' events, with a short tick as a safety net.
class TWindowWatch {
public:
    explicit TWindowWatch(const std::string &display);
    TWindowWatch(const TWindowWatch &) = delete;
    TWindowWatch &operator=(const TWindowWatch &) = delete;
    ~TWindowWatch();

    bool usable() const;
    // nowMs() at which child showed a window titled exactly title (splash windows do not
    // count); < 0 when it ended or deadlineMs passed first.
    double waitShown(const TChild &child, const std::string &title, double deadlineMs);

private:
    bool shown(long pid, const std::string &title);
    void drainEvents();

    xcb_connection_t *m_conn = nullptr;
    std::unique_ptr<norva::platform::TDesktopWindows> m_desktop;
    std::set<norva::platform::TWindowHandle> m_watched;
};
