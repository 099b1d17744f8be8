// The services part of the platform layer without a bus: the manager's active states mapped to
// ours, and how the manager's errors end a service command.

#include "platform/linux/systemd_bus_errors.h"
#include "platform/services.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using norva::platform::serviceStateOf;
using norva::platform::TServiceOutcome;
using norva::platform::TServiceState;
using norva::platform::linuxsd::outcomeOfCallError;

// Checks, without any bus, the two pure mappings the services backend rests on. serviceStateOf
// turns a manager active-state string into TServiceState. outcomeOfCallError turns a failed call's
// error name and error number into TServiceOutcome. Both tests are table driven, so a failing row
// names its input.
TEST(ServiceStateOf, MapsTheManagersActiveStates) {
    const struct {
        const char *activeState;
        TServiceState state;
    } cases[] = {
        {"active", TServiceState::Running},
        {"reloading", TServiceState::Running},
        {"refreshing", TServiceState::Running},
        {"activating", TServiceState::StartPending},
        {"deactivating", TServiceState::StopPending},
        {"inactive", TServiceState::Stopped},
        {"failed", TServiceState::Stopped},
        {"maintenance", TServiceState::Stopped},
        {"", TServiceState::Stopped},
    };
    // Only active, reloading and refreshing count as Running. failed, maintenance and even the
    // empty string all fall to Stopped.
    for (const auto &c : cases)
        EXPECT_EQ(serviceStateOf(c.activeState), c.state) << c.activeState;
}

// The name decides first and the error number only after it. NotAuthorized with EIO is Refused
// while Spawn.ChildExited with the same EIO is NoManager. An unmapped manager error with EPERM
// still becomes Refused through its number. A null name stands for a local error judged by number
// alone: ETIMEDOUT gives TimedOut, ECONNRESET gives NoManager and ENOMEM gives Failed.
TEST(ServiceCallErrors, EndTheCommandByNameThenByErrorNumber) {
    const struct {
        const char *name;
        int err;
        TServiceOutcome outcome;
    } cases[] = {
        {"org.freedesktop.DBus.Error.AccessDenied", EACCES, TServiceOutcome::Refused},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", EACCES,
         TServiceOutcome::Refused},
        {"org.freedesktop.PolicyKit1.Error.NotAuthorized", EIO, TServiceOutcome::Refused},
        // The manager's own errors count as refusals when sd-bus maps them to EACCES/EPERM.
        {"org.freedesktop.systemd1.SomeAuthError", EPERM, TServiceOutcome::Refused},
        {"org.freedesktop.systemd1.NoSuchUnit", ENOENT, TServiceOutcome::Failed},
        {"org.freedesktop.systemd1.UnitMasked", ERFKILL, TServiceOutcome::Failed},
        {"org.freedesktop.DBus.Error.ServiceUnknown", EHOSTUNREACH, TServiceOutcome::NoManager},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", ENXIO, TServiceOutcome::NoManager},
        {"org.freedesktop.DBus.Error.Spawn.ChildExited", EIO, TServiceOutcome::NoManager},
        {"org.freedesktop.DBus.Error.NoReply", ETIMEDOUT, TServiceOutcome::TimedOut},
        {nullptr, ETIMEDOUT, TServiceOutcome::TimedOut},
        {nullptr, ECONNRESET, TServiceOutcome::NoManager},
        {nullptr, ENOMEM, TServiceOutcome::Failed},
    };
    // Streaming a null char pointer is undefined behaviour, so local rows are labelled "(local)"
    // instead.
    for (const auto &c : cases)
        EXPECT_EQ(outcomeOfCallError(c.name, c.err), c.outcome) << (c.name ? c.name : "(local)");
}

} // namespace
