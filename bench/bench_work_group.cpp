// Work-group commands on a private Xvfb with openbox, against what a user would script instead.
//   work-group-open: "Abrir" of a group whose 10 items link scripts that each start a window,
//     against a posix_spawn loop over the same scripts; both until the 10th window is managed.
//   work-group-end: "Matar" of a group of 10 window items and 10 program items, against
//     `wmctrl -F -c TITLE` per window and `pkill -x NAME` per program; both until every window
//     is gone and every process reaped.
// One waiter serves both sides. Medians of 5 alternating runs (1 run of 3 items under
// NORVA_BENCH_SMOKE). Built twice, WORK_GROUP_BENCH_END choosing the second.
#include "bench_timing.h"
#include "startup_display.h"

#include "platform/desktop_windows.h"
#include "process/kill_group.h"
#include "process/kill_man.h"
#include "process/ui/work_group_opener.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

// Given to posix_spawn, so scripts and tools inherit the DISPLAY that main sets before they run.
extern char **environ;

namespace {

using norva::platform::sessionDesktop;

#ifdef WORK_GROUP_BENCH_END
// Chosen at build time, so each binary runs only one of the two benchmarks.
constexpr bool kEndBench = true;
#else
constexpr bool kEndBench = false;
#endif

// Both benchmarks register their items under this one group name.
const QString kGroup = QStringLiteral("Bench");
// The upper bound for each wait call, and for reaping each child in benchEnd.
constexpr double kDeadlineMs = 20000;

// Wakes on every change of the root's properties (openbox updates _NET_CLIENT_LIST as it
// manages and forgets windows), then reads that list in one round trip; a title is read once
// per new window.
class TClientListWaiter {
public:
    // When the connection fails, the constructor returns early and leaves m_root and the atoms at
    // their defaults.
    explicit TClientListWaiter(const std::string &display)
        : m_conn(xcb_connect(display.c_str(), nullptr)) {
        if (xcb_connection_has_error(m_conn))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        m_clientList = atom("_NET_CLIENT_LIST");
        m_wmName = atom("_NET_WM_NAME");
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // Selecting PropertyChange on the root makes the server send an event whenever
        // _NET_CLIENT_LIST changes. That event wakes the poll in wait.
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
    }
    ~TClientListWaiter() { xcb_disconnect(m_conn); }

    // Until titles are all shown (wanted) or none is (!wanted); false past the deadline.
    bool wait(const std::set<std::string> &titles, bool wanted) {
        const double end = nowMs() + kDeadlineMs;
        for (;;) {
            // found counts the entries of the shown list whose title is in titles. With titles
            // {a,b,c} and only a and b shown, found is 2, so a wait for all shown goes on; a wait
            // for none shown goes on while any one is left.
            std::size_t found = 0;
            for (const std::string &title : shownTitles())
                found += titles.count(title);
            if (wanted ? found == titles.size() : found == 0)
                return true;
            if (nowMs() > end)
                return false;
            // Queued signals of the kill engine, if any, run here.
            QCoreApplication::processEvents();
            // Blocks for up to 20 ms on the X socket. An event ends it early; otherwise the list
            // is read again on the next pass.
            pollfd p{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            ::poll(&p, 1, 20);
            // Events only wake the loop. Their contents are dropped because the whole list is read
            // again anyway.
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_conn))
                std::free(e);
        }
    }

private:
    xcb_atom_t atom(const char *name) {
        auto *r = xcb_intern_atom_reply(m_conn, xcb_intern_atom(m_conn, 0, std::strlen(name), name),
                                        nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(r);
        return a;
    }

    std::vector<std::string> shownTitles() {
        // Reads up to 4096 32-bit values, so at most 4096 managed windows are seen.
        auto *list = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, m_root, m_clientList, XCB_ATOM_WINDOW, 0, 4096),
            nullptr);
        std::vector<xcb_window_t> windows;
        if (list) {
            const auto *w = static_cast<const xcb_window_t *>(xcb_get_property_value(list));
            // The value length is in bytes; with format 32, dividing by 4 gives the number of
            // windows.
            windows.assign(w, w + xcb_get_property_value_length(list) / 4);
            std::free(list);
        }
        // Every missing title is requested before any reply is read, so all newly managed windows
        // cost one round trip together.
        std::vector<xcb_get_property_cookie_t> asked;
        for (xcb_window_t w : windows)
            if (!m_titles.count(w))
                asked.push_back(
                    xcb_get_property(m_conn, 0, w, m_wmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256));
        // next follows asked in the order the requests were sent. Both loops skip the same cached
        // windows, so cookies and windows stay paired.
        std::size_t next = 0;
        std::vector<std::string> titles;
        for (xcb_window_t w : windows) {
            if (!m_titles.count(w)) {
                auto *r = xcb_get_property_reply(m_conn, asked[next++], nullptr);
                // A failed reply is cached as an empty title, so no window id is ever read twice.
                m_titles[w] = r ? std::string(static_cast<const char *>(xcb_get_property_value(r)),
                                              xcb_get_property_value_length(r))
                                : std::string();
                std::free(r);
            }
            titles.push_back(m_titles[w]);
        }
        return titles;
    }

    xcb_connection_t *m_conn;
    xcb_window_t m_root = 0;
    xcb_atom_t m_clientList = XCB_ATOM_NONE;
    xcb_atom_t m_wmName = XCB_ATOM_NONE;
    // Grows for the life of the waiter; entries for windows that have gone are never removed.
    std::map<xcb_window_t, std::string> m_titles;
};

