/*
 * Parses one line of a process stat file into TStatFields by position: the pid before the
 * parenthesised name, the name itself, then the state and a few numeric fields after it, located
 * by counting spaces.
 */
#include "platform/linux/proc_stat.h"

#include <charconv>

namespace norva::platform::linuxproc {

namespace {

// Moves past one space-separated field; false when the line ends first.
bool skipField(std::string_view &rest) {
    const auto space = rest.find(' ');
    if (space == std::string_view::npos)
        return false;
    rest.remove_prefix(space + 1);
    return true;
}

template <typename T> bool readNumber(std::string_view &rest, T &value) {
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    // Fails when there are no digits, and the number must end at a space, a newline or the end of
    // the line, so "12x" is rejected.
    if (ec != std::errc() || end == rest.data())
        return false;
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
    return rest.empty() || rest.front() == ' ' || rest.front() == '\n';
}

} // namespace

bool parseStatLine(std::string_view line, TStatFields &out) {
    const auto open = line.find('(');
    const auto close = line.rfind(')');
    // close + 2 must still lie inside the line, so that the state character after ") " exists.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
        close + 2 >= line.size() || line[close + 1] != ' ')
        return false;
    std::string_view head = line.substr(0, open);
    while (!head.empty() && head.back() == ' ')
        head.remove_suffix(1);
    // The pid has to fill the whole text before the "(", apart from trailing spaces.
    if (!readNumber(head, out.pid) || !head.empty())
        return false;
    out.comm = line.substr(open + 1, close - open - 1);

    // Fields from 3 (state) on, counted as in proc(5).
    std::string_view rest = line.substr(close + 2);
    out.state = rest.front();
    int field = 3;
    // field tracks the position of rest and skipTo only moves forward, so the reads have to come
    // in rising order: parent 4, flags 9, start time 22, resident pages 24.
    auto skipTo = [&](int fieldArg) {
        for (; field < fieldArg; ++field)
            if (!skipField(rest))
                return false;
        return true;
    };
    if (!skipTo(4) || !readNumber(rest, out.parentPid))
        return false;
    if (!skipTo(9) || !readNumber(rest, out.flags))
        return false;
    if (!skipTo(22) || !readNumber(rest, out.startTime))
        return false;
    return skipTo(24) && readNumber(rest, out.rssPages);
}

} // namespace norva::platform::linuxproc
