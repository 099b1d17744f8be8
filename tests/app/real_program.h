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
    QString settings() const { return home + QStringLiteral("/Documents/Norva/Apps/Norva Tools/"); }
};

inline QString privateFolder(const QString &path) {
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return path;
}

inline TProgramSession newProgramSession(const QString &name) {
    const QString home = newTestDir(name);
    return {home, privateFolder(home + QStringLiteral("/run"))};
}

inline QProcessEnvironment sessionEnvironment(const TProgramSession &session) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), session.home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), session.home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), session.home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.run);
    return env;
}

// What an orderly shutdown leaves: exit code 0, the crash mark cleared, the whole journal.
inline void expectOrderlyEnd(const QProcess &program, const QString &settings) {
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(TIniFile(settings + "Crash.ini").readString("Crash", "Crashed", ""), "0");
    QFile journal(settings + "Despejo.txt");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly)) << "no Despejo.txt";
    const QByteArray text = journal.readAll();
    EXPECT_TRUE(text.startsWith("DoClose ok\r\n"));
    EXPECT_TRUE(text.endsWith("Descanso free OK\r\n"));
}

class RealProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        desktop = platform::openDesktopWindows();
        ASSERT_TRUE(desktop && desktop->hasDisplay());
    }

    void TearDown() override {
        for (auto &p : programs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // Started, or the test has failed. Its output goes to the test's own unless capture.
    QProcess &launch(const QProcessEnvironment &env, bool capture = false) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProgram(QStringLiteral(NORVA_TOOLS_EXE));
        if (!capture)
            process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start();
        EXPECT_TRUE(process->waitForStarted(10000));
        programs.push_back(std::move(process));
        return *programs.back();
    }

    // The top-level window of pid whose title is title, once it is there.
    platform::TWindowHandle waitWindow(qint64 pid, const QString &title, int timeoutMs = 20000) {
        platform::TWindowHandle found = platform::kNoWindow;
        waitFor(
            [&] {
                found = windowOf(pid, title);
                return found != platform::kNoWindow;
            },
            timeoutMs);
        return found;
    }

    platform::TWindowHandle windowOf(qint64 pid, const QString &title) {
        for (const auto &w : desktop->topLevelWindows())
            if (w.pid == pid && QString::fromStdString(w.title) == title)
                return w.handle;
        return platform::kNoWindow;
    }

    static bool endsWithin(QProcess &process, int ms) {
        return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
    }

    std::unique_ptr<platform::TDesktopWindows> desktop;
    std::vector<std::unique_ptr<QProcess>> programs;
};

} // namespace norva::test
