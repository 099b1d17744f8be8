/*
 * Tells whether a TCP connection to the address opens within the time limit: connected answers
 * true, a socket error or the single-shot timer answers false. Each start aborts the run before
 * it, and abort raises m_run and drops the callback, so an older answer never reaches the newer
 * caller. finish takes the callback before aborting, so each run answers at most once.
 */
#include "connectivity/internet_probe.h"

#include <QTcpSocket>
#include <QTimer>

TTcpProbe::TTcpProbe(QObject *parent, int timeoutMs) : QObject(parent), m_timer(new QTimer(this)) {
    m_timer->setSingleShot(true);
    m_timer->setInterval(timeoutMs);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(false); });
}

TTcpProbe::~TTcpProbe() {
    abort();
}

void TTcpProbe::start(const TCheckAddress &address, TDone done) {
    abort();
    m_done = std::move(done);
    if (!address.valid || address.empty || address.host.isEmpty()) {
        // Answered from the event loop, as every other answer, unless another start came first.
        QTimer::singleShot(0, this, [this, run = m_run] {
            if (run == m_run)
                finish(false);
        });
        return;
    }
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] { finish(true); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] { finish(false); });
    m_timer->start();
    m_socket->connectToHost(address.host, address.port);
}

void TTcpProbe::abort() {
    ++m_run;
    m_done = nullptr;
    m_timer->stop();
    if (m_socket) {
        // Disconnected first so nothing the socket emits from now on reaches finish; deleteLater
        // because this may run inside the socket's own connected or error signal.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void TTcpProbe::finish(bool reachable) {
    // Taken before abort, which clears m_done; called after it, so the callback may start a new
    // check on this probe.
    TDone done = std::exchange(m_done, nullptr);
    abort();
    if (done)
        done(reachable);
}
