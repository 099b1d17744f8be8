// Real drops under Xvfb + openbox: the pointer and the keys played through XTEST onto windows of
// our helper program, then the drop handler run where the pointer is.
#include "core/alert.h"
#include "core/window_util.h"
#include "platform/desktop_windows.h"
#include "process/kill_group.h"
#include "process/kill_man.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/drag_killer.h"
#include "process/ui/group_finded_window.h"
#include "process/ui/killer_icon.h"
#include "process/ui/work_groups.h"
#include "support/fake_user.h"
#include "support/helper_window_process.h"
#include "support/test_env.h"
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
using norva::test::newTestDir;
using norva::test::waitFor;
using Helper = norva::test::HelperWindowProcess;

// Plays real drops on a virtual X display. XTEST moves the pointer, presses keys and clicks the
// button through FakeUser onto windows of a helper program, then TDragKiller::drop runs at the
// pointer's position. The fixture wires one desktop, one kill manager, the cancel pages and the
// drag killer together, and collects alerts into a list instead of showing them. shown waits for a
// titled window and pointAt parks the pointer inside it. Each test then checks the drop action
// returned, whether the helper processes end and which alerts were raised. The last test adds work
// groups, whose found-groups window runs inside the drop.
constexpr std::uint32_t kLeftCtrl = 0xffe3;
constexpr std::uint32_t kLeftShift = 0xffe1;

class DragKillerSystemTest : public ::testing::Test {
protected:
    // Declared first, because man and killer below take *desktop during their own construction.
    std::unique_ptr<TDesktopWindows> desktop = openDesktopWindows();
    QString dir = newTestDir(QStringLiteral("drop"));
    TKillMan man{dir, systemProcesses(), *desktop};
    TfrmKillerCancel pages;
    TDragKiller killer{man, &pages, *desktop, systemProcesses()};
    FakeUser user;
    QStringList alerts;

    void SetUp() override {
        pages.fillKillList(man);
        // The sink captures this, so TearDown clears it before the fixture and its alerts list are
        // destroyed.
        setAlertSink([this](const QString &text, TAlertTypes) { alerts << text; });
    }
    void TearDown() override { setAlertSink({}); }

    // A copy of the helper program under a name no other test uses, so ending "its program"
    // ends only the copies started here.
    QString helperCopy(const QString &name) {
        const QString path = dir + QLatin1Char('/') + name;
        QFile::copy(QStringLiteral(X11_HELPER_WINDOW_EXE), path);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
        return path;
    }
    TWindowHandle shown(const std::string &title) {
        TWindowHandle w = kNoWindow;
        waitFor(
            [&] { return (w = findWindowTitled(desktop->topLevelWindows(), title)) != kNoWindow; });
        return w;
    }
    // Moves the pointer into window and waits until the desktop sees it there. The window
    // manager may still be placing the window, so its origin is read again on every try.
    std::optional<TScreenPoint> pointAt(TWindowHandle window) {
        // Raising the window first lets windowAt report it rather than a window lying above it.
        desktop->activateWindow(window);
        std::optional<TScreenPoint> at;
        const bool found = waitFor([&] {
            const auto origin = user.origin(window);
            if (!origin)
                return false;
            // 30 pixels in from the origin keeps the point inside the window rather than on its
            // corner.
            at = TScreenPoint{origin->x + 30, origin->y + 30};
            user.moveTo(at->x, at->y);
            return desktop->windowAt(*at) == window;
        });
        return found ? at : std::nullopt;
    }
};

