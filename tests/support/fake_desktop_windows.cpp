/*
 * Keeps a fake desktop in memory for tests: `windows` is ordered topmost first, and `areas` maps
 * each handle to the rectangle it covers. add() and activateWindow() move a window to the front,
 * and closeWindow() removes it. Every query goes through `display`: while it is false, lookups
 * find nothing, lists come back empty and optional answers are nullopt.
 */
#include "support/fake_desktop_windows.h"

#include <algorithm>

namespace norva::test {

using norva::platform::kNoWindow;
using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

TWindowHandle FakeDesktopWindows::add(const std::string &title, long pid, Rect area) {
    TDesktopWindow w;
    // Pre-increment, so the first window gets m_next + 1 (0x101) and each later one the next
    // number.
    w.handle = ++m_next;
    w.title = title;
    w.pid = pid;
    w.type = "normal";
    // Inserting at the front makes the new window topmost.
    windows.insert(windows.begin(), w);
    // A window added without an area gets a zero-size rectangle, which covers no point.
    areas[w.handle] = area;
    return w.handle;
}

TDesktopWindow *FakeDesktopWindows::find(TWindowHandle window) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const TDesktopWindow &w) { return w.handle == window; });
    // With display false even a known window is not found, so isWindow, windowTitle, windowPid and
    // the other calls that rely on find fail alike.
    return display && it != windows.end() ? &*it : nullptr;
}

std::vector<TDesktopWindow> FakeDesktopWindows::topLevelWindows() {
    return display ? windows : std::vector<TDesktopWindow>{};
}

// Returns the first window in topmost-first order that is not minimized and contains the point.
// Right and bottom edges are exclusive: x 0 and width 100 cover x 0 to 99.
TWindowHandle FakeDesktopWindows::windowAt(norva::platform::TScreenPoint point) {
    if (!display)
        return kNoWindow;
    for (const TDesktopWindow &w : windows) {
        // operator[] gives a zero rectangle for a handle with no stored area.
        const Rect r = areas[w.handle];
        if (!w.minimized && point.x >= r.x && point.x < r.x + r.width && point.y >= r.y &&
            point.y < r.y + r.height)
            return w.handle;
    }
    return kNoWindow;
}

bool FakeDesktopWindows::isWindow(TWindowHandle window) {
    return find(window) != nullptr;
}

std::optional<std::string> FakeDesktopWindows::windowTitle(TWindowHandle window) {
    const TDesktopWindow *w = find(window);
    return w ? std::optional<std::string>(w->title) : std::nullopt;
}

long FakeDesktopWindows::windowPid(TWindowHandle window) {
    const TDesktopWindow *w = find(window);
    // 0 stands for an unknown window or no display.
    return w ? w->pid : 0;
}

bool FakeDesktopWindows::closeWindow(TWindowHandle window) {
    if (!find(window))
        return false;
    // The window's entry in areas stays behind after it is removed.
    std::erase_if(windows, [&](const TDesktopWindow &w) { return w.handle == window; });
    return true;
}

bool FakeDesktopWindows::minimizeWindow(TWindowHandle window) {
    TDesktopWindow *w = find(window);
    if (w)
        w->minimized = true;
    return w != nullptr;
}

// Restoring also activates the window, moving it to the top. The result is false if either step
// fails.
bool FakeDesktopWindows::restoreWindow(TWindowHandle window) {
    TDesktopWindow *w = find(window);
    if (w)
        w->minimized = false;
    return w != nullptr && activateWindow(window);
}

bool FakeDesktopWindows::activateWindow(TWindowHandle window) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const TDesktopWindow &w) { return w.handle == window; });
    if (!display || it == windows.end())
        return false;
    // Moves the window to the front and keeps the others in order: activating C in [A, B, C] gives
    // [C, A, B].
    std::rotate(windows.begin(), it, it + 1);
    return true;
}

std::optional<norva::platform::TKeyStates> FakeDesktopWindows::keysDown() {
    return display ? std::optional(keys) : std::nullopt;
}

} // namespace norva::test
