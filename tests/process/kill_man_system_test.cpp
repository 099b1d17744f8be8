// The kill pass against real windows of our helper program and real processes we start.
#include "process/kill_man.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

using norva::test::newTestDir;
using norva::test::waitFor;

namespace {

// Bound for a pass to take effect: one kill interval at the default setting is far longer.
constexpr int kBoundMs = 10000;

// Launches the program and expects it to be running within 5 s. The process is returned even when
// the start fails, so the caller's Stopper still owns it and the loop that follows reports the
// failure.
std::unique_ptr<QProcess> start(const QString &program, const QStringList &args) {
    auto process = std::make_unique<QProcess>();
    process->start(program, args);
    EXPECT_TRUE(process->waitForStarted(5000)) << program.toStdString();
    return process;
}

// Holds a reference to the caller's list. It is declared after that list, so it is destroyed first
// while the list is still alive. On scope exit it kills every process still running, including
// after a failed ASSERT, so no helper or sleep copy outlives the test.
struct Stopper {
    std::vector<std::unique_ptr<QProcess>> &list;
    ~Stopper() {
        for (auto &p : list)
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
    }
};

bool ended(const QProcess &process) {
    return process.state() == QProcess::NotRunning;
}

// Each round starts a fresh helper window with the same title, and the single stored title entry
// must close it both times. The pid keeps the title unique to this run, and the embedded quotes
// exercise titles that are not plain words.
TEST(KillManSystem, TitleEntryClosesTheWindowAtEveryPass) {
    TKillMan man(newTestDir(QStringLiteral("kill-title")));
    const QString title =
        QStringLiteral("Alvo \"do\" matador %1").arg(QCoreApplication::applicationPid());
    man.add(title, {}, {}, true);
    std::vector<std::unique_ptr<QProcess>> helpers;
    Stopper stop{helpers};
    for (int round = 0; round < 2; ++round) {
        helpers.push_back(start(QStringLiteral(X11_HELPER_WINDOW_EXE), {"--title", title}));
        QProcess &helper = *helpers.back();
        QByteArray out;
        // The helper prints "ready " once its window exists. Output is accumulated because it can
        // arrive in more than one read, and a pass made before this point would find nothing to
        // close.
        ASSERT_TRUE(waitFor([&] {
            out += helper.readAllStandardOutput();
            return out.contains("ready ");
        }));
        // Passes are repeated until the helper exits, within kBoundMs, so a pass that only sends a
        // close request still has time to take effect.
        ASSERT_TRUE(waitFor(
            [&] {
                man.killPass();
                return ended(helper);
            },
            kBoundMs))
            << "round " << round;
    }
}

TEST(KillManSystem, ProgramEntryEndsItsCopies) {
    const QString dir = newTestDir(QStringLiteral("kill-program"));
    // The file name carries our pid, so no unrelated process on the machine shares it.
    const QString name = QStringLiteral("nk%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), dir + QLatin1Char('/') + name));
    TKillMan man(newTestDir(QStringLiteral("kill-program-list")));
    // The last argument marks the entry as stored, and only stored entries act in a pass. A
    // program entry added this way starts with "all instances" off.
    man.add({}, dir, name, true);

    std::vector<std::unique_ptr<QProcess>> copies;
    Stopper stop{copies};
    for (int i = 0; i < 3; ++i)
        copies.push_back(start(dir + QLatin1Char('/') + name, {"300"}));
    auto endedCount = [&] {
        return std::count_if(copies.begin(), copies.end(), [](auto &p) { return ended(*p); });
    };

    // Without "all instances" a pass ends one copy.
    man.killPass();
    ASSERT_TRUE(waitFor([&] { return endedCount() == 1; }, kBoundMs));
    // The count must stay at one for 300 ms, which shows the single pass did not go on to end a
    // second copy.
    EXPECT_FALSE(waitFor([&] { return endedCount() > 1; }, 300));

    // findOnMan makes the entry current, and procAtu is its working copy. update writes the
    // KillAll change back into the list before the next pass.
    man.findOnMan(dir, name);
    man.procAtu()->setKillAll(true);
    man.update();
    man.killPass();
    EXPECT_TRUE(waitFor([&] { return endedCount() == 3; }, kBoundMs));
}

TEST(KillManSystem, ProgramEntryEndsOnlyOurCopiesInItsFolder) {
    // Running a copy as the user nobody through setpriv requires root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "starting another user's process needs root";
    // A folder every user may run from: the other user's copy runs the very same file.
    QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/norva-kill-owner-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    // The folder is opened for reading and entering by group and others. Without this, the nobody
    // copy could not start the very same file.
    ASSERT_TRUE(QFile::setPermissions(
        shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                           QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    // A second folder holds a same-named copy that is ours but lies outside the entry's folder.
    const QString elsewhere = newTestDir(QStringLiteral("kill-owner-elsewhere"));
    const QString name = QStringLiteral("nko%1").arg(QCoreApplication::applicationPid());
    const QString program = shared.path() + QLatin1Char('/') + name;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), elsewhere + QLatin1Char('/') + name));
    TKillMan man(newTestDir(QStringLiteral("kill-owner-list")));
    man.add({}, shared.path(), name, true);
    man.procAtu()->setKillAll(true);
    man.update();

    std::vector<std::unique_ptr<QProcess>> copies;
    Stopper stop{copies};
    copies.push_back(start(QStringLiteral("setpriv"), {"--reuid=nobody", "--regid=nogroup",
                                                       "--clear-groups", program, "300"}));
    copies.push_back(start(elsewhere + QLatin1Char('/') + name, {"300"}));
    copies.push_back(start(program, {"300"}));
    // The indices follow the push order above: 0 runs as nobody, 1 runs from the other folder, and
    // 2 is ours in the listed folder.
    QProcess &nobodys = *copies[0], &other = *copies[1], &ours = *copies[2];
    // The other user's copy has become the program (setpriv execs it).
    ASSERT_TRUE(waitFor([&] {
        return QFileInfo(QStringLiteral("/proc/%1/exe").arg(nobodys.processId())).symLinkTarget() ==
               program;
    }));

    ASSERT_TRUE(waitFor(
        [&] {
            man.killPass();
            return ended(ours);
        },
        kBoundMs));
    // Three further passes give the entry repeated chances to end the other two copies, which must
    // then survive for 500 ms.
    for (int pass = 0; pass < 3; ++pass)
        man.killPass();
    EXPECT_FALSE(waitFor([&] { return ended(nobodys) || ended(other); }, 500));
}

} // namespace
