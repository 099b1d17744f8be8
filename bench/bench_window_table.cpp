// window-table: the desktop's window table (titles, pids, types, states) for 100 windows, our
// batched read (every request sent before any reply is read) against the same requests made one
// round trip at a time. Starts its own Xvfb when DISPLAY is unset.

#include "bench_timing.h"

#include "platform/desktop_windows.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Passed to posix_spawnp so that Xvfb inherits this process's environment.
extern char **environ;

namespace {

constexpr int kWindows = 100;

// Sends only_if_exists 0, so a missing atom is created. Costs one blocking round trip, and a
// failed reply gives XCB_ATOM_NONE.
xcb_atom_t atom(xcb_connection_t *conn, const char *name) {
    auto *r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// Starts Xvfb on a free display; its pid in pid, the display name returned (empty on failure).
std::string startXvfb(pid_t &pid) {
    // With -displayfd, Xvfb picks a free display itself. Once it is ready, it writes the display
    // number and a newline to the descriptor named on its command line.
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    std::string prog = "Xvfb", dfd = "-displayfd", fd = std::to_string(fds[1]), nl = "-nolisten",
                tcp = "tcp", screen = "-screen", zero = "0", size = "1280x800x24";
    char *argv[] = {prog.data(),   dfd.data(),  fd.data(),   nl.data(), tcp.data(),
                    screen.data(), zero.data(), size.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child keeps fds[1] open because its number is passed as the -displayfd argument; only
    // the read end is closed in the child.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // Xvfb's stderr goes to /dev/null, so its messages do not mix with the benchmark's output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string number;
    char c;
    // Reads one byte at a time up to the newline, so "99\n" gives ":99". When the spawn failed,
    // the loop does not run at all.
    while (rc == 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (rc != 0 || number.empty())
        return {};
    return ":" + number;
}

// One round trip per property, the way a naive reader does it.
std::size_t tableOneByOne(xcb_connection_t *conn, xcb_window_t root, const xcb_atom_t atoms[4]) {
    // The order must match the array built in main: _NET_WM_NAME, _NET_WM_PID,
    // _NET_WM_WINDOW_TYPE, WM_STATE.
    const xcb_atom_t netName = atoms[0], pidAtom = atoms[1], typeAtom = atoms[2],
                     wmState = atoms[3];
    // QueryTree returns the root's children from bottom to top in stacking order, so the loop
    // below visits them from the top down.
    auto *tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, root), nullptr);
    if (!tree)
        return 0;
    const xcb_window_t *kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    std::size_t titled = 0;
    for (int i = n - 1; i >= 0; --i) {
        // Every child costs one blocking attributes round trip. Only viewable windows that are not
        // override-redirect go on to the property reads.
        auto *a = xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, kids[i]),
                                                  nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect;
        std::free(a);
        if (!shown)
            continue;
        const xcb_atom_t props[] = {wmState, netName, XCB_ATOM_WM_NAME, pidAtom, typeAtom};
        // Five more round trips per shown window. Each reply is awaited before the next request is
        // sent, and each read takes at most 1024 32-bit units.
        for (xcb_atom_t p : props) {
            auto *r = xcb_get_property_reply(
                conn, xcb_get_property(conn, 0, kids[i], p, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                nullptr);
            // Only a non-empty _NET_WM_NAME is counted, so the result is the number of titled,
            // shown top-level windows. That includes any windows already on a DISPLAY that was
            // given.
            if (r && p == netName && xcb_get_property_value_length(r) > 0)
                ++titled;
            std::free(r);
        }
    }
    std::free(tree);
    return titled;
}

} // namespace

// A DISPLAY from the environment is used as it is. Otherwise a private Xvfb is started and stopped
// at the end. In smoke mode, failing to start Xvfb is not treated as an error.
int main() {
    const bool smoke = std::getenv("NORVA_BENCH_SMOKE") != nullptr;
    pid_t xvfb = 0;
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (display.empty()) {
        display = startXvfb(xvfb);
        if (display.empty()) {
            std::printf("window-table: skipped, no DISPLAY and Xvfb could not be started\n");
            return smoke ? 0 : 1;
        }
    }
    int status = 0;
    {
        xcb_connection_t *conn = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(conn)) {
            std::fprintf(stderr, "window-table: cannot open %s\n", display.c_str());
            status = 1;
        } else {
            xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
            const xcb_atom_t utf8 = atom(conn, "UTF8_STRING");
            const xcb_atom_t atoms[4] = {atom(conn, "_NET_WM_NAME"), atom(conn, "_NET_WM_PID"),
                                         atom(conn, "_NET_WM_WINDOW_TYPE"), atom(conn, "WM_STATE")};
            // _NET_WM_PID is a 32-bit CARDINAL, so the pid is narrowed to uint32_t and written
            // with format 32, count 1.
            const uint32_t pid = static_cast<uint32_t>(::getpid());
            for (int i = 0; i < kWindows; ++i) {
                const xcb_window_t w = xcb_generate_id(conn);
                // Each window is offset by 5 by 3 pixels, so window 99 sits at 495,297, inside the
                // 1280x800 screen of a started Xvfb.
                xcb_create_window(conn, XCB_COPY_FROM_PARENT, w, screen->root, i * 5, i * 3, 200,
                                  100, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0,
                                  nullptr);
                const std::string title = "Janela de teste " + std::to_string(i);
                // The title is set as both _NET_WM_NAME and WM_NAME, with type UTF8_STRING, format
                // 8, and its length in bytes.
                xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atoms[0], utf8, 8, title.size(),
                                    title.data());
                xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, utf8, 8,
                                    title.size(), title.data());
                xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, atoms[1], XCB_ATOM_CARDINAL, 32,
                                    1, &pid);
                xcb_map_window(conn, w);
            }
            // A round trip whose reply is thrown away. The server handles requests in order, so
            // every create, property change and map is done before timing starts.
            std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));

            // The batched side reads through the platform layer on the same display; the
            // one-by-one side reuses conn.
            auto desktop = norva::platform::openDesktopWindows(display.c_str());
            const int reps = smoke ? 5 : 60;
            std::vector<double> ours, peer;
            std::size_t oursCount = 0, peerCount = 0;
            // The two sides alternate within each repetition, so changes in server load fall on
            // both. Only the last repetition's counts are checked.
            for (int r = 0; r < reps; ++r) {
                double t = nowMs();
                oursCount = desktop->topLevelWindows().size();
                ours.push_back(nowMs() - t);
                t = nowMs();
                peerCount = tableOneByOne(conn, screen->root, atoms);
                peer.push_back(nowMs() - t);
            }
            // Counts of kWindows or more pass, since other top-level windows on an existing
            // DISPLAY can add to them.
            if (oursCount < kWindows || peerCount < kWindows) {
                std::fprintf(stderr, "window-table: saw %zu and %zu windows, expected %d\n",
                             oursCount, peerCount, kWindows);
                status = 1;
            } else {
                // A ratio above 1 means the batched read is faster: medians of 2 ms and 10 ms give
                // 5.00. A zero batched median prints 0.
                const double o = medianOf(ours), p = medianOf(peer);
                std::printf("windows: %zu, runs: %d, median ms: batched %.3f, one by one %.3f\n",
                            oursCount, reps, o, p);
                std::printf("window-table: ours=%.3fms peer=one-round-trip-per-property %.3fms "
                            "ratio=%.2f\n",
                            o, p, o > 0 ? p / o : 0.0);
            }
        }
        xcb_disconnect(conn);
    }
    // Only an Xvfb that this program started is stopped and reaped.
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    return status;
}
