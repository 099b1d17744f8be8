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
#include "support/wait.h"

#include <QFile>
#include <QProcess>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace norva::platform;
using norva::test::NewTestDir;
using norva::test::WaitFor;

constexpr std::uint32_t kLeftCtrl = 0xffe3;

// One helper window process, ended by the test if it is still running.
class Helper {
public:
    Helper(const QString &aProgram, const QString &aTitle) {
        FProcess.start(aProgram, {QStringLiteral("--title"), aTitle});
    }
    ~Helper() {
        if (FProcess.state() != QProcess::NotRunning) {
            FProcess.kill();
            FProcess.waitForFinished(5000);
        }
    }
    bool Ready() {
        return WaitFor([&] {
            FOut += FProcess.readAllStandardOutput();
            return FOut.contains("ready ");
        });
    }
    bool Finished(int aMs) {
        return FProcess.state() == QProcess::NotRunning || FProcess.waitForFinished(aMs);
    }
    bool Running() const { return FProcess.state() == QProcess::Running; }

private:
    QProcess FProcess;
    QByteArray FOut;
};

// A second X connection that plays the user.
class FakeUser {
public:
    FakeUser() : FConn(xcb_connect(nullptr, nullptr)) {
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data->root;
    }
    ~FakeUser() { xcb_disconnect(FConn); }

    void MoveTo(int aX, int aY) {
        Fake(XCB_MOTION_NOTIFY, 0, aX, aY);
    }
    void Button(bool aDown) { Fake(aDown ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, 0, 0); }
    void Key(std::uint32_t aKeysym, bool aDown) {
        Fake(aDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, KeycodeOf(aKeysym), 0, 0);
    }
    std::optional<TScreenPoint> Origin(TWindowHandle aWindow) {
        auto *r = xcb_translate_coordinates_reply(
            FConn, xcb_translate_coordinates(FConn, aWindow, FRoot, 0, 0), nullptr);
        if (!r)
            return std::nullopt;
        const TScreenPoint p{r->dst_x, r->dst_y};
        std::free(r);
        return p;
    }

private:
    void Fake(std::uint8_t aType, std::uint8_t aDetail, int aX, int aY) {
        xcb_test_fake_input(FConn, aType, aDetail, XCB_CURRENT_TIME,
                            aType == XCB_MOTION_NOTIFY ? FRoot : xcb_window_t{XCB_WINDOW_NONE},
                            static_cast<int16_t>(aX), static_cast<int16_t>(aY), 0);
        std::free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    }
    xcb_keycode_t KeycodeOf(std::uint32_t aKeysym) {
        const xcb_setup_t *setup = xcb_get_setup(FConn);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *r = xcb_get_keyboard_mapping_reply(
            FConn, xcb_get_keyboard_mapping(FConn, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (r) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
            for (int code = 0; code < count && !found; ++code)
                if (syms[code * r->keysyms_per_keycode] == aKeysym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
            std::free(r);
        }
        return found;
    }

    xcb_connection_t *FConn;
    xcb_window_t FRoot;
};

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
        SetAlertSink([this](const QString &aText, TAlertTypes) { alerts << aText; });
    }
    void TearDown() override { SetAlertSink({}); }

    // A copy of the helper program under a name no other test uses, so ending "its program"
    // ends only the copies started here.
    QString HelperCopy(const QString &aName) {
        const QString path = dir + QLatin1Char('/') + aName;
        QFile::copy(QStringLiteral(X11_HELPER_WINDOW_EXE), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    TWindowHandle Shown(const std::string &aTitle) {
        TWindowHandle w = kNoWindow;
        WaitFor([&] {
            return (w = FindWindowTitled(desktop->TopLevelWindows(), aTitle)) != kNoWindow;
        });
        return w;
    }
    // Moves the pointer into aWindow and waits until the desktop sees it there. The window
    // manager may still be placing the window, so its origin is read again on every try.
    std::optional<TScreenPoint> PointAt(TWindowHandle aWindow) {
        desktop->ActivateWindow(aWindow);
        std::optional<TScreenPoint> at;
        const bool found = WaitFor([&] {
            const auto origin = user.Origin(aWindow);
            if (!origin)
                return false;
            at = TScreenPoint{origin->x + 30, origin->y + 30};
            user.MoveTo(at->x, at->y);
            return desktop->WindowAt(*at) == aWindow;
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
    EXPECT_EQ(killer.p_WinDragFind(), QStringLiteral("Janela Programa Um Path: ") + program);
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
    ASSERT_TRUE(WaitFor([&] { return icon->p_Dragging(); }));
    user.MoveTo(over->x, over->y);
    user.Button(false);
    EXPECT_TRUE(WaitFor([&] { return !icon->p_Dragging(); }));
    EXPECT_TRUE(helper.Finished(5000));
}

} // namespace
