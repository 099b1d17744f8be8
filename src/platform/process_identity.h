#pragma once

namespace norva::platform {

// The running program's own process id.
long CurrentProcessId();

// The user the running program runs as (its effective user id).
long CurrentUserId();

// True when the program runs with administrator rights (root on Linux).
bool IsElevatedProcess();

} // namespace norva::platform
