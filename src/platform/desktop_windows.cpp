#include "platform/desktop_windows.h"

#include <algorithm>

namespace norva::platform {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameAscii(char a, char b) { return AsciiUpper(a) == AsciiUpper(b); }

} // namespace

TWindowHandle FindWindowTitled(const std::vector<TDesktopWindow> &aWindows,
                               std::string_view aTitle, TWindowHandle aSkip) {
    for (const TDesktopWindow &w : aWindows) {
        if (w.handle == aSkip || w.title.size() != aTitle.size())
            continue;
        if (std::equal(w.title.begin(), w.title.end(), aTitle.begin(), SameAscii))
            return w.handle;
    }
    return kNoWindow;
}

TWindowHandle FindWindowWithText(const std::vector<TDesktopWindow> &aWindows,
                                 std::string_view aText) {
    for (const TDesktopWindow &w : aWindows) {
        const std::string_view title = w.title;
        if (std::search(title.begin(), title.end(), aText.begin(), aText.end(), SameAscii) !=
            title.end())
            return w.handle;
    }
    return kNoWindow;
}

} // namespace norva::platform