TEST_F(DragKillerSystemTest, DropWithNoKeyClosesTheWindow) {
    Helper helper(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Soltar"));
    ASSERT_TRUE(helper.ready());
    const TWindowHandle w = shown("Janela Soltar");
    ASSERT_NE(w, kNoWindow);
    const auto at = pointAt(w);
    ASSERT_TRUE(at);
    EXPECT_EQ(killer.drop(*at), daKillOne);
    // Helper exits within 5 s, and a plain close raises no alert.
    EXPECT_TRUE(helper.finished(5000));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DragKillerSystemTest, DropWithLeftCtrlEndsEveryInstanceOfItsProgram) {
    const QString program = helperCopy(QStringLiteral("drop-ctrl-helper"));
    Helper first(program, QStringLiteral("Janela Programa Um"));
    Helper second(program, QStringLiteral("Janela Programa Dois"));
    ASSERT_TRUE(first.ready());
    ASSERT_TRUE(second.ready());
    const TWindowHandle w = shown("Janela Programa Um");
    ASSERT_NE(w, kNoWindow);
    const auto at = pointAt(w);
    ASSERT_TRUE(at);
    user.key(kLeftCtrl, true);
    // XTEST key state can lag, so the drop runs only once the desktop itself reports Ctrl held.
    ASSERT_TRUE(waitFor([&] { return keyStateCode(*desktop) == kCodeCtrl; }));
    const TDropAction action = killer.drop(*at);
    // Released straight after the drop, before any expectation, so the held key cannot carry into
    // later tests.
    user.key(kLeftCtrl, false);
    EXPECT_EQ(action, daKillExe);
    EXPECT_TRUE(first.finished(8000));
    EXPECT_TRUE(second.finished(8000));
    // The found text is the window title, then " Path: ", then the executable, which here is the
    // copied helper.
    EXPECT_EQ(killer.winDragFind(), QStringLiteral("Janela Programa Um Path: ") + program);
}

TEST_F(DragKillerSystemTest, DropOnAProtectedTitleIsRefused) {
    // Matches "Janela Protegida" by containment.
    pages.addProtection(QStringLiteral("Protegida"));
    Helper helper(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Protegida"));
    ASSERT_TRUE(helper.ready());
    const TWindowHandle w = shown("Janela Protegida");
    ASSERT_NE(w, kNoWindow);
    const auto at = pointAt(w);
    ASSERT_TRUE(at);
    EXPECT_EQ(killer.drop(*at), daRefuse);
    EXPECT_EQ(alerts,
              QStringList{QStringLiteral("Este procedimento está protegido! - Janela Protegida")});
    // The helper must still be running half a second later and its window must still exist.
    EXPECT_FALSE(helper.finished(500));
    EXPECT_TRUE(desktop->isWindow(w));
}

TEST_F(DragKillerSystemTest, OurOwnWindowIsFoundAndRefused) {
    QWidget own;
    own.setWindowTitle(QStringLiteral("Norva Tools"));
    own.resize(300, 200);
    own.show();
    const TWindowHandle w = shown("Norva Tools");
    ASSERT_NE(w, kNoWindow);
    const auto at = pointAt(w);
    ASSERT_TRUE(at);
    // Nothing was added to the protection list here, yet the window titled "Norva Tools" is
    // refused with the same alert.
    EXPECT_EQ(killer.drop(*at), daRefuse);
    EXPECT_EQ(alerts,
              QStringList{QStringLiteral("Este procedimento está protegido! - Norva Tools")});
    EXPECT_TRUE(own.isVisible());
}

TEST_F(DragKillerSystemTest, PressOnTheIconAndReleaseOverAWindowClosesIt) {
    QWidget area;
    area.setWindowTitle(QStringLiteral("Área de teste"));
    TKillerIcon *icon = killer.createIcon(&area, QString());
    area.move(700, 100);
    area.show();
    const TWindowHandle areaWindow = shown("Área de teste");
    ASSERT_NE(areaWindow, kNoWindow);
    Helper helper(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Arrastar"));
    ASSERT_TRUE(helper.ready());
    const TWindowHandle target = shown("Janela Arrastar");
    ASSERT_NE(target, kNoWindow);
    const auto over = pointAt(target);
    ASSERT_TRUE(over);

    // The area must be active and its icon visible before the press, or the press may not reach
    // the icon.
    desktop->activateWindow(areaWindow);
    ASSERT_TRUE(waitFor([&] { return icon->isVisible() && area.isActiveWindow(); }));
    const QPoint iconCentre = icon->mapToGlobal(icon->rect().center());
    user.moveTo(iconCentre.x(), iconCentre.y());
    // Waiting for underMouse makes sure Qt has seen the pointer on the icon before the button goes
    // down.
    ASSERT_TRUE(waitFor([&] { return icon->underMouse(); }));
    user.button(true);
    ASSERT_TRUE(waitFor([&] { return icon->dragging(); }));
    user.moveTo(over->x, over->y);
    // Releasing over the target ends the drag there, and the drop closes that window.
    user.button(false);
    EXPECT_TRUE(waitFor([&] { return !icon->dragging(); }));
    EXPECT_TRUE(helper.finished(5000));
}

TEST_F(DragKillerSystemTest, CtrlShiftDropOnAGroupWindowEndsTheGroupWhenTheCountdownRunsOut) {
    TKillGroupMan groups(dir, kGroupsFileName, man, {});
    ASSERT_TRUE(groups.addGroup(QStringLiteral("Trabalho"), false,
                                {TKillProcess(QStringLiteral("Janela Grupo Um"), {}, {}),
                                 TKillProcess(QStringLiteral("Janela Grupo Dois"), {}, {})}));
    TWorkGroups workGroups(groups, dir, *desktop, systemProcesses());
    // A countdown of 1, so the found-groups window ends the group quickly instead of waiting on a
    // user.
    workGroups.setTimeToKillG(1);
    // Routes a Ctrl+Shift drop to the work groups' search. The second hook only records whether
    // the group editor would have opened, which must not happen.
    killer.workGroupFindHook = [&](const TProcInfo &t) { workGroups.workGroupFind(t); };
    bool editorOpened = false;
    killer.workGroupHook = [&](const TProcInfo &) { editorOpened = true; };

    Helper one(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Grupo Um"));
    Helper two(QStringLiteral(X11_HELPER_WINDOW_EXE), QStringLiteral("Janela Grupo Dois"));
    ASSERT_TRUE(one.ready());
    ASSERT_TRUE(two.ready());
    // Both group windows must exist before the drop so that both helpers can be ended.
    ASSERT_NE(shown("Janela Grupo Dois"), kNoWindow);
    const TWindowHandle w = shown("Janela Grupo Um");
    ASSERT_NE(w, kNoWindow);
    const auto at = pointAt(w);
    ASSERT_TRUE(at);
    user.key(kLeftCtrl, true);
    user.key(kLeftShift, true);
    ASSERT_TRUE(waitFor([&] { return keyStateCode(*desktop) == kCodeCtrlShift; }));
    // The found-groups window runs modally inside the drop until its countdown ends.
    const TDropAction action = killer.drop(*at);
    user.key(kLeftShift, false);
    user.key(kLeftCtrl, false);
    EXPECT_EQ(action, daWorkGroupFind);
    // The search must have concluded, and both member windows' helpers must exit.
    EXPECT_TRUE(workGroups.finded().concluido());
    EXPECT_FALSE(editorOpened);
    EXPECT_TRUE(one.finished(8000));
    EXPECT_TRUE(two.finished(8000));
}

} // namespace
