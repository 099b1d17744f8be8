/*
 * Turns a failed call to the service manager into a service outcome. The bus error's name is
 * checked first against fixed sets meaning Refused, NoManager or TimedOut. Only an empty or
 * unmatched name falls back to the error number, with Failed as the last resort.
 */
#include "platform/linux/systemd_bus_errors.h"

#include <cerrno>
#include <string_view>

namespace norva::platform::linuxsd {

namespace {

// An exact, case-sensitive match against each listed name; an empty list gives false.
bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (name == n)
            return true;
    return false;
}

} // namespace

TServiceOutcome outcomeOfCallError(const char *nameArg, int errnoValue) {
    // A null name becomes empty and matches none of the sets below, so a locally failed call is
    // judged by errnoValue alone.
    const std::string_view name = nameArg ? nameArg : "";
    // Names first: they say more than the error number sd-bus derives from them.
    if (oneOf(name, {"org.freedesktop.DBus.Error.AccessDenied",
                     "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired",
                     "org.freedesktop.PolicyKit1.Error.NotAuthorized",
                     "org.freedesktop.PolicyKit1.Error.Cancelled"}))
        return TServiceOutcome::Refused;
    // Nobody owns the manager's name, or activating it failed.
    if (oneOf(name, {"org.freedesktop.DBus.Error.ServiceUnknown",
                     "org.freedesktop.DBus.Error.NameHasNoOwner",
                     "org.freedesktop.DBus.Error.Disconnected"}) ||
        name.starts_with("org.freedesktop.DBus.Error.Spawn."))
        return TServiceOutcome::NoManager;
    if (oneOf(name, {"org.freedesktop.DBus.Error.NoReply", "org.freedesktop.DBus.Error.Timeout",
                     "org.freedesktop.DBus.Error.TimedOut"}))
        return TServiceOutcome::TimedOut;
    // For example, no name with ECONNRESET gives NoManager, and EINVAL gives Failed.
    switch (errnoValue) {
    case EACCES: // also the manager's own authorisation errors (org.freedesktop.systemd1.*)
    case EPERM:
        return TServiceOutcome::Refused;
    case ETIMEDOUT:
        return TServiceOutcome::TimedOut;
    case ENOTCONN:
    case ECONNRESET:
    case ECONNREFUSED:
    case ESHUTDOWN:
    case EPIPE:
        return TServiceOutcome::NoManager;
    default:
        return TServiceOutcome::Failed;
    }
}

} // namespace norva::platform::linuxsd
