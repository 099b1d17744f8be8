#include "real_program.h"

#include <QFile>

#include <gtest/gtest.h>

using norva::platform::kNoWindow;
using norva::platform::TWindowHandle;

namespace {

using norva::test::kProgramTitle;

// The real program, run under a home of its own so each test starts from a clean profile.
class ProgramTest : public norva::test::RealProgramTest {
protected:
    void SetUp() override {
        RealProgramTest::SetUp();
        session = norva::test::NewProgramSession(QStringLiteral("program-home"));
        settings = session.Settings();
    }

    QProcess &Launch() { return RealProgramTest::Launch(SessionEnvironment(session)); }

    int WindowsOfPid(qint64 pid) {
        int count = 0;
        for (const auto &w : desktop->TopLevelWindows())
            count += w.pid == pid && w.type == "normal";
        return count;
    }

    norva::test::TProgramSession session;
    QString settings;
};

TEST_F(ProgramTest, SigtermEndsTheProgramThroughTheOrderlyShutdown) {
    QProcess &program = Launch();
    ASSERT_TRUE(program.waitForStarted(10000));
    const qint64 pid = program.processId();
    ASSERT_NE(WaitWindow(pid, kProgramTitle), kNoWindow) << "no main window titled \"Norva Tools\"";
    EXPECT_EQ(TIniFile(settings + "Crash.ini").ReadString("Crash", "Crashed", ""), "1");

    program.terminate();
    ASSERT_TRUE(EndsWithin(program, 15000)) << "the program did not end after SIGTERM";
    // The same files as after "Fechar".
    norva::test::ExpectOrderlyEnd(program, settings);
    EXPECT_TRUE(QFile::exists(settings + "AppPrinc.iniEx"));
    EXPECT_EQ(WindowOf(pid, kProgramTitle), kNoWindow);
}

TEST_F(ProgramTest, SecondStartEndsAndBringsTheFirstToTheFront) {
    QProcess &first = Launch();
    ASSERT_TRUE(first.waitForStarted(10000));
    const qint64 pid = first.processId();
    const TWindowHandle window = WaitWindow(pid, kProgramTitle);
    ASSERT_NE(window, kNoWindow);
    ASSERT_TRUE(desktop->MinimizeWindow(window));

    QProcess &second = Launch();
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(EndsWithin(second, 15000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running one is back, in front, on the player's navigation page.
    const QString playerPage = kProgramTitle + QStringLiteral(" - Rudev Iduvir Eror");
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
