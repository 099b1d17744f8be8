// Run under `unshare -n` by the connection check's system tests: what the system's network source
// and the TCP probe say where the only interface is a loopback that is down.
//
// Prints "backend NAME", "state up|down|unknown" and "probe reachable|unreachable|pending"
// (pending: no answer within a fifth of the probe's own time limit).

#include "connectivity/check_address.h"
#include "connectivity/internet_probe.h"
#include "connectivity/network_source.h"

#include <QCoreApplication>
#include <QNetworkInformation>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    TSystemNetworkSource source;
    const bool loaded = source.load();
    const QNetworkInformation *info = QNetworkInformation::instance();
    std::printf("backend %s\n", loaded && info ? qPrintable(info->backendName()) : "none");
    const TNetworkState state = source.state();
    std::printf("state %s\n", state == TNetworkState::Up     ? "up"
                              : state == TNetworkState::Down ? "down"
                                                             : "unknown");

    const char *probeSaid = "pending";
    TTcpProbe probe;
    probe.start(parseCheckAddress(QStringLiteral("127.0.0.1:80")), [&](bool reachable) {
        probeSaid = reachable ? "reachable" : "unreachable";
        app.quit();
    });
    if (std::strcmp(probeSaid, "pending") == 0) {
        QTimer::singleShot(TTcpProbe::kTimeoutMs / 5, &app, &QCoreApplication::quit);
        app.exec();
    }
    std::printf("probe %s\n", probeSaid);
    return 0;
}
