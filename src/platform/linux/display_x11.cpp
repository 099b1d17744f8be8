/*
 * Reports whether an X server is reachable by opening and at once closing a connection to the
 * given display name or to DISPLAY.
 */
#include "platform/display.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace norva::platform {

bool canOpenDisplay(const char *displayArg) {
    const char *display = displayArg ? displayArg : std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    xcb_connection_t *conn = xcb_connect(display, nullptr);
    const bool ok = conn && !xcb_connection_has_error(conn);
    if (conn)
        xcb_disconnect(conn);
    return ok;
}

} // namespace norva::platform
