#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva::platform {

// A top-level window of the desktop; 0 is no window.
using TWindowHandle = std::uint32_t;
inline constexpr TWindowHandle kNoWindow = 0;

struct TDesktopWindow {
    TWindowHandle handle = kNoWindow;
    std::string title; // UTF-8; empty when the window has none
    long pid = 0;      // 0 when the window does not say
    std::string type;  // "normal", "dialog", "dock", ...; empty when not set
    bool minimized = false;
    bool fullScreen = false; // the state asks for full screen (_NET_WM_STATE_FULLSCREEN)
    // Where the window stands on the root, in pixels; 0 x 0 when it could not be read.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct TScreenPoint {
    int x = 0;
    int y = 0;
};

// Down state of each Windows virtual-key code (0-255), so that key sums mean the same on every OS.
using TKeyStates = std::array<bool, 256>;

// The desktop's top-level windows and the user's input. Without a display (offscreen, pure
// Wayland) every call answers "no window": empty lists, kNoWindow, false or nullopt.
class TDesktopWindows {
public:
    virtual ~TDesktopWindows() = default;

    virtual bool hasDisplay() const = 0;
    // Top-level client windows, the topmost first.
    virtual std::vector<TDesktopWindow> topLevelWindows() = 0;
    virtual std::optional<TScreenPoint> pointerPosition() = 0;
    // The top-level client window at a screen point (a frame answers for its client).
    virtual TWindowHandle windowAt(TScreenPoint point) = 0;
    virtual bool isWindow(TWindowHandle window) = 0;
    virtual std::optional<std::string> windowTitle(TWindowHandle window) = 0;
    virtual long windowPid(TWindowHandle window) = 0;
    // Asks the window to close, as its close button would; true when the request was sent.
    virtual bool closeWindow(TWindowHandle window) = 0;
    virtual bool minimizeWindow(TWindowHandle window) = 0;
    virtual bool restoreWindow(TWindowHandle window) = 0;
    virtual bool activateWindow(TWindowHandle window) = 0;
    // Asks the window manager to keep window above the other windows, or to stop doing so,
    // without touching the window otherwise. A window not mapped yet carries the request in its
    // state for the manager to read when it maps. False when no window manager runs to ask.
    virtual bool setKeepAbove(TWindowHandle window, bool above) {
        (void)window, (void)above;
        return false;
    }
    // Whether window's state asks to keep it above; nothing when the state cannot be read.
    virtual std::optional<bool> keepsAbove(TWindowHandle window) {
        (void)window;
        return std::nullopt;
    }
    // Milliseconds since the last keyboard or mouse input of the session.
    virtual std::optional<std::uint64_t> idleMilliseconds() = 0;
    virtual std::optional<TKeyStates> keysDown() = 0;
};

// Opens the desktop of display (nullptr: the session's own). Never null: without a display the
// object answers "no window".
std::unique_ptr<TDesktopWindows> openDesktopWindows(const char *display = nullptr);

// The session's desktop, opened on first use and kept for the program's life.
TDesktopWindows &sessionDesktop();

// First window of windows (topmost first) whose title equals title ignoring ASCII case, other
// than skip.
TWindowHandle findWindowTitled(const std::vector<TDesktopWindow> &windows, std::string_view title,
                               TWindowHandle skip = kNoWindow);
// First window whose title contains text, ignoring ASCII case.
TWindowHandle findWindowWithText(const std::vector<TDesktopWindow> &windows, std::string_view text);

// Windows virtual-key codes of an X keysym: the generic code (VK_SHIFT) and, for keys with two
// sides, the sided one (VK_LSHIFT); 0 where there is none.
struct TVirtualKeys {
    std::uint8_t generic = 0;
    std::uint8_t sided = 0;
};
TVirtualKeys virtualKeysOfKeysym(std::uint32_t keysym);

} // namespace norva::platform
