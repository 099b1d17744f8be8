#pragma once

#include "connectivity/check_address.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QTcpSocket;
class QTimer;

// Tells whether an address can be reached now.
class IInternetProbe {
public:
    using TDone = std::function<void(bool reachable)>;
    virtual ~IInternetProbe() = default;
    // Answers through done, later, on this thread; a new start or abort() drops the earlier one.
    virtual void start(const TCheckAddress &address, TDone done) = 0;
    virtual void abort() = 0;
};

// A TCP connection to the address, closed as soon as it opens: nothing is sent. Reachable when it
// connects within the time limit.
class TTcpProbe : public QObject, public IInternetProbe {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 10000;

    // timeoutMs: shorter only in the benchmark, so that its hanging checks end soon.
    explicit TTcpProbe(QObject *parent = nullptr, int timeoutMs = kTimeoutMs);
    ~TTcpProbe() override;
    void start(const TCheckAddress &address, TDone done) override;
    void abort() override;

private:
    void finish(bool reachable);

    QPointer<QTcpSocket> m_socket;
    QTimer *m_timer = nullptr;
    TDone m_done;
    quint64 m_run = 0; // each start and abort ends the run before
};
