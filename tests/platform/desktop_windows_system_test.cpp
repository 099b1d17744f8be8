// Real windows of our helper program under Xvfb + openbox; the pointer and keys driven by XTEST.
#include "core/window_util.h"
#include "platform/desktop_windows.h"
#include "support/fake_user.h"
#include "support/helper_window_process.h"
#include "support/wait.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace norva::platform;
using norva::test::FakeUser;
using norva::test::waitFor;

// One helper window process; ended by the test that started it.
struct Helper : norva::test::HelperWindowProcess {
    // Starts the helper program named by the build-time X11_HELPER_WINDOW_EXE path with the given
    // window title; extra holds flags such as --no-pid, --ignore-close, --fullscreen or
    // --reset-screensaver.
    explicit Helper(const QString &title, const QStringList &extra = {})
        : HelperWindowProcess(QStringLiteral(X11_HELPER_WINDOW_EXE), title, extra) {}
};

// Each test gets its own desktop connection from openDesktopWindows() with no argument, so it
// talks to whatever display the environment names.
class DesktopSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<TDesktopWindows> desktop = openDesktopWindows();

    // Takes one fresh snapshot of the top-level windows and returns the first match, topmost
    // first, or kNoWindow.
    TWindowHandle find(const std::string &title) {
        return findWindowTitled(desktop->topLevelWindows(), title);
    }
    // The window manager maps a new window some time after the helper reports ready, so this
    // polls; if waitFor gives up, w is still kNoWindow and the callers' ASSERT_NE stops the test.
    TWindowHandle shown(const std::string &title) {
        TWindowHandle w = kNoWindow;
        waitFor([&] { return (w = find(title)) != kNoWindow; });
        return w;
    }
    // Looks the handle up in a fresh snapshot rather than a stored one, so minimised, full-screen
    // and geometry fields reflect the state at the moment of the call; nullopt once the window is
    // gone.
    std::optional<TDesktopWindow> entry(TWindowHandle window) {
        for (const TDesktopWindow &w : desktop->topLevelWindows())
            if (w.handle == window)
                return w;
        return std::nullopt;
    }
};

TEST_F(DesktopSystemTest, ListsHelperWindowsTopmostFirstWithTitleAndPid) {
    ASSERT_TRUE(desktop->hasDisplay());
    Helper first(QStringLiteral("Janela Lista Um"));
    ASSERT_TRUE(first.ready());
    const TWindowHandle one = shown("Janela Lista Um");
    ASSERT_NE(one, kNoWindow);
    Helper second(QStringLiteral("Janela Lista Dois ç"));
    ASSERT_TRUE(second.ready());
    const TWindowHandle two = shown("Janela Lista Dois ç");
    ASSERT_NE(two, kNoWindow);

    // The newer window is on top of the older one.
    ASSERT_TRUE(waitFor([&] {
        const auto table = desktop->topLevelWindows();
        auto at = [&](TWindowHandle h) {
            return std::find_if(table.begin(), table.end(),
                                [&](const TDesktopWindow &w) { return w.handle == h; });
        };
        // The table is topmost first, so a smaller iterator means higher in the stack; if two were
        // missing, at(two) would be end() and the comparison would be false.
        return at(two) < at(one) && at(one) != table.end();
    }));
    EXPECT_EQ(entry(one)->pid, first.pid());
    EXPECT_EQ(entry(two)->pid, second.pid());
    EXPECT_EQ(desktop->windowTitle(two), "Janela Lista Dois ç");
    EXPECT_EQ(desktop->windowPid(one), first.pid());

    // Title lookup folds ASCII case, so the upper-case text still finds window one.
    EXPECT_EQ(findWindowByTitle(*desktop, "JANELA LISTA UM"), one);
    // With one skipped, no other window carries that title, so the lookup comes back empty.
    EXPECT_EQ(findWindowByTitle(*desktop, "janela lista um", one), kNoWindow);
    EXPECT_EQ(findWindowContaining(*desktop, "lista dois"), two);
    EXPECT_EQ(pidOfWindowTitle(*desktop, "Janela Lista Um"), first.pid());
    EXPECT_EQ(processPathOfWindowTitle(*desktop, "Janela Lista Um"),
              QStringLiteral(X11_HELPER_WINDOW_EXE));
}

