#pragma once

#include "platform/services.h"

namespace norva::platform::linuxsd {

// How a failed call to the service manager ends a service command. name is the bus error's
// name (empty when the call failed locally), errnoValue the positive error number sd-bus gives it.
TServiceOutcome outcomeOfCallError(const char *name, int errnoValue);

} // namespace norva::platform::linuxsd
