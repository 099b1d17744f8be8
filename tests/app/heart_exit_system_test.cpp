// The real program ended the way a user does from the desktop heart: minimise the main window,
// right-click the heart, "Finalizar Aplicativo". It must end through the orderly shutdown.
#include "core/ini_file.h"
#include "platform/desktop_windows.h"
#include "support/fake_user.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <climits>

using norva::platform::kNoWindow;
using norva::platform::TScreenPoint;
using norva::platform::TWindowHandle;
using norva::test::WaitFor;

namespace {

const std::string kTitle = "Norva Tools";

class HeartExitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop->HasDisplay());
        home = norva::test::NewTestDir(QStringLiteral("heart-exit-home"));
        settings = home + QStringLiteral("/Documents/Norva/Apps/Norva Tools/");
        QDir().mkpath(home + QStringLiteral("/run"));
        QFile::setPermissions(home + QStringLiteral("/run"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(NORVA_TOOLS_EXE));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    // Our program's windows titled "Norva Tools" other than aSkip.
    std::vector<TWindowHandle> OwnWindows(TWindowHandle aSkip = kNoWindow) {
        std::vector<TWindowHandle> found;
        for (const auto &w : desktop->TopLevelWindows())
            if (w.pid == program.processId() && w.title == kTitle && w.handle != aSkip)
                found.push_back(w.handle);
        return found;
    }

    std::unique_ptr<norva::platform::TDesktopWindows> desktop =
        norva::platform::OpenDesktopWindows();
    norva::test::FakeUser user;
    QProcess program;
    QString home;
    QString settings;
};

TEST_F(HeartExitTest, FinalizarAplicativoInTheHeartMenuEndsTheProgramWithCodeZero) {
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000));
    TWindowHandle main = kNoWindow;
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto own = OwnWindows();
            main = own.empty() ? kNoWindow : own.front();
            return main != kNoWindow;
        },
        20000));
    const auto mainAt = user.Origin(main);
    ASSERT_TRUE(mainAt);

    // Minimised, the window hides into the heart, which appears where the window was (the
    // advice card that comes with it the first time is centred on the screen).
    ASSERT_TRUE(desktop->MinimizeWindow(main));
    TWindowHandle heart = kNoWindow;
    ASSERT_TRUE(WaitFor(
        [&] {
            int nearest = INT_MAX;
            heart = kNoWindow;
            for (TWindowHandle w : OwnWindows(main)) {
                const auto at = user.Origin(w);
                if (!at) continue;
                const int distance = std::abs(at->x - mainAt->x) + std::abs(at->y - mainAt->y);
                if (distance < nearest && distance < 200) {
                    nearest = distance;
                    heart = w;
                }
            }
            return heart != kNoWindow;
        },
        15000));
    const auto heartAt = user.Origin(heart);
    ASSERT_TRUE(heartAt);
    // Right-click on the heart opens its menu under the pointer. The heart may not take clicks
    // yet in the moment it appears: the click is repeated until the menu is there.
    const TScreenPoint click{heartAt->x + 15, heartAt->y + 15};
    TWindowHandle menu = kNoWindow;
    const auto menuOpen = [&] {
        menu = desktop->WindowAt(click);
        if (menu == kNoWindow || menu == heart) return false;
        // The menu opens with its corner at the pointer; a tooltip or the advice card that
        // happens to be there does not.
        const auto at = user.Origin(menu);
        return at && std::abs(at->x - click.x) <= 2 && std::abs(at->y - click.y) <= 2;
    };
    for (int attempt = 0; attempt < 10 && !menuOpen(); ++attempt) {
        user.MoveTo(click.x, click.y);
        user.Button(true, 3);
        user.Button(false, 3);
        WaitFor(menuOpen, 1000);
    }
    ASSERT_TRUE(menuOpen()) << "the heart's menu did not open";
    const auto menuAt = user.Origin(menu);
    const auto menuSize = user.Size(menu);
    ASSERT_TRUE(menuAt && menuSize);

    // Its last item, at its bottom, is "Finalizar Aplicativo": the pointer goes there and clicks.
    const TScreenPoint item{menuAt->x + menuSize->x / 2, menuAt->y + menuSize->y - 10};
    user.MoveTo(item.x, item.y - 1);
    user.MoveTo(item.x, item.y);
    user.Button(true);
    user.Button(false);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(20000))
        << "the program did not end; journal: " << QFile::exists(settings + "Despejo.txt")
        << " menu " << menuSize->x << "x" << menuSize->y;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(TIniFile(settings + "Crash.ini").ReadString("Crash", "Crashed", ""), "0");
    QFile journal(settings + "Despejo.txt");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray text = journal.readAll();
    EXPECT_TRUE(text.startsWith("DoClose ok\r\n"));
    EXPECT_TRUE(text.endsWith("Descanso free OK\r\n"));
}

} // namespace
