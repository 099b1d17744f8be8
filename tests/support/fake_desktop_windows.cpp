#include "support/fake_desktop_windows.h"

#include <algorithm>

namespace norva::test {

using norva::platform::kNoWindow;
using norva::platform::TDesktopWindow;
using norva::platform::TWindowHandle;

TWindowHandle FakeDesktopWindows::Add(const std::string &aTitle, long aPid, Rect aArea) {
    TDesktopWindow w;
    w.handle = ++FNext;
    w.title = aTitle;
    w.pid = aPid;
    w.type = "normal";
    windows.insert(windows.begin(), w);
    areas[w.handle] = aArea;
    return w.handle;
}

TDesktopWindow *FakeDesktopWindows::Find(TWindowHandle aWindow) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const TDesktopWindow &w) { return w.handle == aWindow; });
    return display && it != windows.end() ? &*it : nullptr;
}

std::vector<TDesktopWindow> FakeDesktopWindows::TopLevelWindows() {
    return display ? windows : std::vector<TDesktopWindow>{};
}

TWindowHandle FakeDesktopWindows::WindowAt(norva::platform::TScreenPoint aPoint) {
    if (!display)
        return kNoWindow;
    for (const TDesktopWindow &w : windows) {
        const Rect r = areas[w.handle];
        if (!w.minimized && aPoint.x >= r.x && aPoint.x < r.x + r.width && aPoint.y >= r.y &&
            aPoint.y < r.y + r.height)
            return w.handle;
    }
    return kNoWindow;
}

bool FakeDesktopWindows::IsWindow(TWindowHandle aWindow) { return Find(aWindow) != nullptr; }

std::optional<std::string> FakeDesktopWindows::WindowTitle(TWindowHandle aWindow) {
    const TDesktopWindow *w = Find(aWindow);
    return w ? std::optional<std::string>(w->title) : std::nullopt;
}

long FakeDesktopWindows::WindowPid(TWindowHandle aWindow) {
    const TDesktopWindow *w = Find(aWindow);
    return w ? w->pid : 0;
}

bool FakeDesktopWindows::CloseWindow(TWindowHandle aWindow) {
    if (!Find(aWindow))
        return false;
    std::erase_if(windows, [&](const TDesktopWindow &w) { return w.handle == aWindow; });
    return true;
}

bool FakeDesktopWindows::MinimizeWindow(TWindowHandle aWindow) {
    TDesktopWindow *w = Find(aWindow);
    if (w)
        w->minimized = true;
    return w != nullptr;
}

bool FakeDesktopWindows::RestoreWindow(TWindowHandle aWindow) {
    TDesktopWindow *w = Find(aWindow);
    if (w)
        w->minimized = false;
    return w != nullptr && ActivateWindow(aWindow);
}

bool FakeDesktopWindows::ActivateWindow(TWindowHandle aWindow) {
    auto it = std::find_if(windows.begin(), windows.end(),
                           [&](const TDesktopWindow &w) { return w.handle == aWindow; });
    if (!display || it == windows.end())
        return false;
    std::rotate(windows.begin(), it, it + 1);
    return true;
}

std::optional<norva::platform::TKeyStates> FakeDesktopWindows::KeysDown() {
    return display ? std::optional(keys) : std::nullopt;
}

} // namespace norva::test
