// The screen rest of the real program: an automatic Matrix rest after 3 s of idle time, ended by
// the pointer, and held back by another program's full-screen window or a player that keeps the
// screensaver's idle time down.
#include "core/settings_document.h"
#include "real_program.h"
#include "support/fake_user.h"
#include "support/helper_window_process.h"

#include <QDir>

namespace {

using namespace norva::test;

const QString kRainTitle = QStringLiteral("Matrix Theme");

struct Helper : HelperWindowProcess {
    explicit Helper(const QString &title, const QStringList &extra = {})
        : HelperWindowProcess(QStringLiteral(X11_HELPER_WINDOW_EXE), title, extra) {}
};

class ScreenRestSystemTest : public RealProgramTest {
protected:
    // A session whose first monitor rests with the rain after 3 s.
    TProgramSession restSession(const QString &name) {
        TProgramSession session = newProgramSession(name);
        QDir().mkpath(session.settings());
        TIniManager doc(session.settings(), QStringLiteral("MonitoresDesc"),
                        QStringLiteral(".iniEx"));
        doc.writeKey("Status", "Ativo", true, ktBool, kNoneName);
        doc.writeKey("Monitor0", "Type", QStringLiteral("Matrix"), ktString, kNoneName);
        doc.writeKey("Monitor0", "MonitorID", 1, ktInt, kNoneName);
        doc.writeKey("Monitor0", "TempoAtivacao", QStringLiteral("00:00:03"), ktString, kNoneName);
        doc.writeKey("Monitor0", "AutoOpen", true, ktBool, kNoneName);
        EXPECT_TRUE(doc.save(QStringLiteral("Descanso config")));
        return session;
    }

    // Starts the program and waits for its main window; the pointer moves just before.
    qint64 start(const TProgramSession &session) {
        user.moveTo(30, 40);
        QProcess &program = launch(sessionEnvironment(session));
        const qint64 pid = program.processId();
        EXPECT_NE(waitWindow(pid, kProgramTitle), norva::platform::kNoWindow);
        return pid;
    }

    FakeUser user;
};

TEST_F(ScreenRestSystemTest, RainAfterIdleTimeEndsOnPointerMove) {
    const qint64 pid = start(restSession("rest-rain"));
    const norva::platform::TWindowHandle rain = waitWindow(pid, kRainTitle, 5000);
    ASSERT_NE(rain, norva::platform::kNoWindow);
    user.moveTo(400, 300);
    EXPECT_TRUE(
        waitFor([&] { return windowOf(pid, kRainTitle) == norva::platform::kNoWindow; }, 2000));
}

TEST_F(ScreenRestSystemTest, NoRainOverAFullScreenWindow) {
    Helper video(QStringLiteral("Filme em tela cheia"), {QStringLiteral("--fullscreen")});
    ASSERT_TRUE(video.ready());
    const qint64 pid = start(restSession("rest-fullscreen"));
    EXPECT_FALSE(
        waitFor([&] { return windowOf(pid, kRainTitle) != norva::platform::kNoWindow; }, 6000));
}

TEST_F(ScreenRestSystemTest, NoRainWhileAPlayerResetsTheScreensaver) {
    Helper player(QStringLiteral("Tocador"), {QStringLiteral("--reset-screensaver")});
    ASSERT_TRUE(player.ready());
    const qint64 pid = start(restSession("rest-player"));
    EXPECT_FALSE(
        waitFor([&] { return windowOf(pid, kRainTitle) != norva::platform::kNoWindow; }, 6000));
}

} // namespace
