// Real windows of our helper program under Xvfb + openbox; the pointer and keys driven by XTEST.
#include "core/window_util.h"
#include "platform/desktop_windows.h"
#include "support/fake_user.h"
#include "support/helper_window_process.h"
#include "support/wait.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

using namespace norva::platform;
using norva::test::FakeUser;
using norva::test::WaitFor;

// One helper window process; ended by the test that started it.
struct Helper : norva::test::HelperWindowProcess {
    explicit Helper(const QString &title, const QStringList &extra = {})
        : HelperWindowProcess(QStringLiteral(X11_HELPER_WINDOW_EXE), title, extra) {}
};

class DesktopSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<TDesktopWindows> desktop = OpenDesktopWindows();

    TWindowHandle Find(const std::string &title) {
        return FindWindowTitled(desktop->TopLevelWindows(), title);
    }
    TWindowHandle Shown(const std::string &title) {
        TWindowHandle w = kNoWindow;
        WaitFor([&] { return (w = Find(title)) != kNoWindow; });
        return w;
    }
    std::optional<TDesktopWindow> Entry(TWindowHandle window) {
        for (const TDesktopWindow &w : desktop->TopLevelWindows())
            if (w.handle == window)
                return w;
        return std::nullopt;
    }
};

TEST_F(DesktopSystemTest, ListsHelperWindowsTopmostFirstWithTitleAndPid) {
    ASSERT_TRUE(desktop->HasDisplay());
    Helper first(QStringLiteral("Janela Lista Um"));
    ASSERT_TRUE(first.Ready());
    const TWindowHandle one = Shown("Janela Lista Um");
    ASSERT_NE(one, kNoWindow);
    Helper second(QStringLiteral("Janela Lista Dois ç"));
    ASSERT_TRUE(second.Ready());
    const TWindowHandle two = Shown("Janela Lista Dois ç");
    ASSERT_NE(two, kNoWindow);

    // The newer window is on top of the older one.
    ASSERT_TRUE(WaitFor([&] {
        const auto table = desktop->TopLevelWindows();
        auto at = [&](TWindowHandle h) {
            return std::find_if(table.begin(), table.end(),
                                [&](const TDesktopWindow &w) { return w.handle == h; });
        };
        return at(two) < at(one) && at(one) != table.end();
    }));
    EXPECT_EQ(Entry(one)->pid, first.Pid());
    EXPECT_EQ(Entry(two)->pid, second.Pid());
    EXPECT_EQ(desktop->WindowTitle(two), "Janela Lista Dois ç");
    EXPECT_EQ(desktop->WindowPid(one), first.Pid());

    EXPECT_EQ(FindWindowByTitle(*desktop, "JANELA LISTA UM"), one);
    EXPECT_EQ(FindWindowByTitle(*desktop, "janela lista um", one), kNoWindow);
    EXPECT_EQ(FindWindowContaining(*desktop, "lista dois"), two);
    EXPECT_EQ(PidOfWindowTitle(*desktop, "Janela Lista Um"), first.Pid());
    EXPECT_EQ(ProcessPathOfWindowTitle(*desktop, "Janela Lista Um"),
              QStringLiteral(X11_HELPER_WINDOW_EXE));
}

TEST_F(DesktopSystemTest, AWindowWithoutPidPropertyIsTracedToItsProcessByTheServer) {
    ASSERT_TRUE(desktop->HasDisplay());
    Helper old(QStringLiteral("Janela Sem Pid"), {QStringLiteral("--no-pid")});
    ASSERT_TRUE(old.Ready());
    const TWindowHandle window = Shown("Janela Sem Pid");
    ASSERT_NE(window, kNoWindow);
    // The helper really left the property out: only the X server can answer.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_PID")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("not found"));

    EXPECT_EQ(Entry(window)->pid, old.Pid());
    EXPECT_EQ(desktop->WindowPid(window), old.Pid());
    EXPECT_EQ(ProcessPathOfWindowTitle(*desktop, "Janela Sem Pid"),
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
        ASSERT_TRUE(helper.Ready());
        const TWindowHandle w = Shown(c.title);
        ASSERT_NE(w, kNoWindow);
        ASSERT_TRUE(desktop->CloseWindow(w));
        ASSERT_TRUE(helper.SaidClose());
        if (c.ignore) {
            // Give it time to misbehave, then check it is still there.
            EXPECT_FALSE(helper.Finished(500));
            EXPECT_TRUE(helper.Running());
            EXPECT_TRUE(desktop->IsWindow(w));
            EXPECT_EQ(Find(c.title), w);
        } else {
            EXPECT_TRUE(helper.Finished(5000));
            EXPECT_TRUE(WaitFor([&] { return Find(c.title) == kNoWindow; }));
            EXPECT_FALSE(desktop->IsWindow(w));
        }
    }
}

