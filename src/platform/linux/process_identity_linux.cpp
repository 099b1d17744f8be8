/*
 * Reports the current process id and effective user id, and whether that user is root.
 */
#include "platform/process_identity.h"

#include <unistd.h>

namespace norva::platform {

long currentProcessId() {
    return static_cast<long>(::getpid());
}

long currentUserId() {
    return static_cast<long>(::geteuid());
}

bool isElevatedProcess() {
    return ::geteuid() == 0;
}

} // namespace norva::platform
