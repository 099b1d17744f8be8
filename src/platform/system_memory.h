#pragma once

#include <cstdint>
#include <optional>

namespace norva::platform {

// Physical memory of the machine in bytes.
struct TPhysicalMemory {
    std::int64_t total = 0;
    std::int64_t available = 0; // what programs can still get without swapping
};

// Empty when the system cannot say.
std::optional<TPhysicalMemory> PhysicalMemory();

} // namespace norva::platform
