// A small stand-in for systemd's manager on a private bus, for the services tests and benchmark.
//
//   mock_systemd --address ADDRESS --units FILE
//
// Owns org.freedesktop.systemd1 on ADDRESS (never the real system bus) and prints "ready" once it
// does. FILE holds one unit a line, fields separated by tabs:
//   name  description  active state  main pid  flags
// flags (comma separated): refuse-stop (stopUnit answers AccessDenied), fail-job (its jobs end
// "failed"), hang-job (its jobs never end). A started unit's main pid is this program's own.

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Unit object paths are this prefix plus the name escaped by sd_bus_path_encode. findUnit decodes
// with the same prefix, so both sides must keep using this one constant.
constexpr const char *kUnitPrefix = "/org/freedesktop/systemd1/unit";

// One unit from the units file, plus the state that StartUnit and StopUnit change. path is
// computed once at load. jobId 0 means no pending job, which ListUnits reports as job path "/"
// with an empty jobType.
struct TUnit {
    std::string name;
    std::string description;
    std::string activeState;
    unsigned mainPid = 0;
    bool refuseStop = false;
    bool failJob = false;
    bool hangJob = false;
    std::string path;
    unsigned jobId = 0; // a job that has not ended
    std::string jobType;
};

// A JobRemoved signal waiting to be sent. The four fields follow its "uoss" signature in order:
// job id, job path, unit name and result.
struct TJobEnd {
    unsigned id;
    std::string path;
    std::string unit;
    std::string result;
};

// All server state lives in the single global gManager, so the sd-bus C callbacks reach it without
// userdata.
struct TManager {
    sd_bus *bus = nullptr;
    // Keyed by unit name, so ListUnits returns units sorted by name. A name repeated in the file
    // keeps its last line.
    std::map<std::string, TUnit> units;
    // Unique bus names of the callers of Subscribe. Being a set, two Subscribe calls from one
    // connection count once, and a single Unsubscribe undoes them.
    std::set<std::string> subscribers;
    std::vector<TJobEnd> ending; // sent once the current message is answered
    // Each StartUnit or StopUnit that passes its checks takes the next number, so jobs are
    // numbered 100, 101 and onward.
    unsigned nextJob = 100;
};

TManager gManager;

// Any state not listed here, "inactive" included, gives "dead".
const char *subStateOf(const std::string &active) {
    if (active == "active")
        return "running";
    if (active == "activating")
        return "start";
    if (active == "deactivating")
        return "stop";
    if (active == "reloading")
        return "reload";
    if (active == "failed")
        return "failed";
    return "dead";
}

// For example, id 100 gives "/org/freedesktop/systemd1/job/100". runJob returns this path and
// JobRemoved repeats it.
std::string jobPath(unsigned id) {
    return "/org/freedesktop/systemd1/job/" + std::to_string(id);
}

// Returns false if the file cannot be opened, a line has fewer than four tab-separated fields, or
// a name cannot be encoded as a path; main then exits with status 1.
bool loadUnits(const char *file) {
    std::ifstream in(file);
    if (!in)
        return false;
    std::string line;
    while (std::getline(in, line)) {
        // Empty lines and lines that start with '#' are skipped.
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string part; std::getline(fields, part, '\t');)
            f.push_back(part);
        if (f.size() < 4)
            return false;
        TUnit u;
        u.name = f[0];
        u.description = f[1];
        u.activeState = f[2];
        // A main pid that is not a number reads as 0.
        u.mainPid = static_cast<unsigned>(std::strtoul(f[3].c_str(), nullptr, 10));
        // Commas are wrapped around the whole field so that each flag matches only as a complete
        // item. For example, "fail-job,hang-job" becomes ",fail-job,hang-job," and sets both
        // flags, while "hang-jobs" sets neither.
        const std::string flags = f.size() > 4 ? "," + f[4] + "," : "";
        u.refuseStop = flags.find(",refuse-stop,") != std::string::npos;
        u.failJob = flags.find(",fail-job,") != std::string::npos;
        u.hangJob = flags.find(",hang-job,") != std::string::npos;
        char *path = nullptr;
        if (sd_bus_path_encode(kUnitPrefix, u.name.c_str(), &path) < 0)
            return false;
        u.path = path;
        std::free(path);
        gManager.units[u.name] = u;
    }
    return true;
}

