#pragma once

#include "platform/desktop_windows.h"

#include <map>

namespace norva::test {

struct FakeWindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// An in-memory desktop: windows listed topmost first, each covering a rectangle; close and
// minimise act at once.
class FakeDesktopWindows : public norva::platform::TDesktopWindows {
public:
    using Rect = FakeWindowRect;

    std::vector<norva::platform::TDesktopWindow> windows;
    std::map<norva::platform::TWindowHandle, Rect> areas;
    std::optional<norva::platform::TScreenPoint> pointer;
    std::optional<std::uint64_t> idleMs;
    norva::platform::TKeyStates keys{};
    bool display = true;

    // Adds a window on top of the others covering area.
    norva::platform::TWindowHandle Add(const std::string &title, long pid, Rect area = {});

    bool HasDisplay() const override { return display; }
    std::vector<norva::platform::TDesktopWindow> TopLevelWindows() override;
    std::optional<norva::platform::TScreenPoint> PointerPosition() override { return pointer; }
    norva::platform::TWindowHandle WindowAt(norva::platform::TScreenPoint point) override;
    bool IsWindow(norva::platform::TWindowHandle window) override;
    std::optional<std::string> WindowTitle(norva::platform::TWindowHandle window) override;
    long WindowPid(norva::platform::TWindowHandle window) override;
    bool CloseWindow(norva::platform::TWindowHandle window) override;
    bool MinimizeWindow(norva::platform::TWindowHandle window) override;
    bool RestoreWindow(norva::platform::TWindowHandle window) override;
    bool ActivateWindow(norva::platform::TWindowHandle window) override;
    std::optional<std::uint64_t> IdleMilliseconds() override { return display ? idleMs : std::nullopt; }
    std::optional<norva::platform::TKeyStates> KeysDown() override;

private:
    norva::platform::TDesktopWindow *Find(norva::platform::TWindowHandle window);
    norva::platform::TWindowHandle m_next = 0x100;
};

} // namespace norva::test
