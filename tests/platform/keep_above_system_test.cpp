// Stay-on-top through the window manager: a real helper window under Xvfb + openbox.
#include "platform/desktop_windows.h"
#include "support/helper_window_process.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace {

using namespace norva::platform;
using norva::test::WaitFor;

TEST(KeepAboveSystemTest, TheManagerSetsAndClearsAboveOnTheSameWindow) {
    auto desktop = OpenDesktopWindows();
    ASSERT_TRUE(desktop->HasDisplay());
    norva::test::HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE),
                                            QStringLiteral("Janela Sempre Visivel"));
    ASSERT_TRUE(helper.Ready());
    TWindowHandle window = kNoWindow;
    ASSERT_TRUE(WaitFor([&] {
        window = FindWindowTitled(desktop->TopLevelWindows(), "Janela Sempre Visivel");
        return window != kNoWindow;
    }));
    EXPECT_EQ(desktop->KeepsAbove(window), false);

    for (const bool above : {true, false, true}) {
        ASSERT_TRUE(desktop->SetKeepAbove(window, above));
        // The manager answers in the window's state; the window stays the same one.
        EXPECT_TRUE(WaitFor([&] { return desktop->KeepsAbove(window) == above; }))
            << "above " << above;
        EXPECT_EQ(FindWindowTitled(desktop->TopLevelWindows(), "Janela Sempre Visivel"), window);
    }
    EXPECT_EQ(desktop->KeepsAbove(kNoWindow), std::nullopt);
    EXPECT_FALSE(desktop->SetKeepAbove(kNoWindow, true));
}

} // namespace
