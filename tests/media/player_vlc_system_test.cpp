// The player's rules over the real libVLC engine, with the dummy audio output, on WAV files the
// test writes. The dummy output runs faster than real time: the tests wait on events only.

#include "media/player_core.h"
#include "media/vlc_player.h"
#include "support/wait.h"
#include "support/wav_files.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using norva::test::waitFor;

// Upper bound, in milliseconds, on each wait and on each child process. A wait that reaches it
// fails the test instead of hanging the run.
constexpr int kWaitMs = 20000;

// Pairs a real libVLC engine with the player core. engine is declared before core, so it is built
// first and destroyed last. The core's factory hands back engine's address instead of making a new
// engine. The constructor turns random order off, maps repeat to playAll, picks the dummy audio
// output and turns video off, so each test plays rows in list order and outputs nothing.
struct RealPlayer {
    TVlcPlayer engine;
    TPlayerCore core{[this] { return &engine; }};
    explicit RealPlayer(bool repeat = false) {
        TPlayerOptions o;
        o.random = false;
        o.playAll = repeat;
        o.audioOut = aoDummy;
        core.setOptions(o);
        // Engine options start from the core's current ones, so video is the only engine option
        // the fixture changes.
        TEngineOptions e = core.engineOptions();
        e.video = false;
        core.setEngineOptions(e);
    }
};

class VlcPlayer : public ::testing::Test {
protected:
    // Writes a WAV of the given length in milliseconds into the fixture's temporary folder and
    // returns its path. A failed write is recorded as a non-fatal failure and does not stop the
    // test.
    QString wav(const QString &name, int ms) {
        const QString file = m_dir.filePath(name);
        EXPECT_TRUE(norva::test::writeWav(file, ms));
        return file;
    }
    // QTemporaryDir removes itself and its files when the fixture is destroyed, so each test
    // starts with an empty folder.
    QTemporaryDir m_dir;
};

TEST_F(VlcPlayer, ATwoSecondWavReportsItsLengthAndEnds) {
    RealPlayer p;
    const QString file = wav(QStringLiteral("dois.wav"), 2000);
    p.core.fillList(TMediaKind::Audio, {file});
    QSignalSpy started(&p.core, &TPlayerCore::started);
    QSignalSpy ended(&p.core, &TPlayerCore::ended);
    p.core.playRow(TMediaKind::Audio, 0);
    // The status is already playing when playRow returns, before any engine event has been
    // handled.
    EXPECT_EQ(p.core.playStatus(), plPlaying);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }, kWaitMs));
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(ended.at(0).at(0).toString(), file);
    // The second argument of ended is the length in milliseconds: 2000 for this file, allowed to
    // be off by up to 100 either way.
    EXPECT_NEAR(ended.at(0).at(1).toLongLong(), 2000, 100);
    // The stopped status can come after ended, so it gets its own wait.
    ASSERT_TRUE(waitFor([&] { return p.core.playStatus() == plStoped; }, kWaitMs));
}

// Each pass builds a fresh player. Without repeat, the three files end in order, playbackEnded
// fires once and the index stays on the last row, 2. With repeat, the fourth ended is the first
// file again and playbackEnded never fires.
TEST_F(VlcPlayer, ThreeFilesStopAtTheLastOrWrapWithRepeat) {
    const QStringList files = {wav(QStringLiteral("1.wav"), 300), wav(QStringLiteral("2.wav"), 300),
                               wav(QStringLiteral("3.wav"), 300)};
    for (const bool repeat : {false, true}) {
        RealPlayer p(repeat);
        p.core.fillList(TMediaKind::Audio, files);
        QStringList endedFiles;
        QObject::connect(&p.core, &TPlayerCore::ended,
                         [&](const QString &path, qint64) { endedFiles.append(path); });
        QSignalSpy stopped(&p.core, &TPlayerCore::playbackEnded);
        p.core.playRow(TMediaKind::Audio, 0);
        if (repeat) {
            // The check is >= rather than ==: with repeat, more files may end before this check
            // runs, so only the first four are compared.
            ASSERT_TRUE(waitFor([&] { return endedFiles.size() >= 4; }, kWaitMs));
            EXPECT_EQ(endedFiles.mid(0, 4), files + QStringList{files[0]});
            EXPECT_EQ(stopped.count(), 0);
            // With repeat the list never stops by itself, so the pass stops it before the player
            // goes out of scope.
            p.core.stop();
        } else {
            ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }, kWaitMs));
            EXPECT_EQ(endedFiles, files);
            EXPECT_EQ(p.core.playStatus(), plStoped);
            EXPECT_EQ(p.core.index(TMediaKind::Audio), 2);
        }
    }
}

