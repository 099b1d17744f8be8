#include "platform/process_identity.h"

#include <unistd.h>

namespace norva::platform {

long CurrentProcessId() { return static_cast<long>(::getpid()); }

bool IsElevatedProcess() { return ::geteuid() == 0; }

} // namespace norva::platform
