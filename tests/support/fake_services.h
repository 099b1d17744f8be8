#pragma once

#include "platform/services.h"

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace norva::test {

// A service manager in memory; used from the list's worker threads.
class FakeServices : public norva::platform::IServices {
public:
    std::optional<std::vector<norva::platform::TServiceUnit>> ListServices() override {
        std::lock_guard lock(FMutex);
        ++lists;
        return answers ? std::optional(units) : std::nullopt;
    }
    norva::platform::TServiceResult Control(const std::string &aUnit, norva::platform::TServiceCommand aCommand,
                           std::chrono::milliseconds) override {
        std::lock_guard lock(FMutex);
        controls.push_back({aUnit, aCommand});
        if (result.outcome == norva::platform::TServiceOutcome::Done)
            for (auto &unit : units)
                if (unit.name == aUnit)
                    unit.state = aCommand == norva::platform::TServiceCommand::Start ? norva::platform::TServiceState::Running
                                                                    : norva::platform::TServiceState::Stopped;
        return result;
    }
    void Set(const std::string &aName, norva::platform::TServiceState aState, long aPid = 0) {
        std::lock_guard lock(FMutex);
        for (auto &unit : units)
            if (unit.name == aName) {
                unit.state = aState;
                unit.mainPid = aPid;
                return;
            }
        units.push_back({aName, aName + " daemon", {}, {}, aPid, aState});
    }
    void Remove(const std::string &aName) {
        std::lock_guard lock(FMutex);
        std::erase_if(units, [&](const norva::platform::TServiceUnit &u) { return u.name == aName; });
    }

    std::vector<norva::platform::TServiceUnit> units;
    bool answers = true;
    int lists = 0;
    norva::platform::TServiceResult result{norva::platform::TServiceOutcome::Done, {}};
    std::vector<std::pair<std::string, norva::platform::TServiceCommand>> controls;

private:
    std::mutex FMutex;
};

} // namespace norva::test
