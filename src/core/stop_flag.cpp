#include "core/stop_flag.h"

#include <atomic>

namespace {
// Atomic so that a worker's loop may test it too; the UI thread is the one that sets it.
std::atomic<bool> gStop{false};
} // namespace

void requestStop() {
    gStop.store(true, std::memory_order_relaxed);
}
void clearStop() {
    gStop.store(false, std::memory_order_relaxed);
}
bool stopRequested() {
    return gStop.load(std::memory_order_relaxed);
}
