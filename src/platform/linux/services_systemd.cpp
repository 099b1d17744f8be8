// Services through systemd's manager (org.freedesktop.systemd1) on the system bus, over sd-bus.
// Every call opens its own connection and closes it before returning, so calls from different
// worker threads never share one and nothing outlives a call.

#include "platform/linux/systemd_bus_errors.h"
#include "platform/services.h"

#include <systemd/sd-bus.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

namespace norva::platform {

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

constexpr const char *kManagerName = "org.freedesktop.systemd1";
constexpr const char *kManagerPath = "/org/freedesktop/systemd1";
constexpr const char *kManagerInterface = "org.freedesktop.systemd1.Manager";
constexpr const char *kUnitPathPrefix = "/org/freedesktop/systemd1/unit";

// Bounds of a listing: the unit list itself, then the main pids.
constexpr auto kListBound = 5s;
constexpr auto kMainPidBound = 2s;
// The system bus lets one connection wait for 128 replies at most; stay well below it.
constexpr std::size_t kMainPidCallsInFlight = 64;

struct TBusClose {
    void operator()(sd_bus *bus) const { sd_bus_close_unref(bus); }
};
using TBus = std::unique_ptr<sd_bus, TBusClose>;

struct TMessageUnref {
    void operator()(sd_bus_message *message) const { sd_bus_message_unref(message); }
};
using TMessage = std::unique_ptr<sd_bus_message, TMessageUnref>;

struct TSlotUnref {
    void operator()(sd_bus_slot *slot) const { sd_bus_slot_unref(slot); }
};
using TSlot = std::unique_ptr<sd_bus_slot, TSlotUnref>;

struct TBusError {
    sd_bus_error e = SD_BUS_ERROR_NULL;
    TBusError() = default;
    TBusError(const TBusError &) = delete;
    TBusError &operator=(const TBusError &) = delete;
    ~TBusError() { sd_bus_error_free(&e); }
    std::string message() const { return e.message ? e.message : ""; }
};

// err: sd-bus's negative result of the open.
TBus openSystemBus(int *err = nullptr) {
    sd_bus *bus = nullptr;
    const int r = sd_bus_open_system(&bus);
    if (err)
        *err = r;
    return TBus(r < 0 ? nullptr : bus);
}

// Microseconds left until deadline, at least 1; 0 when it has passed.
std::uint64_t usecLeft(TClock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - TClock::now());
    return left.count() > 0 ? static_cast<std::uint64_t>(left.count()) : 0;
}

// Processes the bus until done() holds. False when deadline passed first or the connection
// broke.
template <typename Done> bool processUntil(sd_bus *bus, TClock::time_point deadline, Done done) {
    while (!done()) {
        int r = sd_bus_process(bus, nullptr);
        if (r < 0)
            return false;
        // Checked on busy rounds too: other jobs' ends keep arriving on a busy machine.
        const std::uint64_t left = usecLeft(deadline);
        if (left == 0)
            return done();
        if (r > 0)
            continue;
        r = sd_bus_wait(bus, left);
        if (r < 0 && r != -EINTR)
            return false;
    }
    return true;
}

