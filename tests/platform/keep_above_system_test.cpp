// Stay-on-top through the window manager: a real helper window under Xvfb + openbox.
#include "platform/desktop_windows.h"
#include "support/helper_window_process.h"
#include "support/wait.h"

#include <gtest/gtest.h>

namespace {

using namespace norva::platform;
using norva::test::waitFor;

TEST(KeepAboveSystemTest, TheManagerSetsAndClearsAboveOnTheSameWindow) {
    auto desktop = openDesktopWindows();
    ASSERT_TRUE(desktop->hasDisplay());
    norva::test::HelperWindowProcess helper(QStringLiteral(X11_HELPER_WINDOW_EXE),
                                            QStringLiteral("Janela Sempre Visivel"));
    ASSERT_TRUE(helper.ready());
    TWindowHandle window = kNoWindow;
    ASSERT_TRUE(waitFor([&] {
        window = findWindowTitled(desktop->topLevelWindows(), "Janela Sempre Visivel");
        return window != kNoWindow;
    }));
    EXPECT_EQ(desktop->keepsAbove(window), false);

    for (const bool above : {true, false, true}) {
        ASSERT_TRUE(desktop->setKeepAbove(window, above));
        // The manager answers in the window's state; the window stays the same one.
        EXPECT_TRUE(waitFor([&] { return desktop->keepsAbove(window) == above; }))
            << "above " << above;
        EXPECT_EQ(findWindowTitled(desktop->topLevelWindows(), "Janela Sempre Visivel"), window);
    }
    EXPECT_EQ(desktop->keepsAbove(kNoWindow), std::nullopt);
    EXPECT_FALSE(desktop->setKeepAbove(kNoWindow, true));
}

} // namespace
