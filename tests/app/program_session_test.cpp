// The real program's single instance on a real display: one instance per session, a failure said
// in a message box.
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

using norva::platform::kNoWindow;
using norva::platform::TWindowHandle;

namespace {

const QString kTitle = QStringLiteral("Norva Tools");

QString PrivateFolder(const QString &aPath) {
    QDir().mkpath(aPath);
    ::chmod(QFile::encodeName(aPath).constData(), 0700);
    return aPath;
}

// One desktop session of the user: its own home and runtime folder; the temporary folder is the
// one every session shares.
struct TSession {
    QString home;
    QString run;
};

class ProgramSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));
        desktop = norva::platform::OpenDesktopWindows();
        ASSERT_TRUE(desktop && desktop->HasDisplay());
        sharedTemp = PrivateFolder(norva::test::NewTestDir(QStringLiteral("shared-tmp")));
    }

    void TearDown() override {
        for (auto &p : programs) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    TSession NewSession(const QString &aName) {
        const QString home = norva::test::NewTestDir(aName);
        return {home, PrivateFolder(home + QStringLiteral("/run"))};
    }

    QProcess &Launch(const TSession &aSession) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), aSession.home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), aSession.home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"),
                   aSession.home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), aSession.run);
        env.insert(QStringLiteral("TMPDIR"), sharedTemp);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process->setProcessEnvironment(env);
        process->setProgram(QStringLiteral(NORVA_TOOLS_EXE));
        process->start();
        EXPECT_TRUE(process->waitForStarted(10000));
        programs.push_back(std::move(process));
        return *programs.back();
    }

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
            if (w.pid == aPid && QString::fromStdString(w.title) == aTitle) return w.handle;
        return kNoWindow;
    }

    static bool EndsWithin(QProcess &aProcess, int aMs) {
        return aProcess.state() == QProcess::NotRunning || aProcess.waitForFinished(aMs);
    }

    std::unique_ptr<norva::platform::TDesktopWindows> desktop;
    QString sharedTemp;
    std::vector<std::unique_ptr<QProcess>> programs;
};

// Two sessions of one user run one instance each; a later start in the first session reaches
// the first session's instance, whose socket the second did not take.
TEST_F(ProgramSessionTest, EachSessionKeepsItsOwnInstance) {
    const TSession one = NewSession(QStringLiteral("session-one"));
    const TSession two = NewSession(QStringLiteral("session-two"));
    QProcess &first = Launch(one);
    ASSERT_NE(WaitWindow(first.processId(), kTitle), kNoWindow);
    QProcess &second = Launch(two);
    ASSERT_NE(WaitWindow(second.processId(), kTitle), kNoWindow);
    EXPECT_EQ(first.state(), QProcess::Running);

    // Each socket lives in its session's folder, that user's alone; none in the shared folder.
    for (const TSession &s : {one, two}) {
        struct stat st {};
        EXPECT_EQ(::lstat(QFile::encodeName(s.run + "/norva-tools.socket").constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
    }
    EXPECT_TRUE(QDir(sharedTemp)
                    .entryList({QStringLiteral("norva-tools*")}, QDir::AllEntries | QDir::System)
                    .isEmpty());

    QProcess &again = Launch(one);
    ASSERT_TRUE(EndsWithin(again, 15000)) << "the later start in the first session did not end";
    EXPECT_EQ(again.exitCode(), 0);
    const QString playerPage = kTitle + QStringLiteral(" - Rudev Iduvir Eror");
    EXPECT_NE(WaitWindow(first.processId(), playerPage, 10000), kNoWindow);
    EXPECT_NE(WindowOf(second.processId(), kTitle), kNoWindow) << "the second session's was raised";
    EXPECT_EQ(second.state(), QProcess::Running);
}

// A runtime folder that cannot hold the lock: a message box says so, stderr too, and the exit
// code is not a success.
TEST_F(ProgramSessionTest, ARuntimeFolderThatCannotBeWrittenIsSaidInAMessageBox) {
    TSession session = NewSession(QStringLiteral("session-broken"));
    session.run = session.home + QStringLiteral("/runtime-file");
    QFile file(session.run);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess &program = Launch(session);

    const TWindowHandle box = WaitWindow(program.processId(), kTitle);
    ASSERT_NE(box, kNoWindow) << "no message box";
    EXPECT_EQ(program.state(), QProcess::Running) << "it must wait for the user";
    ASSERT_TRUE(desktop->CloseWindow(box));
    ASSERT_TRUE(EndsWithin(program, 10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("O Norva Tools não pode iniciar")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(session.run)) << said.toStdString();
}

} // namespace
