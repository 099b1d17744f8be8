#pragma once

#include "support/wait.h"

#include <QProcess>
#include <QStringList>

namespace norva::test {

// One process of the helper window program (or a copy of it); killed at the end if it is still
// running.
class HelperWindowProcess {
public:
    HelperWindowProcess(const QString &aProgram, const QString &aTitle,
                        const QStringList &aExtra = {}) {
        FProcess.start(aProgram, QStringList{QStringLiteral("--title"), aTitle} + aExtra);
    }
    ~HelperWindowProcess() {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    HelperWindowProcess(const HelperWindowProcess &) = delete;
    HelperWindowProcess &operator=(const HelperWindowProcess &) = delete;

    // The window is mapped ("ready 0x..." on its output).
    bool Ready() { return Said("ready "); }
    // It got a close request ("close ...").
    bool SaidClose() { return Said("close "); }
    // waitForFinished answers false for a process that has already ended.
    bool Finished(int aMs) {
        return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(aMs);
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }
    qint64 Pid() const { return FProcess.processId(); }
    QProcess &Process() { return FProcess; }

private:
    bool Said(const char *aWord) {
        return WaitFor([&] {
            FOut += FProcess.readAllStandardOutput();
            return FOut.contains(aWord);
        });
    }

    QProcess FProcess;
    QByteArray FOut;
};

} // namespace norva::test
