// Video under a real X server: libVLC draws into the "Video" tab's window and opens none of its
// own, and floating the player resumes the video where it was.

#include "media/ui/bar_play_window.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using norva::test::waitFor;

// The X windows that are children of the root window (top-level windows and their frames).
int rootChildren() {
    QProcess p;
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    if (!p.waitForFinished(5000))
        return -1;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const int at = int(out.indexOf(QStringLiteral("children")));
    return at < 0 ? -1 : out.mid(at - 6, 6).trimmed().split(u' ').last().toInt();
}

TEST(VideoPlayer, DrawsInItsOwnTabAndFloatsWhereItWas) {
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        GTEST_SKIP() << "ffmpeg (scripts/deps.txt) makes the test video";
    const QString video = norva::test::newTestDir(QStringLiteral("video")) + "/teste.avi";
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                  "testsrc=duration=4:size=160x120:rate=10", "-c:v", "mpeg4", video});
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    ASSERT_EQ(ffmpeg.exitCode(), 0);

    QWidget site;
    site.resize(640, 400);
    auto *player = new TfrmBarPlay({}, &site);
    player->initialize(QString(), {bpcAll});
    TPlayerOptions o = player->options();
    o.audioOut = aoDummy;
    player->setOptions(o);
    player->setReturnSite(&site);
    player->resize(640, 400);
    site.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&site));
    const int before = rootChildren();
    ASSERT_GT(before, 0);

    player->loadPlayList({video});
    ASSERT_EQ(player->tabKind(), TMediaKind::Video);
    qint64 time = -1;
    QObject::connect(player->core(), &TPlayerCore::timeChanged, [&](qint64 ms) { time = ms; });
    player->m_playButton->click();
    ASSERT_TRUE(waitFor([&] { return time >= 1000; }, 20000));
    EXPECT_EQ(rootChildren(), before) << "libVLC opened a window of its own";

    // Floating stops, moves the player into the floating window and plays on from there.
    const qint64 at = time;
    player->toggleFloat();
    ASSERT_TRUE(player->dockWindow());
    EXPECT_FALSE(player->docked());
    time = -1;
    ASSERT_TRUE(waitFor([&] { return time > 0; }, 20000));
    EXPECT_LE(std::abs(time - at), 1000) << "resumed at " << time << ", was at " << at;
    player->toggleFloat();
    EXPECT_TRUE(player->docked());
    EXPECT_EQ(player->parentWidget(), &site);
    player->shutdown();
}

} // namespace