// The middle path is never written, so it fails: failed carries its path exactly once, play moves
// on to b.wav, and ended lists only the two real files.
TEST_F(VlcPlayer, AMissingFileIsSkipped) {
    RealPlayer p;
    const QStringList files = {wav(QStringLiteral("a.wav"), 300), m_dir.filePath("nada.wav"),
                               wav(QStringLiteral("b.wav"), 300)};
    p.core.fillList(TMediaKind::Audio, files);
    QStringList endedFiles;
    QObject::connect(&p.core, &TPlayerCore::ended,
                     [&](const QString &path, qint64) { endedFiles.append(path); });
    QSignalSpy failed(&p.core, &TPlayerCore::failed);
    QSignalSpy stopped(&p.core, &TPlayerCore::playbackEnded);
    p.core.playRow(TMediaKind::Audio, 0);
    ASSERT_TRUE(waitFor([&] { return stopped.count() == 1; }, kWaitMs));
    EXPECT_EQ(endedFiles, (QStringList{files[0], files[2]}));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), files[1]);
}

TEST_F(VlcPlayer, StopWhileOpeningDoesNotAdvance) {
    RealPlayer p;
    const QStringList files = {wav(QStringLiteral("a.wav"), 300),
                               wav(QStringLiteral("b.wav"), 300)};
    p.core.fillList(TMediaKind::Audio, files);
    QSignalSpy started(&p.core, &TPlayerCore::started);
    QSignalSpy ended(&p.core, &TPlayerCore::ended);
    p.core.playRow(TMediaKind::Audio, 0);
    // Stop comes right after playRow, before the engine has reported anything about opening the
    // file.
    p.core.stop();
    // Stop is synchronous in libVLC: whatever it reported is queued by now.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // No started or ended signal arrived, and the index stays on the row that was asked for.
    EXPECT_EQ(p.core.playStatus(), plStoped);
    EXPECT_EQ(p.core.index(TMediaKind::Audio), 0);
    EXPECT_EQ(started.count(), 0);
    EXPECT_EQ(ended.count(), 0);

    // The same player plays again afterwards.
    p.core.playRow(TMediaKind::Audio, 1);
    ASSERT_TRUE(waitFor([&] { return ended.count() == 1; }, kWaitMs));
    EXPECT_EQ(ended.at(0).at(0).toString(), files[1]);
}

// Runs the playlist tool as a child process. First, add writes lista.m3u holding b.wav. Then each
// case plays its arguments and compares the stdout lines and the exit code.
TEST_F(VlcPlayer, CommandLinePlaysFilesAndPlaylists) {
    const QString a = wav(QStringLiteral("a.wav"), 2000);
    const QString b = wav(QStringLiteral("b.wav"), 300);
    const QString list = m_dir.filePath(QStringLiteral("lista.m3u"));
    {
        QProcess add;
        add.start(QStringLiteral(NORVA_PLAYLIST_EXE), {QStringLiteral("add"), list, b});
        ASSERT_TRUE(add.waitForFinished(kWaitMs));
        ASSERT_EQ(add.exitCode(), 0);
    }
    struct Case {
        QStringList args;
        QStringList lines;
        int exitCode;
    };
    const QString missing = m_dir.filePath(QStringLiteral("nada.wav"));
    // Lengths print as hours:minutes:seconds, so 2000 ms shows 00:00:02 and 300 ms shows 00:00:00.
    // A missing file prints erro: and play goes on with the next argument, but the exit code
    // becomes 1.
    const QList<Case> cases = {
        {{a, list},
         {"tocando: " + a, "fim: " + a + " 00:00:02", "tocando: " + b, "fim: " + b + " 00:00:00"},
         0},
        {{missing, b}, {"erro: " + missing, "tocando: " + b, "fim: " + b + " 00:00:00"}, 1},
    };
    for (const Case &c : cases) {
        QProcess play;
        // --aout=adummy gives the child the same silent output the in-process tests use.
        play.start(QStringLiteral(NORVA_PLAYLIST_EXE),
                   QStringList{QStringLiteral("play"), QStringLiteral("--aout=adummy")} + c.args);
        ASSERT_TRUE(play.waitForFinished(kWaitMs));
        const QStringList lines =
            QString::fromUtf8(play.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(play.exitCode(), c.exitCode);
    }
}

} // namespace
