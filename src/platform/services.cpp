#include "platform/services.h"

namespace norva::platform {

TServiceState ServiceStateOf(const std::string &aActiveState) {
    // "refreshing" is an active unit whose mounts are being refreshed (newer managers).
    if (aActiveState == "active" || aActiveState == "reloading" || aActiveState == "refreshing")
        return TServiceState::Running;
    if (aActiveState == "activating") return TServiceState::StartPending;
    if (aActiveState == "deactivating") return TServiceState::StopPending;
    return TServiceState::Stopped;
}

} // namespace norva::platform
