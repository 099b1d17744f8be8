/*
 * Searches a list of desktop windows by title, comparing bytes with ASCII-only case folding and
 * returning the first match in list order, or kNoWindow when nothing matches.
 */
#include "platform/desktop_windows.h"

#include <algorithm>

namespace norva::platform {

namespace {

char asciiUpper(char c) {
    // Only a to z are changed, so the bytes of non-ASCII UTF-8 characters are compared exactly as
    // they are.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool sameAscii(char a, char b) {
    return asciiUpper(a) == asciiUpper(b);
}

} // namespace

TWindowHandle findWindowTitled(const std::vector<TDesktopWindow> &windows, std::string_view title,
                               TWindowHandle skip) {
    for (const TDesktopWindow &w : windows) {
        // The length test comes first, which lets the three-iterator std::equal read title safely
        // and makes the match a whole-title match.
        if (w.handle == skip || w.title.size() != title.size())
            continue;
        if (std::equal(w.title.begin(), w.title.end(), title.begin(), sameAscii))
            return w.handle;
    }
    return kNoWindow;
}

TWindowHandle findWindowWithText(const std::vector<TDesktopWindow> &windows,
                                 std::string_view text) {
    for (const TDesktopWindow &w : windows) {
        const std::string_view title = w.title;
        // An empty text matches at the start of any title, so it returns the first window of the
        // list.
        if (std::search(title.begin(), title.end(), text.begin(), text.end(), sameAscii) !=
            title.end())
            return w.handle;
    }
    return kNoWindow;
}

} // namespace norva::platform
