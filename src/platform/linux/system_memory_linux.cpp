/*
 * Reads /proc/meminfo and returns total and available physical memory in bytes, or nothing when
 * the file cannot be opened or either line is missing.
 */
#include "platform/system_memory.h"

#include <cstdio>
#include <cstring>

namespace norva::platform {

std::optional<TPhysicalMemory> PhysicalMemory() {
    std::FILE *file = std::fopen("/proc/meminfo", "re");
    if (!file)
        return std::nullopt;
    TPhysicalMemory memory;
    bool total = false, available = false;
    char line[256];
    // The pair is checked only after fgets succeeds, so one further line is read after both values
    // are found.
    while (std::fgets(line, sizeof line, file) && !(total && available)) {
        long long kib = 0;
        if (std::sscanf(line, "MemTotal: %lld kB", &kib) == 1) {
            // The file counts in kibibytes: "MemTotal: 16384 kB" becomes 16777216 bytes.
            memory.total = kib * 1024;
            total = true;
        } else if (std::sscanf(line, "MemAvailable: %lld kB", &kib) == 1) {
            memory.available = kib * 1024;
            available = true;
        }
    }
    std::fclose(file);
    if (!total || !available)
        return std::nullopt;
    return memory;
}

} // namespace norva::platform
