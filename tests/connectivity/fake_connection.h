#pragma once

#include "connectivity/check_address.h"
#include "connectivity/internet_probe.h"
#include "connectivity/network_source.h"

#include <QLocale>

#include <vector>

namespace norva::test {

// A probe that answers only when the test says so, keeping every check it was asked for.
struct TFakeProbe : IInternetProbe {
    struct TAsked {
        TCheckAddress address;
        TDone done;
        bool aborted = false;
    };
    std::vector<TAsked> *asked;
    explicit TFakeProbe(std::vector<TAsked> *list) : asked(list) {}
    void start(const TCheckAddress &address, TDone done) override {
        asked->push_back({address, std::move(done)});
    }
    void abort() override {
        if (!asked->empty())
            asked->back().aborted = true;
    }
};

struct TFakeNetwork : INetworkSource {
    TNetworkState m_state = TNetworkState::Up;
    bool m_internet = true;
    bool m_loads = true;
    bool load() override { return m_loads; }
    TNetworkState state() const override { return m_state; }
    bool internetReported() const override { return m_internet; }
};

// For one test: the program-wide states unknown, and the clock text in a Brazilian user's format
// whatever this machine's; the locale is put back after.
struct TConnectionTestState {
    TConnectionTestState() {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        setInternetState(TInternetState::Desconhecido);
        setNetworkState(TNetworkState::Desconhecido);
    }
    ~TConnectionTestState() { QLocale::setDefault(QLocale::system()); }
    TConnectionTestState(const TConnectionTestState &) = delete;
    TConnectionTestState &operator=(const TConnectionTestState &) = delete;
};

} // namespace norva::test