// Replies with every unit as a ten-field struct: name, description, load state fixed at "loaded",
// active and sub state, an empty followed unit, path, job id, job type and job path. The first
// failing step skips all later steps, including the send, and its negative result is returned to
// sd-bus.
int listUnits(sd_bus_message *call, void *, sd_bus_error *) {
    sd_bus_message *reply = nullptr;
    int r = sd_bus_message_new_method_return(call, &reply);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "(ssssssouso)");
    for (const auto &[name, u] : gManager.units) {
        if (r < 0)
            break;
        const std::string job = u.jobId ? jobPath(u.jobId) : "/";
        r = sd_bus_message_append(reply, "(ssssssouso)", name.c_str(), u.description.c_str(),
                                  "loaded", u.activeState.c_str(), subStateOf(u.activeState), "",
                                  u.path.c_str(), u.jobId, u.jobType.c_str(), job.c_str());
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int subscribe(sd_bus_message *call, void *, sd_bus_error *) {
    gManager.subscribers.insert(sd_bus_message_get_sender(call));
    return sd_bus_reply_method_return(call, "");
}

int unsubscribe(sd_bus_message *call, void *, sd_bus_error *) {
    gManager.subscribers.erase(sd_bus_message_get_sender(call));
    return sd_bus_reply_method_return(call, "");
}

// A name not in the file gets a NoSuchUnit error. The negative return of sd_bus_error_setf makes
// sd-bus send that error as the reply.
int getUnit(sd_bus_message *call, void *, sd_bus_error *error) {
    const char *name = nullptr;
    int r = sd_bus_message_read(call, "s", &name);
    if (r < 0)
        return r;
    const auto it = gManager.units.find(name);
    if (it == gManager.units.end())
        return sd_bus_error_setf(error, "org.freedesktop.systemd1.NoSuchUnit",
                                 "Unit %s not loaded.", name);
    return sd_bus_reply_method_return(call, "o", it->second.path.c_str());
}

int runJob(sd_bus_message *call, sd_bus_error *error, bool start) {
    const char *name = nullptr, *mode = nullptr;
    int r = sd_bus_message_read(call, "ss", &name, &mode);
    if (r < 0)
        return r;
    const auto it = gManager.units.find(name);
    if (it == gManager.units.end())
        return sd_bus_error_setf(error, "org.freedesktop.systemd1.NoSuchUnit", "Unit %s not found.",
                                 name);
    TUnit &u = it->second;
    // Only stops are refused; StartUnit on a refuse-stop unit proceeds normally. Unknown units and
    // refused stops return before a job id is taken.
    if (!start && u.refuseStop)
        return sd_bus_error_setf(error, "org.freedesktop.DBus.Error.AccessDenied",
                                 "Access denied to stop %s.", name);
    const unsigned id = gManager.nextJob++;
    const std::string path = jobPath(id);
    // hang-job is tested first, so a unit with both hang-job and fail-job hangs. A hanging job
    // records its id and type for ListUnits but queues nothing in ending, so no JobRemoved ever
    // follows.
    if (u.hangJob) {
        u.activeState = start ? "activating" : "deactivating";
        u.jobId = id;
        u.jobType = start ? "start" : "stop";
    } else if (u.failJob) {
        // A failed start leaves the unit "failed" with no main pid. A failed stop leaves the state
        // and pid unchanged; only the job result reads "failed".
        if (start) {
            u.activeState = "failed";
            u.mainPid = 0;
        }
        gManager.ending.push_back({id, path, u.name, "failed"});
    } else {
        // A successful stop gives "inactive", which subStateOf reports as "dead".
        u.activeState = start ? "active" : "inactive";
        u.mainPid = start ? static_cast<unsigned>(::getpid()) : 0;
        gManager.ending.push_back({id, path, u.name, "done"});
    }
    // This reply is queued before the JobRemoved that main's loop sends once processing goes idle.
    return sd_bus_reply_method_return(call, "o", path.c_str());
}

int startUnit(sd_bus_message *call, void *, sd_bus_error *error) {
    return runJob(call, error, true);
}

int stopUnit(sd_bus_message *call, void *, sd_bus_error *error) {
    return runJob(call, error, false);
}

// Like the real manager, job ends are announced only while someone is subscribed.
void announceEndedJobs() {
    // The subscriber check sits inside the loop and the list is cleared in every case. So job ends
    // that occur with nobody subscribed are dropped, not kept for a later Subscribe. Emit errors
    // are ignored.
    for (const TJobEnd &j : gManager.ending)
        if (!gManager.subscribers.empty())
            sd_bus_emit_signal(gManager.bus, "/org/freedesktop/systemd1",
                               "org.freedesktop.systemd1.Manager", "JobRemoved", "uoss", j.id,
                               j.path.c_str(), j.unit.c_str(), j.result.c_str());
    gManager.ending.clear();
}

// Finder for both fallback vtables. It decodes the last path element back into a unit name and
// hands that TUnit to the property getters as userdata. Returning 0, for a path outside the prefix
// or an unknown name, means no object exists there.
int findUnit(sd_bus *, const char *path, const char *, void *, void **found, sd_bus_error *) {
    char *name = nullptr;
    if (sd_bus_path_decode(path, kUnitPrefix, &name) <= 0)
        return 0;
    const auto it = gManager.units.find(name);
    std::free(name);
    if (it == gManager.units.end())
        return 0;
    *found = &it->second;
    return 1;
}

// These getters read from the TUnit that findUnit returned for the requested path.
int getId(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *unit,
          sd_bus_error *) {
    return sd_bus_message_append(reply, "s", static_cast<TUnit *>(unit)->name.c_str());
}

int getDescription(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                   void *unit, sd_bus_error *) {
    return sd_bus_message_append(reply, "s", static_cast<TUnit *>(unit)->description.c_str());
}

int getActiveState(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                   void *unit, sd_bus_error *) {
    return sd_bus_message_append(reply, "s", static_cast<TUnit *>(unit)->activeState.c_str());
}

int getSubState(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                void *unit, sd_bus_error *) {
    return sd_bus_message_append(reply, "s", subStateOf(static_cast<TUnit *>(unit)->activeState));
}

int getMainPid(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
               void *unit, sd_bus_error *) {
    return sd_bus_message_append(reply, "u", static_cast<TUnit *>(unit)->mainPid);
}

// SD_BUS_VTABLE_UNPRIVILEGED lets any peer on the bus call these methods.
const sd_bus_vtable kManagerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("ListUnits", "", "a(ssssssouso)", listUnits, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Subscribe", "", "", subscribe, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Unsubscribe", "", "", unsubscribe, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("GetUnit", "s", "o", getUnit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("StartUnit", "ss", "o", startUnit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("StopUnit", "ss", "o", stopUnit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("JobRemoved", "uoss", 0),
    SD_BUS_VTABLE_END,
};

const sd_bus_vtable kUnitVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Id", "s", getId, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Description", "s", getDescription, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("ActiveState", "s", getActiveState, 0, 0),
    SD_BUS_PROPERTY("SubState", "s", getSubState, 0, 0),
    SD_BUS_VTABLE_END,
};

// A second interface on the same paths, resolved by the same findUnit, so every unit in the file
// exposes MainPID, whatever its type.
const sd_bus_vtable kServiceVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MainPID", "u", getMainPid, 0, 0),
    SD_BUS_VTABLE_END,
};

// sd-bus results are negative errno values, so the sign is dropped before strerror. The exit
// status is always 1.
int fail(const char *what, int err) {
    std::fprintf(stderr, "mock_systemd: %s: %s\n", what, std::strerror(err < 0 ? -err : err));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    const char *address = nullptr, *unitsFile = nullptr;
    // Arguments are read in pairs. An unknown option is skipped along with its value, a trailing
    // unpaired argument is ignored, and a repeated option keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--address") == 0)
            address = argv[i + 1];
        else if (std::strcmp(argv[i], "--units") == 0)
            unitsFile = argv[i + 1];
    }
    if (!address || !unitsFile) {
        std::fprintf(stderr, "usage: mock_systemd --address ADDRESS --units FILE\n");
        return 2;
    }
    if (!loadUnits(unitsFile))
        return fail("cannot read the units", EINVAL);

    sd_bus *bus = nullptr;
    int r = sd_bus_new(&bus);
    if (r >= 0)
        r = sd_bus_set_address(bus, address);
    if (r >= 0)
        r = sd_bus_set_bus_client(bus, 1);
    if (r >= 0)
        r = sd_bus_start(bus);
    if (r < 0)
        return fail("cannot connect", r);
    gManager.bus = bus;

    // Unit objects come from the two fallback vtables, which serve any path under kUnitPrefix that
    // findUnit accepts.
    r = sd_bus_add_object_vtable(bus, nullptr, "/org/freedesktop/systemd1",
                                 "org.freedesktop.systemd1.Manager", kManagerVtable, nullptr);
    if (r >= 0)
        r = sd_bus_add_fallback_vtable(bus, nullptr, kUnitPrefix, "org.freedesktop.systemd1.Unit",
                                       kUnitVtable, findUnit, nullptr);
    if (r >= 0)
        r = sd_bus_add_fallback_vtable(bus, nullptr, kUnitPrefix,
                                       "org.freedesktop.systemd1.Service", kServiceVtable, findUnit,
                                       nullptr);
    if (r < 0)
        return fail("cannot serve the objects", r);
    // Requested only after every object is registered, so a client that sees the name can call at
    // once.
    r = sd_bus_request_name(bus, "org.freedesktop.systemd1", 0);
    if (r < 0)
        return fail("cannot own org.freedesktop.systemd1", r);
    // Printed only once the name is owned. The flush matters because stdout to a pipe is fully
    // buffered, and the waiting test would otherwise never see the line.
    std::printf("ready\n");
    std::fflush(stdout);

    for (;;) {
        // A positive result means a message was handled and more may be waiting, so the loop goes
        // round again without waiting.
        r = sd_bus_process(bus, nullptr);
        if (r < 0)
            break; // the bus went away
        if (r > 0)
            continue;
        // Reached only when nothing is left to process, so every reply from this round is queued
        // before its JobRemoved.
        if (!gManager.ending.empty()) {
            announceEndedJobs();
            continue;
        }
        // Blocks with no timeout until the bus has input; an interrupted wait simply loops.
        r = sd_bus_wait(bus, UINT64_MAX);
        if (r < 0 && r != -EINTR)
            break;
    }
    sd_bus_close_unref(bus);
    return 0;
}
