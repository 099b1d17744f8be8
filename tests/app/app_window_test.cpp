/*
 * Runs the real program under a home of its own and checks two ends: SIGTERM goes through the
 * orderly shutdown, and a second start exits with code 0 after bringing back the first instance's
 * minimized window. SetUp makes a fresh session for each test.
 */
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
        session = norva::test::newProgramSession(QStringLiteral("program-home"));
        settings = session.settings();
    }

    QProcess &Launch() { return RealProgramTest::launch(sessionEnvironment(session)); }

    // Adding the bool counts one per top-level window of type "normal" owned by pid; the
    // second-start test expects exactly 1.
    int windowsOfPid(qint64 pid) {
        int count = 0;
        for (const auto &w : desktop->topLevelWindows())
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
    ASSERT_NE(waitWindow(pid, kProgramTitle), kNoWindow) << "no main window titled \"Norva Tools\"";
    // Checked before SIGTERM, while the main window is up, so the shutdown checks that follow
    // apply to a run that got this far.
    EXPECT_EQ(TIniFile(settings + "Crash.ini").readString("Crash", "Crashed", ""), "1");

    // On Unix QProcess::terminate sends SIGTERM, the signal under test.
    program.terminate();
    ASSERT_TRUE(endsWithin(program, 15000)) << "the program did not end after SIGTERM";
    // The same files as after "Fechar".
    norva::test::expectOrderlyEnd(program, settings);
    EXPECT_TRUE(QFile::exists(settings + "AppPrinc.iniEx"));
    EXPECT_EQ(windowOf(pid, kProgramTitle), kNoWindow);
}

TEST_F(ProgramTest, SecondStartEndsAndBringsTheFirstToTheFront) {
    QProcess &first = Launch();
    ASSERT_TRUE(first.waitForStarted(10000));
    const qint64 pid = first.processId();
    const TWindowHandle window = waitWindow(pid, kProgramTitle);
    ASSERT_NE(window, kNoWindow);
    // Minimized first so that its later restore can only come from the second start.
    ASSERT_TRUE(desktop->minimizeWindow(window));

    QProcess &second = Launch();
    ASSERT_TRUE(second.waitForStarted(10000));
    ASSERT_TRUE(endsWithin(second, 15000)) << "the second start did not end";
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // The running one is back, in front, on the player's navigation page.
    const QString playerPage = kProgramTitle + QStringLiteral(" - Rudev Iduvir Eror");
    // A title naming the player's page shows the first instance switched to that page, not just
    // that it is still open.
    ASSERT_NE(waitWindow(pid, playerPage, 10000), kNoWindow);
    // Polls the same handle until the desktop lists it as not minimized; false while it is missing
    // from the list.
    EXPECT_TRUE(norva::test::waitFor([&] {
        for (const auto &w : desktop->topLevelWindows())
            if (w.handle == window)
                return !w.minimized;
        return false;
    }));
    EXPECT_EQ(windowsOfPid(pid), 1);

    first.terminate();
    EXPECT_TRUE(endsWithin(first, 15000));
}

} // namespace
