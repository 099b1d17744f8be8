#pragma once

// The real program on a real display: each start under a home of its own (a desktop session's
// folders, so no two tests share a profile or a single-instance socket), its windows found through
// the platform's window table, every process it started ended after the test.
#include "core/ini_file.h"
#include "platform/desktop_windows.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace norva::test {

inline const QString kProgramTitle = QStringLiteral("Norva Tools");

// A session's folders: a home and a runtime folder only its user can enter.
struct TProgramSession {
    QString home;
    QString run;
    QString Settings() const { return home + QStringLiteral("/Documents/Norva/Apps/Norva Tools/"); }
};

inline QString PrivateFolder(const QString &aPath) {
    QDir().mkpath(aPath);
    ::chmod(QFile::encodeName(aPath).constData(), 0700);
    return aPath;
}

inline TProgramSession NewProgramSession(const QString &aName) {
    const QString home = NewTestDir(aName);
    return {home, PrivateFolder(home + QStringLiteral("/run"))};
}

inline QProcessEnvironment SessionEnvironment(const TProgramSession &aSession) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), aSession.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), aSession.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), aSession.home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), aSession.run);
    return env;
}

// What an orderly shutdown leaves: exit code 0, the crash mark cleared, the whole journal.
inline void ExpectOrderlyEnd(const QProcess &aProgram, const QString &aSettings) {
    EXPECT_EQ(aProgram.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(aProgram.exitCode(), 0);
    EXPECT_EQ(TIniFile(aSettings + "Crash.ini").ReadString("Crash", "Crashed", ""), "0");
    QFile journal(aSettings + "Despejo.txt");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << "no Despejo.txt";
    const QByteArray text = journal.readAll();
    EXPECT_TRUE(text.startsWith("DoClose ok\r\n"));
    EXPECT_TRUE(text.endsWith("Descanso free OK\r\n"));
}

class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        desktop = platform::OpenDesktopWindows();
        ASSERT_TRUE(desktop && desktop->HasDisplay());
    }

    void TearDown() override {
        for (auto &p : programs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Started, or the test has failed. Its output goes to the test's own unless aCapture.
    QProcess &Launch(const QProcessEnvironment &aEnv, bool aCapture = false) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(aEnv);
        process->setProgram(QStringLiteral(NORVA_TOOLS_EXE));
        if (!aCapture)
            process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start();
        EXPECT_TRUE(process->waitForStarted(10000));
        programs.push_back(std::move(process));
        return *programs.back();
    }

    // The top-level window of aPid whose title is aTitle, once it is there.
    platform::TWindowHandle WaitWindow(qint64 aPid, const QString &aTitle,
                                       int aTimeoutMs = 20000) {
        platform::TWindowHandle found = platform::kNoWindow;
        WaitFor(
            [&] {
                found = WindowOf(aPid, aTitle);
                return found != platform::kNoWindow;
            },
            aTimeoutMs);
        return found;
    }

    platform::TWindowHandle WindowOf(qint64 aPid, const QString &aTitle) {
        for (const auto &w : desktop->TopLevelWindows())
            if (w.pid == aPid && QString::fromStdString(w.title) == aTitle)
                return w.handle;
        return platform::kNoWindow;
    }

    static bool EndsWithin(QProcess &aProcess, int aMs) {
        return aProcess.state() == QProcess::NotRunning || aProcess.waitForFinished(aMs);
    }

    std::unique_ptr<platform::TDesktopWindows> desktop;
    std::vector<std::unique_ptr<QProcess>> programs;
};

} // namespace norva::test
