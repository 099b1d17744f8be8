#pragma once

namespace norva::platform {

// The running program's own process id.
long CurrentProcessId();

// True when the program runs with administrator rights (root on Linux).
bool IsElevatedProcess();

} // namespace norva::platform
