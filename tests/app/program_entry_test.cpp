// The real program's entry where no X display is needed: the display check, and failures of the
// start-up said on stderr with an exit code that says so.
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

namespace {

const QString kNoSession = QStringLiteral("Norva Tools precisa de uma sessão gráfica (X11).\n");

// The program under a home of its own, without a display unless a test gives one.
class ProgramEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        home = norva::test::newTestDir(QStringLiteral("entry-home"));
        run = home + QStringLiteral("/run");
        QDir().mkpath(run);
        ::chmod(QFile::encodeName(run).constData(), 0700);
        QDir().mkpath(home + QStringLiteral("/tmp"));
        env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
        env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    }

    void TearDown() override {
        if (program && program->state() != QProcess::NotRunning) {
            program->kill();
            program->waitForFinished(5000);
        }
    }

    QProcess &launch() {
        program = std::make_unique<QProcess>();
        program->setProcessEnvironment(env);
        program->setProgram(QStringLiteral(NORVA_TOOLS_EXE));
        program->start();
        EXPECT_TRUE(program->waitForStarted(10000));
        return *program;
    }

    // Everything the program wrote on stderr so far.
    QString stderrText() {
        errors += program->readAllStandardError();
        return QString::fromUtf8(errors);
    }

    bool saysOnStderr(const QString &text, int timeoutMs = 30000) {
        return norva::test::waitFor([&] { return stderrText().contains(text); }, timeoutMs);
    }

    QString home;
    QString run;
    QProcessEnvironment env;
    std::unique_ptr<QProcess> program;
    QByteArray errors;
};

TEST_F(ProgramEntryTest, WithoutADisplayItEndsWithCode1AndSaysWhy) {
    struct Case {
        const char *name;
        const char *display;  // nullptr: unset
        const char *platform; // nullptr: unset
    };
    // ":987" has no server behind it; "xcb" chosen by hand still needs one.
    for (const Case &c :
         {Case{"no DISPLAY", nullptr, nullptr}, Case{"dead DISPLAY", ":987", nullptr},
          Case{"xcb chosen", nullptr, "xcb"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.display)
            env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        QProcess &p = launch();
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 1);
        EXPECT_EQ(stderrText(), kNoSession);
        errors.clear();
    }
}

TEST_F(ProgramEntryTest, APlatformTheUserChoseIsLeftToQt) {
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess &p = launch();
    // Past the display check and the single-instance lock: its socket is there.
    EXPECT_TRUE(norva::test::waitFor(
        [&] { return QFile::exists(run + QStringLiteral("/norva-tools.socket")); }, 30000));
    EXPECT_EQ(p.state(), QProcess::Running);
    EXPECT_FALSE(stderrText().contains(QStringLiteral("sessão gráfica")));
}

// Only a lock held by a running instance ends a start quietly; a runtime folder that cannot
// hold the lock is said, with a failure code.
TEST_F(ProgramEntryTest, ARuntimeFolderThatCannotBeWrittenIsAnErrorNotAnotherInstance) {
    const QString file = home + QStringLiteral("/runtime-file");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), file);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess &p = launch();
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString said = stderrText();
    EXPECT_TRUE(said.contains(QStringLiteral("O Norva Tools não pode iniciar")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(file)) << said.toStdString();
}

TEST_F(ProgramEntryTest, ASettingsFolderThatCannotBeWrittenIsSaidAtStartUp) {
    // "Documents" is a file: no settings folder can be made under it.
    QFile documents(home + QStringLiteral("/Documents"));
    ASSERT_TRUE(documents.open(QIODevice::WriteOnly));
    documents.close();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess &p = launch();
    const QString settings = home + QStringLiteral("/Documents/Norva/Apps/Norva Tools");
    EXPECT_TRUE(saysOnStderr(QStringLiteral("Não é possível gravar em ") + settings))
        << stderrText().toStdString();
    EXPECT_TRUE(stderrText().contains(QStringLiteral("As configurações não serão salvas.")));
    EXPECT_EQ(p.state(), QProcess::Running);
}

} // namespace
