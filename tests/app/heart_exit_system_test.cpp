// The real program ended the way a user does from the desktop heart: minimise the main window,
// right-click the heart, "Finalizar Aplicativo". It must end through the orderly shutdown.
#include "real_program.h"
#include "support/fake_user.h"

#include <gtest/gtest.h>

#include <climits>

using norva::platform::kNoWindow;
using norva::platform::TScreenPoint;
using norva::platform::TWindowHandle;
using norva::test::waitFor;

namespace {

class HeartExitTest : public norva::test::RealProgramTest {
protected:
    // Our program's windows titled "Norva Tools" other than skip.
    std::vector<TWindowHandle> ownWindows(const QProcess &program, TWindowHandle skip = kNoWindow) {
        std::vector<TWindowHandle> found;
        for (const auto &w : desktop->topLevelWindows())
            if (w.pid == program.processId() &&
                QString::fromStdString(w.title) == norva::test::kProgramTitle && w.handle != skip)
                found.push_back(w.handle);
        return found;
    }

    norva::test::FakeUser user;
};

TEST_F(HeartExitTest, FinalizarAplicativoInTheHeartMenuEndsTheProgramWithCodeZero) {
    const auto session = norva::test::newProgramSession(QStringLiteral("heart-exit-home"));
    QProcess &program = launch(sessionEnvironment(session));
    TWindowHandle main = kNoWindow;
    ASSERT_TRUE(waitFor(
        [&] {
            const auto own = ownWindows(program);
            main = own.empty() ? kNoWindow : own.front();
            return main != kNoWindow;
        },
        20000));
    const auto mainAt = user.origin(main);
    ASSERT_TRUE(mainAt);

    // Minimised, the window hides into the heart, which appears where the window was (the
    // advice card that comes with it the first time is centred on the screen).
    ASSERT_TRUE(desktop->minimizeWindow(main));
    TWindowHandle heart = kNoWindow;
    ASSERT_TRUE(waitFor(
        [&] {
            int nearest = INT_MAX;
            heart = kNoWindow;
            for (TWindowHandle w : ownWindows(program, main)) {
                const auto at = user.origin(w);
                if (!at)
                    continue;
                const int distance = std::abs(at->x - mainAt->x) + std::abs(at->y - mainAt->y);
                if (distance < nearest && distance < 200) {
                    nearest = distance;
                    heart = w;
                }
            }
            return heart != kNoWindow;
        },
        15000));
    const auto heartAt = user.origin(heart);
    ASSERT_TRUE(heartAt);
    // Right-click on the heart opens its menu under the pointer. The heart may not take clicks
    // yet in the moment it appears: the click is repeated until the menu is there.
    const TScreenPoint click{heartAt->x + 15, heartAt->y + 15};
    TWindowHandle menu = kNoWindow;
    const auto menuOpen = [&] {
        menu = desktop->windowAt(click);
        if (menu == kNoWindow || menu == heart)
            return false;
        // The menu opens with its corner at the pointer; a tooltip or the advice card that
        // happens to be there does not.
        const auto at = user.origin(menu);
        return at && std::abs(at->x - click.x) <= 2 && std::abs(at->y - click.y) <= 2;
    };
    for (int attempt = 0; attempt < 10 && !menuOpen(); ++attempt) {
        user.moveTo(click.x, click.y);
        user.button(true, 3);
        user.button(false, 3);
        waitFor(menuOpen, 1000);
    }
    ASSERT_TRUE(menuOpen()) << "the heart's menu did not open";
    const auto menuAt = user.origin(menu);
    const auto menuSize = user.size(menu);
    ASSERT_TRUE(menuAt && menuSize);

    // Its last item, at its bottom, is "Finalizar Aplicativo": the pointer goes there and clicks.
    const TScreenPoint item{menuAt->x + menuSize->x / 2, menuAt->y + menuSize->y - 10};
    user.moveTo(item.x, item.y - 1);
    user.moveTo(item.x, item.y);
    user.button(true);
    user.button(false);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(20000))
        << "the program did not end; journal: " << QFile::exists(session.settings() + "Despejo.txt")
        << " menu " << menuSize->x << "x" << menuSize->y;
    norva::test::expectOrderlyEnd(program, session.settings());
}

} // namespace
