#pragma once

namespace norva::platform {

// True when a display server accepts a connection on aDisplay (nullptr: the session's own, from
// DISPLAY). False without a display name or when nobody answers on it.
bool CanOpenDisplay(const char *aDisplay = nullptr);

} // namespace norva::platform
