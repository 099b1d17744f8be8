#include "platform/services.h"

namespace norva::platform {

TServiceState serviceStateOf(const std::string &activeState) {
    // "refreshing" is an active unit whose mounts are being refreshed (newer managers).
    if (activeState == "active" || activeState == "reloading" || activeState == "refreshing")
        return TServiceState::Running;
    if (activeState == "activating")
        return TServiceState::StartPending;
    if (activeState == "deactivating")
        return TServiceState::StopPending;
    return TServiceState::Stopped;
}

} // namespace norva::platform
