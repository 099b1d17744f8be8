// The access password at a real start: four wrong entries end the program; the right one lets
// it open. Typed through XTEST into the program's own prompt.

#include "notes/secret_store.h"
#include "real_program.h"
#include "support/fake_user.h"

#include <QDir>

#include <cstdlib>

#include <gtest/gtest.h>

using norva::platform::kNoWindow;
using norva::test::kProgramTitle;

namespace {

class AccessPromptTest : public norva::test::RealProgramTest {
protected:
    // A session whose key file asks for "certa" at the start.
    norva::test::TProgramSession guardedSession(const QString &name) {
        const auto session = norva::test::newProgramSession(name);
        const QString folder = session.home + QStringLiteral("/.local/share/Norva/Norva Tools");
        QDir().mkpath(folder);
        TSecretStore store(folder + QStringLiteral("/ZUVData.key"), TSecretStore::cheapLimits());
        EXPECT_TRUE(store.load());
        EXPECT_TRUE(store.setAccessPassword(QString(), QStringLiteral("certa")));
        return session;
    }

    // A click on the prompt makes it the active window, so the keys reach its edit, which has
    // the focus inside it.
    void focusPrompt(norva::platform::TWindowHandle prompt) {
        const auto at = user.origin(prompt);
        const auto size = user.size(prompt);
        ASSERT_TRUE(at && size);
        user.moveTo(at->x + size->x / 2, at->y + size->y / 2);
        user.button(true);
        user.button(false);
        // The window manager hands the focus over on its own time.
        ASSERT_TRUE(norva::test::waitFor([&] { return inputFocus() == prompt; }));
    }

    static norva::platform::TWindowHandle inputFocus() {
        xcb_connection_t *conn = xcb_connect(nullptr, nullptr);
        norva::platform::TWindowHandle focus = kNoWindow;
        if (auto *r = xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr)) {
            focus = r->focus;
            std::free(r);
        }
        xcb_disconnect(conn);
        return focus;
    }

    void typeLine(const QString &text) {
        for (const QChar c : text) {
            user.key(c.unicode(), true);
            user.key(c.unicode(), false);
        }
        user.key(0xff0d, true); // Return
        user.key(0xff0d, false);
    }

    norva::test::FakeUser user;
};

TEST_F(AccessPromptTest, FourWrongEntriesEndTheProgram) {
    const auto session = guardedSession(QStringLiteral("access-wrong"));
    QProcess &program = launch(sessionEnvironment(session));
    const auto prompt = waitWindow(program.processId(), QStringLiteral("frmPassToEnter"));
    ASSERT_NE(prompt, kNoWindow);
    focusPrompt(prompt);
    for (int i = 0; i < 4 && program.state() == QProcess::Running; ++i) {
        typeLine(QStringLiteral("errada"));
    }
    EXPECT_TRUE(endsWithin(program, 20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(windowOf(program.processId(), kProgramTitle), kNoWindow);
}

TEST_F(AccessPromptTest, TheRightPasswordOpensTheProgram) {
    const auto session = guardedSession(QStringLiteral("access-right"));
    QProcess &program = launch(sessionEnvironment(session));
    const auto prompt = waitWindow(program.processId(), QStringLiteral("frmPassToEnter"));
    ASSERT_NE(prompt, kNoWindow);
    focusPrompt(prompt);
    typeLine(QStringLiteral("errada"));
    typeLine(QStringLiteral("certa"));
    EXPECT_NE(waitWindow(program.processId(), kProgramTitle), kNoWindow);
    EXPECT_EQ(program.state(), QProcess::Running);
}
} // namespace
