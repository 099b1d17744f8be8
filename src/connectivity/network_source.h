#pragma once

#include "connectivity/internet_state.h"

#include <QObject>

// Where the network state comes from: the system's own monitor, or a fake in tests.
class INetworkSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Connects to the system's monitor; false when there is none (the state stays unknown).
    virtual bool load() = 0;
    virtual TNetworkState state() const = 0;
    // The system says the internet is there (online, and not behind a captive portal).
    virtual bool internetReported() const = 0;

signals:
    void changed();
};

// The system's monitor through QNetworkInformation: NetworkManager over the system bus, else
// GLib's monitor of the kernel's routes.
class TSystemNetworkSource : public INetworkSource {
    Q_OBJECT
public:
    using INetworkSource::INetworkSource;
    bool load() override;
    TNetworkState state() const override;
    bool internetReported() const override;

private:
    bool m_loaded = false;
};
