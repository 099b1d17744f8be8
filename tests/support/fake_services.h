/*
 * Keeps a service manager in memory. Each method takes m_mutex, so calls from worker threads do
 * not interleave. listServices() copies `units` or fails when `answers` is false. control()
 * records each call and, when `result` says Done, updates the named unit's state. set() and
 * remove() shape the list.
 */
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
    // Counts the call either way; answers false returns nullopt, as a failed query would.
    std::optional<std::vector<norva::platform::TServiceUnit>> listServices() override {
        std::lock_guard lock(m_mutex);
        ++lists;
        return answers ? std::optional(units) : std::nullopt;
    }
    // The timeout is ignored.
    norva::platform::TServiceResult control(const std::string &unitArg,
                                            norva::platform::TServiceCommand command,
                                            std::chrono::milliseconds) override {
        std::lock_guard lock(m_mutex);
        controls.push_back({unitArg, command});
        // Only a Done result changes state: Start gives Running and any other command gives
        // Stopped. Units with other names are untouched.
        if (result.outcome == norva::platform::TServiceOutcome::Done)
            for (auto &unit : units)
                if (unit.name == unitArg)
                    unit.state = command == norva::platform::TServiceCommand::Start
                                     ? norva::platform::TServiceState::Running
                                     : norva::platform::TServiceState::Stopped;
        return result;
    }
    // Updates an existing unit's state and mainPid, or appends a new unit.
    void set(const std::string &name, norva::platform::TServiceState state, long pid = 0) {
        std::lock_guard lock(m_mutex);
        for (auto &unit : units)
            if (unit.name == name) {
                unit.state = state;
                unit.mainPid = pid;
                return;
            }
        // A new unit gets its name plus " daemon" as description.
        units.push_back({name, name + " daemon", {}, {}, pid, state});
    }
    void remove(const std::string &name) {
        std::lock_guard lock(m_mutex);
        std::erase_if(units,
                      [&](const norva::platform::TServiceUnit &u) { return u.name == name; });
    }

    // Read by listServices and changed by control, set and remove under m_mutex.
    std::vector<norva::platform::TServiceUnit> units;
    bool answers = true;
    int lists = 0;
    // Returned by every control call, Done by default.
    norva::platform::TServiceResult result{norva::platform::TServiceOutcome::Done, {}};
    // Each control request in order, recorded even when result is not Done.
    std::vector<std::pair<std::string, norva::platform::TServiceCommand>> controls;

private:
    std::mutex m_mutex;
};

} // namespace norva::test
