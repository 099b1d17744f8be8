// The monitor-pass benchmark's stand-in programs. Two modes:
//   --parent PID --windows N --title PREFIX [--children K]
//       maps N titled top-level windows ("<PREFIX> <i>") from this one process, each with
//       _NET_WM_PID, after starting K sleeping children; runs until the display goes away.
//   --parent PID --sleep
//       only sleeps: one more entry in the process table.
// Every process ends with PID (the benchmark), so an interrupted run leaves nothing behind.
#include <xcb/xcb.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Ends this process with parent; false when parent is already gone.
bool tieToParent(pid_t parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return ::getppid() == parent; // it may have ended before the call above
}

[[noreturn]] void sleepForever() {
    for (;;)
        ::pause();
}

xcb_atom_t atom(xcb_connection_t *conn, const char *name) {
    auto *r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

void setText(xcb_connection_t *conn, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
             const std::string &text) {
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<uint32_t>(text.size()), text.data());
}

int runWindows(int count, const std::string &prefix) {
    xcb_connection_t *conn = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "monitor-pass helper: no display\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    const xcb_atom_t utf8 = atom(conn, "UTF8_STRING");
    const xcb_atom_t netName = atom(conn, "_NET_WM_NAME");
    const xcb_atom_t netPid = atom(conn, "_NET_WM_PID");
    const uint32_t pid = static_cast<uint32_t>(::getpid());
    const uint32_t values[] = {screen->white_pixel};
    for (int i = 0; i < count; ++i) {
        const xcb_window_t window = xcb_generate_id(conn);
        xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, 10 + i * 7, 10 + i * 5,
                          240, 120, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                          XCB_CW_BACK_PIXEL, values);
        const std::string title = prefix + " " + std::to_string(i + 1);
        setText(conn, window, XCB_ATOM_WM_NAME, utf8, title);
        setText(conn, window, netName, utf8, title);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, netPid, XCB_ATOM_CARDINAL, 32, 1,
                            &pid);
        xcb_map_window(conn, window);
    }
    xcb_flush(conn);
    // Nothing to answer: the window manager and the benchmark only read the windows.
    while (xcb_generic_event_t *event = xcb_wait_for_event(conn))
        std::free(event);
    xcb_disconnect(conn);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    pid_t parent = 0;
    int windows = 0, children = 0;
    bool sleep = false;
    std::string title = "Janela";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--parent" && hasValue)
            parent = static_cast<pid_t>(std::atol(argv[++i]));
        else if (arg == "--windows" && hasValue)
            windows = std::atoi(argv[++i]);
        else if (arg == "--children" && hasValue)
            children = std::atoi(argv[++i]);
        else if (arg == "--title" && hasValue)
            title = argv[++i];
        else if (arg == "--sleep")
            sleep = true;
        else {
            std::fprintf(stderr, "monitor-pass helper: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    if (parent <= 0 || (!sleep && windows <= 0)) {
        std::fprintf(stderr,
                     "usage: %s --parent PID (--sleep | --windows N --title T "
                     "[--children K])\n",
                     argv[0]);
        return 2;
    }
    if (!tieToParent(parent))
        return 0;
    if (sleep)
        sleepForever();
    const pid_t self = ::getpid();
    for (int i = 0; i < children; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (tieToParent(self))
                sleepForever();
            ::_exit(0);
        }
        if (pid < 0)
            return 3;
    }
    return runWindows(windows, title);
}
