#pragma once

#include <cstdint>
#include <string_view>

namespace norva::platform::linuxproc {

// The fields of a /proc/<pid>/stat line that the processes part reads.
struct TStatFields {
    long pid = 0;
    std::string_view comm; // points into the parsed line
    char state = 0;
    long parentPid = 0;
    unsigned long flags = 0;
    std::uint64_t startTime = 0;
    std::int64_t rssPages = 0;
};

inline constexpr unsigned long kKernelThreadFlag = 0x00200000; // PF_KTHREAD

// Parses one stat line. The name sits between the first "(" and the last ")", since the name
// itself may hold spaces and parentheses. False when the line is cut short or malformed.
bool parseStatLine(std::string_view line, TStatFields &out);

} // namespace norva::platform::linuxproc
