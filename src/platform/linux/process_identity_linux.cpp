#include "platform/process_identity.h"

#include <unistd.h>

namespace norva::platform {

long CurrentProcessId() { return static_cast<long>(::getpid()); }

long CurrentUserId() { return static_cast<long>(::geteuid()); }

bool IsElevatedProcess() { return ::geteuid() == 0; }

} // namespace norva::platform
