#pragma once

namespace norva::platform {

// The running program's own process id.
long currentProcessId();

// The user the running program runs as (its effective user id).
long currentUserId();

// True when the program runs with administrator rights (root on Linux).
bool isElevatedProcess();

} // namespace norva::platform