TEST_F(DesktopSystemTest, MinimiseAndRestore) {
    Helper helper(QStringLiteral("Janela Minimizar"));
    ASSERT_TRUE(helper.Ready());
    const TWindowHandle w = Shown("Janela Minimizar");
    ASSERT_NE(w, kNoWindow);
    EXPECT_FALSE(Entry(w)->minimized);
    ASSERT_TRUE(desktop->MinimizeWindow(w));
    EXPECT_TRUE(WaitFor([&] { auto e = Entry(w); return e && e->minimized; }));
    ASSERT_TRUE(desktop->RestoreWindow(w));
    EXPECT_TRUE(WaitFor([&] { auto e = Entry(w); return e && !e->minimized; }));
    EXPECT_TRUE(WaitFor([&] {
        const auto table = desktop->TopLevelWindows();
        return !table.empty() && table.front().handle == w;
    }));
}

TEST_F(DesktopSystemTest, WindowUnderThePointer) {
    Helper helper(QStringLiteral("Janela Ponteiro"));
    ASSERT_TRUE(helper.Ready());
    const TWindowHandle w = Shown("Janela Ponteiro");
    ASSERT_NE(w, kNoWindow);
    ASSERT_TRUE(desktop->ActivateWindow(w));
    FakeUser user;
    std::optional<TScreenPoint> origin;
    ASSERT_TRUE(WaitFor([&] { return (origin = user.Origin(w)).has_value(); }));
    user.MoveTo(origin->x + 20, origin->y + 20);
    EXPECT_TRUE(WaitFor([&] { return WindowUnderCursor(*desktop) == w; }));
    EXPECT_EQ(WindowTextUnderCursor(*desktop), "Janela Ponteiro");
    // The title bar belongs to the frame; it answers for its client.
    user.MoveTo(origin->x + 20, origin->y - 5);
    EXPECT_TRUE(WaitFor([&] { return WindowUnderCursor(*desktop) == w; }));
    ASSERT_TRUE(desktop->CloseWindow(w));
    ASSERT_TRUE(helper.Finished(5000));
    EXPECT_TRUE(WaitFor([&] { return WindowTextUnderCursor(*desktop) == "noWindow"; }));
}

TEST_F(DesktopSystemTest, IdleTimeGrowsAndDropsAfterInput) {
    FakeUser user;
    user.MoveTo(5, 5);
    ASSERT_TRUE(desktop->IdleMilliseconds().has_value());
    EXPECT_TRUE(WaitFor([&] { return DesktopIdleSeconds(*desktop) >= 1; }, 4000));
    const std::uint64_t before = *desktop->IdleMilliseconds();
    user.MoveTo(7, 9);
    EXPECT_TRUE(WaitFor([&] { return *desktop->IdleMilliseconds() < before; }));
    EXPECT_LT(*desktop->IdleMilliseconds(), 1000u);
}

TEST_F(DesktopSystemTest, KeyStateCodeWithKeysHeld) {
    FakeUser user;
    struct Case {
        std::vector<std::uint32_t> keysyms;
        int code;
    } cases[] = {
        {{0xffe3}, 178}, {{0xffe1}, 175}, {{0xffe9}, 181},
        {{0xffe3, 0xffe1}, 354}, {{0xffe3, 0xffe9}, 360}, {{'a'}, 64},
    };
    EXPECT_EQ(KeyStateCode(*desktop), -1);
    for (const Case &c : cases) {
        for (std::uint32_t sym : c.keysyms)
            user.Key(sym, true);
        EXPECT_TRUE(WaitFor([&] { return KeyStateCode(*desktop) == c.code; })) << c.code;
        for (std::uint32_t sym : c.keysyms)
            user.Key(sym, false);
        EXPECT_TRUE(WaitFor([&] { return KeyStateCode(*desktop) == -1; }));
    }
}

} // namespace
