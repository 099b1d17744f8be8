// Work-group commands against real windows and processes of our helper program.
#include "core/exception.h"
#include "process/kill_group.h"
#include "process/ui/work_group_opener.h"
#include "support/helper_window_process.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

#include <signal.h>

using norva::test::HelperWindowProcess;
using norva::test::newTestDir;
using norva::test::waitFor;

namespace {

const QString kHelper = QStringLiteral(X11_HELPER_WINDOW_EXE);

// Scans the live session's top-level windows for an exact title match, so callers can tell a
// window that is gone (nullopt) from one that is open but not minimized (false).
std::optional<bool> minimizedState(const QString &title) {
    for (const auto &w : norva::platform::sessionDesktop().topLevelWindows())
        if (QString::fromStdString(w.title) == title)
            return w.minimized;
    return std::nullopt;
}

TEST(KillGroupSystem, KillClosesItemWindowsEndsProgramsAndSparesTheDecoy) {
    const QString dir = newTestDir(QStringLiteral("groups-system"));
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // A copy of the helper under a short unique name stands for the program item.
    const QString program = dir + QStringLiteral("/wg") + pid.right(6);
    ASSERT_TRUE(QFile::copy(kHelper, program));
    // The copy is given the helper's permissions so it can be started as a program below.
    ASSERT_TRUE(QFile(program).setPermissions(QFile(kHelper).permissions()));
    const QString titleA = QStringLiteral("Grupo A ") + pid;
    const QString titleB = QStringLiteral("Grupo B ") + pid;

    TKillMan killMan(dir);
    // The empty last argument is the group opener; this test kills and never opens links.
    TKillGroupMan man(dir, kGroupsFileName, killMan, {});
    // Two window items matched by title and one program item matched by folder and file name, the
    // name taken as the last '/' section of the copy's path.
    ASSERT_TRUE(man.addGroup(QStringLiteral("Sistema"), false,
                             {TKillProcess(titleA, {}, {}), TKillProcess(titleB, {}, {}),
                              TKillProcess({}, dir, program.section(QLatin1Char('/'), -1))}));
    // Index 2 is the program item; with KillAll set, both running copies must end, not only one.
    man.liveGroup(QStringLiteral("Sistema"))->itens()[2]->setKillAll(true);

    HelperWindowProcess a(kHelper, titleA);
    HelperWindowProcess b(kHelper, titleB);
    // The decoy's title contains titleA but is not equal to it, so the decoy checks that a window
    // item matches the whole title only.
    HelperWindowProcess decoy(kHelper, titleA + QStringLiteral(" (outra)"));
    HelperWindowProcess copy1(program, QStringLiteral("Cópia 1 ") + pid);
    HelperWindowProcess copy2(program, QStringLiteral("Cópia 2 ") + pid);
    // Waits until the window is in the window list, so the kill below finds it and the count is
    // not short.
    ASSERT_TRUE(a.listed(titleA));
    ASSERT_TRUE(b.listed(titleB));
    for (HelperWindowProcess *p : {&decoy, &copy1, &copy2})
        ASSERT_TRUE(p->ready());

    // The lower-case name shows that group lookup folds case; the count is 3 for three items even
    // though four processes end.
    EXPECT_EQ(man.killGroups({QStringLiteral("sistema")}), 3);
    for (HelperWindowProcess *p : {&a, &b, &copy1, &copy2})
        EXPECT_TRUE(p->finished(10000));
    EXPECT_TRUE(decoy.running());

    // Opened again, closed again.
    HelperWindowProcess again(kHelper, titleA);
    ASSERT_TRUE(again.listed(titleA));
    // Only the window item has something to act on now, so the count is 1.
    EXPECT_EQ(man.killGroups({QStringLiteral("Sistema")}), 1);
    EXPECT_TRUE(again.finished(10000));
    EXPECT_TRUE(decoy.running());
}

TEST(KillGroupSystem, MinimiseAndRestoreSetAndClearTheWindowState) {
    const QString dir = newTestDir(QStringLiteral("groups-system-min"));
    const QString title =
        QStringLiteral("Grupo min ") + QString::number(QCoreApplication::applicationPid());
    TKillMan killMan(dir);
    TKillGroupMan man(dir, kGroupsFileName, killMan, {});
    ASSERT_TRUE(man.addGroup(QStringLiteral("M"), false, {TKillProcess(title, {}, {})}));
    HelperWindowProcess window(kHelper, title);
    ASSERT_TRUE(window.listed(title));
    // With no item linked the group is not openable, so minimizing acts on nothing.
    EXPECT_EQ(man.minimizeGroups({QStringLiteral("M")}), 0); // not openable yet
    // The test folder serves as the link only to make the group openable.
    ASSERT_TRUE(man.setItemLink(QStringLiteral("M"), TKillProcess(title, {}, {}), dir));
    EXPECT_EQ(man.minimizeGroups({QStringLiteral("M")}), 1);
    // Polled through the live window list, since the state is read back from the desktop and not
    // returned by the call.
    EXPECT_TRUE(waitFor([&] { return minimizedState(title) == std::optional<bool>(true); }));
    EXPECT_EQ(man.restoreGroups({QStringLiteral("M")}), 1);
    EXPECT_TRUE(waitFor([&] { return minimizedState(title) == std::optional<bool>(false); }));
}

TEST(KillGroupSystem, OpenStartsALinkInAFolderWithABlankAndAQuoteAndLogsAMissingOne) {
    // The blank and the single quote in the folder name check that the shell opener passes the
    // path whole.
    const QString dir =
        newTestDir(QStringLiteral("groups-system-open")) + QStringLiteral("/pasta com ' aspas");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString title =
        QStringLiteral("Grupo aberto ") + QString::number(QCoreApplication::applicationPid());
    const QString script = dir + QStringLiteral("/abrir \"já\".sh");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // exec replaces the shell with the helper, so the pid of the window found below is the helper
    // itself and the kill ends it.
    file.write(QStringLiteral("#!/bin/sh\nexec '%1' --title '%2' >/dev/null\n")
                   .arg(kHelper, title)
                   .toUtf8());
    file.close();
    // The script must be executable for the opener to run it.
    ASSERT_TRUE(file.setPermissions(file.permissions() | QFile::ExeOwner));
    const QString missing = dir + QStringLiteral("/não existe.sh");

    TKillMan killMan(dir);
    TKillGroupMan man(dir, kGroupsFileName, killMan, shellGroupOpener());
    const TKillProcess opened(title, {}, {}), gone(QStringLiteral("Sumida"), {}, {});
    ASSERT_TRUE(man.addGroup(QStringLiteral("Links"), false, {opened, gone}));
    ASSERT_TRUE(man.setItemLink(QStringLiteral("Links"), opened, script));
    ASSERT_TRUE(man.setItemLink(QStringLiteral("Links"), gone, missing));

    // Only the existing script starts, so the count is 1; the missing link is skipped.
    EXPECT_EQ(man.openGroups({QStringLiteral("Links")}), 1);
    long pid = 0;
    EXPECT_TRUE(waitFor([&] {
        for (const auto &w : norva::platform::sessionDesktop().topLevelWindows())
            if (QString::fromStdString(w.title) == title)
                pid = w.pid;
        return pid > 0;
    }));
    // Ends the started helper so it does not outlive the test; skipped when the window was never
    // seen.
    if (pid > 0)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    // A missing link is reported through the log, whose last entry ends with that path.
    EXPECT_TRUE(TMyException::instance().iLogString().endsWith(missing));
}

} // namespace