// Runs a program from PATH and waits for it; its exit status, or -1.
int runTool(std::vector<std::string> args) {
    // argv points into args, which lives until the function returns; that is why args is taken by
    // value.
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // The tool's stdout and stderr both go to /dev/null, so probes and kills print nothing.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0)
        return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Returns the exit code; a death by signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool writeScript(const std::string &file, const std::string &title) {
    // The helper path is a string literal joined at compile time. exec replaces the shell, so the
    // spawned pid becomes the window's own process.
    const std::string text =
        "#!/bin/sh\nexec '" BENCH_HELPER_WINDOW_EXE "' --title '" + title + "' >/dev/null\n";
    // The scripts are spawned directly and used as item links, so they need their executable bits.
    return writeWholeFile(file, text) && ::chmod(file.c_str(), 0755) == 0;
}

// Ends every process showing one of titles, by the pid its window gives.
void killShown(const std::set<std::string> &titles) {
    // Only windows with a matching title and a known pid (above 0) are hit, with SIGKILL, so no
    // program gets a chance to close gracefully.
    for (const auto &w : sessionDesktop().topLevelWindows())
        if (titles.count(w.title) && w.pid > 0)
            ::kill(static_cast<pid_t>(w.pid), SIGKILL);
}

void printResult(const char *name, const char *peer, std::vector<double> ours,
                 std::vector<double> theirs) {
    // The ratio is theirs over ours, so a value above 1 means ours is faster: 40 ms against 120 ms
    // gives 3.00. A zero median for ours prints 0.
    const double o = medianOf(std::move(ours)), p = medianOf(std::move(theirs));
    std::printf("%s: ours=%.1fms peer=%s %.1fms ratio=%.2f\n", name, o, peer, p, o > 0 ? p / o : 0);
}

int benchOpen(const std::string &dir, const std::string &display, int items, int runs) {
    TClientListWaiter waiter(display);
    std::set<std::string> titles;
    std::vector<std::string> scripts;
    TKillMan killMan(QString::fromStdString(dir));
    // shellGroupOpener is given to the manager so that openGroups can start the item links.
    TKillGroupMan man(QString::fromStdString(dir), kGroupsFileName, killMan, shellGroupOpener());
    std::vector<TKillProcess> group;
    for (int i = 0; i < items; ++i) {
        // Numbering from 100 keeps every title the same width, from wg-open-100 to wg-open-109 at
        // full size.
        const std::string title = "wg-open-" + std::to_string(100 + i);
        scripts.push_back(dir + "/abrir " + std::to_string(i) + ".sh");
        if (!writeScript(scripts.back(), title))
            return 1;
        titles.insert(title);
        // Each item is identified only by its window title, with the other two fields left empty.
        group.emplace_back(QString::fromStdString(title), QString(), QString());
    }
    if (!man.addGroup(kGroup, false, group))
        return 1;
    // The links are attached after addGroup, because setItemLink finds the item by group name and
    // item.
    for (int i = 0; i < items; ++i)
        man.setItemLink(kGroup, group[i], QString::fromStdString(scripts[i]));

    std::vector<double> ours, theirs;
    for (int r = 0; r < runs; ++r) {
        double start = nowMs();
        // A run counts only if openGroups reports that every item opened and every title then
        // appears in the client list. The time is taken when the last title appears.
        if (man.openGroups({kGroup}) != items || !waiter.wait(titles, true))
            return std::fprintf(stderr, "work-group-open: our windows did not all show\n"), 1;
        ours.push_back(nowMs() - start);
        // Both sides begin from a screen without these windows. The result of this wait is not
        // checked.
        killShown(titles);
        waiter.wait(titles, false);

        start = nowMs();
        std::vector<pid_t> pids;
        for (auto &s : scripts) {
            char *argv[] = {s.data(), nullptr};
            pid_t pid = 0;
            // A failed spawn is skipped without a message; the wait below then runs into its
            // deadline.
            if (posix_spawn(&pid, s.c_str(), nullptr, nullptr, argv, environ) == 0)
                pids.push_back(pid);
        }
        if (!waiter.wait(titles, true))
            return std::fprintf(stderr, "work-group-open: the peer's windows did not show\n"), 1;
        theirs.push_back(nowMs() - start);
        killShown(titles);
        // The scripts exec the helper, so these pids are the killed window processes, and reaping
        // them stops zombies building up over the runs.
        for (pid_t pid : pids)
            ::waitpid(pid, nullptr, 0);
        waiter.wait(titles, false);
    }
    printResult("work-group-open", "spawn-loop", ours, theirs);
    return 0;
}

int benchEnd(const std::string &dir, const std::string &display, int items, int runs) {
    TClientListWaiter waiter(display);
    TKillMan killMan(QString::fromStdString(dir));
    // No opener is given, because this benchmark never opens links.
    TKillGroupMan man(QString::fromStdString(dir), kGroupsFileName, killMan, {});
    std::vector<std::string> windowTitles, programs;
    std::vector<TKillProcess> group;
    for (int i = 0; i < items; ++i) {
        windowTitles.push_back("wg-end-w" + std::to_string(100 + i));
        group.emplace_back(QString::fromStdString(windowTitles.back()), QString(), QString());
        // Program names stay within the 15 characters the process table keeps.
        programs.push_back("nvwg-p" + std::to_string(100 + i));
        // Each copy of the helper gets its own name, so that pkill -x and the kill-all items can
        // pick it out by process name.
        const QString copy = QString::fromStdString(dir + "/" + programs.back());
        if (!QFile::copy(QStringLiteral(BENCH_HELPER_WINDOW_EXE), copy) ||
            ::chmod(copy.toLocal8Bit().constData(), 0755) != 0)
            return 1;
        // The second item of each pair names the copied program by folder and name, with kill-all
        // set.
        group.emplace_back(QString(), QString::fromStdString(dir),
                           QString::fromStdString(programs.back()));
        group.back().setKillAll(true);
    }
    if (!man.addGroup(kGroup, false, group))
        return 1;

    const std::vector<std::string> env = cleanEnvironment({"DISPLAY=" + display});
    std::set<std::string> titles;
    for (const auto &t : windowTitles)
        titles.insert(t);
    for (const auto &p : programs)
        titles.insert(p + " janela");
    auto startAll = [&](std::vector<TChild> &children) {
        for (const auto &t : windowTitles)
            children.push_back(
                spawnChild({BENCH_HELPER_WINDOW_EXE, "--title", t}, env, "/dev/null"));
        for (const auto &p : programs)
            children.push_back(
                spawnChild({dir + "/" + p, "--title", p + " janela"}, env, "/dev/null"));
        return waiter.wait(titles, true);
    };
    // First waits for every title to go, then reaps each child with its own deadline. Writing the
    // wait before && ok means every child is still reaped after an earlier failure.
    auto allEnded = [&](std::vector<TChild> &children) {
        bool ok = waiter.wait(titles, false);
        for (TChild &c : children)
            ok = waitChild(c, kDeadlineMs) && ok;
        return ok;
    };

    std::vector<double> ours, theirs;
    for (int r = 0; r < runs; ++r) {
        std::vector<TChild> children;
        if (!startAll(children))
            return std::fprintf(stderr, "work-group-end: the windows did not show\n"), 1;
        // Timing starts once all windows are managed. It covers the kill, the windows
        // disappearing, and every process being reaped.
        double start = nowMs();
        man.killGroups({kGroup});
        if (!allEnded(children))
            return std::fprintf(stderr, "work-group-end: our kill left windows or processes\n"), 1;
        ours.push_back(nowMs() - start);

        // allEnded has already reaped every child from our run, so the vector can be emptied
        // before the peer's run.
        children.clear();
        if (!startAll(children))
            return std::fprintf(stderr, "work-group-end: the windows did not show\n"), 1;
        start = nowMs();
        // wmctrl gives up with BadWindow when another window goes while it reads the list.
        for (const auto &t : windowTitles)
            for (int tries = 0; tries < 3 && runTool({"wmctrl", "-F", "-c", t}) != 0; ++tries)
                ;
        for (const auto &p : programs)
            runTool({"pkill", "-x", p});
        if (!allEnded(children))
            return std::fprintf(stderr, "work-group-end: wmctrl+pkill left windows or processes\n"),
                   1;
        theirs.push_back(nowMs() - start);
    }
    printResult("work-group-end", "wmctrl+pkill", ours, theirs);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    killChildrenOnSignals();
    const bool smoke = std::getenv("NORVA_BENCH_SMOKE") != nullptr;
    // Only the end build needs wmctrl. Without it, the run is reported as skipped and exits with
    // 0.
    if (kEndBench && runTool({"wmctrl", "--version"}) != 0) {
        std::printf("work-group-end: skipped, wmctrl is not installed\n");
        return 0;
    }
    // The private display, the scripts and the program copies all live in this folder.
    const std::string dir = makeTempDir("norva-bench-groups");
    std::string error;
    int rc = 1;
    {
        TPrivateDisplay display;
        if (!display.start(dir, error)) {
            std::fprintf(stderr, "no private display: %s\n", error.c_str());
            removeTree(dir);
            return 1;
        }
        ::setenv("DISPLAY", display.name().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        // Needed for the processEvents call in TClientListWaiter::wait, which runs queued signals.
        QCoreApplication app(argc, argv);
        const int items = smoke ? 3 : 10, runs = smoke ? 1 : 5;
        rc = kEndBench ? benchEnd(dir, display.name(), items, runs)
                       : benchOpen(dir, display.name(), items, runs);
    }
    // Runs after the block closes, so the display object has already been destroyed.
    removeTree(dir);
    return rc;
}
