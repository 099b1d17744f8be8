// The real program's single instance on a real display: one instance per session, a failure said
// in a message box.
#include "real_program.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using norva::platform::kNoWindow;
using norva::platform::TWindowHandle;
using norva::test::kProgramTitle;
using norva::test::TProgramSession;

namespace {

// Sessions of one user: each its own home and runtime folder; the temporary folder is the one
// every session shares.
class ProgramSessionTest : public norva::test::RealProgramTest {
protected:
    void SetUp() override {
        RealProgramTest::SetUp();
        sharedTemp =
            norva::test::privateFolder(norva::test::newTestDir(QStringLiteral("shared-tmp")));
    }

    QProcess &Launch(const TProgramSession &session) {
        QProcessEnvironment env = sessionEnvironment(session);
        env.insert(QStringLiteral("TMPDIR"), sharedTemp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return RealProgramTest::launch(env, true);
    }

    QString sharedTemp;
};

// Two sessions of one user run one instance each; a later start in the first session reaches
// the first session's instance, whose socket the second did not take.
TEST_F(ProgramSessionTest, EachSessionKeepsItsOwnInstance) {
    const TProgramSession one = norva::test::newProgramSession(QStringLiteral("session-one"));
    const TProgramSession two = norva::test::newProgramSession(QStringLiteral("session-two"));
    QProcess &first = Launch(one);
    ASSERT_NE(waitWindow(first.processId(), kProgramTitle), kNoWindow);
    QProcess &second = Launch(two);
    ASSERT_NE(waitWindow(second.processId(), kProgramTitle), kNoWindow);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Each socket lives in its session's folder, that user's alone; none in the shared folder.
    for (const TProgramSession &s : {one, two}) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(s.run + "/norva-tools.socket").constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
    }
    EXPECT_TRUE(QDir(sharedTemp)
                    .entryList({QStringLiteral("norva-tools*")}, QDir::AllEntries | QDir::System)
                    .isEmpty());

    QProcess &again = Launch(one);
    ASSERT_TRUE(endsWithin(again, 15000)) << "the later start in the first session did not end";
    EXPECT_EQ(again.exitCode(), 0);
    const QString playerPage = kProgramTitle + QStringLiteral(" - Rudev Iduvir Eror");
    EXPECT_NE(waitWindow(first.processId(), playerPage, 10000), kNoWindow);
    EXPECT_NE(windowOf(second.processId(), kProgramTitle), kNoWindow)
        << "the second session's was raised";
    EXPECT_EQ(second.state(), QProcess::Running);
}

// A runtime folder that cannot hold the lock: a message box says so, stderr too, and the exit
// code is not a success.
TEST_F(ProgramSessionTest, ARuntimeFolderThatCannotBeWrittenIsSaidInAMessageBox) {
    TProgramSession session = norva::test::newProgramSession(QStringLiteral("session-broken"));
    session.run = session.home + QStringLiteral("/runtime-file");
    QFile file(session.run);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess &program = Launch(session);

    const TWindowHandle box = waitWindow(program.processId(), kProgramTitle);
    ASSERT_NE(box, kNoWindow) << "no message box";
    EXPECT_EQ(program.state(), QProcess::Running) << "it must wait for the user";
    ASSERT_TRUE(desktop->closeWindow(box));
    ASSERT_TRUE(endsWithin(program, 10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("O Norva Tools não pode iniciar")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(session.run)) << said.toStdString();
}

} // namespace
