// A small stand-in for NetworkManager on a private bus, for the connection check's system tests.
//
//   mock_networkmanager [--state N] [--connectivity N] --address ADDRESS
//
// Owns org.freedesktop.NetworkManager on ADDRESS (never the real system bus) and prints "ready"
// once it does. /org/freedesktop/NetworkManager carries what a network monitor reads: State
// (NM_STATE_*, 70 connected to the internet, 20 disconnected), Connectivity (NM_CONNECTIVITY_*,
// 4 full, 2 captive portal), PrimaryConnection, PrimaryConnectionType and Metered, announced with
// PropertiesChanged and StateChanged as the real one does. The test changes State or
// Connectivity through org.norva.test.MockNetworkManager.Set(name, value).

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The interface name is also the bus name requested in `main`.
constexpr const char *kPath = "/org/freedesktop/NetworkManager";
constexpr const char *kInterface = "org.freedesktop.NetworkManager";

// Shared by the getters, `setProperty` and `main`. `bus` is kept so that `setProperty` can emit
// signals. The defaults 70 and 4 mean connected with full connectivity, and the flags can override
// them.
struct TManager {
    sd_bus *bus = nullptr;
    unsigned state = 70;
    unsigned connectivity = 4;
};

// One global, because every vtable is registered with null user data.
TManager gManager;

// The getters ignore the bus, path, interface and property arguments and append the current value,
// in the property's D-Bus type, to the reply.
int getState(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
             sd_bus_error *) {
    return sd_bus_message_append(reply, "u", gManager.state);
}

int getConnectivity(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                    void *, sd_bus_error *) {
    return sd_bus_message_append(reply, "u", gManager.connectivity);
}

// No active connection object is served: "/" is NetworkManager's "none".
int getPrimaryConnection(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply,
                         void *, sd_bus_error *) {
    return sd_bus_message_append(reply, "o", "/");
}

int getPrimaryConnectionType(sd_bus *, const char *, const char *, const char *,
                             sd_bus_message *reply, void *, sd_bus_error *) {
    // An empty type, because no connection is served.
    return sd_bus_message_append(reply, "s", "");
}

// NM_METERED_UNKNOWN.
int getMetered(sd_bus *, const char *, const char *, const char *, sd_bus_message *reply, void *,
               sd_bus_error *) {
    return sd_bus_message_append(reply, "u", 0u);
}

// Reads a (string, uint32) pair and accepts only State and Connectivity; any other name gets an
// InvalidArgs error. For example, Set("State", 20) makes State read 20, emits PropertiesChanged
// for State, and then StateChanged(20).
int setProperty(sd_bus_message *call, void *, sd_bus_error *error) {
    const char *name = nullptr;
    unsigned value = 0;
    int r = sd_bus_message_read(call, "su", &name, &value);
    if (r < 0)
        return r;
    if (std::strcmp(name, "State") == 0)
        gManager.state = value;
    else if (std::strcmp(name, "Connectivity") == 0)
        gManager.connectivity = value;
    else
        return sd_bus_error_setf(error, "org.freedesktop.DBus.Error.InvalidArgs",
                                 "No settable property %s.", name);
    // Because the property is flagged EMITS_CHANGE, the signal carries the new value.
    r = sd_bus_emit_properties_changed(gManager.bus, kPath, kInterface, name, nullptr);
    if (r >= 0 && std::strcmp(name, "State") == 0)
        r = sd_bus_emit_signal(gManager.bus, kPath, kInterface, "StateChanged", "u",
                               gManager.state);
    // An emission failure is returned as the call's error, so no empty reply is sent.
    if (r < 0)
        return r;
    return sd_bus_reply_method_return(call, "");
}

// All five properties are flagged EMITS_CHANGE, though only State and Connectivity ever change.
const sd_bus_vtable kManagerVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("State", "u", getState, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Connectivity", "u", getConnectivity, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("PrimaryConnection", "o", getPrimaryConnection, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("PrimaryConnectionType", "s", getPrimaryConnectionType, 0,
                    SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_PROPERTY("Metered", "u", getMetered, 0, SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE),
    SD_BUS_SIGNAL("StateChanged", "u", 0),
    SD_BUS_VTABLE_END,
};

// A separate interface on the same path. UNPRIVILEGED lets any peer on the bus call Set.
const sd_bus_vtable kControlVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Set", "su", "", setProperty, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// sd-bus reports errors as negative errno values, so the sign is flipped for strerror. The process
// exit code is 1.
int fail(const char *what, int err) {
    std::fprintf(stderr, "mock_networkmanager: %s: %s\n", what,
                 std::strerror(err < 0 ? -err : err));
    return 1;
}

} // namespace

int main(int argc, char **argv) {
    const char *address = nullptr;
    // Arguments are taken in flag/value pairs. A trailing flag without a value is ignored, an
    // unknown flag is skipped along with the next argument, and a non-numeric value becomes 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--address") == 0)
            address = argv[i + 1];
        else if (std::strcmp(argv[i], "--state") == 0)
            gManager.state = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--connectivity") == 0)
            gManager.connectivity = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (!address) {
        std::fprintf(stderr, "usage: mock_networkmanager [--state N] [--connectivity N] "
                             "--address ADDRESS\n");
        return 2;
    }

    // Each step runs only if every earlier one succeeded, so the first failure's code reaches
    // `fail`.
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
    // Set before the vtables are added, because `setProperty` emits through it.
    gManager.bus = bus;

    r = sd_bus_add_object_vtable(bus, nullptr, kPath, kInterface, kManagerVtable, nullptr);
    if (r >= 0)
        r = sd_bus_add_object_vtable(bus, nullptr, kPath, "org.norva.test.MockNetworkManager",
                                     kControlVtable, nullptr);
    if (r < 0)
        return fail("cannot serve the objects", r);
    r = sd_bus_request_name(bus, kInterface, 0);
    if (r < 0)
        return fail("cannot own org.freedesktop.NetworkManager", r);
    // Printed only once the name is owned, so a test can wait for this line before connecting.
    std::printf("ready\n");
    // Flushed because stdout to a pipe is block-buffered, and the line would otherwise sit in the
    // buffer.
    std::fflush(stdout);

    for (;;) {
        // A positive result means work was done, so processing continues without waiting. Zero
        // waits with no timeout, and EINTR is retried. Any other error ends the loop with exit
        // code 0.
        r = sd_bus_process(bus, nullptr);
        if (r < 0)
            break; // the bus went away
        if (r > 0)
            continue;
        r = sd_bus_wait(bus, UINT64_MAX);
        if (r < 0 && r != -EINTR)
            break;
    }
    sd_bus_close_unref(bus);
    return 0;
}
