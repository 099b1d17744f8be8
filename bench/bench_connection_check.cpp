// connection-check: what one internet check costs and whether checks that hang freeze the window.
//
// Ours: 1,000 numbered checks in a row against a listener on 127.0.0.1 and 1,000 against a closed
// port, each through TConnectionCheck's whole check ("Checar agora": parse, connect, apply),
// waited for in an event loop. Peer: a bare QTcpSocket connect/abort loop on the same addresses,
// waited for the same way, the floor on our stack; a blocking POSIX connect() is printed for
// information. Medians over the rounds, per check in µs. Then the longest stall of this (the
// user-interface) thread while 20 checks hang on a loopback listener whose backlog is full until
// they time out (10 s; 300 ms in the smoke run). Last, norva-tools' CPU time while it idles on a
// private display with the tab hidden (60 s; 2 s in the smoke run), the check running as after any
// start.

#include "bench_timing.h"
#include "startup_display.h"

#include "connectivity/check_lan_settings.h"
#include "connectivity/connection_check.h"
#include "connectivity/internet_probe.h"
#include "connectivity/network_source.h"
#include "core/alert.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kTargetRatio = 0.8;
constexpr double kTargetStallMs = 20;

bool smoke() {
    return std::getenv("NORVA_BENCH_SMOKE") != nullptr;
}

