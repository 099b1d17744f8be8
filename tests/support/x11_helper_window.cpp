// A plain X11 window for system tests: a given title, its pid (unless --no-pid, as old X clients
// do), optional memory use and an optional child doing the same. Prints "ready 0x<window>" once
// mapped; exits on a close request unless told to ignore it, or when the display goes away.
//   x11_helper_window --title T [--ignore-close] [--no-pid] [--touch-mib N] [--child]
//                     [--fullscreen] [--reset-screensaver]
// --fullscreen covers the screen and asks for the full-screen state, as a video player does;
// --reset-screensaver resets the X screensaver's idle time every second, as players do.
#include <xcb/xcb.h>

#include <poll.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Returns XCB_ATOM_NONE when the server gives no reply.
xcb_atom_t atom(xcb_connection_t *conn, const char *name) {
    xcb_intern_atom_reply_t *r =
        xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return atom;
}

void setText(xcb_connection_t *conn, xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
             const std::string &text) {
    // Format 8 means the length counts bytes, so text.size() is the whole string.
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, property, type, 8,
                        static_cast<uint32_t>(text.size()), text.data());
}

struct TWindowOptions {
    bool fullScreen = false;
    bool resetScreensaver = false;
};

// Runs one window until a close request, its destruction or the loss of the display; returns 2
// when there is no display.
int runWindow(const std::string &title, bool ignoreClose, bool noPid, long touchMib,
              TWindowOptions options = {}) {
    std::vector<char> memory;
    if (touchMib > 0) {
        // Shifting by 20 turns MiB into bytes: 3 gives 3145728 bytes, one write per 4096-byte
        // page.
        memory.resize(static_cast<std::size_t>(touchMib) << 20);
        for (std::size_t i = 0; i < memory.size(); i += 4096)
            memory[i] = 1; // touch every page so it is resident
    }
    int screenNumber = 0;
    // screenNumber comes from the DISPLAY variable and picks which root the iterator below
    // advances to.
    xcb_connection_t *conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "x11_helper_window: no display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    xcb_screen_t *screen = it.data;

    const xcb_window_t window = xcb_generate_id(conn);
    // Values follow the mask bits in order: background pixel, then event mask; structure events
    // bring the destroy notification the loop watches for.
    const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    const bool full = options.fullScreen;
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, window, screen->root, full ? 0 : 100,
                      full ? 0 : 100, full ? screen->width_in_pixels : 320,
                      full ? screen->height_in_pixels : 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    if (full) {
        // Set before mapping, the _NET_WM_STATE property is how a client asks for its first state.
        const xcb_atom_t fullScreen = atom(conn, "_NET_WM_STATE_FULLSCREEN");
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom(conn, "_NET_WM_STATE"),
                            XCB_ATOM_ATOM, 32, 1, &fullScreen);
    }
    const xcb_atom_t utf8 = atom(conn, "UTF8_STRING");
    const xcb_atom_t protocols = atom(conn, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(conn, "WM_DELETE_WINDOW");
    setText(conn, window, XCB_ATOM_WM_NAME, utf8, title);
    setText(conn, window, atom(conn, "_NET_WM_NAME"), utf8, title);
    if (!noPid) {
        const uint32_t pid = static_cast<uint32_t>(::getpid());
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, atom(conn, "_NET_WM_PID"),
                            XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    // Listing WM_DELETE_WINDOW makes a close arrive as a client message the loop can answer or
    // ignore.
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32, 1,
                        &deleteWindow);
    xcb_map_window(conn, window);
    xcb_flush(conn);
    // The line goes out only after the flush, so the map request has reached the server by the
    // time a test reads it.
    std::printf("ready 0x%x\n", window);
    std::fflush(stdout);

    const int fd = xcb_get_file_descriptor(conn);
    for (;;) {
        // In this mode each pass resets the idle time and waits at most one second for input, so
        // resets keep coming even without events.
        if (options.resetScreensaver) {
            xcb_force_screen_saver(conn, XCB_SCREEN_SAVER_RESET);
            xcb_flush(conn);
            pollfd wait{fd, POLLIN, 0};
            ::poll(&wait, 1, 1000);
        }
        xcb_generic_event_t *event =
            options.resetScreensaver ? xcb_poll_for_event(conn) : xcb_wait_for_event(conn);
        if (!event) {
            if (xcb_connection_has_error(conn))
                break;
            if (options.resetScreensaver)
                continue;
            break;
        }
        // Masking drops the bit that marks events sent by another client, so a close request
        // forwarded by the window manager still matches.
        const uint8_t type = event->response_type & 0x7f;
        bool quit = false;
        if (type == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->type == protocols && message->data.data32[0] == deleteWindow) {
                // The test side waits for "close " on the output, whichever way the request went.
                std::printf("close %s\n", ignoreClose ? "ignored" : "accepted");
                std::fflush(stdout);
                quit = !ignoreClose;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            quit = true;
        }
        std::free(event);
        if (quit)
            break;
    }
    xcb_disconnect(conn);
    return 0;
}

} // namespace

// Exit codes: 2 for an unknown argument or no display, 3 when fork fails.
int main(int argc, char **argv) {
    std::string title = "x11_helper_window";
    bool ignoreClose = false;
    bool noPid = false;
    bool child = false;
    long touchMib = 0;
    TWindowOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --title and --touch-mib without a following value fall through to the unknown-argument
        // branch.
        if (arg == "--title" && i + 1 < argc)
            title = argv[++i];
        else if (arg == "--ignore-close")
            ignoreClose = true;
        else if (arg == "--no-pid")
            noPid = true;
        else if (arg == "--touch-mib" && i + 1 < argc)
            touchMib = std::strtol(argv[++i], nullptr, 10);
        else if (arg == "--child")
            child = true;
        else if (arg == "--fullscreen")
            options.fullScreen = true;
        else if (arg == "--reset-screensaver")
            options.resetScreensaver = true;
        else {
            std::fprintf(stderr, "x11_helper_window: unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    // Line buffering sends each line to the pipe as soon as it ends.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (child) {
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0)
            return 3;
        if (pid == 0) {
            // The child never outlives the helper that the test started.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // A parent that ended before prctl ran leaves this process reparented and never
            // signalled, so it leaves at once.
            if (::getppid() != parent)
                return 0;
            // Both processes reach runWindow, so with --touch-mib each holds its own N MiB.
            return runWindow(title + " - filho", ignoreClose, noPid, touchMib, options);
        }
    }
    return runWindow(title, ignoreClose, noPid, touchMib, options);
}
