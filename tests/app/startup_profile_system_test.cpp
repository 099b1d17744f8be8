// The real program's start-up profile: NORVA_STARTUP_PROFILE=1 lists every start-up step, in the
// order they run, and the total; without it the program says nothing of the kind.
#include "real_program.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using norva::platform::kNoWindow;
using norva::test::kProgramTitle;

namespace {

// From main to the first paint of the main window.
const QStringList kSteps = {
    "hasGraphicalSession",
    "TNorvaApplication",
    "TSingleInstance",
    "fontPreload",
    "TdmNVTools",
    "buildAppFolders",
    "TfrmStyle",
    "buildNavigationPane",
    "buildPages",
    "buildUi",
    "bindHeart",
    "buildRollStrips",
    "timers",
    "TTerminationSignals",
    "resetStartState",
    "prepareFolders",
    "createKillMan",
    "registerMonitorWorkers",
    "loadLauncherTrees",
    "applyStyleAndOpenSettings",
    "openProtectionList",
    "openLog",
    "showStartSplash",
    "buildControlPanel",
    "warnUnwritableFolders",
    "showFirstPages",
    "scanProcessesAtStart",
    "finishStartSplash",
    "placeForm",
    "checkAccessThenCrashMarker",
    "openForUser",
    "restoreRollStates",
    "installShortcuts",
    "createLoginMan",
    "startMonitors",
    "startScreenRest",
    "finishStart",
    "show",
    "firstPaint",
};

class StartupProfileTest : public norva::test::RealProgramTest {
protected:
    // The program's stderr, read so far.
    QString errors(QProcess &program) {
        // readAllStandardError drains what has arrived, so the bytes are kept in m_errors and each
        // call returns everything read so far, not only the new part.
        m_errors += program.readAllStandardError();
        return QString::fromLocal8Bit(m_errors);
    }

    QByteArray m_errors;
};

// Two cases run in turn: the variable set to "1" must list the steps and the total, and the
// variable absent must produce no profile line at all.
TEST_F(StartupProfileTest, TheVariableListsEachStepInOrderAndTheTotal) {
    const struct Case {
        const char *value; // of NORVA_STARTUP_PROFILE; nullptr: unset
        bool listed;
    } cases[] = {{"1", true}, {nullptr, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        // errors() appends to m_errors, so the buffer is emptied before each start; otherwise the
        // first program's lines would be counted again for the second.
        m_errors.clear();
        const auto session = norva::test::newProgramSession(QStringLiteral("profile-home"));
        QProcessEnvironment env = sessionEnvironment(session);
        // sessionEnvironment copies the system environment, so the variable is removed first; a
        // value set in the shell running the tests would otherwise reach the unset case.
        env.remove(QStringLiteral("NORVA_STARTUP_PROFILE"));
        if (c.value)
            env.insert(QStringLiteral("NORVA_STARTUP_PROFILE"), QString::fromLatin1(c.value));
        // capture is true so stderr stays readable through QProcess instead of going to the test's
        // own output.
        QProcess &program = launch(env, true);
        ASSERT_NE(waitWindow(program.processId(), kProgramTitle), kNoWindow);
        if (c.listed) {
            // The total can arrive after the window is found, since show and firstPaint are the
            // last steps, so the listed case waits for it.
            EXPECT_TRUE(norva::test::waitFor(
                [&] { return errors(program).contains("startup-profile: total "); }, 20000))
                << errors(program).toStdString();
        }
        // The profile changes nothing of the start-up or the shutdown.
        program.terminate();
        // terminate asks for an orderly exit; the program must be gone before expectOrderlyEnd
        // reads the exit code, the crash mark and the journal.
        ASSERT_TRUE(endsWithin(program, 15000));
        norva::test::expectOrderlyEnd(program, session.settings());

        // Example: "startup-profile: buildUi 12.34 ms" matches with name buildUi; a time with one
        // decimal, such as "12.3 ms", fails the ASSERT below.
        static const QRegularExpression line(
            QStringLiteral("^startup-profile: (\\S+) (\\d+\\.\\d\\d) ms$"));
        QStringList names;
        bool total = false;
        // Lines without the prefix are skipped; every line with it must match in full, and none
        // may come after the total.
        for (const QString &text : errors(program).split('\n')) {
            if (!text.startsWith("startup-profile:"))
                continue;
            const QRegularExpressionMatch m = line.match(text);
            ASSERT_TRUE(m.hasMatch()) << text.toStdString();
            EXPECT_FALSE(total) << "a step after the total: " << text.toStdString();
            if (m.captured(1) == "total")
                total = true;
            else
                names << m.captured(1);
        }
        EXPECT_EQ(total, c.listed);
        // Joining with spaces compares the whole sequence, so a missing, extra or reordered step
        // fails; in the unset case both sides are empty.
        EXPECT_EQ(names.join(' ').toStdString(), c.listed ? kSteps.join(' ').toStdString() : "");
    }
}

} // namespace
