#pragma once

#include "platform/desktop_windows.h"
#include "support/wait.h"

#include <QProcess>
#include <QStringList>

namespace norva::test {

// One process of the helper window program (or a copy of it); killed at the end if it is still
// running.
class HelperWindowProcess {
public:
    HelperWindowProcess(const QString &program, const QString &title,
                        const QStringList &extra = {}) {
        m_process.start(program, QStringList{QStringLiteral("--title"), title} + extra);
    }
    ~HelperWindowProcess() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    HelperWindowProcess(const HelperWindowProcess &) = delete;
    HelperWindowProcess &operator=(const HelperWindowProcess &) = delete;

    // The window is mapped ("ready 0x..." on its output).
    bool ready() { return said("ready "); }
    // Mapped, and the window manager lists it, so a window table read now has it: under load
    // the manager may take it in a while after the map.
    bool listed(const QString &title) {
        return ready() && waitFor([&] {
                   return platform::findWindowTitled(platform::sessionDesktop().topLevelWindows(),
                                                     title.toStdString()) != platform::kNoWindow;
               });
    }
    // It got a close request ("close ...").
    bool saidClose() { return said("close "); }
    // waitForFinished answers false for a process that has already ended.
    bool finished(int ms) {
        return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    QProcess &process() { return m_process; }

private:
    bool said(const char *word) {
        return waitFor([&] {
            m_out += m_process.readAllStandardOutput();
            return m_out.contains(word);
        });
    }

    QProcess m_process;
    QByteArray m_out;
};

} // namespace norva::test
