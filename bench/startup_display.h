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

// Starts aArgs[0] (a path) with exactly aEnv, stdin from /dev/null, stdout and stderr into aLog.
// aKeepFd, when set, is one more descriptor the child inherits. pid 0 on failure.
TChild SpawnChild(std::vector<std::string> aArgs, std::vector<std::string> aEnv,
                  const std::string &aLog, int aKeepFd = -1);
// True when aChild ended within aMs; it is reaped then and its wait status is in aStatus.
bool WaitChild(TChild &aChild, double aMs, int *aStatus = nullptr);
// SIGTERM, then SIGKILL when it has not ended after aGraceMs; false when it had to be killed.
bool StopChild(TChild &aChild, double aGraceMs, int *aStatus = nullptr);
// Children still running are killed when this program is interrupted or terminated.
void KillChildrenOnSignals();

// User + system CPU time of all threads of aPid from /proc/<pid>/stat, in ms; < 0 when
// unreadable.
double CpuMs(pid_t aPid);

// A clean environment on aDisplay with fresh per-user folders under aDir, as a first run on a
// new account sees them.
std::vector<std::string> FirstRunEnvironment(const std::string &aDir, const std::string &aDisplay);

// This process's environment without the session's display, D-Bus session, home and XDG user
// folders, then aExtra ("NAME=value") added.
std::vector<std::string> CleanEnvironment(const std::vector<std::string> &aExtra);

// Xvfb -noreset on a free display number, with openbox managing it; both stopped on destruction.
class TPrivateDisplay {
public:
    TPrivateDisplay() = default;
    TPrivateDisplay(const TPrivateDisplay &) = delete;
    TPrivateDisplay &operator=(const TPrivateDisplay &) = delete;
    ~TPrivateDisplay();

    // aWorkDir holds the logs and openbox's home; false with aError when either did not come up.
    bool Start(const std::string &aWorkDir, std::string &aError);
    const std::string &Name() const { return FName; }

private:
    bool WindowManagerUp();

    TChild FXvfb;
    TChild FOpenbox;
    std::string FName;
};

// Sees when a top-level window of one process with one exact title is mapped and viewable. Woken
// by the root's and the candidate windows' events, with a short tick as a safety net.
class TWindowWatch {
public:
    explicit TWindowWatch(const std::string &aDisplay);
    TWindowWatch(const TWindowWatch &) = delete;
    TWindowWatch &operator=(const TWindowWatch &) = delete;
    ~TWindowWatch();

    bool Usable() const;
    // NowMs() at which aChild showed a window titled exactly aTitle (splash windows do not
    // count); < 0 when it ended or aDeadlineMs passed first.
    double WaitShown(const TChild &aChild, const std::string &aTitle, double aDeadlineMs);

private:
    bool Shown(long aPid, const std::string &aTitle);
    void DrainEvents();

    xcb_connection_t *FConn = nullptr;
    std::unique_ptr<norva::platform::TDesktopWindows> FDesktop;
    std::set<norva::platform::TWindowHandle> FWatched;
};
