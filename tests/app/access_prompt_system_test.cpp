// The access password at a real start: four wrong entries end the program; the right one lets
// it open. Typed through XTEST into the program's own prompt.

#include "notes/secret_store.h"
#include "real_program.h"
#include "support/fake_user.h"

#include <QDir>

#include <gtest/gtest.h>

using norva::platform::kNoWindow;
using norva::test::kProgramTitle;

namespace {

class AccessPromptTest : public norva::test::RealProgramTest {
protected:
    // A session whose key file asks for "certa" at the start.
    norva::test::TProgramSession guardedSession(const QString &name) {
        const auto session = norva::test::newProgramSession(name);
        const QString folder = session.home + QStringLiteral("/.local/share/Norva/Norva Tools");
        QDir().mkpath(folder);
        TSecretStore store(folder + QStringLiteral("/ZUVData.key"), TSecretStore::cheapLimits());
        EXPECT_TRUE(store.load());
        EXPECT_TRUE(store.setAccessPassword(QString(), QStringLiteral("certa")));
        return session;
    }

    void typeLine(const QString &text) {
        for (const QChar c : text) {
            user.key(c.unicode(), true);
            user.key(c.unicode(), false);
        }
        user.key(0xff0d, true); // Return
        user.key(0xff0d, false);
    }

    norva::test::FakeUser user;
};

TEST_F(AccessPromptTest, FourWrongEntriesEndTheProgram) {
    const auto session = guardedSession(QStringLiteral("access-wrong"));
    QProcess &program = launch(sessionEnvironment(session));
    ASSERT_NE(waitWindow(program.processId(), QStringLiteral("frmPassToEnter")), kNoWindow);
    for (int i = 0; i < 4 && program.state() == QProcess::Running; ++i) {
        typeLine(QStringLiteral("errada"));
    }
    EXPECT_TRUE(endsWithin(program, 20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(windowOf(program.processId(), kProgramTitle), kNoWindow);
}

TEST_F(AccessPromptTest, TheRightPasswordOpensTheProgram) {
    const auto session = guardedSession(QStringLiteral("access-right"));
    QProcess &program = launch(sessionEnvironment(session));
    ASSERT_NE(waitWindow(program.processId(), QStringLiteral("frmPassToEnter")), kNoWindow);
    typeLine(QStringLiteral("errada"));
    typeLine(QStringLiteral("certa"));
    EXPECT_NE(waitWindow(program.processId(), kProgramTitle), kNoWindow);
    EXPECT_EQ(program.state(), QProcess::Running);
}
} // namespace
