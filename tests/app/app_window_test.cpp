#include "core/ini_file.h"
#include "platform/desktop_windows.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using norva::platform::kNoWindow;
using norva::platform::TWindowHandle;

namespace {

const QString kTitle = QStringLiteral("Norva Tools");

// The real program, run under a home of its own so each test starts from a clean profile.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        desktop = norva::platform::OpenDesktopWindows();
        ASSERT_TRUE(desktop && desktop->HasDisplay());
        home = norva::test::NewTestDir(QStringLiteral("program-home"));
        settings = home + QStringLiteral("/Documents/Norva/Apps/Norva Tools/");
    }

    void TearDown() override {
        for (auto &p : programs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QProcess &Launch() {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        process->setProcessEnvironment(env);
        process->setProgram(QStringLiteral(NORVA_TOOLS_EXE));
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        process->start();
        programs.push_back(std::move(process));
        return *programs.back();
    }

    // The top-level window of aPid whose title is aTitle, once it is there.
    TWindowHandle WaitWindow(qint64 aPid, const QString &aTitle, int aTimeoutMs = 20000) {
        TWindowHandle found = kNoWindow;
        norva::test::WaitFor(
            [&] {
                found = WindowOf(aPid, aTitle);
                return found != kNoWindow;
            },
            aTimeoutMs);
        return found;
    }

    TWindowHandle WindowOf(qint64 aPid, const QString &aTitle) {
        for (const auto &w : desktop->TopLevelWindows())
            if (w.pid == aPid && QString::fromStdString(w.title) == aTitle)
                return w.handle;
        return kNoWindow;
    }

    int WindowsOfPid(qint64 aPid) {
        int count = 0;
        for (const auto &w : desktop->TopLevelWindows())
            count += w.pid == aPid && w.type == "normal";
        return count;
    }

    static bool EndsWithin(QProcess &aProcess, int aMs) {
        return aProcess.state() == QProcess::NotRunning || aProcess.waitForFinished(aMs);
    }

    std::unique_ptr<norva::platform::TDesktopWindows> desktop;
    QString home;
    QString settings;
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_F(ProgramTest, SigtermEndsTheProgramThroughTheOrderlyShutdown) {
    QProcess &program = Launch();
    ASSERT_TRUE(program.waitForStarted(10000));
    const qint64 pid = program.processId();
    ASSERT_NE(WaitWindow(pid, kTitle), kNoWindow) << "no main window titled \"Norva Tools\"";
    EXPECT_EQ(TIniFile(settings + "Crash.ini").ReadString("Crash", "Crashed", ""), "1");

    program.terminate();
    ASSERT_TRUE(EndsWithin(program, 15000)) << "the program did not end after SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    // The same files as after "Fechar".
    EXPECT_EQ(TIniFile(settings + "Crash.ini").ReadString("Crash", "Crashed", ""), "0");
    QFile journal(settings + "Despejo.txt");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray text = journal.readAll();
    EXPECT_TRUE(text.startsWith("DoClose ok\r\n"));
    EXPECT_TRUE(text.endsWith("Descanso free OK\r\n"));
    EXPECT_TRUE(QFile::exists(settings + "AppPrinc.iniEx"));
    EXPECT_EQ(WindowOf(pid, kTitle), kNoWindow);
}

TEST_F(ProgramTest, SecondStartEndsAndBringsTheFirstToTheFront) {
    QProcess &first = Launch();
    ASSERT_TRUE(first.waitForStarted(10000));
    const qint64 pid = first.processId();
    const TWindowHandle window = WaitWindow(pid, kTitle);
    ASSERT_NE(window, kNoWindow);
    ASSERT_TRUE(desktop->MinimizeWindow(window));

    QProcess &second = Launch();
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(EndsWithin(second, 15000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running one is back, in front, on the player's navigation page.
    const QString playerPage = kTitle + QStringLiteral(" - Rudev Iduvir Eror");
    ASSERT_NE(WaitWindow(pid, playerPage, 10000), kNoWindow);
    EXPECT_TRUE(norva::test::WaitFor([&] {
        for (const auto &w : desktop->TopLevelWindows())
            if (w.handle == window)
                return !w.minimized;
        return false;
    }));
    EXPECT_EQ(WindowsOfPid(pid), 1);

    first.terminate();
    EXPECT_TRUE(EndsWithin(first, 15000));
}

} // namespace