sockaddr_in loopback(quint16 port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

quint16 portOf(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

// A socket listening on 127.0.0.1 at a free port; -1 on failure.
int listenOnLoopback(int backlog) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in a = loopback(0);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0 ||
        ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A listener that accepts and closes every connection on a thread of its own, so that neither
// side's loop pays for the server.
class TAcceptingListener {
public:
    bool start() {
        m_fd = listenOnLoopback(SOMAXCONN);
        if (m_fd < 0)
            return false;
        m_port = portOf(m_fd);
        m_thread = std::thread([this] {
            for (;;) {
                const int c = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
                if (c >= 0) {
                    ::close(c);
                    continue;
                }
                if (errno != EINTR && errno != ECONNABORTED)
                    return; // shut down
            }
        });
        return m_port != 0;
    }
    ~TAcceptingListener() {
        if (m_fd >= 0) {
            ::shutdown(m_fd, SHUT_RDWR);
            if (m_thread.joinable())
                m_thread.join();
            ::close(m_fd);
        }
    }
    quint16 port() const { return m_port; }

private:
    int m_fd = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// A port on 127.0.0.1 that was free a moment ago and has no listener now.
quint16 closedPort() {
    const int fd = listenOnLoopback(1);
    if (fd < 0)
        return 0;
    const quint16 port = portOf(fd);
    ::close(fd);
    return port;
}

// A listener whose backlog is full: it never accepts, and the connections that fill its queue
// are held by fillers. A further connect hangs (its SYN is dropped) until it gives up.
struct TFullListener {
    int fd = -1;
    std::vector<int> fillers;
    ~TFullListener() {
        for (int f : fillers)
            ::close(f);
        if (fd >= 0)
            ::close(fd);
    }
    bool start() {
        fd = listenOnLoopback(0);
        if (fd < 0)
            return false;
        const sockaddr_in a = loopback(portOf(fd));
        for (int i = 0; i < 16; ++i) {
            const int f = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (f < 0)
                return false;
            fillers.push_back(f);
            if (::connect(f, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0)
                continue;
            if (errno != EINPROGRESS)
                return false;
            pollfd p{f, POLLOUT, 0};
            if (::poll(&p, 1, 200) == 0)
                return true; // this one hangs: the queue is full
        }
        return false;
    }
};

// One "Checar agora" of check, waited for; its answer.
bool runCheck(TConnectionCheck &check) {
    QEventLoop loop;
    bool answer = false;
    check.checarAgora([&](bool reachable) {
        answer = reachable;
        loop.quit();
    });
    if (check.checking())
        loop.exec();
    return answer;
}

// The peer: a fresh socket connects (or fails) and is dropped at once.
bool runBareSocket(quint16 port) {
    QEventLoop loop;
    QTcpSocket socket;
    bool answer = false;
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] {
        answer = true;
        loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&] { loop.quit(); });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    socket.abort();
    return answer;
}

bool blockingConnect(quint16 port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// norva-tools' CPU time over idleMs after it has shown its main window and settled; < 0 (the reason
// printed) when it could not be measured.
double idleCpuMs(double idleMs) {
    constexpr double kWindowTimeoutMs = 60000;
    constexpr double kSettleMs = 2000;
    const std::string work = makeTempDir("norva-bench-conncheck-display-");
    double used = -1;
    {
        TPrivateDisplay display;
        std::string error;
        if (!display.start(work, error)) {
            std::fprintf(stderr, "connection-check: %s\n", error.c_str());
            return -1; // the work folder is kept for its logs
        }
        TWindowWatch watch(display.name());
        const std::string log = work + "/output.log";
        TChild child;
        if (watch.usable())
            child = spawnChild({NORVA_TOOLS_EXE}, firstRunEnvironment(work, display.name()), log);
        if (child.pid > 0 &&
            watch.waitShown(child, "Norva Tools", nowMs() + kWindowTimeoutMs) >= 0) {
            const double before = waitChild(child, kSettleMs) ? -1 : cpuMs(child.pid);
            const double after = waitChild(child, idleMs) ? -1 : cpuMs(child.pid);
            if (before >= 0 && after >= 0)
                used = after - before;
        }
        if (used < 0)
            std::fprintf(stderr,
                         "connection-check: norva-tools did not show its window or ended "
                         "while idle (its output: %s)\n",
                         log.c_str());
        if (child.pid > 0)
            stopChild(child, 10000);
    }
    if (used >= 0)
        removeTree(work);
    return used;
}

// µs per call of one over count calls; -1 when an answer was not the expected one.
template <typename F> double usPer(int count, bool expected, F one) {
    const double start = nowMs();
    for (int i = 0; i < count; ++i)
        if (one() != expected)
            return -1;
    return (nowMs() - start) * 1000 / count;
}

// A check of its own settings folder, with URL as its address and automatic checking off.
std::unique_ptr<TConnectionCheck> makeCheck(const std::string &folder, const QString &url,
                                            int timeoutMs = TTcpProbe::kTimeoutMs) {
    TCheckLanSettings settings;
    settings.url = url;
    settings.autoCheck = false;
    if (!QDir().mkpath(QString::fromStdString(folder)) ||
        !settings.save(QString::fromStdString(folder)))
        return nullptr;
    auto check = std::make_unique<TConnectionCheck>(
        nullptr, std::make_unique<TTcpProbe>(nullptr, timeoutMs));
    check->inicializar(QString::fromStdString(folder));
    if (check->settings().url != url)
        return nullptr;
    return check;
}

// The longest gap between two turns of this thread's event loop while checks (each a fresh
// TConnectionCheck) hang until they time out; false when one of them did not hang.
bool measureStall(const std::string &dir, int checks, int timeoutMs, double &stallMs,
                  double &waitedMs) {
    TFullListener full;
    if (!full.start()) {
        std::fprintf(stderr, "connection-check: could not fill a listener's backlog\n");
        return false;
    }
    const QString url = QStringLiteral("127.0.0.1:%1").arg(portOf(full.fd));
    std::vector<std::unique_ptr<TConnectionCheck>> running;
    for (int i = 0; i < checks; ++i) {
        const std::string folder = dir + "/stall" + std::to_string(i);
        auto check = makeCheck(folder, url, timeoutMs);
        if (!check)
            return false;
        running.push_back(std::move(check));
    }

    QEventLoop loop;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    double last = nowMs();
    stallMs = 0;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = nowMs();
        stallMs = std::max(stallMs, now - last);
        last = now;
    });
    int answered = 0;
    bool anyReached = false;
    ticker.start();
    const double start = nowMs();
    last = start;
    for (auto &check : running)
        check->checarAgora([&](bool reachable) {
            anyReached = anyReached || reachable;
            if (++answered == checks)
                loop.quit();
        });
    loop.exec();
    waitedMs = nowMs() - start;
    stallMs = std::max(stallMs, nowMs() - last);
    // The probe's timer is a coarse one: it may end a little (up to 5 %) early.
    if (anyReached || waitedMs < timeoutMs * 0.9) {
        std::fprintf(stderr,
                     "connection-check: the checks on the full listener did not hang (%s, "
                     "%.0f ms)\n",
                     anyReached ? "one connected" : "answered early", waitedMs);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    // The log's change lines raise alerts; nobody shows them here.
    setAlertSink([](const QString &, TAlertTypes) {});
    const bool isSmoke = smoke();
    const int count = isSmoke ? 50 : 1000;
    const int rounds = isSmoke ? 3 : 5;
    const int stallTimeoutMs = isSmoke ? 300 : TTcpProbe::kTimeoutMs;
    const double idleMs = isSmoke ? 2000 : 60000;
    constexpr int kHanging = 20;

    TAcceptingListener listener;
    const quint16 closed = closedPort();
    if (!listener.start() || closed == 0) {
        std::fprintf(stderr, "connection-check: no loopback listener\n");
        return 1;
    }
    const std::string dir = makeTempDir("norva-bench-conncheck");
    const QString openUrl = QStringLiteral("127.0.0.1:%1").arg(listener.port());
    const QString closedUrl = QStringLiteral("127.0.0.1:%1").arg(closed);
    auto toOpen = makeCheck(dir + "/open", openUrl);
    auto toClosed = makeCheck(dir + "/closed", closedUrl);
    if (!toOpen || !toClosed) {
        std::fprintf(stderr, "connection-check: could not store the check's settings\n");
        removeTree(dir);
        return 1;
    }

    // One unmeasured pass of each first, so that none is timed with cold caches.
    usPer(count / 5, true, [&] { return runCheck(*toOpen); });
    usPer(count / 5, true, [&] { return runBareSocket(listener.port()); });
    usPer(count / 5, true, [&] { return blockingConnect(listener.port()); });
    std::vector<double> oursOpen, oursClosed, peerOpen, peerClosed, rawOpen, rawClosed;
    for (int r = 0; r < rounds; ++r) {
        oursOpen.push_back(usPer(count, true, [&] { return runCheck(*toOpen); }));
        oursClosed.push_back(usPer(count, false, [&] { return runCheck(*toClosed); }));
        peerOpen.push_back(usPer(count, true, [&] { return runBareSocket(listener.port()); }));
        peerClosed.push_back(usPer(count, false, [&] { return runBareSocket(closed); }));
        rawOpen.push_back(usPer(count, true, [&] { return blockingConnect(listener.port()); }));
        rawClosed.push_back(usPer(count, false, [&] { return blockingConnect(closed); }));
    }
    for (const auto *series :
         {&oursOpen, &oursClosed, &peerOpen, &peerClosed, &rawOpen, &rawClosed})
        for (double us : *series)
            if (us < 0) {
                std::fprintf(stderr,
                             "connection-check: an answer was wrong (listener %u, closed "
                             "port %u)\n",
                             listener.port(), closed);
                removeTree(dir);
                return 1;
            }

    double stallMs = 0, waitedMs = 0;
    const bool stalled = measureStall(dir, kHanging, stallTimeoutMs, stallMs, waitedMs);
    removeTree(dir);
    if (!stalled)
        return 1;
    killChildrenOnSignals();
    const double idleCpu = idleCpuMs(idleMs);
    if (idleCpu < 0)
        return 1;

    const double ours = (medianOf(oursOpen) + medianOf(oursClosed)) / 2;
    const double peer = (medianOf(peerOpen) + medianOf(peerClosed)) / 2;
    const double ratio = ours > 0 ? peer / ours : 0;
    std::printf("connection-check: %d checks to a listener on 127.0.0.1 and %d to a closed port, "
                "median of %d rounds\n",
                count, count, rounds);
    std::printf("  ours (Checar agora, whole check): listener %.1f µs, closed %.1f µs\n",
                medianOf(oursOpen), medianOf(oursClosed));
    std::printf("  bare QTcpSocket connect/abort:    listener %.1f µs, closed %.1f µs\n",
                medianOf(peerOpen), medianOf(peerClosed));
    std::printf("  blocking connect() (information): listener %.1f µs, closed %.1f µs\n",
                medianOf(rawOpen), medianOf(rawClosed));
    std::printf("  longest UI-thread stall while %d checks hang on a full backlog until their "
                "%d ms time-out (%.0f ms in all): %.1f ms (target <= %.0f ms): %s\n",
                kHanging, stallTimeoutMs, waitedMs, stallMs, kTargetStallMs,
                stallMs <= kTargetStallMs ? "met" : "missed");
    std::printf("  norva-tools idle with the tab hidden: %.0f ms CPU over %.0f s (%.2f%%)\n",
                idleCpu, idleMs / 1000, idleCpu / idleMs * 100);
    std::printf("  ratio target >= %.1f: %s\n", kTargetRatio,
                ratio >= kTargetRatio ? "met" : "missed");
    std::printf("connection-check: ours=%.1f µs per check peer=qtcpsocket %.1f µs ratio=%.2f\n",
                ours, peer, ratio);
    return 0;
}
