#pragma once

namespace norva::platform {

// True when a display server accepts a connection on display (nullptr: the session's own, from
// DISPLAY). False without a display name or when nobody answers on it.
bool canOpenDisplay(const char *display = nullptr);

} // namespace norva::platform
