#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace norva::platform {

// The state of a service as the services page shows it.
enum class TServiceState {
    Stopped,
    StartPending,
    StopPending,
    Running,
    ContinuePending,
    PausePending,
    Paused,
};

// One service of the machine's service manager.
struct TServiceUnit {
    std::string name; // the unit name, e.g. "ssh.service"
    std::string description;
    std::string activeState; // as the manager says it ("active", "inactive", "failed", ...)
    std::string subState;
    long mainPid = 0; // 0 when the service has no running main process
    TServiceState state = TServiceState::Stopped;
};

// The manager's active state mapped to ours: active and reloading are running, inactive and
// failed stopped, activating start pending, deactivating stop pending; nothing is paused.
TServiceState serviceStateOf(const std::string &activeState);

enum class TServiceCommand { Start, Stop };

enum class TServiceOutcome {
    Done,      // the job ended and the unit reached the state asked for
    Failed,    // the job ended without reaching it, or the manager reported an error
    Refused,   // the manager (or its authorisation) did not allow it
    TimedOut,  // the job had not ended within the bound
    NoManager, // no service manager answered
};

struct TServiceResult {
    TServiceOutcome outcome = TServiceOutcome::Failed;
    std::string message; // the manager's error text, when there is one
};

// The machine's services. Calls block the calling thread for at most their bound: call them
// from a worker, never from the user-interface thread.
class IServices {
public:
    virtual ~IServices() = default;

    // Every service unit with its main process id; nothing when no service manager answers.
    virtual std::optional<std::vector<TServiceUnit>> listServices() = 0;

    // Starts or stops unit (replacing conflicting jobs) and follows the job to its end, at most
    // bound. The manager itself decides whether the user may (and may ask for a password).
    virtual TServiceResult control(const std::string &unit, TServiceCommand command,
                                   std::chrono::milliseconds bound) = 0;
};

// The system's service manager over the system bus (the standard bus address variable is
// honoured, so tests can point it at a private bus).
std::unique_ptr<IServices> makeSystemServices();

} // namespace norva::platform
