// The kill pass against real windows of our helper program and real processes we start.
#include "process/kill_man.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

using norva::test::NewTestDir;
using norva::test::WaitFor;

namespace {

// Bound for a pass to take effect: one kill interval at the default setting is far longer.
constexpr int kBoundMs = 10000;

std::unique_ptr<QProcess> Start(const QString &aProgram, const QStringList &aArgs) {
    auto process = std::make_unique<QProcess>();
    process->start(aProgram, aArgs);
    EXPECT_TRUE(process->waitForStarted(5000)) << aProgram.toStdString();
    return process;
}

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

bool Ended(const QProcess &aProcess) { return aProcess.state() == QProcess::NotRunning; }

TEST(KillManSystem, TitleEntryClosesTheWindowAtEveryPass) {
    TKillMan man(NewTestDir(QStringLiteral("kill-title")));
    const QString title =
        QStringLiteral("Alvo \"do\" matador %1").arg(QCoreApplication::applicationPid());
    man.add(title, {}, {}, true);
    std::vector<std::unique_ptr<QProcess>> helpers;
    Stopper stop{helpers};
    for (int round = 0; round < 2; ++round) {
        helpers.push_back(Start(QStringLiteral(X11_HELPER_WINDOW_EXE), {"--title", title}));
        QProcess &helper = *helpers.back();
        QByteArray out;
        ASSERT_TRUE(WaitFor([&] {
            out += helper.readAllStandardOutput();
            return out.contains("ready ");
        }));
        ASSERT_TRUE(WaitFor(
            [&] {
                man.KillPass();
                return Ended(helper);
            },
            kBoundMs))
            << "round " << round;
    }
}

TEST(KillManSystem, ProgramEntryEndsItsCopies) {
    const QString dir = NewTestDir(QStringLiteral("kill-program"));
    const QString name = QStringLiteral("nk%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), dir + QLatin1Char('/') + name));
    TKillMan man(NewTestDir(QStringLiteral("kill-program-list")));
    man.add({}, dir, name, true);

    std::vector<std::unique_ptr<QProcess>> copies;
    Stopper stop{copies};
    for (int i = 0; i < 3; ++i)
        copies.push_back(Start(dir + QLatin1Char('/') + name, {"300"}));
    auto endedCount = [&] {
        return std::count_if(copies.begin(), copies.end(), [](auto &p) { return Ended(*p); });
    };

    // Without "all instances" a pass ends one copy.
    man.KillPass();
    ASSERT_TRUE(WaitFor([&] { return endedCount() == 1; }, kBoundMs));
    EXPECT_FALSE(WaitFor([&] { return endedCount() > 1; }, 300));

    man.findOnMan(dir, name);
    man.p_ProcAtu()->setKillAll(true);
    man.update();
    man.KillPass();
    EXPECT_TRUE(WaitFor([&] { return endedCount() == 3; }, kBoundMs));
}

} // namespace