TEST_F(DesktopSystemTest, AWindowWithoutPidPropertyIsTracedToItsProcessByTheServer) {
    ASSERT_TRUE(desktop->hasDisplay());
    Helper old(QStringLiteral("Janela Sem Pid"), {QStringLiteral("--no-pid")});
    ASSERT_TRUE(old.ready());
    const TWindowHandle window = shown("Janela Sem Pid");
    ASSERT_NE(window, kNoWindow);
    // The helper really left the property out: only the X server can answer.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_PID")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("not found"));

    EXPECT_EQ(entry(window)->pid, old.pid());
    EXPECT_EQ(desktop->windowPid(window), old.pid());
    EXPECT_EQ(processPathOfWindowTitle(*desktop, "Janela Sem Pid"),
              QStringLiteral(X11_HELPER_WINDOW_EXE));
}

TEST_F(DesktopSystemTest, CloseEndsTheHelperUnlessItIgnoresCloseRequests) {
    struct Case {
        const char *title;
        bool ignore;
    } cases[] = {{"Janela Fechar", false}, {"Janela Teimosa", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Helper helper(QString::fromUtf8(c.title),
                      c.ignore ? QStringList{"--ignore-close"} : QStringList{});
        ASSERT_TRUE(helper.ready());
        const TWindowHandle w = shown(c.title);
        ASSERT_NE(w, kNoWindow);
        ASSERT_TRUE(desktop->closeWindow(w));
        // Both cases require that the close request reached the helper before the outcome is
        // checked, so a missed request cannot pass as a window that ignores it.
        ASSERT_TRUE(helper.saidClose());
        if (c.ignore) {
            // Give it time to misbehave, then check it is still there.
            EXPECT_FALSE(helper.finished(500));
            EXPECT_TRUE(helper.running());
            EXPECT_TRUE(desktop->isWindow(w));
            EXPECT_EQ(find(c.title), w);
        } else {
            EXPECT_TRUE(helper.finished(5000));
            // The window leaves the list only after the server and manager drop it, so this is
            // polled rather than checked once.
            EXPECT_TRUE(waitFor([&] { return find(c.title) == kNoWindow; }));
            EXPECT_FALSE(desktop->isWindow(w));
        }
    }
}

TEST_F(DesktopSystemTest, MinimiseAndRestore) {
    Helper helper(QStringLiteral("Janela Minimizar"));
    ASSERT_TRUE(helper.ready());
    const TWindowHandle w = shown("Janela Minimizar");
    ASSERT_NE(w, kNoWindow);
    EXPECT_FALSE(entry(w)->minimized);
    ASSERT_TRUE(desktop->minimizeWindow(w));
    EXPECT_TRUE(waitFor([&] {
        auto e = entry(w);
        return e && e->minimized;
    }));
    ASSERT_TRUE(desktop->restoreWindow(w));
    EXPECT_TRUE(waitFor([&] {
        auto e = entry(w);
        return e && !e->minimized;
    }));
    // A restored window is also expected to end up topmost; front() is the top of the stack.
    EXPECT_TRUE(waitFor([&] {
        const auto table = desktop->topLevelWindows();
        return !table.empty() && table.front().handle == w;
    }));
}

TEST_F(DesktopSystemTest, WindowUnderThePointer) {
    Helper helper(QStringLiteral("Janela Ponteiro"));
    ASSERT_TRUE(helper.ready());
    const TWindowHandle w = shown("Janela Ponteiro");
    ASSERT_NE(w, kNoWindow);
    // Activating raises the window, so no other test window can sit under the pointer at the
    // chosen point.
    ASSERT_TRUE(desktop->activateWindow(w));
    FakeUser user;
    std::optional<TScreenPoint> origin;
    ASSERT_TRUE(waitFor([&] { return (origin = user.origin(w)).has_value(); }));
    // 20 pixels right and down from the client origin lands inside the client area.
    user.moveTo(origin->x + 20, origin->y + 20);
    EXPECT_TRUE(waitFor([&] { return windowUnderCursor(*desktop) == w; }));
    EXPECT_EQ(windowTextUnderCursor(*desktop), "Janela Ponteiro");
    // The title bar belongs to the frame; it answers for its client.
    user.moveTo(origin->x + 20, origin->y - 5);
    EXPECT_TRUE(waitFor([&] { return windowUnderCursor(*desktop) == w; }));
    ASSERT_TRUE(desktop->closeWindow(w));
    ASSERT_TRUE(helper.finished(5000));
    // After the close the pointer is over the root, which the text lookup reports as "noWindow".
    EXPECT_TRUE(waitFor([&] { return windowTextUnderCursor(*desktop) == "noWindow"; }));
}

TEST_F(DesktopSystemTest, IdleTimeGrowsAndDropsAfterInput) {
    FakeUser user;
    // Input first, so the idle counter starts from a known moment.
    user.moveTo(5, 5);
    ASSERT_TRUE(desktop->idleMilliseconds().has_value());
    // Waits up to 4000 ms for a full idle second, so before is at least 1000 ms.
    EXPECT_TRUE(waitFor([&] { return desktopIdleSeconds(*desktop) >= 1; }, 4000));
    const std::uint64_t before = *desktop->idleMilliseconds();
    user.moveTo(7, 9);
    EXPECT_TRUE(waitFor([&] { return *desktop->idleMilliseconds() < before; }));
    EXPECT_LT(*desktop->idleMilliseconds(), 1000u);
}

TEST_F(DesktopSystemTest, TableGivesFullScreenStateAndGeometry) {
    Helper plain(QStringLiteral("Janela Comum"));
    ASSERT_TRUE(plain.ready());
    Helper full(QStringLiteral("Janela Tela Cheia"), {QStringLiteral("--fullscreen")});
    ASSERT_TRUE(full.ready());
    const TWindowHandle p = shown("Janela Comum");
    const TWindowHandle f = shown("Janela Tela Cheia");
    ASSERT_NE(p, kNoWindow);
    ASSERT_NE(f, kNoWindow);
    EXPECT_TRUE(waitFor([&] { return entry(f) && entry(f)->fullScreen; }));
    EXPECT_FALSE(entry(p)->fullScreen);
    // The full-screen window covers the root; the plain one is its 320 x 200.
    const TDesktopWindow fw = *entry(f);
    EXPECT_EQ(fw.x, 0);
    EXPECT_EQ(fw.y, 0);
    // Only lower bounds are checked, because the full-screen size follows the virtual screen's
    // size.
    EXPECT_GE(fw.width, 640);
    EXPECT_GE(fw.height, 480);
    const TDesktopWindow pw = *entry(p);
    EXPECT_EQ(pw.width, 320);
    EXPECT_EQ(pw.height, 200);
}

TEST_F(DesktopSystemTest, AScreensaverResetKeepsTheIdleTimeLow) {
    FakeUser user;
    user.moveTo(11, 13);
    Helper player(QStringLiteral("Janela Tocando"), {QStringLiteral("--reset-screensaver")});
    ASSERT_TRUE(player.ready());
    // Two seconds and more without input; the helper resets the idle time every second.
    QDeadlineTimer span(2500);
    std::uint64_t most = 0;
    while (!span.hasExpired()) {
        most = std::max(most, desktop->idleMilliseconds().value_or(0));
        // A predicate that never holds turns waitFor into a 100 ms pause.
        waitFor([] { return false; }, 100);
    }
    // Without the resets, the idle time would pass 2000 ms during the sampling span; with resets
    // every second, the readings stay well under 1800.
    EXPECT_LT(most, 1800u);
}

TEST_F(DesktopSystemTest, KeyStateCodeWithKeysHeld) {
    FakeUser user;
    struct Case {
        std::vector<std::uint32_t> keysyms;
        int code;
    } cases[] = {
        {{0xffe3}, 178},         {{0xffe1}, 175},         {{0xffe9}, 181},
        {{0xffe3, 0xffe1}, 354}, {{0xffe3, 0xffe9}, 360}, {{'a'}, 64},
    };
    // With nothing held, the code is -1.
    EXPECT_EQ(keyStateCode(*desktop), -1);
    for (const Case &c : cases) {
        for (std::uint32_t sym : c.keysyms)
            user.key(sym, true);
        // Codes of held keys add up and the minus one is taken once, so Ctrl with Shift gives 178
        // + 175 + 1 = 354, and Ctrl with Alt gives 178 + 181 + 1 = 360.
        EXPECT_TRUE(waitFor([&] { return keyStateCode(*desktop) == c.code; })) << c.code;
        for (std::uint32_t sym : c.keysyms)
            user.key(sym, false);
        EXPECT_TRUE(waitFor([&] { return keyStateCode(*desktop) == -1; }));
    }
}

} // namespace
