#include "platform/linux/proc_stat.h"

#include <charconv>

namespace norva::platform::linuxproc {

namespace {

// Moves past one space-separated field; false when the line ends first.
bool SkipField(std::string_view &aRest) {
    const auto space = aRest.find(' ');
    if (space == std::string_view::npos)
        return false;
    aRest.remove_prefix(space + 1);
    return true;
}

template <typename T> bool ReadNumber(std::string_view &aRest, T &aValue) {
    const auto [end, ec] = std::from_chars(aRest.data(), aRest.data() + aRest.size(), aValue);
    if (ec != std::errc() || end == aRest.data())
        return false;
    aRest.remove_prefix(static_cast<std::size_t>(end - aRest.data()));
    return aRest.empty() || aRest.front() == ' ' || aRest.front() == '\n';
}

} // namespace

bool ParseStatLine(std::string_view aLine, TStatFields &aOut) {
    const auto open = aLine.find('(');
    const auto close = aLine.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
        close + 2 >= aLine.size() || aLine[close + 1] != ' ')
        return false;
    std::string_view head = aLine.substr(0, open);
    while (!head.empty() && head.back() == ' ')
        head.remove_suffix(1);
    if (!ReadNumber(head, aOut.pid) || !head.empty())
        return false;
    aOut.comm = aLine.substr(open + 1, close - open - 1);

    // Fields from 3 (state) on, counted as in proc(5).
    std::string_view rest = aLine.substr(close + 2);
    aOut.state = rest.front();
    int field = 3;
    auto skipTo = [&](int aField) {
        for (; field < aField; ++field)
            if (!SkipField(rest))
                return false;
        return true;
    };
    if (!skipTo(4) || !ReadNumber(rest, aOut.parentPid))
        return false;
    if (!skipTo(9) || !ReadNumber(rest, aOut.flags))
        return false;
    if (!skipTo(22) || !ReadNumber(rest, aOut.startTime))
        return false;
    return skipTo(24) && ReadNumber(rest, aOut.rssPages);
}

} // namespace norva::platform::linuxproc
