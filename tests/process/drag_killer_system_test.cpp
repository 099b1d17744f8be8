// Real drops under Xvfb + openbox: the pointer and the keys played through XTEST onto windows of
// our helper program, then the drop handler run where the pointer is.
#include "core/alert.h"
#include "core/window_util.h"
#include "platform/desktop_windows.h"
#include "process/kill_man.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/drag_killer.h"
#include "process/ui/killer_icon.h"
#include "support/test_env.h"
#include "support/fake_user.h"
#include "support/helper_window_process.h"
#include "support/wait.h"

#include <QFile>
#include <QProcess>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace norva::platform;
using norva::test::FakeUser;
using norva::test::NewTestDir;
using norva::test::WaitFor;
using Helper = norva::test::HelperWindowProcess;

constexpr std::uint32_t kLeftCtrl = 0xffe3;

class DragKillerSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<TDesktopWindows> desktop = OpenDesktopWindows();
    QString dir = NewTestDir(QStringLiteral("drop"));
    TKillMan man{dir, SystemProcesses(), *desktop};
    TfrmKillerCancel pages;
    TDragKiller killer{man, &pages, *desktop, SystemProcesses()};
    FakeUser user;
    QStringList alerts;

    void SetUp() override {
        pages.FillKillList(man);
        SetAlertSink([this](const QString &text, TAlertTypes) { alerts << text; });
    }
    void TearDown() override { SetAlertSink({}); }

    // A copy of the helper program under a name no other test uses, so ending "its program"
    // ends only the copies started here.
    QString HelperCopy(const QString &name) {
        const QString path = dir + QLatin1Char('/') + name;
        QFile::copy(QStringLiteral(X11_HELPER_WINDOW_EXE), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    TWindowHandle Shown(const std::string &title) {
        TWindowHandle w = kNoWindow;
        WaitFor([&] {
            return (w = FindWindowTitled(desktop->TopLevelWindows(), title)) != kNoWindow;
        });
        return w;
    }
    // Moves the pointer into window and waits until the desktop sees it there. The window
    // manager may still be placing the window, so its origin is read again on every try.
    std::optional<TScreenPoint> PointAt(TWindowHandle window) {
        desktop->ActivateWindow(window);
        std::optional<TScreenPoint> at;
        const bool found = WaitFor([&] {
            const auto origin = user.Origin(window);
            if (!origin)
                return false;
            at = TScreenPoint{origin->x + 30, origin->y + 30};
            user.MoveTo(at->x, at->y);
            return desktop->WindowAt(*at) == window;
        });
        return found ? at : std::nullopt;
    }
};

TEST_F(DragKillerSystemTest, DropWithNoKeyClosesTheWindow) {
    Helper helper(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Soltar"));
    ASSERT_TRUE(helper.Ready());
    const TWindowHandle w = Shown("Janela Soltar");
    ASSERT_NE(w, kNoWindow);
    const auto at = PointAt(w);
    ASSERT_TRUE(at);
    EXPECT_EQ(killer.Drop(*at), daKillOne);
    EXPECT_TRUE(helper.Finished(5000));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DragKillerSystemTest, DropWithLeftCtrlEndsEveryInstanceOfItsProgram) {
    const QString program = HelperCopy(QStringLiteral("drop-ctrl-helper"));
    Helper first(program, QStringLiteral("Janela Programa Um"));
    Helper second(program, QStringLiteral("Janela Programa Dois"));
    ASSERT_TRUE(first.Ready());
    ASSERT_TRUE(second.Ready());
    const TWindowHandle w = Shown("Janela Programa Um");
    ASSERT_NE(w, kNoWindow);
    const auto at = PointAt(w);
    ASSERT_TRUE(at);
    user.Key(kLeftCtrl, true);
    ASSERT_TRUE(WaitFor([&] { return KeyStateCode(*desktop) == kCodeCtrl; }));
    const TDropAction action = killer.Drop(*at);
    user.Key(kLeftCtrl, false);
    EXPECT_EQ(action, daKillExe);
    EXPECT_TRUE(first.Finished(8000));
    EXPECT_TRUE(second.Finished(8000));
    EXPECT_EQ(killer.winDragFind(), QStringLiteral("Janela Programa Um Path: ") + program);
}

TEST_F(DragKillerSystemTest, DropOnAProtectedTitleIsRefused) {
    pages.AddProtection(QStringLiteral("Protegida"));
    Helper helper(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Protegida"));
    ASSERT_TRUE(helper.Ready());
    const TWindowHandle w = Shown("Janela Protegida");
    ASSERT_NE(w, kNoWindow);
    const auto at = PointAt(w);
    ASSERT_TRUE(at);
    EXPECT_EQ(killer.Drop(*at), daRefuse);
    EXPECT_EQ(alerts, QStringList{QStringLiteral(
                          "Este procedimento está protegido! - Janela Protegida")});
    EXPECT_FALSE(helper.Finished(500));
    EXPECT_TRUE(desktop->IsWindow(w));
}

TEST_F(DragKillerSystemTest, OurOwnWindowIsFoundAndRefused) {
    QWidget own;
    own.setWindowTitle(QStringLiteral("Norva Tools"));
    own.resize(300, 200);
    own.show();
    const TWindowHandle w = Shown("Norva Tools");
    ASSERT_NE(w, kNoWindow);
    const auto at = PointAt(w);
    ASSERT_TRUE(at);
    EXPECT_EQ(killer.Drop(*at), daRefuse);
    EXPECT_EQ(alerts,
              QStringList{QStringLiteral("Este procedimento está protegido! - Norva Tools")});
    EXPECT_TRUE(own.isVisible());
}

TEST_F(DragKillerSystemTest, PressOnTheIconAndReleaseOverAWindowClosesIt) {
    QWidget area;
    area.setWindowTitle(QStringLiteral("Área de teste"));
    TKillerIcon *icon = killer.CreateIcon(&area, QString());
    area.move(700, 100);
    area.show();
    const TWindowHandle areaWindow = Shown("Área de teste");
    ASSERT_NE(areaWindow, kNoWindow);
    Helper helper(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Arrastar"));
    ASSERT_TRUE(helper.Ready());
    const TWindowHandle target = Shown("Janela Arrastar");
    ASSERT_NE(target, kNoWindow);
    const auto over = PointAt(target);
    ASSERT_TRUE(over);

    desktop->ActivateWindow(areaWindow);
    ASSERT_TRUE(WaitFor([&] { return icon->isVisible() && area.isActiveWindow(); }));
    const QPoint iconCentre = icon->mapToGlobal(icon->rect().center());
    user.MoveTo(iconCentre.x(), iconCentre.y());
    ASSERT_TRUE(WaitFor([&] { return icon->underMouse(); }));
    user.Button(true);
    ASSERT_TRUE(WaitFor([&] { return icon->dragging(); }));
    user.MoveTo(over->x, over->y);
    user.Button(false);
    EXPECT_TRUE(WaitFor([&] { return !icon->dragging(); }));
    EXPECT_TRUE(helper.Finished(5000));
}

} // namespace
