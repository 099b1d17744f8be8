#pragma once

// The longest time the event loop went without running a zero-interval timer while steps ran
// queued one after another: what a user would feel as a frozen window.

#include "bench_timing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <vector>

// Runs each step as its own queued event and returns the longest gap between heartbeats, in ms.
inline double runWatchingStalls(const std::vector<std::function<void()>> &steps,
                                const std::function<bool()> &done, int timeoutMs) {
    QEventLoop loop;
    double last = nowMs(), longest = 0;
    QTimer heartbeat;
    heartbeat.setInterval(0);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const double now = nowMs();
        longest = std::max(longest, now - last);
        last = now;
        if (done())
            loop.quit();
    });
    for (const auto &step : steps)
        QTimer::singleShot(0, step);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    heartbeat.start();
    loop.exec();
    return longest;
}
