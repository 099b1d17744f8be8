#include "support/fake_desktop_windows.h"

#include <algorithm>

namespace norva::test {

using norva::platform::kNoWindow;
using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

TWindowHandle FakeDesktopWindows::Add(const std::string &title, long pid, Rect area) {
    TDesktopWindow w;
    w.handle = ++m_next;
    w.title = title;
    w.pid = pid;
    w.type = "normal";
    windows.insert(windows.begin(), w);
    areas[w.handle] = area;
    return w.handle;
}

TDesktopWindow *FakeDesktopWindows::Find(TWindowHandle window) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const TDesktopWindow &w) { return w.handle == window; });
    return display && it != windows.end() ? &*it : nullptr;
}

std::vector<TDesktopWindow> FakeDesktopWindows::TopLevelWindows() {
    return display ? windows : std::vector<TDesktopWindow>{};
}

TWindowHandle FakeDesktopWindows::WindowAt(norva::platform::TScreenPoint point) {
    if (!display)
        return kNoWindow;
    for (const TDesktopWindow &w : windows) {
        const Rect r = areas[w.handle];
        if (!w.minimized && point.x >= r.x && point.x < r.x + r.width && point.y >= r.y &&
            point.y < r.y + r.height)
            return w.handle;
    }
    return kNoWindow;
}

bool FakeDesktopWindows::IsWindow(TWindowHandle window) { return Find(window) != nullptr; }

std::optional<std::string> FakeDesktopWindows::WindowTitle(TWindowHandle window) {
    const TDesktopWindow *w = Find(window);
    return w ? std::optional<std::string>(w->title) : std::nullopt;
}

long FakeDesktopWindows::WindowPid(TWindowHandle window) {
    const TDesktopWindow *w = Find(window);
    return w ? w->pid : 0;
}

bool FakeDesktopWindows::CloseWindow(TWindowHandle window) {
    if (!Find(window))
        return false;
    std::erase_if(windows, [&](const TDesktopWindow &w) { return w.handle == window; });
    return true;
}

bool FakeDesktopWindows::MinimizeWindow(TWindowHandle window) {
    TDesktopWindow *w = Find(window);
    if (w)
        w->minimized = true;
    return w != nullptr;
}

bool FakeDesktopWindows::RestoreWindow(TWindowHandle window) {
    TDesktopWindow *w = Find(window);
    if (w)
        w->minimized = false;
    return w != nullptr && ActivateWindow(window);
}

bool FakeDesktopWindows::ActivateWindow(TWindowHandle window) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const TDesktopWindow &w) { return w.handle == window; });
    if (!display || it == windows.end())
        return false;
    std::rotate(windows.begin(), it, it + 1);
    return true;
}

std::optional<norva::platform::TKeyStates> FakeDesktopWindows::KeysDown() {
    return display ? std::optional(keys) : std::nullopt;
}

} // namespace norva::test