bool endsWith(const std::string &text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Units in these states may have a main process.
bool mayHaveMainPid(const std::string &activeState) {
    return activeState == "active" || activeState == "reloading" || activeState == "refreshing" ||
           activeState == "activating" || activeState == "deactivating";
}

// The main pids of a listing, asked for with a window of asynchronous calls in flight.
class TMainPidBatch {
public:
    TMainPidBatch(sd_bus *bus, std::vector<TServiceUnit> &units,
                  const std::vector<std::string> &paths)
        : m_bus(bus), m_units(units), m_paths(paths) {
        for (std::size_t i = 0; i < units.size(); ++i)
            if (mayHaveMainPid(units[i].activeState))
                m_calls.push_back({this, i, nullptr});
    }

    void run(TClock::time_point deadline) {
        sendMore();
        processUntil(m_bus, deadline,
                     [this] { return m_pending == 0 && m_next == m_calls.size(); });
        // Replies that did not come in time keep their pid at 0; dropping the slots forgets them.
        for (TCall &c : m_calls)
            c.slot.reset();
    }

private:
    struct TCall {
        TMainPidBatch *batch;
        std::size_t unit;
        TSlot slot;
    };

    void sendMore() {
        while (m_pending < kMainPidCallsInFlight && m_next < m_calls.size()) {
            TCall &c = m_calls[m_next++];
            sd_bus_slot *slot = nullptr;
            const int r = sd_bus_call_method_async(
                m_bus, &slot, kManagerName, m_paths[c.unit].c_str(),
                "org.freedesktop.DBus.Properties", "Get", &TMainPidBatch::onReply, &c, "ss",
                "org.freedesktop.systemd1.Service", "MainPID");
            if (r >= 0) {
                c.slot.reset(slot);
                ++m_pending;
            }
        }
    }

    static int onReply(sd_bus_message *reply, void *call, sd_bus_error *) {
        TCall &c = *static_cast<TCall *>(call);
        std::uint32_t pid = 0;
        if (!sd_bus_message_is_method_error(reply, nullptr) &&
            sd_bus_message_read(reply, "v", "u", &pid) >= 0)
            c.batch->m_units[c.unit].mainPid = static_cast<long>(pid);
        --c.batch->m_pending;
        c.batch->sendMore();
        return 0;
    }

    sd_bus *m_bus;
    std::vector<TServiceUnit> &m_units;
    const std::vector<std::string> &m_paths;
    std::vector<TCall> m_calls; // sized once: the calls' addresses are the callbacks' data
    std::size_t m_next = 0;
    std::size_t m_pending = 0;
};

// The results of the jobs the manager reports as ended, by job path.
struct TJobWatch {
    std::map<std::string, std::string> results;

    static int onJobRemoved(sd_bus_message *signal, void *watch, sd_bus_error *) {
        std::uint32_t id = 0;
        const char *job = nullptr, *unit = nullptr, *result = nullptr;
        if (sd_bus_message_read(signal, "uoss", &id, &job, &unit, &result) >= 0)
            static_cast<TJobWatch *>(watch)->results[job] = result;
        return 0;
    }
};

TServiceResult resultOfCallError(int callResult, const TBusError &error) {
    const int err = sd_bus_error_is_set(&error.e) ? sd_bus_error_get_errno(&error.e) : -callResult;
    TServiceResult out{linuxsd::outcomeOfCallError(error.e.name, err), error.message()};
    if (out.message.empty() && err > 0)
        out.message = std::strerror(err);
    return out;
}

// Calls member of the manager with a bound of what is left until deadline.
int callManager(sd_bus *bus, TClock::time_point deadline, const char *member, TBusError &error,
                TMessage &replyArg, const char *types, auto... args) {
    const std::uint64_t left = usecLeft(deadline);
    if (left == 0)
        return -ETIMEDOUT;
    sd_bus_set_method_call_timeout(bus, left);
    sd_bus_message *reply = nullptr;
    const int r = sd_bus_call_method(bus, kManagerName, kManagerPath, kManagerInterface, member,
                                     &error.e, &reply, types, args...);
    replyArg.reset(reply);
    return r;
}

class TSystemdServices final : public IServices {
public:
    std::optional<std::vector<TServiceUnit>> listServices() override {
        TBus bus = openSystemBus();
        if (!bus)
            return std::nullopt;
        const auto deadline = TClock::now() + kListBound;
        TBusError error;
        TMessage reply;
        if (callManager(bus.get(), deadline, "ListUnits", error, reply, "") < 0)
            return std::nullopt;

        struct TRow {
            TServiceUnit unit;
            std::string path;
        };
        std::vector<TRow> rows;
        int r = sd_bus_message_enter_container(reply.get(), 'a', "(ssssssouso)");
        while (r > 0) {
            const char *name, *description, *loadState, *activeState, *subState, *following, *path,
                *jobType, *jobPath;
            std::uint32_t jobId;
            r = sd_bus_message_read(reply.get(), "(ssssssouso)", &name, &description, &loadState,
                                    &activeState, &subState, &following, &path, &jobId, &jobType,
                                    &jobPath);
            if (r <= 0)
                break;
            TRow row;
            row.unit.name = name;
            if (!endsWith(row.unit.name, ".service"))
                continue;
            row.unit.description = description;
            row.unit.activeState = activeState;
            row.unit.subState = subState;
            row.unit.state = serviceStateOf(row.unit.activeState);
            row.path = path;
            rows.push_back(std::move(row));
        }
        if (r < 0)
            return std::nullopt; // not the manager's reply shape

        std::sort(rows.begin(), rows.end(),
                  [](const TRow &a, const TRow &b) { return a.unit.name < b.unit.name; });
        std::vector<TServiceUnit> units;
        std::vector<std::string> paths;
        units.reserve(rows.size());
        paths.reserve(rows.size());
        for (TRow &row : rows) {
            units.push_back(std::move(row.unit));
            paths.push_back(std::move(row.path));
        }
        TMainPidBatch(bus.get(), units, paths)
            .run(std::min(deadline, TClock::now() + kMainPidBound));
        return units;
    }

    TServiceResult control(const std::string &unit, TServiceCommand command,
                           std::chrono::milliseconds bound) override {
        const auto deadline = TClock::now() + bound;
        int openError = 0;
        TBus bus = openSystemBus(&openError);
        if (!bus)
            return {TServiceOutcome::NoManager, std::strerror(-openError)};
        // The manager may ask the user for a password (polkit) instead of refusing outright.
        sd_bus_set_allow_interactive_authorization(bus.get(), 1);

        // Listen before subscribing and asking, so that no end of our job can be missed.
        TJobWatch watch;
        TSlot match;
        {
            const std::uint64_t left = usecLeft(deadline);
            if (left == 0)
                return {TServiceOutcome::TimedOut, {}};
            sd_bus_set_method_call_timeout(bus.get(), left);
            sd_bus_slot *slot = nullptr;
            const int r =
                sd_bus_match_signal(bus.get(), &slot, kManagerName, kManagerPath, kManagerInterface,
                                    "JobRemoved", &TJobWatch::onJobRemoved, &watch);
            if (r < 0)
                return resultOfCallError(r, TBusError());
            match.reset(slot);
        }

        TBusError error;
        TMessage reply;
        int r = callManager(bus.get(), deadline, "Subscribe", error, reply, "");
        if (r < 0)
            return resultOfCallError(r, error);

        const bool start = command == TServiceCommand::Start;
        r = callManager(bus.get(), deadline, start ? "StartUnit" : "StopUnit", error, reply, "ss",
                        unit.c_str(), "replace");
        if (r < 0)
            return resultOfCallError(r, error);
        const char *jobPath = nullptr;
        if (sd_bus_message_read(reply.get(), "o", &jobPath) < 0)
            return {TServiceOutcome::Failed, {}};
        const std::string job = jobPath;

        if (!processUntil(bus.get(), deadline, [&] { return watch.results.count(job) > 0; })) {
            if (watch.results.count(job) == 0)
                return {usecLeft(deadline) == 0 ? TServiceOutcome::TimedOut
                                                : TServiceOutcome::NoManager,
                        {}};
        }
        const std::string &result = watch.results[job];
        if (result != "done")
            return {TServiceOutcome::Failed, result};
        return confirmState(bus.get(), deadline, unit, start);
    }

private:
    // The job ended well; a unit seen in the opposite state right after did not get there (a
    // service that fails at once after a start, one started again by something else after a
    // stop). A unit that cannot be read keeps the job's word.
    static TServiceResult confirmState(sd_bus *bus, TClock::time_point deadline,
                                       const std::string &unit, bool start) {
        const std::uint64_t left = usecLeft(deadline);
        char *path = nullptr;
        if (left == 0 || sd_bus_path_encode(kUnitPathPrefix, unit.c_str(), &path) < 0)
            return {TServiceOutcome::Done, {}};
        const std::unique_ptr<char, decltype(&std::free)> pathOwner(path, &std::free);
        sd_bus_set_method_call_timeout(bus, left);
        TBusError error;
        char *state = nullptr;
        if (sd_bus_get_property_string(bus, kManagerName, path, "org.freedesktop.systemd1.Unit",
                                       "ActiveState", &error.e, &state) < 0)
            return {TServiceOutcome::Done, {}};
        const std::string activeState = state;
        std::free(state);
        const TServiceState now = serviceStateOf(activeState);
        const bool opposite = start ? activeState == "failed" : now == TServiceState::Running;
        if (opposite)
            return {TServiceOutcome::Failed, activeState};
        return {TServiceOutcome::Done, {}};
    }
};

} // namespace

std::unique_ptr<IServices> makeSystemServices() {
    return std::make_unique<TSystemdServices>();
}

} // namespace norva::platform
