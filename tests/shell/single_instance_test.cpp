/*
 * Checks where TSingleInstance puts its local socket and what start() reports: siFirst when it
 * listens, siOtherRunning when another instance holds the lock, siFailed with a reason in
 * errorText(). The socket goes in XDG_RUNTIME_DIR, or else in a per-user folder under TMPDIR. Each
 * test sets those variables through an EnvScope before constructing the instance, so start() reads
 * them. activate() then connects as a later start would, and a QSignalSpy waits for
 * activationRequested.
 */
#include "shell/single_instance.h"

#include "support/read_only_folder.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using norva::test::newTestDir;
using norva::test::waitFor;

namespace {

// The tests expect this key to give the socket name "norva-tools.socket" and the fallback folder
// "norva-tools-run-<euid>".
const QString kKey = QStringLiteral("norva-tools");
// Used as owner when a test running as root chowns a folder so that it belongs to another user.
constexpr uid_t kNobody = 65534;

// Sets environment variables for one test and puts the old values back.
class EnvScope {
public:
    // Replays the saved entries in the order they were recorded. A name that had no value is unset
    // again rather than set to an empty value.
    ~EnvScope() {
        for (const auto &[name, value] : m_saved) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    // Records the previous value before changing it. QFile::encodeName turns the path into the
    // local file-name encoding.
    void set(const char *name, const QString &value) {
        save(name);
        qputenv(name, QFile::encodeName(value));
    }
    void unset(const char *name) {
        save(name);
        qunsetenv(name);
    }

private:
    // Keeps "not set" (nullopt) apart from "set to empty" (an empty QByteArray), so the destructor
    // can restore either one exactly.
    void save(const char *name) {
        m_saved.emplace_back(name, qEnvironmentVariableIsSet(name)
                                       ? std::optional<QByteArray>(qgetenv(name))
                                       : std::nullopt);
    }
    // Pairs of variable name and earlier value, with nullopt meaning the variable was absent.
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// Creates a fresh test folder readable only by its owner (mode 0700), as a usable session runtime
// folder is expected to be.
QString privateFolder(const QString &name) {
    const QString folder = newTestDir(name);
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return folder;
}

// Uses lstat, so a symlink is reported as a link rather than as its target. If the call fails, the
// struct stays zeroed, so S_ISSOCK and S_ISDIR are false and the owner reads as 0.
struct stat stat(const QString &path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// Sends the activation request to server as a later start would.
bool activate(const QString &server) {
    QLocalSocket socket;
    socket.connectToServer(server);
    // Waits at most 2000 ms; with no server listening the call returns false.
    if (!socket.waitForConnected(2000))
        return false;
    // The newline-terminated request line that the first instance reacts to.
    socket.write("ativar\n");
    // True once the bytes have left the socket, not once the server has read them; the callers
    // still wait for the signal.
    return socket.waitForBytesWritten(2000);
}

// TMPDIR points at its own folder, so the test can check that nothing was created there while a
// usable runtime folder exists.
TEST(SingleInstance, ListensOnASocketInsideTheSessionRuntimeFolder) {
    EnvScope env;
    const QString run = privateFolder(QStringLiteral("run"));
    const QString temp = newTestDir(QStringLiteral("tmp-shared"));
    env.set("XDG_RUNTIME_DIR", run);
    env.set("TMPDIR", temp);

    TSingleInstance instance(kKey);
    // Streams errorText() so that a failed start shows its reason in the test output.
    ASSERT_EQ(instance.start(), TSingleInstance::siFirst) << instance.errorText().toStdString();
    EXPECT_EQ(instance.serverName(), run + QStringLiteral("/norva-tools.socket"));
    const struct stat socket = stat(instance.serverName());
    EXPECT_TRUE(S_ISSOCK(socket.st_mode));
    EXPECT_EQ(socket.st_uid, geteuid());
    // Nothing of ours in the shared temporary folder.
    EXPECT_TRUE(
        QDir(temp).isEmpty(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot));

    // The request is handled asynchronously by the event loop, hence waitFor rather than an
    // immediate count check.
    QSignalSpy activated(&instance, &TSingleInstance::activationRequested);
    ASSERT_TRUE(activate(instance.serverName()));
    EXPECT_TRUE(waitFor([&] { return activated.count() == 1; }));
}

TEST(SingleInstance, TwoSessionsWithTheirOwnRuntimeFoldersKeepTheirOwnSockets) {
    EnvScope env;
    const QString runA = privateFolder(QStringLiteral("run-a"));
    const QString runB = privateFolder(QStringLiteral("run-b"));
    env.set("XDG_RUNTIME_DIR", runA);
    TSingleInstance a(kKey);
    ASSERT_EQ(a.start(), TSingleInstance::siFirst);
    // Changing the variable between the two constructions works only because each instance reads
    // the environment in its own start().
    env.set("XDG_RUNTIME_DIR", runB);
    TSingleInstance b(kKey);
    ASSERT_EQ(b.start(), TSingleInstance::siFirst);

    // The second session's start left the first one's socket alone, and each reaches its own.
    QSignalSpy activatedA(&a, &TSingleInstance::activationRequested);
    QSignalSpy activatedB(&b, &TSingleInstance::activationRequested);
    // The second start must not have removed or replaced the first session's socket file.
    ASSERT_TRUE(QFile::exists(a.serverName()));
    ASSERT_TRUE(activate(a.serverName()));
    EXPECT_TRUE(waitFor([&] { return activatedA.count() == 1; }));
    EXPECT_EQ(activatedB.count(), 0);
}

TEST(SingleInstance, OnlyAHeldLockMeansAnotherInstance) {
    EnvScope env;
    const QString run = privateFolder(QStringLiteral("run-held"));
    env.set("XDG_RUNTIME_DIR", run);
    TSingleInstance first(kKey);
    ASSERT_EQ(first.start(), TSingleInstance::siFirst);
    QSignalSpy activated(&first, &TSingleInstance::activationRequested);

    TSingleInstance second(kKey);
    // A held lock gives siOtherRunning with an empty errorText(). Per the next lines, this start
    // also makes the first instance receive an activation.
    EXPECT_EQ(second.start(), TSingleInstance::siOtherRunning);
    EXPECT_TRUE(second.errorText().isEmpty());
    EXPECT_TRUE(waitFor([&] { return activated.count() == 1; }));
}

// A runtime folder in which the lock cannot be made is an error to report, never taken for a
// running instance.
TEST(SingleInstance, AnUnwritableRuntimeFolderFailsWithItsReason) {
    struct Case {
        const char *name;
        std::function<QString()> make; // the runtime folder
        bool readOnly = false;
    };
    const std::vector<Case> cases = {
        {"a regular file",
         [] {
             // A regular file where the folder should be. If the file cannot be created the lambda
             // returns an empty string, and the ASSERT below stops the test.
             const QString file = newTestDir(QStringLiteral("run-file")) + QStringLiteral("/rt");
             QFile f(file);
             return f.open(QIODevice::WriteOnly) ? file : QString();
         }},
        {"missing",
         [] { return newTestDir(QStringLiteral("run-missing")) + QStringLiteral("/gone"); }},
        {"read-only", [] { return privateFolder(QStringLiteral("run-ro")); }, true},
    };
    // Each iteration has its own EnvScope, so the variables are restored at the end of the
    // iteration, including after a continue.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope env;
        const QString run = c.make();
        ASSERT_FALSE(run.isEmpty());
        // Kept alive until the end of the iteration so the folder stays read-only while start()
        // runs.
        std::unique_ptr<norva::test::ReadOnlyFolder> readOnly;
        if (c.readOnly) {
            readOnly = std::make_unique<norva::test::ReadOnlyFolder>(run);
            if (!readOnly->made())
                continue; // neither a mount nor a mode can make it refuse writes here
        }
        env.set("XDG_RUNTIME_DIR", run);
        TSingleInstance instance(kKey);
        // A folder that cannot hold the lock must give siFailed, not siOtherRunning.
        EXPECT_EQ(instance.start(), TSingleInstance::siFailed);
        EXPECT_TRUE(
            instance.errorText().startsWith(QStringLiteral("O Norva Tools não pode iniciar")));
        // The message must name the folder it tried, so the user can see which path failed.
        EXPECT_TRUE(instance.errorText().contains(run)) << instance.errorText().toStdString();
    }
}

// Without a usable session folder: a folder of this user alone in the temporary folder.
TEST(SingleInstance, FallsBackToAPrivateFolderOfTheUser) {
    struct Case {
        const char *name;
        std::function<bool(EnvScope &)> runtime; // false to skip (needs root)
    };
    const std::vector<Case> cases = {
        {"unset",
         [](EnvScope &e) {
             // With no runtime folder set at all, start() must fall back to TMPDIR.
             e.unset("XDG_RUNTIME_DIR");
             return true;
         }},
        {"relative",
         [](EnvScope &e) {
             // A relative path is not accepted as a runtime folder.
             e.set("XDG_RUNTIME_DIR", QStringLiteral("run"));
             return true;
         }},
        {"open to others",
         [](EnvScope &e) {
             const QString run = newTestDir(QStringLiteral("run-open"));
             ::chmod(QFile::encodeName(run).constData(), 01777);
             e.set("XDG_RUNTIME_DIR", run);
             return true;
         }},
        {"another user's",
         [](EnvScope &e) {
             const QString run = privateFolder(QStringLiteral("run-other"));
             // Only root can hand a folder to another owner. Otherwise the case reports false and
             // is skipped.
             if (geteuid() != 0 ||
                 ::chown(QFile::encodeName(run).constData(), kNobody, kNobody) != 0)
                 return false;
             e.set("XDG_RUNTIME_DIR", run);
             return true;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope env;
        // A fresh TMPDIR per case, so each case must create the fallback folder itself.
        const QString temp = newTestDir(QStringLiteral("tmp"));
        env.set("TMPDIR", temp);
        if (!c.runtime(env))
            continue;
        TSingleInstance instance(kKey);
        ASSERT_EQ(instance.start(), TSingleInstance::siFirst) << instance.errorText().toStdString();
        // For example, TMPDIR /t and effective uid 1000 give /t/norva-tools-run-1000.
        const QString folder = temp + QStringLiteral("/norva-tools-run-%1").arg(geteuid());
        EXPECT_EQ(instance.folder(), folder);
        const struct stat st = stat(folder);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, geteuid());
        // Masking with 07777 keeps the setuid, setgid and sticky bits too, so the mode must be
        // exactly 0700 and nothing more.
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        // The socket sits inside the fallback folder, not directly in TMPDIR.
        EXPECT_TRUE(S_ISSOCK(stat(folder + QStringLiteral("/norva-tools.socket")).st_mode));
    }
}

// A fallback folder someone else could have prepared is refused, not used.
TEST(SingleInstance, AnUnsafeFallbackFolderIsRefused) {
    struct Case {
        const char *name;
        const char *reason;
        std::function<bool(const QString &)> make; // false to skip (needs root)
    };
    const std::vector<Case> cases = {
        {"open to others", "aberta a outros",
         [](const QString &f) {
             // Mode 0755 lets other users read and enter the folder, which the reason "aberta a
             // outros" must report.
             return QDir().mkpath(f) && ::chmod(QFile::encodeName(f).constData(), 0755) == 0;
         }},
        {"a link", "link",
         [](const QString &f) {
             const QString target = privateFolder(QStringLiteral("link-target"));
             // The link's target is a private 0700 folder, so the only thing wrong is that the
             // path itself is a symlink.
             return QFile::link(target, f);
         }},
        {"a file", "não é uma pasta",
         [](const QString &f) {
             QFile file(f);
             return file.open(QIODevice::WriteOnly);
         }},
        {"another user's", "outro usuário",
         [](const QString &f) {
             // Every step must succeed, and the whole case is skipped unless the test runs as
             // root.
             return geteuid() == 0 && QDir().mkpath(f) &&
                    ::chmod(QFile::encodeName(f).constData(), 0700) == 0 &&
                    ::chown(QFile::encodeName(f).constData(), kNobody, kNobody) == 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope env;
        const QString temp = newTestDir(QStringLiteral("tmp-unsafe"));
        env.set("TMPDIR", temp);
        // With no runtime folder, start() has to use the prepared fallback path.
        env.unset("XDG_RUNTIME_DIR");
        const QString folder = temp + QStringLiteral("/norva-tools-run-%1").arg(geteuid());
        // Puts the problem at the exact fallback path before start() runs; false skips the case.
        if (!c.make(folder))
            continue;
        TSingleInstance instance(kKey);
        EXPECT_EQ(instance.start(), TSingleInstance::siFailed);
        EXPECT_TRUE(instance.errorText().contains(folder)) << instance.errorText().toStdString();
        EXPECT_TRUE(instance.errorText().contains(QString::fromUtf8(c.reason)))
            << instance.errorText().toStdString();
        // QFile::exists follows links, so for the link case this also checks that nothing was
        // created in the link's target.
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/norva-tools.socket")));
    }
}

} // namespace
