#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace norva::test {

// Processes events until aCondition holds or aTimeoutMs passes; returns the last result.
template <typename Condition> bool WaitFor(Condition aCondition, int aTimeoutMs = 5000) {
    QDeadlineTimer deadline(aTimeoutMs);
    while (!aCondition()) {
        if (deadline.hasExpired())
            return aCondition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace norva::test
