/*
 * Declares the fake desktop's state as public fields that tests set directly: windows, their
 * areas, pointer, idle time, keys and whether a display exists. Most overrides answer from these
 * fields and go through the display flag, but pointerPosition returns `pointer` as set even
 * without a display.
 */
#pragma once

#include "platform/desktop_windows.h"

#include <map>

namespace norva::test {

// A rectangle that covers x up to x + width - 1 and y up to y + height - 1.
struct FakeWindowRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// An in-memory desktop: windows listed topmost first, each covering a rectangle; close and
// minimise act at once.
class FakeDesktopWindows : public norva::platform::TDesktopWindows {
public:
    using Rect = FakeWindowRect;

    // Front element is the topmost window. windowAt searches in this order.
    std::vector<norva::platform::TDesktopWindow> windows;
    std::map<norva::platform::TWindowHandle, Rect> areas;
    // Answered as is by pointerPosition, whatever display says.
    std::optional<norva::platform::TScreenPoint> pointer;
    // idleMilliseconds returns this only while display is true.
    std::optional<std::uint64_t> idleMs;
    norva::platform::TKeyStates keys{};
    // False makes the fake behave as if no display were reachable.
    bool display = true;

    // Adds a window on top of the others covering area.
    norva::platform::TWindowHandle add(const std::string &title, long pid, Rect area = {});

    bool hasDisplay() const override { return display; }
    std::vector<norva::platform::TDesktopWindow> topLevelWindows() override;
    std::optional<norva::platform::TScreenPoint> pointerPosition() override { return pointer; }
    norva::platform::TWindowHandle windowAt(norva::platform::TScreenPoint point) override;
    bool isWindow(norva::platform::TWindowHandle window) override;
    std::optional<std::string> windowTitle(norva::platform::TWindowHandle window) override;
    long windowPid(norva::platform::TWindowHandle window) override;
    bool closeWindow(norva::platform::TWindowHandle window) override;
    bool minimizeWindow(norva::platform::TWindowHandle window) override;
    bool restoreWindow(norva::platform::TWindowHandle window) override;
    bool activateWindow(norva::platform::TWindowHandle window) override;
    std::optional<std::uint64_t> idleMilliseconds() override {
        return display ? idleMs : std::nullopt;
    }
    std::optional<norva::platform::TKeyStates> keysDown() override;

private:
    norva::platform::TDesktopWindow *find(norva::platform::TWindowHandle window);
    // Last handle given out. add() increments it first.
    norva::platform::TWindowHandle m_next = 0x100;
};

} // namespace norva::test
