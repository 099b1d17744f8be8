#include "support/wait.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Norva Tools");

// Output of one X tool run, or an empty string when it fails.
QString RunXTool(const QString &aProgram, const QStringList &aArgs) {
    QProcess tool;
    tool.start(aProgram, aArgs);
    if (!tool.waitForFinished(5000) || tool.exitStatus() != QProcess::NormalExit ||
        tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The window manager's list of top-level client windows.
QStringList ClientWindows() {
    const QString out =
        RunXTool(QStringLiteral("xprop"), {"-root", "-notype", "_NET_CLIENT_LIST"});
    QStringList ids;
    static const QRegularExpression idPattern(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = idPattern.globalMatch(out); it.hasNext();)
        ids << it.next().captured();
    return ids;
}

// Top-level windows of process aPid whose title is exactly aTitle.
QStringList WindowsOf(qint64 aPid, const QString &aTitle) {
    QStringList found;
    for (const QString &id : ClientWindows()) {
        const QString props = RunXTool(
            QStringLiteral("xprop"), {"-id", id, "-notype", "_NET_WM_PID", "_NET_WM_NAME"});
        const bool ownPid = props.contains(QStringLiteral("_NET_WM_PID = %1\n").arg(aPid));
        const bool title = props.contains(QStringLiteral("_NET_WM_NAME = \"%1\"\n").arg(aTitle));
        if (ownPid && title)
            found << id;
    }
    return found;
}

TEST(AppWindowTest, ProgramShowsItsMainWindowAndEndsWhenTerminated) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY"));

    QProcess program;
    program.setProgram(QStringLiteral(NORVA_TOOLS_EXE));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    const qint64 pid = program.processId();

    const bool shown = norva::test::WaitFor(
        [&] {
            return program.state() != QProcess::Running || !WindowsOf(pid, kTitle).isEmpty();
        },
        20000);
    ASSERT_TRUE(shown) << "no top-level window titled \"Norva Tools\" appeared";
    ASSERT_EQ(program.state(), QProcess::Running) << "the program ended before showing a window";
    EXPECT_EQ(WindowsOf(pid, kTitle).size(), 1);

    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
        FAIL() << "the program did not end after SIGTERM";
    }
    EXPECT_TRUE(norva::test::WaitFor([&] { return WindowsOf(pid, kTitle).isEmpty(); }, 5000));
}

} // namespace
