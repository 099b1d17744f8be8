#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace norva::test {

// Processes events until condition holds or timeoutMs passes; returns the last result.
template <typename Condition> bool waitFor(Condition condition, int timeoutMs = 5000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace norva::test
