#pragma once

#include "platform/services.h"

namespace norva::platform::linuxsd {

// How a failed call to the service manager ends a service command. aName is the bus error's
// name (empty when the call failed locally), aErrno the positive error number sd-bus gives it.
TServiceOutcome OutcomeOfCallError(const char *aName, int aErrno);

} // namespace norva::platform::linuxsd
