#include "platform/desktop_windows.h"

#include <algorithm>

namespace norva::platform {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameAscii(char a, char b) { return AsciiUpper(a) == AsciiUpper(b); }

} // namespace

TWindowHandle FindWindowTitled(const std::vector<TDesktopWindow> &windows,
                               std::string_view title, TWindowHandle skip) {
    for (const TDesktopWindow &w : windows) {
        if (w.handle == skip || w.title.size() != title.size())
            continue;
        if (std::equal(w.title.begin(), w.title.end(), title.begin(), SameAscii))
            return w.handle;
    }
    return kNoWindow;
}

TWindowHandle FindWindowWithText(const std::vector<TDesktopWindow> &windows,
                                 std::string_view text) {
    for (const TDesktopWindow &w : windows) {
        const std::string_view title = w.title;
        if (std::search(title.begin(), title.end(), text.begin(), text.end(), SameAscii) !=
            title.end())
            return w.handle;
    }
    return kNoWindow;
}

} // namespace norva::platform
