// The main window on a real display (Xvfb + openbox): what the window manager sees of it.
#include "platform/desktop_windows.h"
#include "shell/main_window.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using norva::platform::TWindowHandle;
using norva::test::waitFor;

namespace {

class MainWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(desktop->hasDisplay());
        const QString root = norva::test::newTestDir(QStringLiteral("main-system"));
        roots.documents = root + QStringLiteral("/Documents");
        roots.music = root + QStringLiteral("/Music");
        roots.userData = root + QStringLiteral("/.local/share");
        roots.executable = root + QStringLiteral("/bin/norva-tools");
        QDir().mkpath(root + QStringLiteral("/bin"));
    }

    std::unique_ptr<TfrmPrincNew> start() {
        TfrmPrincNew::TOptions options;
        options.roots = roots;
        options.version = QStringLiteral("1.2.3.4");
        options.showSplash = false;
        options.terminate = [this](int code) { exitCode = code; };
        auto window = std::make_unique<TfrmPrincNew>(options);
        EXPECT_TRUE(window->inicializar());
        return window;
    }

    // The window is in the manager's client list (managed, not withdrawn).
    bool managed(TWindowHandle window) {
        for (const auto &w : desktop->topLevelWindows())
            if (w.handle == window)
                return true;
        return false;
    }

    std::unique_ptr<norva::platform::TDesktopWindows> desktop =
        norva::platform::openDesktopWindows();
    TFolderRoots roots;
    std::optional<int> exitCode;
};

// "Sempre visível" goes through the window manager: the window keeps its id (a new window would
// blink and lose its place in the taskbar) and the manager's state says above.
TEST_F(MainWindowSystemTest, SempreVisivelKeepsTheWindowAndShowsInItsState) {
    auto w = start();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto id = static_cast<TWindowHandle>(w->winId());
    ASSERT_TRUE(waitFor([&] { return managed(id); }));
    EXPECT_EQ(desktop->keepsAbove(id), false);

    for (const bool on : {true, false, true}) {
        w->m_sempreVisivelCheck->click();
        ASSERT_EQ(w->m_sempreVisivelCheck->isChecked(), on);
        EXPECT_TRUE(waitFor([&] { return desktop->keepsAbove(id) == on; })) << "on " << on;
        EXPECT_EQ(static_cast<TWindowHandle>(w->winId()), id);
        EXPECT_TRUE(managed(id));
        EXPECT_TRUE(w->isVisible());
    }

    // Hidden (into the heart) and shown again, it is still kept above.
    w->hide();
    ASSERT_TRUE(waitFor([&] { return !managed(id); }));
    w->show();
    ASSERT_TRUE(waitFor([&] { return managed(id); }));
    EXPECT_TRUE(waitFor([&] { return desktop->keepsAbove(id) == true; }));
    EXPECT_EQ(static_cast<TWindowHandle>(w->winId()), id);

    w->requestOrderlyExit();
    EXPECT_TRUE(waitFor([&] { return w->shutdownDone(); }));
    EXPECT_EQ(exitCode, 0);
}

// A stored "Sempre visível" is applied before the window is first shown: it maps above.
TEST_F(MainWindowSystemTest, StoredSempreVisivelStartsAbove) {
    const QString settings = roots.documents + QStringLiteral("/Norva/Apps/Norva Tools/");
    QDir().mkpath(settings);
    QFile file(settings + QStringLiteral("AppPrinc.iniEx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\r\n<Manager Norva Tools Desc=\"Settings principal\">\r\n"
               "<Section Nome=\"ProgSet\">\r\n  <Header Nome=\"Settings\">\r\n"
               "    <Key Nome=\"SempreVisivel\" Tipo=\"Boolean\">\r\n      True\r\n    </key>\r\n"
               "  </Header>\r\n</Section>\r\n</Manager>\r\n");
    file.close();
    auto w = start();
    ASSERT_TRUE(w->m_sempreVisivelCheck->isChecked());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const auto id = static_cast<TWindowHandle>(w->winId());
    ASSERT_TRUE(waitFor([&] { return managed(id); }));
    EXPECT_TRUE(waitFor([&] { return desktop->keepsAbove(id) == true; }));
    w->m_sempreVisivelCheck->click();
    EXPECT_TRUE(waitFor([&] { return desktop->keepsAbove(id) == false; }));
    EXPECT_EQ(static_cast<TWindowHandle>(w->winId()), id);
    w->requestOrderlyExit();
    EXPECT_TRUE(waitFor([&] { return w->shutdownDone(); }));
}

} // namespace
